/*
 * Upper-cases UTF-8 text, compares texts through that form and counts code points, taking ASCII by
 * a short cut so that only other bytes are decoded. Bytes that do not decode advance the casing
 * and counting loops by one, so malformed input cannot stall them. Casing beyond ASCII uses one
 * locale object, made on first use and kept.
 */
#include "engine/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <cstring>
#include <cwctype>

#include "engine/Utf8.h"

namespace orvalis {
namespace {

locale_t Utf8Locale() {
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    // Where C.UTF-8 cannot be had, casing beyond ASCII depends on what the C locale maps.
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return loc;
}

// Decodes one code point at text[i]; returns its length, or 0 for an invalid sequence.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b >> 6) != 2) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, to refuse overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte
  // sequence must reach.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out;
  UpperCaseInto(text, out);
  return out;
}

void UpperCaseInto(std::string_view text, std::string& out) {
  // Emptied before text is read, so text must not be a view of out.
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A run of ASCII, most names whole, is cased in one piece.
    size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    if (end > i) {
      // Taken from out, not i: an upper-case letter may differ in byte length from its original.
      const size_t at = out.size();
      out.resize(at + (end - i));
      for (size_t k = i; k < end; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        out[at + (k - i)] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b);
      }
      i = end;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {  // keep stray bytes as they are
      out += text[i++];
      continue;
    }
    // One code point gives exactly one, so ß does not become SS.
    AppendUtf8(out, static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), Utf8Locale())));
    i += len;
  }
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    if (i + 8 <= text.size()) {  // eight ASCII bytes, most names, at a time
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        // The loop header adds the eighth: ten ASCII bytes give 7 + 1, then 1 + 1.
        count += 7;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    i += len == 0 ? 1 : len;
  }
  return count;
}

}  // namespace orvalis
