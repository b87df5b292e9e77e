#include "shell/KzIniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "shell/IniDocument.h"
#include "shell/TextFile.h"

namespace orvalis {
namespace {

// Whole decimal numbers only; anything else reads as the fallback.
std::optional<int> TryParseInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;
  int value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

// The words a person may write for a switch; nullopt for anything else.
std::optional<bool> ParseBool(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string word = Trim(*text);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* yes : {"1", "true", "yes", "on"})
    if (word == yes) return true;
  for (const char* no : {"0", "false", "no", "off"})
    if (word == no) return false;
  return std::nullopt;
}

// A file whose permissions forbid writing, also to root, whom the system would let write.
bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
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
  ReadOnly = IsReadOnlyFile(OpenPath);
  KeptValues.clear();
  return true;
}

int TKzIniFile::ReadIntKey(std::string_view section, std::string_view key, int sentinel, int defaultValue,
                           std::optional<int> unreadDefault) {
  const std::optional<std::string> text = IniFile->Value(section, key);
  const std::optional<int> value = text ? TryParseInt(*text) : std::nullopt;
  if (value && *value != sentinel) return *value;
  if (text && !text->empty() && !value) {
    // Not a number: the default serves this run, and the person's text stays in the file.
    const int used = unreadDefault.value_or(defaultValue);
    UnreadValues.push_back({std::string(section), std::string(key), *text, used != 0, std::to_string(used), true});
    KeptValues.push_back(UnreadValues.back());
    return used;
  }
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
  const std::optional<std::string> text = IniFile->Value(section, key);
  if (!text) {
    WriteBoolKey(section, key, defaultValue);
    return defaultValue;
  }
  if (const std::optional<bool> value = ParseBool(text)) return *value;
  // Not understood: the default serves this run, and the person's text stays in the file.
  UnreadValues.push_back(
      {std::string(section), std::string(key), *text, defaultValue, defaultValue ? "1" : "0", false});
  KeptValues.push_back(UnreadValues.back());
  return defaultValue;
}

bool TKzIniFile::WriteIntKey(std::string_view section, std::string_view key, int value) {
  return WriteValue(section, key, std::to_string(value));
}

bool TKzIniFile::WriteStrKey(std::string_view section, std::string_view key, std::string_view value) {
  return WriteValue(section, key, value);
}

bool TKzIniFile::WriteBoolKey(std::string_view section, std::string_view key, bool value) {
  // "false" stays "false": a person's own word for the same value is not replaced.
  if (ParseBool(IniFile->Value(section, key)) == value) return BatchDepth > 0 || !Dirty;
  return WriteValue(section, key, value ? "1" : "0");
}

bool TKzIniFile::WriteValue(std::string_view section, std::string_view key, std::string_view value) {
  // A value that was not understood is written over only by a change from the default used.
  const auto kept = std::find_if(KeptValues.begin(), KeptValues.end(), [&](const TUnreadValue& v) {
    return SameTextIgnoringCase(v.Section, section) && SameTextIgnoringCase(v.Key, key);
  });
  if (kept != KeptValues.end()) {
    if (value == kept->DefaultText) return BatchDepth > 0 || !Dirty;
    KeptValues.erase(kept);
  }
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
  if (ReadOnly) {
    Error = OpenPath + " is read-only; the settings are not saved";
    return false;
  }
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
