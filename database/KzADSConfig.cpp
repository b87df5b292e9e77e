/*
 * Keeps the alias list in memory as two parallel vectors, Names and Lines, and moves it to and
 * from the ini file. Load parses line by line; Save rebuilds the whole file from the members, so
 * Load should come before any change that is to be saved. Sections other than the two known ones
 * pass through OtherSections as text. Add and Remove change only memory until Save is called, and
 * one index must stay valid for both vectors.
 */
#include "database/KzADSConfig.h"

#include <charconv>

#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "shell/TextFile.h"

namespace orvalis {
namespace {

std::string TrimBlanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1));
}

}  // namespace

TKzADSConfig::TKzADSConfig(std::string folder) : Path(JoinPath(folder, kADSIniFileName)) {}

bool TKzADSConfig::Load() {
  Error.clear();
  Names.clear();
  Lines.clear();
  OtherSections.clear();
  const TTextFileRead read = ReadTextFile(Path);
  // Remembered past this call so that Save refuses to replace a file whose content was never read.
  Unreadable = !read.Error.empty();
  if (Unreadable) {
    Error = "Cannot read " + Path + ": " + read.Error;
    return false;
  }
  if (!read.Exists) return Save();

  std::string section;
  size_t pos = 0;
  while (pos <= read.Text.size()) {
    size_t end = read.Text.find('\n', pos);
    // A last line without a newline ends at the end of the text; pos then becomes size + 1 and
    // stops the loop.
    if (end == std::string::npos) end = read.Text.size();
    const std::string_view raw(read.Text.data() + pos, end - pos);
    pos = end + 1;
    const std::string line = TrimBlanks(raw);
    if (line.starts_with('[') && line.ends_with(']')) {
      // Section names compare in upper case, which is how the "[Databases]" that Save writes
      // matches "DATABASES".
      section = UpperCase(line.substr(1, line.size() - 2));
      if (section != "SETTINGS" && section != "DATABASES") OtherSections += line + "\n";
      continue;
    }
    const size_t eq = line.find('=');
    if (section == "DATABASES" && eq != std::string::npos && eq > 0) {
      const std::string name = TrimBlanks(line.substr(0, eq));
      if (IndexOf(name) >= 0) continue;  // the first of duplicate keys wins
      Names.push_back(name);
      Lines.push_back(name + "=" + TrimBlanks(line.substr(eq + 1)));
    } else if (section == "SETTINGS" && eq != std::string::npos &&
               UpperCase(TrimBlanks(line.substr(0, eq))) == "COMMCALLTRACE") {
      const std::string value = TrimBlanks(line.substr(eq + 1));
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), CommCallTrace);
      // For "12x" from_chars stores 12 and stops at the x, so the end pointer is checked too and
      // the value put back to 1.
      if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size()) {
        CommCallTrace = 1;
        Error = Path + ": [SETTINGS] COMMCALLTRACE=" + value + " is not a whole number; 1 is used and written back";
      }
    } else if (section == "SETTINGS" && eq != std::string::npos &&
               UpperCase(TrimBlanks(line.substr(0, eq))) == "USERNAME") {
      UserName = TrimBlanks(line.substr(eq + 1));
    } else if (section != "SETTINGS" && section != "DATABASES" && !section.empty() && !line.empty()) {
      OtherSections += std::string(raw) + "\n";
    }
  }
  return true;
}

bool TKzADSConfig::Save() {
  if (Unreadable) return false;
  std::string text = "[SETTINGS]\nCOMMCALLTRACE=" + std::to_string(CommCallTrace) + "\n";
  if (!UserName.empty()) text += "USERNAME=" + UserName + "\n";
  text += "\n[Databases]\n";
  for (size_t i = 0; i < Names.size(); ++i) {
    const size_t eq = Lines[i].find('=');
    // The value is copied from Lines together with its ";D" ending, so the ending is not added
    // again.
    text += Names[i] + "=" + (eq == std::string::npos ? std::string() : Lines[i].substr(eq + 1)) + "\n";
  }
  if (!OtherSections.empty()) text += "\n" + OtherSections;
  Error = WriteTextFileAtomically(Path, text);
  return Error.empty();
}

std::string TKzADSConfig::DefaultLocation(const std::string& databaseFolder, std::string_view name) {
  return JoinPath(RemoveTrailingSeparator(databaseFolder), std::string(name) + ".sqlite");
}

void TKzADSConfig::SetDefaults(const std::string& databaseFolder) {
  if (!Names.empty()) return;
  for (std::string_view name : {"DB1", "SampleData"}) Add(std::string(name), DefaultLocation(databaseFolder, name));
  Save();
}

void TKzADSConfig::AddSampleData(const std::string& databaseFolder) {
  if (IndexOf("SampleData") >= 0) return;
  Add("SampleData", DefaultLocation(databaseFolder, "SampleData"));
  Save();
}

int TKzADSConfig::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameTextIgnoringCase(Names[i], name)) return static_cast<int>(i);
  return -1;
}

std::string TKzADSConfig::DictionaryPathOf(std::string_view name) const {
  const int i = IndexOf(name);
  if (i < 0) return {};
  const std::string& line = Lines[static_cast<size_t>(i)];
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  std::string location = line.substr(eq + 1);
  // The ending ";D" is cut from the end, so a path or URI that holds ";" stays whole.
  if (location.ends_with(";D") || location.ends_with(";d")) return location.substr(0, location.size() - 2);
  // Without that ending the location stops at the first ";": "/data/a.sqlite;X" gives
  // "/data/a.sqlite". A value without ";" is taken whole, as find then returns npos.
  return location.substr(0, location.find(';'));
}

std::string TKzADSConfig::DatabaseFolderOf(std::string_view name) const {
  const std::string location = DictionaryPathOf(name);
  const size_t slash = location.rfind('/');
  return slash == std::string::npos ? std::string() : RemoveTrailingSeparator(location.substr(0, slash + 1));
}

void TKzADSConfig::Add(const std::string& name, const std::string& location) {
  Names.push_back(name);
  // Duplicates are not looked for here: callers first make sure that the name is new, since
  // IndexOf would find only the earlier entry.
  Lines.push_back(name + "=" + location + ";D");
}

void TKzADSConfig::Remove(std::string_view name) {
  const int i = IndexOf(name);
  if (i < 0) return;
  Names.erase(Names.begin() + i);
  Lines.erase(Lines.begin() + i);
}

bool TKzADSConfig::IsValidName(std::string_view name) {
  if (TrimBlanks(name).empty() || name != TrimBlanks(name)) return false;
  // The refused characters have a meaning elsewhere: "/" and ".." in the path DefaultLocation
  // builds, "=" and the brackets in the ini lines, ";" before the location's ending.
  if (name.find_first_of("/=;[]") != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and up, are not taken for control
  // characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace orvalis
