#include "shell/LogToFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Clock.h"
#include "engine/HandledException.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "platform/FileSystem.h"
#include "shell/DateTimeFormat.h"

namespace orvalis {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

TLogToFile::TLogToFile(std::string programDirectory) : ProgramDirectory(std::move(programDirectory)) {}

TLogToFile::~TLogToFile() { CloseAllLogFiles(); }

// An absolute name comes back unchanged, so one that is already resolved to an absolute path can
// be passed in again, as ArchiveIfTooLarge does through CloseLogFile.
std::string TLogToFile::ResolveLogFileName(std::string_view fileName) const {
  const std::string_view name = fileName.empty() ? std::string_view(LogFileName) : fileName;
  if (name.starts_with('/')) return std::string(name);
  return JoinPath(ProgramDirectory, name);
}

int TLogToFile::FindOpen(const std::string& resolved) const {
  // Names that differ only in letter case count as one open file.
  const std::string key = UpperCase(resolved);
  for (size_t i = 0; i < OpenFiles.size(); ++i)
    if (UpperCase(OpenFiles[i].FileName) == key) return static_cast<int>(i);
  return -1;
}

int TLogToFile::Open(const std::string& resolved, bool truncate, std::string& error) {
  if (const int found = FindOpen(resolved); found >= 0 && !truncate) return found;
  // Erasing closes the old handle before the file is truncated, and it keeps the list at one entry
  // per name.
  if (const int found = FindOpen(resolved); found >= 0) OpenFiles.erase(OpenFiles.begin() + found);

  std::error_code dirError;
  const fs::path parent = fs::path(resolved).parent_path();
  if (!parent.empty()) fs::create_directories(parent, dirError);

  const bool overwrite = truncate || OverwriteExistingFile || !FileExists(resolved);
  std::FILE* file = std::fopen(resolved.c_str(), overwrite ? "wb" : "ab");
  if (!file) {
    error = std::strerror(errno);
    return -1;
  }
  // The returned index holds only until an entry is erased, because later entries then move down.
  OpenFiles.push_back(TLogFileObj{resolved, std::unique_ptr<std::FILE, TFileCloser>(file)});
  return static_cast<int>(OpenFiles.size() - 1);
}

int TLogToFile::OpenLogFile(std::string_view fileName) {
  std::string error;
  return Open(ResolveLogFileName(fileName), false, error);
}

void TLogToFile::CloseLogFile(std::string_view fileName) {
  if (const int found = FindOpen(ResolveLogFileName(fileName)); found >= 0) OpenFiles.erase(OpenFiles.begin() + found);
}

void TLogToFile::CloseAllLogFiles() { OpenFiles.clear(); }

bool TLogToFile::IsOpen(std::string_view fileName) const { return FindOpen(ResolveLogFileName(fileName)) >= 0; }

bool TLogToFile::TagEnabled(std::string_view tag) const {
  if (SameTextIgnoringCase(tag, kLogTagAll)) return true;
  for (const std::string& enabled : LogTags)
    if (SameTextIgnoringCase(enabled, tag)) return true;
  return false;
}

void TLogToFile::WriteLine(std::FILE* file, std::string_view text) const {
  std::string line;
  if (IncPrefix) line += Prefix;
  if (IncDateTime) line += FormatDateTime(DateTimeFormatStr.empty() ? "c" : DateTimeFormatStr, TClock::Now());
  if (IncSeparator) line += Separator;
  line += text;
  if (IncSuffix) line += Suffix;
  line += kLineEnd;
  std::fwrite(line.data(), 1, line.size(), file);
}

void TLogToFile::WriteToLog(std::string_view newText, int spaceBefore, int spaceAfter, bool keepOpen,
                            std::string_view tag, std::string_view fileName) {
  if (!LoggingActive) return;
  const std::string resolved = ResolveLogFileName(fileName);
  // Checked before Open, so a line under a disabled tag creates no file.
  if (!TagEnabled(tag)) return;

  std::string error;
  const int index = Open(resolved, false, error);
  if (index < 0) throw ELogFileError("Cannot open log file " + resolved + ": " + error);
  std::FILE* file = OpenFiles[static_cast<size_t>(index)].File.get();

  const std::string text(newText);
  if (OnBeforeWriteToLog) OnBeforeWriteToLog(text, spaceBefore, spaceAfter, resolved);
  for (int i = 0; i < spaceBefore; ++i) std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file);
  WriteLine(file, newText);
  for (int i = 0; i < spaceAfter; ++i) std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file);

  // Flushed also while kept open: a dump is read during a session and must survive a crash.
  const bool failed = std::ferror(file) != 0 || std::fflush(file) != 0;
  // Erasing closes the file, so the pointer must not be used after this line. A failed file is
  // dropped even with keepOpen, and the next line opens it afresh.
  if (failed || !keepOpen) OpenFiles.erase(OpenFiles.begin() + index);
  if (failed) throw ELogFileError("Cannot write log file " + resolved + ": " + std::strerror(errno));

  ArchiveIfTooLarge(resolved);
  if (OnAfterWriteToLog) OnAfterWriteToLog(text, spaceBefore, spaceAfter, resolved);
}

void TLogToFile::WriteForced(std::string_view text, int spaceBefore) {
  const bool wasActive = LoggingActive;
  LoggingActive = true;
  try {
    WriteToLog(text, spaceBefore);
  } catch (const ELogFileError&) {
    NoteHandledException("Program log");
  }
  LoggingActive = wasActive;
}

void TLogToFile::ArchiveIfTooLarge(const std::string& resolved) {
  if (!ArchiveActive || MaxSize <= 0 || MaxHistory < 1) return;
  int64_t size = -1;
  if (const int open = FindOpen(resolved); open >= 0) {
    size = ftello(OpenFiles[static_cast<size_t>(open)].File.get());
  } else if (struct stat info{}; ::stat(resolved.c_str(), &info) == 0) {
    size = info.st_size;
  }
  // With MaxSize 5000000 a file of exactly 5000000 bytes stays and one of 5000001 is moved. The
  // check follows the write, so the last line may carry a file past the limit.
  if (size <= MaxSize) return;

  // A file held open would keep receiving lines after its rename; the next write reopens.
  CloseLogFile(resolved);
  const fs::path path(resolved);
  const std::string name = path.filename().string();
  // The number goes in at the first dot and the extension starts at the last: "LogLogFile.Txt"
  // becomes "LogLogFile1.Txt", and "a.b.txt" becomes "a1.txt".
  const std::string base = name.substr(0, name.find('.'));
  const size_t lastDot = name.rfind('.');
  const std::string extension = lastDot == std::string::npos ? std::string() : name.substr(lastDot);
  const auto generation = [&](int n) { return (path.parent_path() / (base + std::to_string(n) + extension)).string(); };

  // Failures are ignored: the next write appends to whatever file is then present.
  for (int n = MaxHistory; n >= 1; --n) {
    // Going from the highest number down moves each file into a place already vacated: 2 becomes 3
    // before 1 becomes 2. That leaves number 1 free for the current file.
    const std::string older = generation(n + 1);
    if (FileExists(older)) std::remove(older.c_str());
    std::rename(generation(n).c_str(), older.c_str());
  }
  std::rename(resolved.c_str(), generation(1).c_str());
}

void TLogToFile::SetLogTagsText(std::string_view text) { LogTags = SplitList(text, ';'); }

void TLogToFile::Loaded() {
  if (!ClearonCreate) return;
  std::string error;
  const std::string resolved = ResolveLogFileName();
  if (Open(resolved, true, error) >= 0) CloseLogFile(resolved);
}

std::unique_ptr<TLogToFile> MakeProgramLog(const std::string& directory) {
  auto log = std::make_unique<TLogToFile>(directory);
  log->LogFileName = JoinPath(RemoveTrailingSeparator(directory), kProgramLogFileName);
  log->OverwriteExistingFile = false;
  log->LoggingActive = true;
  log->MaxSize = 5000000;
  log->MaxHistory = 5;
  // With no tags listed, only lines under "All" are written until tags are set.
  log->LogTags.clear();
  return log;
}

}  // namespace orvalis
