#include "shell/KzIniFile.h"

#include <charconv>

#include "engine/PathRoutines.h"
#include "shell/IniDocument.h"
#include "shell/TextFile.h"

namespace orvalis {
namespace {

// Whole decimal numbers only; anything else reads as the fallback.
int ParseInt(const std::optional<std::string>& text, int fallback) {
  if (!text || text->empty()) return fallback;
  const char* begin = text->data();
  const char* end = begin + text->size();
  if (*begin == '+') ++begin;
  int value = 0;
  const auto result = std::from_chars(begin, end, value);
  return result.ec == std::errc() && result.ptr == end ? value : fallback;
}

}  // namespace

TKzIniFile::TKzIniFile(std::string programDirectory)
    : ProgramDir(std::move(programDirectory)), IniFile(std::make_unique<TIniDocument>()) {}

TKzIniFile::~TKzIniFile() = default;

bool TKzIniFile::OpenFile(std::string_view name) {
  if (!name.empty()) {
    OpenPath = std::string(name);
  } else {
    OpenPath = FileName.starts_with('/') ? FileName : JoinPath(RemoveTrailingSeparator(ProgramDir), FileName);
  }
  Dirty = false;
  Error.clear();
  const TTextFileRead read = ReadTextFile(OpenPath);
  Unreadable = !read.Error.empty();
  if (Unreadable) {
    Error = "Cannot read " + OpenPath + ": " + read.Error;
    IniFile = std::make_unique<TIniDocument>();
    return false;
  }
  IniFile = std::make_unique<TIniDocument>(read.Text);
  return true;
}

int TKzIniFile::ReadIntKey(std::string_view section, std::string_view key, int sentinel, int defaultValue) {
  const int value = ParseInt(IniFile->Value(section, key), sentinel);
  if (value != sentinel) return value;
  WriteIntKey(section, key, defaultValue);
  return defaultValue;
}

std::string TKzIniFile::ReadStrKey(std::string_view section, std::string_view key, std::string_view sentinel,
                                   std::string_view defaultValue) {
  std::string value = IniFile->Value(section, key).value_or(std::string(sentinel));
  if (value != sentinel) return value;
  WriteStrKey(section, key, defaultValue);
  return std::string(defaultValue);
}

bool TKzIniFile::ReadBoolKey(std::string_view section, std::string_view key, bool defaultValue) {
  const bool value = ParseInt(IniFile->Value(section, key), defaultValue ? 1 : 0) != 0;
  WriteBoolKey(section, key, value);
  return value;
}

bool TKzIniFile::WriteIntKey(std::string_view section, std::string_view key, int value) {
  return WriteValue(section, key, std::to_string(value));
}

bool TKzIniFile::WriteStrKey(std::string_view section, std::string_view key, std::string_view value) {
  return WriteValue(section, key, value);
}

bool TKzIniFile::WriteBoolKey(std::string_view section, std::string_view key, bool value) {
  return WriteValue(section, key, value ? "1" : "0");
}

bool TKzIniFile::WriteValue(std::string_view section, std::string_view key, std::string_view value) {
  // Leaves the file untouched when a load finds everything in place.
  if (IniFile->Value(section, key) == value) return BatchDepth > 0 || !Dirty;
  IniFile->SetValue(section, key, value);
  Dirty = true;
  return BatchDepth > 0 || Flush();
}

bool TKzIniFile::Flush() {
  if (!Dirty) return Error.empty();
  if (OpenPath.empty()) {
    Error = "No settings file is open";
    return false;
  }
  if (Unreadable) return false;  // Error still says why the file was not read
  const std::string failure = WriteTextFileAtomically(OpenPath, IniFile->Text());
  if (!failure.empty()) {
    Error = "Cannot save " + OpenPath + ": " + failure;
    return false;
  }
  Dirty = false;
  Error.clear();
  return true;
}

std::string TKzIniFile::StripTrailingBackslash(std::string_view path) { return RemoveTrailingSeparator(path); }

const std::vector<int>& TKzIniFile::IgnoredLines() const { return IniFile->IgnoredLines(); }

}  // namespace orvalis
