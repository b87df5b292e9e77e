// Where a run writes its log lines and its scan dump. The application connects it to the
// program log; tests keep the lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TRunLog {
 public:
  virtual ~TRunLog() = default;
  virtual void Log(std::string_view line) = 0;
  // Scan dump lines; skipped entirely when DumpEnabled is false, so a run builds no text.
  virtual void Dump(std::string_view line) = 0;
  virtual bool DumpEnabled() const = 0;
  // Whether Log writes anything: lines built per directory are built only then.
  virtual bool LogEnabled() const { return true; }
};

class TNullRunLog final : public TRunLog {
 public:
  void Log(std::string_view) override {}
  void Dump(std::string_view) override {}
  bool DumpEnabled() const override { return false; }
  bool LogEnabled() const override { return false; }
};

class TRecordingRunLog final : public TRunLog {
 public:
  void Log(std::string_view line) override { LogLines.emplace_back(line); }
  void Dump(std::string_view line) override { DumpLines.emplace_back(line); }
  bool DumpEnabled() const override { return DumpOn; }

  bool DumpOn = true;
  std::vector<std::string> LogLines;
  std::vector<std::string> DumpLines;
};

}  // namespace orvalis
