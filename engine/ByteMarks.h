// The reversible form the results file gives names that are not UTF-8: each byte that cannot
// be carried becomes the private-use character U+E000 + byte, and a real character from U+E000
// to U+E100 is preceded by U+E100. Stores that take only UTF-8 text (a PostgreSQL server) keep
// names in this form and give them back byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

// The bytes of text that are no UTF-8 marked; real marks escaped. Valid UTF-8 without marks
// comes back unchanged.
std::string MarkNonUtf8Bytes(std::string_view text);
// Undoes the marks: bytes 0x01-0x1F and 0x80-0xFF come back, escaped characters lose their escape.
void RestoreMarkedBytes(std::string& text);

}  // namespace orvalis
