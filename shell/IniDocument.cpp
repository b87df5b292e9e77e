/*
 * Holds an INI text as a list of lines, each with its raw text, so that changing one value leaves
 * comments, order and unknown lines as they were. The constructor sorts the lines into headers,
 * keys and the rest; lookups then scan that list, and Text joins it again. Where a section or key
 * appears twice, the first one counts.
 */
#include "shell/IniDocument.h"

#include <algorithm>

namespace orvalis {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Ignores case for ASCII letters only, whatever the locale; names of different length never match.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

TIniDocument::TIniDocument(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a BOM left by some editors
  bool inSection = false;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Files with CRLF line ends are therefore written back with plain line feeds.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    ++number;

    TLine line;
    line.Raw = std::string(raw);
    const std::string_view content = Trim(raw);
    if (content.empty() || content.front() == ';' || content.front() == '#') {
      // blank or comment
    } else if (content.front() == '[' && content.back() == ']' && content.size() >= 2) {
      line.Kind = TLineKind::Header;
      line.Name = std::string(Trim(content.substr(1, content.size() - 2)));
      inSection = true;
    } else if (const size_t eq = content.find('='); eq != std::string_view::npos && eq > 0 && inSection) {
      // A line with nothing before its "=" or standing above the first header does not get here
      // and is listed as ignored.
      line.Kind = TLineKind::Key;
      line.Name = std::string(Trim(content.substr(0, eq)));
    } else {
      // Line numbers start at 1. The line itself is still stored below, so it survives a save.
      Ignored.push_back(number);
    }
    Lines.push_back(std::move(line));
  }
}

size_t TIniDocument::FindSection(std::string_view section) const {
  for (size_t i = 0; i < Lines.size(); ++i)
    if (Lines[i].Kind == TLineKind::Header && SameName(Lines[i].Name, section)) return i;
  return kNone;
}

// The index just past the section: the next header, or the end of the list.
size_t TIniDocument::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < Lines.size() && Lines[i].Kind != TLineKind::Header) ++i;
  return i;
}

size_t TIniDocument::FindKey(size_t header, std::string_view key) const {
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (Lines[i].Kind == TLineKind::Key && SameName(Lines[i].Name, key)) return i;
  return kNone;
}

std::optional<std::string> TIniDocument::Value(std::string_view section, std::string_view key) const {
  const size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  const size_t at = FindKey(header, key);
  if (at == kNone) return std::nullopt;
  const std::string& raw = Lines[at].Raw;
  // Cut at the first "=", so "a=b=c" has the value "b=c".
  std::string_view value = Trim(std::string_view(raw).substr(raw.find('=') + 1));
  // One matching pair of quotes is removed, which lets a value keep blanks at its ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

void TIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view text) {
  // A line break inside a value would end it early and let the rest pose as further keys.
  std::string value(text);
  // "a\nb" is stored as "a b".
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  TLine line{TLineKind::Key, std::string(key) + "=" + value, std::string(key)};
  size_t header = FindSection(section);
  if (header == kNone) {
    // Sets a new section off with a blank line, unless the text is empty or already ends with one.
    if (!Lines.empty() && !Trim(Lines.back().Raw).empty()) Lines.push_back(TLine{});
    Lines.push_back(TLine{TLineKind::Header, "[" + std::string(section) + "]", std::string(section)});
    Lines.push_back(std::move(line));
    return;
  }
  if (const size_t at = FindKey(header, key); at != kNone) {
    // Keep the name as the person spelled it.
    Lines[at].Raw = Lines[at].Name + "=" + value;
    return;
  }
  // After the section's last non-blank line, so the blank line before the next header stays.
  size_t insert = SectionEnd(header);
  while (insert > header + 1 && Trim(Lines[insert - 1].Raw).empty()) --insert;
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, the new key goes
  // in at 2. In a section without keys it comes straight after the header.
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
}

// Each line gets a line feed, including a last one that had none when read.
std::string TIniDocument::Text() const {
  std::string text;
  for (const TLine& line : Lines) {
    text += line.Raw;
    text += '\n';
  }
  return text;
}

}  // namespace orvalis
