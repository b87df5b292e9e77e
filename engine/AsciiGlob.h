// Shell-style name patterns ("*", "?", "[0-9]", "[!a-z]") matched byte by byte, for the type
// look-up of every file: the C library's fnmatch converts both texts to wide characters on each
// call in a UTF-8 locale, which cost more than the rest of a Sizing. Only patterns and names of
// plain ASCII are matched here; for those the result is fnmatch's (flags 0 or FNM_CASEFOLD).
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

namespace orvalis {

// Whether MatchAsciiGlob can decide for this pattern: ASCII only, no escapes, no character
// classes ("[:alpha:]") and every "[" closed.
bool IsAsciiGlob(std::string_view pattern);
bool IsAscii(std::string_view text);
// pattern must pass IsAsciiGlob and name IsAscii; caseFold as FNM_CASEFOLD.
bool MatchAsciiGlob(std::string_view pattern, std::string_view name, bool caseFold);
// For any name (in UTF-8 or a single-byte locale): a pattern "*" + tail, with no other "*",
// matches when the tail matches the name's last characters. Decided here when the bytes under
// the tail are ASCII, each of them then a character of its own; nullopt when it cannot be.
std::optional<bool> MatchAsciiGlobTail(std::string_view pattern, std::string_view name, bool caseFold);

// Necessary conditions on the names a pattern (passing IsAsciiGlob) matches, cheap enough to
// reject most names before matching. The least number of characters of such a name:
size_t AsciiGlobMinLength(std::string_view pattern);
// The ASCII bytes its first (or last) character can be; every one where the pattern starts (or
// ends) with "*". Built for names that are ASCII (matched by MatchAsciiGlob) or for other names,
// where fnmatch may decide by the locale's ranges and case rules: for those a class with a range
// or a negation admits every byte.
std::bitset<128> AsciiGlobEndBytes(std::string_view pattern, bool last, bool caseFold, bool forAsciiNames);

}  // namespace orvalis
