// Text for XML-based outputs meant to be read (reports, spreadsheets, pictures): every character
// XML 1.0 cannot carry (control characters but tab, line feed and carriage return; U+FFFE and
// U+FFFF; bytes that are not UTF-8) becomes U+FFFD, the same way in every writer. The results
// file keeps its own reversible mapping instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Utf8.h"

namespace orvalis {

// Length of the character XML allows at text[i] and its code point; 0 when the bytes there are
// no well-formed UTF-8 sequence of such a character.
size_t DecodeXmlCharacter(std::string_view text, size_t i, uint32_t& codePoint);

bool IsXmlSafeUtf8(std::string_view utf8);
std::string XmlSafeUtf8(std::string_view utf8);

}  // namespace orvalis
