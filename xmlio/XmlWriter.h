// Streaming writer of the XML files: elements go out as they are started, only the stack of
// open element names is held. The layout: declaration line, every start tag under a parent
// without text on a new line indented two blanks per level, text elements on one line,
// childless elements as empty-element tags, CR LF line ends.
//
// Values are the model's UTF-8 strings; the file declares ISO-8859-1. Characters up to U+00FF
// are written as their Latin-1 byte, others as numeric references. What XML cannot carry
// (control characters, bytes that are not valid UTF-8) is written as a reference to U+E000 +
// the byte, and a real character from U+E000 to U+E100 behind the escape U+E100, so every
// name reads back byte for byte (see XmlReader.h).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xmlio/ByteSink.h"

namespace orvalis {

class TXmlWriter {
 public:
  explicit TXmlWriter(TByteSink& out);  // writes the declaration
  // A writer of a piece of a document put together apart: no declaration, and what it writes
  // goes where a child of the innermost of `depth` open elements would go (see OpenContent).
  // Those elements are the document's, not the piece's: it neither holds nor ends them.
  TXmlWriter(TByteSink& out, size_t depth);

  // Open elements, the document's around a piece included.
  size_t Depth() const { return OuterDepth + OpenCount; }
  // Closes the start tag of the innermost open element as a child's start does, so that a
  // piece written apart at this depth can follow.
  void OpenContent();

  void StartElement(std::string_view name);
  // Only between StartElement and the element's first text or child.
  void Attribute(std::string_view name, std::string_view value);
  // An attribute whose value is known to hold only characters written as they are (numbers,
  // dates, codes): results files hold dozens per directory, and escaping them costs time.
  void PlainAttribute(std::string_view name, std::string_view value);
  // A plain attribute whose value format(char* out) writes in place, at most room characters,
  // and returns their count: spares putting each number together apart first.
  template <typename TFormat>
  void FormattedAttribute(std::string_view name, size_t room, TFormat&& format) {
    FormattedAttributes(name.size() + room + 4, [&](char* out) {
      char* at = out;
      *at++ = ' ';
      at = std::copy(name.begin(), name.end(), at);
      *at++ = '=';
      *at++ = '"';
      at += format(at);
      *at++ = '"';
      return static_cast<size_t>(at - out);
    });
  }
  // Several plain attributes at once: format(char* out) writes them in place, each as
  // ` name="value"`, at most room characters in all, and returns their count. A directory's
  // element holds some thirty; one call for the lot spares a buffer check per attribute.
  template <typename TFormat>
  void FormattedAttributes(size_t room, TFormat&& format) {
    if (!StartTagOpen) AttributeOutsideStartTag();
    Out.WriteFormatted(room, std::forward<TFormat>(format));
  }
  void Text(std::string_view text);  // empty text leaves the element empty
  // StartElement(name) and EndElement() at once: an element without attributes or content.
  void EmptyElement(std::string_view name);
  void EndElement();
  void TextElement(std::string_view name, std::string_view text) {
    StartElement(name);
    Text(text);
    EndElement();
  }
  // Closes what is still open and ends the last line.
  void EndDocument();

 private:
  struct TOpen {
    std::string Name;
    bool HasChildren = false;
  };
  enum class TContext { Text, Attribute };

  [[noreturn]] static void AttributeOutsideStartTag();
  void CloseStartTag();
  // "<name" on a line of its own under the innermost open element.
  void OpenTag(std::string_view name);
  void NewLine(size_t depth);
  void WriteEscaped(std::string_view value, TContext context);

  TByteSink& Out;
  // Open elements are the first OpenCount entries; the ones beyond are kept for their storage,
  // so that element names longer than a short string do not cost an allocation each.
  std::vector<TOpen> Stack;
  size_t OpenCount = 0;
  // Of a piece: the elements open around it. A piece of a deep tree must not copy them, or
  // writing the tree's pieces takes the square of its depth.
  size_t OuterDepth = 0;
  bool StartTagOpen = false;
};

}  // namespace orvalis
