// The program log for lines written even while logging is switched off: the parser errors of
// the file readers. The application connects it to its log; tests keep the lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TErrorLog {
 public:
  virtual ~TErrorLog() = default;
  // One line under the tag "All", after spaceBefore empty lines.
  virtual void WriteForced(std::string_view line, int spaceBefore) = 0;
};

// Keeps the lines, an empty one for each empty line before a line.
class TRecordingErrorLog final : public TErrorLog {
 public:
  void WriteForced(std::string_view line, int spaceBefore) override {
    for (int i = 0; i < spaceBefore; ++i) Lines.emplace_back();
    Lines.emplace_back(line);
  }
  std::vector<std::string> Lines;
};

}  // namespace orvalis
