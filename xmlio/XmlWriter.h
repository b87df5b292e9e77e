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

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TByteSink;

class TXmlWriter {
 public:
  explicit TXmlWriter(TByteSink& out);  // writes the declaration
  // A writer of a piece of a document put together apart: no declaration, and what it writes
  // goes where a child of the innermost of `depth` open elements would go (see OpenContent).
  TXmlWriter(TByteSink& out, size_t depth);

  // Open elements.
  size_t Depth() const { return Stack.size(); }
  // Closes the start tag of the innermost open element as a child's start does, so that a
  // piece written apart at this depth can follow.
  void OpenContent();

  void StartElement(std::string_view name);
  // Only between StartElement and the element's first text or child.
  void Attribute(std::string_view name, std::string_view value);
  // An attribute whose value is known to hold only characters written as they are (numbers,
  // dates, codes): results files hold dozens per directory, and escaping them costs time.
  void PlainAttribute(std::string_view name, std::string_view value);
  void Text(std::string_view text);  // empty text leaves the element empty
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

  void CloseStartTag();
  void NewLine(size_t depth);
  void WriteEscaped(std::string_view value, TContext context);

  TByteSink& Out;
  std::vector<TOpen> Stack;
  bool StartTagOpen = false;
};

}  // namespace orvalis
