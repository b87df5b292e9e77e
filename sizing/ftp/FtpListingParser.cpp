/*
 * Turns the text of an FTP listing into items and a list of problems. ParseMlsdListing reads the
 * "fact=value;" form, while ParseListListing tries each line as "ls -l" output and then as the DOS
 * form. The line parsers return true once they recognise a line's form, even if they could only
 * note a problem, so a line is not reported twice. Items pass through Admit before they are taken,
 * and times are stored packed, with 0 for no date.
 */
#include "sizing/ftp/FtpListingParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "engine/TextCase.h"

namespace orvalis {
namespace {

// The lines are views into text, which must outlive them. A closing line break adds no extra line,
// but empty lines in between are kept for the callers to skip.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The whole text must be the number: "", "12a", "+5" and a value too large for T all give nothing.
template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Control characters become "?", so a quoted line cannot break up the log.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) out += (static_cast<unsigned char>(c) < ' ') ? '?' : c;
  return out;
}

// Whether the item can be taken; otherwise the problem is noted.
bool Admit(TFtpItem& item, std::string_view line, TFtpListing& listing) {
  // Names are later joined to the directory's path, where a "/" inside one, or the names "." and
  // "..", would lead to a different directory.
  const std::string_view name = item.Name;
  std::string why;
  if (name.empty())
    why = "no name";
  else if (name == "." || name == "..")
    why = "the name \"" + item.Name + "\"";
  else if (name.find('/') != std::string_view::npos)
    why = "a \"/\" in the name";
  else if (name.find('\0') != std::string_view::npos)
    why = "a NUL in the name";
  else if (item.Size < 0 || item.Size > kMaxFtpFileSize)
    why = "an impossible size";
  if (why.empty()) return true;
  listing.Problems.push_back("FTP listing entry skipped (" + why + "): " + Printable(line));
  return false;
}

void NoteUnreadable(std::string_view line, TFtpListing& listing) {
  listing.Problems.push_back("FTP listing line not understood: " + Printable(line));
}

// Parts that do not form a date give 0, which the callers treat as no date.
uint32_t PackLocalParts(const TDateTimeParts& parts) {
  if (!TryEncodeDateTime(parts)) return 0;
  return PackDateTimeParts(parts);
}

// MLSD's "modify": UTC as YYYYMMDDHHMMSS with optional fraction.
std::optional<uint32_t> PackMlsdTime(std::string_view value) {
  // "20200131141500.123" loses its fraction and leaves the 14 digits that are required.
  if (const size_t dot = value.find('.'); dot != std::string_view::npos) value = value.substr(0, dot);
  if (value.size() != 14) return std::nullopt;
  const auto part = [&](size_t at, size_t n) { return Number<int>(value.substr(at, n)); };
  const auto y = part(0, 4), mo = part(4, 2), d = part(6, 2), h = part(8, 2), mi = part(10, 2), s = part(12, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  const TDateTimeParts parts{*y, *mo, *d, *h, *mi, *s, 0};
  const std::optional<TDateTime> utc = TryEncodeDateTime(parts);
  if (!utc) return std::nullopt;
  // Whole days since 1970 plus the time of day in integers, so rounding in a day fraction cannot
  // shift a second. 2 January 1970, 01:00:00 gives 86400 + 3600 = 90000.
  const auto seconds = static_cast<int64_t>((DatePart(*utc) - kUnixEpochDays) * 86400.0) + (*h * 3600 + *mi * 60 + *s);
  return PackLocalDateTime(seconds);
}

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// Ignores case and returns 1 to 12, or 0 when the token is no month.
int MonthNumber(std::string_view token) {
  if (token.size() != 3) return 0;
  const std::string lower = {static_cast<char>(std::tolower(static_cast<unsigned char>(token[0]))),
                             static_cast<char>(std::tolower(static_cast<unsigned char>(token[1]))),
                             static_cast<char>(std::tolower(static_cast<unsigned char>(token[2])))};
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (kMonths[i] == lower) return static_cast<int>(i) + 1;
  return 0;
}

// End lets a caller return to the line itself, where the spaces inside a file name are still
// intact.
struct TToken {
  std::string_view Text;
  size_t End = 0;  // offset just after it in the line
};

// Stops after most tokens, as the name at the end may hold any number of spaces. Only spaces
// separate tokens, not tabs.
std::vector<TToken> Tokens(std::string_view line, size_t most) {
  std::vector<TToken> tokens;
  size_t i = 0;
  while (i < line.size() && tokens.size() < most) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    tokens.push_back({line.substr(start, i - start), i});
  }
  return tokens;
}

// Checks the type letter and nine permission characters, as in "drwxr-xr-x". Longer tokens pass,
// so a mark after the mode, such as "+", does no harm.
bool IsUnixMode(std::string_view token) {
  if (token.size() < 10) return false;
  if (std::string_view("-dlcbpsDn").find(token[0]) == std::string_view::npos) return false;
  for (size_t i = 1; i < 10; ++i)
    if (std::string_view("rwxsStTl-").find(token[i]) == std::string_view::npos) return false;
  return true;
}

// The name after the date: one space separates them, the rest is the name.
std::string_view NameAfter(std::string_view line, size_t end) {
  if (end < line.size() && line[end] == ' ') ++end;
  return end <= line.size() ? line.substr(end) : std::string_view();
}

// "ls -l": mode, links, owner, [group,] size, month, day, time or year, name.
bool ParseUnixLine(std::string_view line, const TDateTimeParts& today, TFtpListing& listing) {
  // Nine tokens reach the first word of the name when a group is present: in "-rw-r--r-- 1 bob
  // staff 1234 Jan 31 14:15 a.txt" the month is token 5 and the name token 8.
  const std::vector<TToken> t = Tokens(line, 9);
  if (t.empty() || !IsUnixMode(t[0].Text)) return false;
  // The month is the first token after the size that names one and is followed by a day.
  size_t month = 0;
  // The number before and the day after must fit too, so an owner called "may" followed by a group
  // name is passed over. Starting at 2 leaves room for the mode and a size, and keeps 0 free to
  // mean not found.
  for (size_t i = 2; i + 2 < t.size(); ++i) {
    if (MonthNumber(t[i].Text) && Number<int>(t[i + 1].Text) && Number<int64_t>(t[i - 1].Text)) {
      month = i;
      break;
    }
  }
  if (month == 0) {
    NoteUnreadable(line, listing);
    return true;
  }
  TFtpItem item;
  const char type = t[0].Text[0];
  item.Kind = type == 'd' ? TFtpItemKind::Directory : type == 'l' ? TFtpItemKind::Link : TFtpItemKind::File;
  const std::optional<int64_t> size = Number<int64_t>(t[month - 1].Text);
  item.Size = size.value_or(-1);
  // Owner after the link count when there is one, else right after the mode.
  const size_t ownerAt = Number<int>(t[1].Text) ? 2 : 1;
  // Without an owner column this position holds the size, and Owner stays empty.
  if (ownerAt < month - 1) item.Owner = std::string(t[ownerAt].Text);
  const int mon = MonthNumber(t[month].Text);
  const int day = *Number<int>(t[month + 1].Text);
  const std::string_view when = t[month + 2].Text;
  TDateTimeParts parts{today.Year, mon, day, 0, 0, 0, 0};
  bool dated = false;
  if (const size_t colon = when.find(':'); colon != std::string_view::npos) {
    const auto h = Number<int>(when.substr(0, colon));
    const auto m = Number<int>(when.substr(colon + 1));
    // With today at 10 March 2024, "Dec 24 18:30" falls in 2023, "Mar 11" stays in 2024 and "Mar
    // 12" goes back to 2023.
    if (h && m) {
      parts.Hour = *h;
      parts.Minute = *m;
      // A date without a year lies within the last months, never well ahead of today.
      if (mon > today.Month || (mon == today.Month && day > today.Day + 1)) parts.Year -= 1;
      dated = true;
    }
  } else if (const auto year = Number<int>(when)) {
    parts.Year = *year;
    dated = true;
  }
  std::string_view name = NameAfter(line, t[month + 2].End);
  if (item.Kind == TFtpItemKind::Link) {
    // "cur -> rel/5" gives the name "cur" and the target "rel/5". The target is taken first,
    // because shortening name would lose it.
    if (const size_t arrow = name.find(" -> "); arrow != std::string_view::npos) {
      item.LinkTarget = std::string(name.substr(arrow + 4));
      name = name.substr(0, arrow);
    }
  }
  item.Name = std::string(name);
  item.WriteTime = dated ? PackLocalParts(parts) : 0;
  if (!size) {
    NoteUnreadable(line, listing);
    return true;
  }
  // A missing date is only noted; the item can still be taken with WriteTime 0.
  if (item.WriteTime == 0 && dated && parts.Year >= 1980)
    listing.Problems.push_back("FTP listing date not understood, the file counts without one: " + Printable(line));
  if (Admit(item, line, listing)) listing.Items.push_back(std::move(item));
  return true;
}

// DOS/IIS: "01-31-20  02:15PM  <DIR>  name" or "... 1234 name"; years of two or four digits.
bool ParseDosLine(std::string_view line, TFtpListing& listing) {
  // Three tokens prove that something follows date and time; the size and name are then read from
  // the line itself.
  const std::vector<TToken> t = Tokens(line, 3);
  if (t.size() < 3) return false;
  const std::string_view date = t[0].Text;
  // The separators must stand at positions 2 and 5 and be the same character, so month and day
  // need two digits each.
  if (date.size() < 8 || (date[2] != '-' && date[2] != '/') || date[5] != date[2]) return false;
  const auto mon = Number<int>(date.substr(0, 2));
  const auto day = Number<int>(date.substr(3, 2));
  auto year = Number<int>(date.substr(6));
  if (!mon || !day || !year) return false;
  // Eight characters mean a two-digit year: "69" becomes 2069 and "70" becomes 1970.
  if (date.size() == 8) *year += *year < 70 ? 2000 : 1900;
  std::string_view time = t[1].Text;
  int hour = 0;
  int minute = 0;
  bool timeRead = false;
  if (const size_t colon = time.find(':'); colon != std::string_view::npos) {
    std::string_view minutes = time.substr(colon + 1);
    bool pm = false;
    bool am = false;
    if (minutes.size() > 2) {
      const std::string suffix = UpperCase(minutes.substr(2));
      pm = suffix == "PM";
      am = suffix == "AM";
      minutes = minutes.substr(0, 2);
    }
    const auto h = Number<int>(time.substr(0, colon));
    const auto m = Number<int>(minutes);
    if (h && m) {
      // The remainder handles twelve o'clock: 12AM gives 0, 12PM gives 12 and 02PM gives 14.
      // Without a suffix the hour is taken as a 24-hour one.
      hour = *h % 12 + (pm ? 12 : 0);
      if (!pm && !am) hour = *h;
      minute = *m;
      timeRead = true;
    }
  }
  // Nothing has been noted up to here, so the caller can still report the line as not understood.
  if (!timeRead) return false;
  // The size or <DIR>, then the name.
  const std::string_view rest = line.substr(t[1].End);
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    NoteUnreadable(line, listing);
    return true;
  }
  const size_t end = rest.find(' ', start);
  if (end == std::string_view::npos) {
    NoteUnreadable(line, listing);
    return true;
  }
  const std::string_view what = rest.substr(start, end - start);
  TFtpItem item;
  if (SameTextIgnoringCase(what, "<DIR>")) {
    item.Kind = TFtpItemKind::Directory;
  } else {
    std::string digits;
    // Drops thousands separators, so "1,234,567" reads as 1234567; Number would refuse the commas.
    for (char c : what)
      if (c != ',' && c != '.') digits += c;
    const auto size = Number<int64_t>(digits);
    if (!size) {
      NoteUnreadable(line, listing);
      return true;
    }
    item.Size = *size;
  }
  // The columns are padded with spaces, so all spaces before the name are skipped. If nothing
  // follows, the name stays empty and Admit refuses the item.
  size_t nameStart = rest.find_first_not_of(' ', end);
  item.Name = nameStart == std::string_view::npos ? std::string() : std::string(rest.substr(nameStart));
  item.WriteTime = PackLocalParts({*year, *mon, *day, hour, minute, 0, 0});
  if (item.WriteTime == 0)
    listing.Problems.push_back("FTP listing date not understood, the file counts without one: " + Printable(line));
  if (Admit(item, line, listing)) listing.Items.push_back(std::move(item));
  return true;
}

}  // namespace

// "type=file;size=1234;modify=20200131141500; a b.txt" gives a file named "a b.txt" of 1234 bytes.
// Facts may come in varying sets, and unknown ones are ignored.
TFtpListing ParseMlsdListing(std::string_view text) {
  TFtpListing listing;
  for (std::string_view line : SplitLines(text)) {
    if (line.empty()) continue;
    // Facts end at the first space; the name is everything after it.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) {
      NoteUnreadable(line, listing);
      continue;
    }
    std::string_view facts = line.substr(0, space);
    TFtpItem item;
    item.Name = std::string(line.substr(space + 1));
    bool typed = false;
    bool skip = false;
    bool sized = true;
    std::string badFact;
    while (!facts.empty()) {
      const size_t semi = facts.find(';');
      const std::string_view fact = facts.substr(0, semi);
      // The last fact may lack its semicolon; facts then becomes empty, which ends the loop.
      facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
      // Only the first "=" divides, so "type=OS.unix=slink:/pub" keeps "OS.unix=slink:/pub" as its
      // value, and the link target is "/pub".
      const size_t eq = fact.find('=');
      if (eq == std::string_view::npos) continue;
      // Fact names are compared in upper case, since servers may write them either way.
      const std::string key = UpperCase(fact.substr(0, eq));
      const std::string_view value = fact.substr(eq + 1);
      if (key == "TYPE") {
        typed = true;
        const std::string type = UpperCase(value);
        // These two entries stand for the listed directory itself and its parent, so taking them
        // would count directories twice.
        if (type == "CDIR" || type == "PDIR")
          skip = true;
        else if (type == "DIR")
          item.Kind = TFtpItemKind::Directory;
        else if (type.starts_with("OS.UNIX=SLINK") || type.starts_with("OS.UNIX=SYMLINK")) {
          item.Kind = TFtpItemKind::Link;
          if (const size_t colon = value.find(':'); colon != std::string_view::npos)
            item.LinkTarget = std::string(value.substr(colon + 1));
        } else
          item.Kind = TFtpItemKind::File;
      } else if (key == "SIZE" || key == "SIZD") {
        // SIZD is the size of a directory and is used only if a TYPE fact earlier in the line has
        // said so.
        if (key == "SIZD" && item.Kind != TFtpItemKind::Directory) continue;
        const auto size = Number<int64_t>(value);
        if (size)
          item.Size = *size;
        else
          sized = false;
      } else if (key == "MODIFY") {
        if (const auto packed = PackMlsdTime(value))
          item.WriteTime = *packed;
        else
          badFact = "modify=" + std::string(value);
      } else if (key == "UNIX.OWNER") {
        item.Owner = std::string(value);
      } else if (key == "UNIQUE") {
        item.Unique = std::string(value);
      }
    }
    // Comes before the checks below, so a skipped entry leaves no problem behind.
    if (skip) continue;
    // A missing type or an unreadable size rejects the line, while a size that is merely absent
    // leaves the item's default.
    if (!typed || !sized) {
      NoteUnreadable(line, listing);
      continue;
    }
    // Noted only now, when the entry is known not to be skipped; a bad date does not reject it.
    if (!badFact.empty())
      listing.Problems.push_back("FTP listing date not understood, the file counts without one: " + Printable(line));
    if (Admit(item, line, listing)) listing.Items.push_back(std::move(item));
  }
  return listing;
}

TFtpListing ParseListListing(std::string_view text, const TDateTimeParts& today) {
  TFtpListing listing;
  for (std::string_view line : SplitLines(text)) {
    if (line.empty() || line.starts_with("total ")) continue;
    // The Unix form is tried first. Only a line that neither parser recognises reaches the note
    // below.
    if (ParseUnixLine(line, today, listing) || ParseDosLine(line, listing)) continue;
    NoteUnreadable(line, listing);
  }
  return listing;
}

}  // namespace orvalis
