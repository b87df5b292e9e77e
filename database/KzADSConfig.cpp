/*
 * Keeps an INI file in two parallel lists and a few settings, where Names[i] and Lines[i] describe
 * one database. Load parses the decoded text, Save rebuilds the whole file from the fields, and
 * lookups by name ignore letter case. Add and Remove change memory alone until a Save, whereas
 * AddAndSave and RemoveAndSave go through RewriteDatabaseLine, which edits the file's current text
 * and then calls Load. A read or decoding failure in Load sets Unreadable, which makes Save refuse
 * until a later Load clears it.
 */
#include "database/KzADSConfig.h"

#include <charconv>
#include <optional>
#include <unordered_set>

#include "database/DbConnection.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/Utf8.h"
#include "shell/TextFile.h"

namespace orvalis {
namespace {

std::string TrimBlanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  // A blank text ends here, as substr would throw when given npos. The "\r" in the set takes the
  // rest of a CRLF line end off a line that was split at "\n".
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1));
}

// UTF-16 text (after its byte-order mark) as UTF-8; false on a broken surrogate pair.
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
  if (bytes.size() % 2 != 0) return false;
  const auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return false;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // A pair carries ten bits in each half: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra step of i then passes over the second half, which would be refused if
      // met alone.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    AppendUtf8(out, c);
  }
  return true;
}

// The text of the file as UTF-8: UTF-8 with or without its byte-order mark, or UTF-16 with one.
// Anything holding NUL or other control bytes is not such a file: empty, with the reason set.
std::string DecodedText(const std::string& raw, std::string& reason) {
  std::string text;
  if (raw.starts_with("\xEF\xBB\xBF")) {
    text = raw.substr(3);
  } else if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF")) {
    if (!Utf16ToUtf8(std::string_view(raw).substr(2), raw[0] == '\xFE', text)) {
      reason = "it is not well-formed UTF-16 text";
      return {};
    }
  } else {
    text = raw;
  }
  // The check comes after decoding, since plain letters in UTF-16 carry a zero byte each. UTF-16
  // without its mark is still raw here and is caught by those zeros. Callers must test reason and
  // not the text, because an empty file gives empty text too.
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && c != '\n' && c != '\r' && c != '\t') {
      reason = "it is not a text file (UTF-8, or UTF-16 with a byte-order mark)";
      return {};
    }
  }
  return text;
}

}  // namespace

TKzADSConfig::TKzADSConfig(std::string folder) : Path(JoinPath(folder, kADSIniFileName)) {}

bool TKzADSConfig::Load() {
  Error.clear();
  Names.clear();
  Lines.clear();
  OtherSections.clear();
  const TTextFileRead read = ReadTextFile(Path);
  Unreadable = !read.Error.empty();
  if (Unreadable) {
    Error = "Cannot read " + Path + ": " + read.Error;
    return false;
  }
  // The lists were just cleared, so the new file holds the settings and an empty [Databases]
  // section.
  if (!read.Exists) return Save();
  std::string reason;
  const std::string text = DecodedText(read.Text, reason);
  if (!reason.empty()) {
    // Written over, it would lose every alias it holds.
    Unreadable = true;
    Error = "Cannot read " + Path + ": " + reason + "; the file is left as it is";
    return false;
  }

  std::string section;
  std::unordered_set<std::string> seen;  // upper-cased names, so that a long list reads in linear time
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view raw(text.data() + pos, end - pos);
    pos = end + 1;
    const std::string line = TrimBlanks(raw);
    if (line.starts_with('[') && line.ends_with(']')) {
      section = UpperCase(line.substr(1, line.size() - 2));
      if (section != "SETTINGS" && section != "DATABASES") OtherSections += line + "\n";
      continue;
    }
    const size_t eq = line.find('=');
    if (section == "DATABASES" && eq != std::string::npos && eq > 0) {
      const std::string name = TrimBlanks(line.substr(0, eq));
      if (!seen.insert(UpperCase(name)).second) continue;  // the first of duplicate keys wins
      Names.push_back(name);
      Lines.push_back(name + "=" + TrimBlanks(line.substr(eq + 1)));
    } else if (section == "SETTINGS" && eq != std::string::npos &&
               UpperCase(TrimBlanks(line.substr(0, eq))) == "COMMCALLTRACE") {
      const std::string value = TrimBlanks(line.substr(eq + 1));
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), CommCallTrace);
      // For "12x" from_chars stores 12 and stops at the "x", so the end is compared as well and
      // the value is put back to 1. An empty or too large value fails through ec.
      if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size()) {
        CommCallTrace = 1;
        Error = Path + ": [SETTINGS] COMMCALLTRACE=" + value + " is not a whole number; 1 is used and written back";
      }
    } else if (section == "SETTINGS" && eq != std::string::npos &&
               UpperCase(TrimBlanks(line.substr(0, eq))) == "USERNAME") {
      UserName = TrimBlanks(line.substr(eq + 1));
    } else if (section != "SETTINGS" && section != "DATABASES" && !section.empty() && !line.empty()) {
      // The untrimmed line is stored, so indentation and a "\r" survive the next Save; blank lines
      // are dropped.
      OtherSections += std::string(raw) + "\n";
    }
  }
  return true;
}

bool TKzADSConfig::Save() {
  // After a failed Load the lists are empty, and writing them would wipe the file. Error is left
  // as it stands.
  if (Unreadable) return false;
  std::string text = "[SETTINGS]\nCOMMCALLTRACE=" + std::to_string(CommCallTrace) + "\n";
  if (!UserName.empty()) text += "USERNAME=" + UserName + "\n";
  text += "\n[Databases]\n";
  for (size_t i = 0; i < Names.size(); ++i) {
    const size_t eq = Lines[i].find('=');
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
  // Another ending is cut at the first ";": "/d/a.sqlite;X" gives "/d/a.sqlite". Without a ";"
  // find returns npos and the location comes back whole.
  return location.substr(0, location.find(';'));
}

std::string TKzADSConfig::DatabaseFolderOf(std::string_view name) const {
  const std::string location = DictionaryPathOf(name);
  const size_t slash = location.rfind('/');
  return slash == std::string::npos ? std::string() : RemoveTrailingSeparator(location.substr(0, slash + 1));
}

// Does not check for a name already present: IndexOf would keep finding the earlier entry, so
// SetDefaults and AddSampleData look before they add.
void TKzADSConfig::Add(const std::string& name, const std::string& location) {
  Names.push_back(name);
  Lines.push_back(name + "=" + location + ";D");
}

void TKzADSConfig::Rebase(const std::string& from, const std::string& to) {
  if (from.empty()) return;
  bool moved = false;
  for (size_t i = 0; i < Names.size(); ++i) {
    const std::string location = DictionaryPathOf(Names[i]);
    if (IsPostgresLocation(location)) continue;
    const std::string rebased = RebasedPath(location, from, to);
    if (rebased == location) continue;
    Lines[i] = Names[i] + "=" + rebased + ";D";
    moved = true;
  }
  if (moved) Save();
}

void TKzADSConfig::Remove(std::string_view name) {
  const int i = IndexOf(name);
  if (i < 0) return;
  // Both lists lose the same index, or the later names would be paired with another database's
  // line.
  Names.erase(Names.begin() + i);
  Lines.erase(Lines.begin() + i);
}

bool TKzADSConfig::AddAndSave(const std::string& name, const std::string& location) {
  const std::string line = location + ";D";
  return RewriteDatabaseLine(name, &line);
}

bool TKzADSConfig::RemoveAndSave(std::string_view name) { return RewriteDatabaseLine(name, nullptr); }

// Works from the file and not from the fields, so that edits made since the last Load are kept; a
// null location means removal. With a file present, the lists change only in the closing Load.
bool TKzADSConfig::RewriteDatabaseLine(std::string_view name, const std::string* location) {
  const TTextFileRead read = ReadTextFile(Path);
  if (!read.Error.empty()) {
    Error = "Cannot read " + Path + ": " + read.Error;
    return false;
  }
  if (!read.Exists) {
    // Nothing to keep: the whole list as this program knows it.
    Remove(name);
    // The location already ends in ";D" here, so Add, which appends one, is not used.
    if (location) Names.push_back(std::string(name)), Lines.push_back(std::string(name) + "=" + *location);
    return Save();
  }
  std::string reason;
  const std::string text = DecodedText(read.Text, reason);
  if (!reason.empty()) {
    Error = "Cannot read " + Path + ": " + reason + "; the file is left as it is";
    return false;
  }
  std::vector<std::string> lines;
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, pos, end - pos);
    pos = end + 1;
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the text ended with a line break
  std::string section;
  std::optional<size_t> sectionEnd;  // after the last line of [Databases] that is not blank
  bool done = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TrimBlanks(lines[i]);
    if (line.starts_with('[') && line.ends_with(']')) {
      section = UpperCase(line.substr(1, line.size() - 2));
      if (section == "DATABASES") sectionEnd = i + 1;
      continue;
    }
    if (section != "DATABASES") continue;
    if (!line.empty()) sectionEnd = i + 1;
    const size_t eq = line.find('=');
    if (done || eq == std::string::npos || !SameTextIgnoringCase(TrimBlanks(line.substr(0, eq)), name)) continue;
    if (location) {
      // Only the first match is replaced. Later duplicates stay, without effect, since Load takes
      // the first.
      lines[i] = std::string(name) + "=" + *location;
      done = true;
    } else {
      // All matches go, because a duplicate left behind would come into force at the next Load.
      // Stepping i back makes the loop look at the line that moved into this slot.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i--));
      if (sectionEnd && *sectionEnd > i + 1) --*sectionEnd;
    }
  }
  if (location && !done) {
    if (!sectionEnd) {
      lines.emplace_back();
      lines.emplace_back("[Databases]");
      sectionEnd = lines.size();
    }
    // With the lines "[Databases]", "A=x;D", "" and "[Other]" sectionEnd is 2, so the new line
    // lands under A and before the blank line that parts the sections.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), std::string(name) + "=" + *location);
  }
  std::string written;
  for (const std::string& line : lines) written += line + "\n";
  Error = WriteTextFileAtomically(Path, written);
  if (!Error.empty()) return false;
  return Load();
}

bool TKzADSConfig::IsValidName(std::string_view name) {
  // Load trims names, so one with outer blanks would not be found again under its own spelling.
  // Below, "/" and ".." are refused because DefaultLocation makes a file name of the name.
  if (TrimBlanks(name).empty() || name != TrimBlanks(name)) return false;
  if (name.find_first_of("/=;[]") != std::string_view::npos || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace orvalis
