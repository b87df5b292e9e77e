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

}  // namespace orvalis
