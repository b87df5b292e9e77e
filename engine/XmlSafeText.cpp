/*
 * Checks or repairs text against the characters XML allows, on top of the shared UTF-8 decoder.
 * The check stops at the first failure; the repair goes on to the end, substituting as it goes.
 */
#include "engine/XmlSafeText.h"

#include <cstdint>

#include "engine/Utf8.h"

namespace orvalis {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Expects a code point the decoder accepted: surrogates and values past U+10FFFF are not tested
// here.
bool XmlAllows(uint32_t codePoint) {
  if (codePoint < 0x20) return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';
  return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

}  // namespace

size_t DecodeXmlCharacter(std::string_view text, size_t i, uint32_t& codePoint) {
  const size_t length = Utf8SequenceLength(text, i, codePoint);
  return length > 0 && XmlAllows(codePoint) ? length : 0;
}

// Empty text passes.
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
    // EF BF BF (U+FFFF) is skipped whole for one replacement; a cut-off E2 82 gives two, so the
    // result can outgrow the reserved size.
    i += length > 0 ? length : 1;
  }
  return safe;
}

}  // namespace orvalis
