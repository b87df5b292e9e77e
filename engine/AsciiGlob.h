// Shell-style name patterns ("*", "?", "[0-9]", "[!a-z]") matched byte by byte, for the type
// look-up of every file: the C library's fnmatch converts both texts to wide characters on each
// call in a UTF-8 locale, which cost more than the rest of a Sizing. Only patterns and names of
// plain ASCII are matched here; for those the result is fnmatch's (flags 0 or FNM_CASEFOLD).
#pragma once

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

}  // namespace orvalis
