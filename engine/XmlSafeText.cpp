#include "engine/XmlSafeText.h"

#include <cstdint>

namespace orvalis {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[i] and its code point, 0 when there is none.
size_t Utf8SequenceLength(std::string_view text, size_t i, uint32_t& codePoint) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  codePoint = b0;
  if (b0 < 0x80) return 1;
  size_t length = 0;
  uint32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, codePoint = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, codePoint = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, codePoint = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (b & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  return codePoint < min || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

bool XmlAllows(uint32_t codePoint) {
  if (codePoint < 0x20) return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
  return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

}  // namespace

size_t DecodeXmlCharacter(std::string_view text, size_t i, uint32_t& codePoint) {
  const size_t length = Utf8SequenceLength(text, i, codePoint);
  return length > 0 && XmlAllows(codePoint) ? length : 0;
}

bool IsXmlSafeUtf8(std::string_view utf8) {
  uint32_t codePoint = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = DecodeXmlCharacter(utf8, i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string XmlSafeUtf8(std::string_view utf8) {
  std::string safe;
  safe.reserve(utf8.size());
  uint32_t codePoint = 0;
  for (size_t i = 0; i < utf8.size();) {
    // A well-formed character XML does not allow is one replacement, a stray byte another.
    const size_t length = Utf8SequenceLength(utf8, i, codePoint);
    if (length > 0 && XmlAllows(codePoint))
      safe.append(utf8.substr(i, length));
    else
      safe += kReplacement;
    i += length > 0 ? length : 1;
  }
  return safe;
}

}  // namespace orvalis
