#include "xmlio/XmlWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/XmlSafeText.h"
#include "xmlio/ByteSink.h"

namespace orvalis {
namespace {

// Bytes that XML cannot carry (control characters, bytes that are not UTF-8) are written as
// the private-use character U+E000 + byte; a real character from U+E000 to U+E100 is written
// after U+E100, so the reader can tell the two apart.
constexpr uint32_t kByteMarks = 0xE000;
constexpr uint32_t kMarkEscape = 0xE100;

void WriteReference(TByteSink& out, uint32_t codePoint) {
  out.Write("&#");
  out.Write(std::to_string(codePoint));
  out.Write(';');
}

// Bytes written as they are: printable ASCII but the markup characters.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<size_t>(c)] = c != '&' && c != '<' && c != '>' && c != '"';
  return plain;
}();

}  // namespace

TXmlWriter::TXmlWriter(TByteSink& out) : Out(out) { Out.Write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"); }

TXmlWriter::TXmlWriter(TByteSink& out, size_t depth) : Out(out), OuterDepth(depth) {}

void TXmlWriter::AttributeOutsideStartTag() { throw std::logic_error("XML attribute outside a start tag"); }

void TXmlWriter::OpenContent() {
  if (Depth() == 0) return;
  CloseStartTag();
  if (OpenCount > 0) Stack[OpenCount - 1].HasChildren = true;
}

void TXmlWriter::NewLine(size_t depth) {
  // Indentation stops growing at 128 levels: a deep tree would otherwise make the file grow
  // by the square of its depth.
  static const std::string kBlanks(256, ' ');
  Out.Write("\r\n");
  Out.Write(std::string_view(kBlanks).substr(0, std::min(depth * 2, kBlanks.size())));
}

void TXmlWriter::CloseStartTag() {
  if (StartTagOpen) {
    Out.Write('>');
    StartTagOpen = false;
  }
}

void TXmlWriter::OpenTag(std::string_view name) {
  if (Depth() > 0) {
    CloseStartTag();
    if (OpenCount > 0) Stack[OpenCount - 1].HasChildren = true;
    NewLine(Depth());
  }
  Out.Write('<');
  Out.Write(name);
}

void TXmlWriter::StartElement(std::string_view name) {
  OpenTag(name);
  if (OpenCount == Stack.size()) Stack.emplace_back();
  TOpen& opened = Stack[OpenCount++];
  opened.Name.assign(name);
  opened.HasChildren = false;
  StartTagOpen = true;
}

void TXmlWriter::Attribute(std::string_view name, std::string_view value) {
  if (!StartTagOpen) AttributeOutsideStartTag();
  // Most values (names, owners) need no escaping: they go out in one piece.
  if (std::all_of(value.begin(), value.end(), [](char c) { return kPlainBytes[static_cast<unsigned char>(c)]; })) {
    PlainAttribute(name, value);
    return;
  }
  Out.Write(' ');
  Out.Write(name);
  Out.Write("=\"");
  WriteEscaped(value, TContext::Attribute);
  Out.Write('"');
}

void TXmlWriter::EmptyElement(std::string_view name) {
  OpenTag(name);
  Out.Write("/>");
}

void TXmlWriter::PlainAttribute(std::string_view name, std::string_view value) {
  FormattedAttribute(name, value.size(), [value](char* out) {
    std::copy(value.begin(), value.end(), out);
    return value.size();
  });
}

void TXmlWriter::Text(std::string_view text) {
  if (text.empty()) return;
  CloseStartTag();
  WriteEscaped(text, TContext::Text);
}

void TXmlWriter::EndElement() {
  if (OpenCount == 0) throw std::logic_error("XML end tag without a start tag");
  const TOpen& element = Stack[--OpenCount];
  if (StartTagOpen) {
    Out.Write("/>");
    StartTagOpen = false;
    return;
  }
  if (element.HasChildren) NewLine(Depth());
  Out.Write("</");
  Out.Write(element.Name);
  Out.Write('>');
}

void TXmlWriter::EndDocument() {
  while (OpenCount > 0) EndElement();
  Out.Write("\r\n");
}

void TXmlWriter::WriteEscaped(std::string_view value, TContext context) {
  size_t plainStart = 0;
  auto flushPlain = [&](size_t end) {
    if (end > plainStart) Out.Write(value.substr(plainStart, end - plainStart));
  };
  for (size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (kPlainBytes[c]) {
      ++i;
      continue;
    }
    flushPlain(i);
    size_t consumed = 1;
    switch (c) {
      case '&': Out.Write("&amp;"); break;
      case '<': Out.Write("&lt;"); break;
      case '>': Out.Write("&gt;"); break;
      case '"': Out.Write("&quot;"); break;
      case '\n':
      case '\t':
        // Attribute-value normalisation would turn them into blanks.
        if (context == TContext::Attribute)
          WriteReference(Out, c);
        else
          Out.Write(static_cast<char>(c));
        break;
      case '\r': WriteReference(Out, c); break;  // a parser folds raw CR into LF
      default:
        if (c < 0x20) {
          WriteReference(Out, kByteMarks + c);
        } else {
          uint32_t codePoint = 0;
          consumed = DecodeXmlCharacter(value, i, codePoint);
          if (consumed == 0) {
            consumed = 1;
            WriteReference(Out, kByteMarks + c);  // not UTF-8: the byte itself, marked
          } else if (codePoint <= 0xFF) {
            Out.Write(static_cast<char>(codePoint));
          } else {
            // A character that looks like a mark is written behind the escape.
            if (codePoint >= kByteMarks && codePoint <= kMarkEscape) WriteReference(Out, kMarkEscape);
            WriteReference(Out, codePoint);
          }
        }
    }
    i += consumed;
    plainStart = i;
  }
  flushPlain(value.size());
}

}  // namespace orvalis
