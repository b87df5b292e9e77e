// UTF-8 sequences, one at a time, for the routines that must treat bytes that are no UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvalis {

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8SequenceLength(std::string_view text, size_t i, uint32_t& codePoint);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace orvalis
