/*
 * Carries arbitrary bytes through UTF-8 text and back. MarkNonUtf8Bytes copies valid sequences and
 * replaces each stray byte by a mark; RestoreMarkedBytes walks the result and reverses both marks
 * and escapes. The two directions share the constants below, so a change to either constant makes
 * names already stored unreadable.
 */
#include "engine/ByteMarks.h"

#include <algorithm>
#include <cstdint>

#include "engine/Utf8.h"

namespace orvalis {
namespace {

// In UTF-8, U+E000 + byte is EE 80 80 to EE 83 BF, the escape U+E100 is EE 84 80.
constexpr uint32_t kByteMarks = 0xE000;
// One past the last mark, U+E0FF, so a single range test finds both the marks and the escape
// itself.
constexpr uint32_t kMarkEscape = 0xE100;

// Other values, 0x00 and 0x20 to 0x7F, are not turned back into bytes; their characters stay in
// the text.
bool IsMarkedByte(uint32_t byte) { return (byte >= 0x01 && byte <= 0x1F) || (byte >= 0x80 && byte <= 0xFF); }

// The mark or escape whose UTF-8 starts at text[i], else 0.
uint32_t MarkAt(const std::string& text, size_t i) {
  if (text[i] != '\xEE' || i + 2 >= text.size()) return 0;
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if (b1 < 0x80 || b1 > 0x84 || b2 < 0x80 || b2 > 0xBF) return 0;
  // EE 83 A9 gives 3 << 6 | 0x29 = 0xE9, so U+E0E9. EE 84 81 gives U+E101, past the escape, and
  // counts as no mark.
  const uint32_t codePoint = 0xE000u + ((b1 & 0x3Fu) << 6 | (b2 & 0x3Fu));
  return codePoint <= kMarkEscape ? codePoint : 0;
}

// Judges by the lead byte alone, so the caller must limit the length to what is left of the text.
size_t Utf8Length(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

bool NeedsMarks(std::string_view text) {
  uint32_t codePoint = 0;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i, codePoint);
    // The code point is looked at only when the sequence is valid.
    if (length == 0 || (codePoint >= kByteMarks && codePoint <= kMarkEscape)) return true;
    i += length;
  }
  return false;
}

}  // namespace

std::string MarkNonUtf8Bytes(std::string_view text) {
  if (!NeedsMarks(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  uint32_t codePoint = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += text[i++];
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i, codePoint);
    if (length == 0) {
      // A lone E9 becomes U+E0E9, written EE 83 A9. Only one byte is consumed, since the next may
      // start a valid sequence.
      AppendUtf8(out, kByteMarks + byte);
      ++i;
      continue;
    }
    // Without the escape, a real U+E0E9 would come back as the byte E9.
    if (codePoint >= kByteMarks && codePoint <= kMarkEscape) AppendUtf8(out, kMarkEscape);
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

void RestoreMarkedBytes(std::string& text) {
  // Marks and the escape all start with EE, so text without that byte is left untouched.
  if (text.find('\xEE') == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint32_t mark = MarkAt(text, i);
    // An escape with nothing after it fails this test and the next, and is copied unchanged.
    if (mark == kMarkEscape && i + 3 < text.size()) {
      i += 3;  // the character after the escape is taken as it stands
      const size_t length = std::min(Utf8Length(text[i]), text.size() - i);
      out.append(text, i, length);
      i += length;
    } else if (mark && IsMarkedByte(mark - kByteMarks)) {
      out += static_cast<char>(mark - kByteMarks);
      i += 3;
    } else {
      // Copying single bytes cannot create a false mark, as EE is never a continuation byte.
      out += text[i++];
    }
  }
  text = std::move(out);
}

}  // namespace orvalis
