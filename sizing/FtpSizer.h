// Sizes the "FTP:" entries of a Sizing. Until FTP sites can be configured the program uses
// TFtpUnavailable, which tells the user and sizes nothing.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

class TSizingNode;
class TUserPrompts;

class TFtpSizer {
 public:
  virtual ~TFtpSizer() = default;
  // Sizes one "FTP:" entry under parent (nullptr: a new top-level node).
  virtual void SizeFtpEntry(std::string_view entry, TSizingNode* parent) = 0;
};

class TFtpUnavailable final : public TFtpSizer {
 public:
  explicit TFtpUnavailable(TUserPrompts& prompts) : Prompts(prompts) {}
  void SizeFtpEntry(std::string_view entry, TSizingNode* parent) override;

 private:
  TUserPrompts& Prompts;
};

}  // namespace orvalis
