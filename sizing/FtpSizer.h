// Sizes the "FTP:" entries of a Sizing. The program uses TFtpDirectorySizer (sizing/ftp);
// TFtpUnavailable, which tells the user and sizes nothing, serves where no FTP sites are set up.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace orvalis {

class TInputObject;
class TOutputObject;
class TRunLog;
class TSizingNode;
class TSizingProgress;
class TSizingTree;
class TUserPrompts;

// What the run hands the FTP sizer for one entry.
struct TFtpSizingServices {
  TInputObject& Input;
  TOutputObject& Output;
  TSizingTree& Tree;
  TSizingProgress& Progress;
  TUserPrompts& Prompts;
  TRunLog& Log;
  std::atomic<bool>& AbortSizing;
  bool AllowInterruptSizing = true;
};

class TFtpSizer {
 public:
  virtual ~TFtpSizer() = default;
  // Sizes one "FTP:" entry under parent (nullptr: a new top-level node).
  virtual void SizeFtpEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run) = 0;
};

class TFtpUnavailable final : public TFtpSizer {
 public:
  explicit TFtpUnavailable(TUserPrompts& prompts) : Prompts(prompts) {}
  void SizeFtpEntry(std::string_view entry, TSizingNode* parent, const TFtpSizingServices& run) override;

 private:
  TUserPrompts& Prompts;
};

}  // namespace orvalis
