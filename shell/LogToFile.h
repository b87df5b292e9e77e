// Appends tagged text lines to log files. Lines are written only while LoggingActive is on
// and their tag is "All" or listed in LogTags, so diagnostics cost nothing until support
// switches them on. A file that grows past MaxSize is moved to numbered archives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ErrorLog.h"

namespace orvalis {

inline constexpr std::string_view kProgramLogFileName = "LogLogFile.Txt";
inline constexpr std::string_view kScanDumpFileName = "ScanDump.txt";
inline constexpr std::string_view kLogTagAll = "All";
inline constexpr std::string_view kLogTagDump = "DUMP";

// A log file that cannot be opened or written.
class ELogFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct TLogFileObj {
  std::string FileName;  // resolved
  std::unique_ptr<std::FILE, TFileCloser> File;
};

// (NewText, SpaceBefore, SpaceAfter, resolved FileName)
using TLogWriteEvent = std::function<void(const std::string&, int, int, const std::string&)>;

class TLogToFile final : public TErrorLog {
 public:
  // programDirectory: where relative file names land.
  explicit TLogToFile(std::string programDirectory);
  ~TLogToFile();
  TLogToFile(const TLogToFile&) = delete;
  TLogToFile& operator=(const TLogToFile&) = delete;

  std::string LogFileName = "LogFile.Txt";
  bool OverwriteExistingFile = false;
  bool ClearonCreate = false;
  bool IncDateTime = false;
  bool IncPrefix = false;
  bool IncSeparator = false;
  bool IncSuffix = false;
  std::string Prefix;
  std::string Separator;
  std::string Suffix;
  int64_t MaxSize = 0;  // bytes; 0 or less: no archiving
  int MaxHistory = 0;   // archive generations; below 1: no archiving
  std::string DateTimeFormatStr = "c";
  bool LoggingActive = true;
  std::vector<std::string> LogTags;
  bool ArchiveActive = true;
  TLogWriteEvent OnAfterWriteToLog;
  TLogWriteEvent OnBeforeWriteToLog;

  // An empty fileName means LogFileName. Throws ELogFileError when the file cannot be opened
  // or written.
  void WriteToLog(std::string_view newText, int spaceBefore = 0, int spaceAfter = 0, bool keepOpen = false,
                  std::string_view tag = kLogTagAll, std::string_view fileName = {});
  // A general diagnostic line: tag "All", the log file, closed after the line.
  void LogLine(std::string_view text) { WriteToLog(text); }
  // A line under "All" written even while logging is off; a log that cannot be written is
  // passed over, since these lines accompany a message the user sees anyway.
  void WriteForced(std::string_view text, int spaceBefore) override;
  // A line of the scan dump, which stays open between lines.
  void DumpLine(std::string_view text) { WriteToLog(text, 0, 0, true, kLogTagDump, kScanDumpFileName); }

  // Index in the open list, -1 when the file cannot be opened.
  int OpenLogFile(std::string_view fileName = {});
  void CloseLogFile(std::string_view fileName = {});
  void CloseAllLogFiles();
  std::string ResolveLogFileName(std::string_view fileName = {}) const;
  bool IsOpen(std::string_view fileName = {}) const;

  // The tag list from text separated by ";".
  void SetLogTagsText(std::string_view text);
  // True when a line under the tag would be written; lets callers skip building it.
  bool WouldWrite(std::string_view tag) const { return LoggingActive && TagEnabled(tag); }
  // Truncates the default file once when ClearonCreate is set; called after the
  // properties are set up.
  void Loaded();

 private:
  int FindOpen(const std::string& resolved) const;
  int Open(const std::string& resolved, bool truncate, std::string& error);
  void WriteLine(std::FILE* file, std::string_view text) const;
  bool TagEnabled(std::string_view tag) const;
  void ArchiveIfTooLarge(const std::string& resolved);

  std::string ProgramDirectory;
  std::vector<TLogFileObj> OpenFiles;
};

// The program's log as set up at start: "LogLogFile.Txt" in the given folder, archived at
// 5,000,000 bytes with five generations kept.
std::unique_ptr<TLogToFile> MakeProgramLog(const std::string& directory);

}  // namespace orvalis
