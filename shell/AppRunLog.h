// The run's log lines and scan dump, written to the program log.
#pragma once

#include "shell/LogToFile.h"
#include "sizing/RunLog.h"

namespace orvalis {

class TAppRunLog final : public TRunLog {
 public:
  explicit TAppRunLog(TLogToFile& log) : Target(log) {}
  void Log(std::string_view line) override {
    try {
      Target.LogLine(line);
    } catch (const ELogFileError&) {
      // A log that cannot be written must not stop a Sizing.
    }
  }
  void Dump(std::string_view line) override {
    try {
      Target.DumpLine(line);
    } catch (const ELogFileError&) {
    }
  }
  // Checked once per line, so a run without the dump builds no dump text.
  bool DumpEnabled() const override { return Target.WouldWrite(kLogTagDump); }
  bool LogEnabled() const override { return Target.WouldWrite(kLogTagAll); }

 private:
  TLogToFile& Target;
};

}  // namespace orvalis
