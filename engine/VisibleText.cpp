/*
 * Rewrites a name byte by byte so that what would be invisible or ambiguous shows as an escape.
 * Blanks, backslashes, control bytes and other ASCII are dealt with first, and only bytes from
 * 0x80 up reach the UTF-8 decoder. The form for a last path component builds on this, setting
 * aside the blank that stands for a separator.
 */
#include "engine/VisibleText.h"

#include <cstdint>
#include <cstdio>

#include "engine/PathRoutines.h"
#include "engine/Utf8.h"

namespace orvalis {
namespace {

// Written as an escape like the others: a symbol for it is missing from many fonts.
constexpr std::string_view kVisibleBlank = "\\x20";

// Characters that take no room or turn the text around: they would hide a difference.
bool IsInvisible(uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xA0 || c == 0xAD || c == 0x034F || c == 0x061C || c == 0x115F ||
         c == 0x1160 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

void AppendHexByte(std::string& out, unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  out += text;
}

void AppendControl(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: AppendHexByte(out, byte);
  }
}

bool IsSeparator(char c) { return c == '/'; }

}  // namespace

std::string VisibleText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == ' ') {
      // Blanks at the start or the end of a component: "victim" and "victim " must differ.
      size_t end = i;
      while (end < bytes.size() && bytes[end] == ' ') ++end;
      // The whole run is judged at once: in "a  /b c" both blanks before the slash are escaped,
      // the one between b and c is kept. The tests for start and end come first and guard the
      // indexing.
      const bool edge = i == 0 || IsSeparator(bytes[i - 1]) || end == bytes.size() || IsSeparator(bytes[end]);
      for (; i < end; ++i) out += edge ? kVisibleBlank : std::string_view(" ");
      continue;
    }
    // Doubled so that a name holding the four characters \x20 differs from one whose blank was
    // escaped.
    if (byte == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      AppendControl(out, byte);
      ++i;
      continue;
    }
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceLength(bytes, i, codePoint);
    // Only this byte is escaped; the next is examined afresh, so a cut-off E2 82 gives \xe2\x82.
    if (length == 0) {
      AppendHexByte(out, byte);
      ++i;
      continue;
    }
    if (IsInvisible(codePoint)) {
      char text[16];
      std::snprintf(text, sizeof text, "\\u{%04x}", static_cast<unsigned>(codePoint));
      out += text;
    } else {
      out.append(bytes.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string VisibleLastComponent(std::string_view path) {
  std::string name = LastPathComponent(path);
  // For "dir /" the name ends in two blanks: the last, for the separator, is removed and put back
  // plain, while the directory's own becomes \x20.
  const bool separatorBlank =
      !path.empty() && (path.back() == '/' || path.back() == '\\') && !name.empty() && name.back() == ' ';
  if (separatorBlank) name.pop_back();
  return VisibleText(name) + (separatorBlank ? " " : "");
}

}  // namespace orvalis
