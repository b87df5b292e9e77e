#include "engine/AsciiGlob.h"

#include <cstddef>

namespace orvalis {
namespace {

char Fold(char c, bool caseFold) { return caseFold && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The end of the bracket expression that opens at pattern[open] (the position after its "]"),
// or npos when it does not close.
size_t SetEnd(std::string_view pattern, size_t open) {
  size_t i = open + 1;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) ++i;
  if (i < pattern.size() && pattern[i] == ']') ++i;  // a "]" first is a member
  const size_t close = pattern.find(']', i);
  return close == std::string_view::npos ? close : close + 1;
}

// Whether c is in the bracket expression pattern[open, end).
bool InSet(std::string_view pattern, size_t open, size_t end, char c, bool caseFold) {
  size_t i = open + 1;
  bool negated = false;
  if (pattern[i] == '!' || pattern[i] == '^') {
    negated = true;
    ++i;
  }
  const size_t last = end - 1;  // the closing "]"
  bool found = false;
  while (i < last) {
    const char low = Fold(pattern[i], caseFold);
    if (i + 2 < last && pattern[i + 1] == '-') {
      const char high = Fold(pattern[i + 2], caseFold);
      found = found || (low <= c && c <= high);
      i += 3;
    } else {
      found = found || low == c;
      ++i;
    }
  }
  return found != negated;
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return false;
  return true;
}

bool IsAsciiGlob(std::string_view pattern) {
  if (!IsAscii(pattern)) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\') return false;
    if (pattern[i] != '[') continue;
    const size_t end = SetEnd(pattern, i);
    if (end == std::string_view::npos) return false;
    const std::string_view set = pattern.substr(i, end - i);
    if (set.find("[:") != std::string_view::npos || set.find("[=") != std::string_view::npos ||
        set.find("[.") != std::string_view::npos)
      return false;
    i = end - 1;
  }
  return true;
}

bool MatchAsciiGlob(std::string_view pattern, std::string_view name, bool caseFold) {
  // Greedy with one point of return: after a "*" fails further on, it takes one more byte.
  size_t p = 0;
  size_t n = 0;
  size_t starP = std::string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        starP = ++p;
        starN = n;
        continue;
      }
      const char c = Fold(name[n], caseFold);
      if (pc == '?') {
        ++p, ++n;
        continue;
      }
      if (pc == '[') {
        const size_t end = SetEnd(pattern, p);
        if (InSet(pattern, p, end, c, caseFold)) {
          p = end, ++n;
          continue;
        }
      } else if (Fold(pc, caseFold) == c) {
        ++p, ++n;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP;
    n = ++starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<bool> MatchAsciiGlobTail(std::string_view pattern, std::string_view name, bool caseFold) {
  if (pattern.empty() || pattern.front() != '*') return std::nullopt;
  const std::string_view tail = pattern.substr(1);
  size_t characters = 0;  // the tail's length in the name's characters
  for (size_t i = 0; i < tail.size(); ++i, ++characters) {
    if (tail[i] == '*') return std::nullopt;
    if (tail[i] == '[') i = SetEnd(tail, i) - 1;
  }
  if (name.size() < characters) return false;  // fewer bytes, so fewer characters
  const std::string_view last = name.substr(name.size() - characters);
  if (!IsAscii(last)) return std::nullopt;
  return MatchAsciiGlob(tail, last, caseFold);
}

size_t AsciiGlobMinLength(std::string_view pattern) {
  size_t characters = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') continue;
    if (pattern[i] == '[') i = SetEnd(pattern, i) - 1;
    ++characters;
  }
  return characters;
}

std::bitset<128> AsciiGlobEndBytes(std::string_view pattern, bool last, bool caseFold, bool forAsciiNames) {
  std::bitset<128> bytes;
  if (pattern.empty()) return bytes;  // matches the empty name only
  // The start of the element at the wanted end; classes are only delimited from the front.
  size_t at = 0;
  for (size_t i = 0; last && i < pattern.size(); ++i) {
    at = i;
    if (pattern[i] == '[') i = SetEnd(pattern, i) - 1;
  }
  const char element = pattern[at];
  if (element == '*' || element == '?') return bytes.set();
  const size_t end = element == '[' ? SetEnd(pattern, at) : at + 1;
  if (element == '[' && !forAsciiNames) {
    const std::string_view set = pattern.substr(at + 1, end - at - 2);
    const bool negated = !set.empty() && (set.front() == '!' || set.front() == '^');
    const size_t dash = set.find('-', 1);  // first or last it is a member, else a range
    if (negated || (dash != std::string_view::npos && dash + 1 < set.size())) return bytes.set();
  }
  for (size_t b = 0; b < bytes.size(); ++b) {
    const char c = Fold(static_cast<char>(b), caseFold);
    bytes[b] = element == '[' ? InSet(pattern, at, end, c, caseFold) : Fold(element, caseFold) == c;
  }
  // fnmatch folds by the locale: for other names admit both cases of an ASCII letter.
  if (caseFold)
    for (size_t b = 'a'; b <= 'z'; ++b)
      if (bytes[b] || bytes[b - 32]) bytes.set(b).set(b - 32);
  return bytes;
}

}  // namespace orvalis
