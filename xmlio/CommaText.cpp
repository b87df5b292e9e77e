/*
 * Turns a string list into one comma-separated text and back; what the writer quotes the reader
 * restores, including empty items and inner quotes.
 */
#include "xmlio/CommaText.h"

namespace orvalis {
namespace {

// The cast keeps bytes from 0x80 up, as in UTF-8 letters, from comparing as negative and counting
// as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(std::string_view item) {
  // Quoting it tells a list of one empty string from an empty list, whose text is empty.
  if (item.empty()) return true;
  for (const char c : item)
    if (IsBlank(c) || c == ',' || c == '"') return true;
  return false;
}

}  // namespace

std::string ToCommaText(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ',';
    if (!NeedsQuotes(items[i])) {
      text += items[i];
      continue;
    }
    text += '"';
    for (const char c : items[i]) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

std::vector<std::string> FromCommaText(std::string_view text) {
  std::vector<std::string> items;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      // Without a closing quote the item takes the rest of the text.
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          item += text[i];
        }
      }
    } else {
      while (i < text.size() && !IsBlank(text[i]) && text[i] != ',') item += text[i++];
    }
    items.push_back(std::move(item));
    skipBlanks();
    // The comma is optional: a b gives two items, and a,,b three with an empty one between.
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
      if (i == text.size()) items.emplace_back();  // a trailing comma ends in an empty item
    }
  }
  return items;
}

}  // namespace orvalis
