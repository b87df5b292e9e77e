// Event reader of the XML files over expat. Each element's complete text is handed over in one
// piece when the next tag arrives; whitespace-only text between tags is dropped so that
// indentation never counts, but in an element without children it is the element's value.
// The writer's marks for bytes XML cannot carry are turned back into those bytes. The parser is hardened: document type
// declarations (and with them every entity declaration) are refused, and no single text or tag may grow beyond a bound,
// so hostile or broken files end in a clear error with line and column instead of exhausting memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvalis {

class TErrorLog;
class TUserPrompts;

// The attributes of one start tag, as expat hands them over (name, value, ..., null).
class TXmlAttributes {
 public:
  explicit TXmlAttributes(const char* const* pairs) : List(pairs) {}
  // nullptr when the attribute is absent.
  const char* Find(std::string_view name) const;
  const char* const* Pairs() const { return List; }

 private:
  const char* const* List;
};

// Finds the values of a fixed list of attribute names in one pass over a start tag, without
// measuring each name: an attribute is compared first with the name after the one before it
// (the order files are written in), then looked up by name. Values as Find gives them.
class TXmlAttributeSlots {
 public:
  // The names must differ from each other.
  explicit TXmlAttributeSlots(std::vector<std::string_view> names);
  // values[i] is the value of the i-th name, nullptr when the tag lacks it; values.size() becomes the number of names.
  void Fill(const TXmlAttributes& attributes, std::vector<const char*>& values) const;
  // The slot of a name given to the constructor.
  size_t SlotOf(std::string_view name) const;

 private:
  std::vector<std::string_view> Names;
  std::unordered_map<std::string_view, size_t> ByName;
};

class TXmlContentHandler {
 public:
  virtual ~TXmlContentHandler() = default;
  // The name the document element must have; any other ends the reading at once.
  virtual std::string_view RootElement() const = 0;
  virtual void StartDocument() = 0;
  virtual void StartElement(std::string_view name, const TXmlAttributes& attributes) = 0;
  // The complete text that followed the start of `element`; for an element without children
  // also text that is only whitespace (a blank name or key), which settings pass over.
  virtual void Characters(std::string_view element, std::string_view text) = 0;
  // After the element's text; handlers that need to know where an element ends override it.
  virtual void EndElement(std::string_view /*name*/) {}
};

struct TXmlReadLimits {
  size_t MaxTextBytes = size_t{64} << 20;   // one element's text
  size_t MaxTokenBytes = size_t{64} << 20;  // one tag, comment or other markup held unparsed
};

struct TXmlReadOutcome {
  bool Complete = true;
  std::string Error;  // what is wrong, when not complete
  bool Fatal = true;  // false when the handler refused a value of a well-formed document
  uint64_t Line = 0;
  uint64_t Column = 0;
};

// Text of blanks, tabs and line ends only.
bool IsBlankXmlText(std::string_view text);

// Opens and reads the whole file. Throws TXmlFileError when it cannot be opened (before the
// handler sees anything). A parser error, or an exception thrown by the handler, ends the
// reading; what the handler applied before stays.
TXmlReadOutcome ReadXmlFile(const std::string& path, TXmlContentHandler& handler, const TXmlReadLimits& limits = {});

enum class TXmlFileKind { Results, InputSpecs };

// Writes the parser's error of an incomplete read to the program log, logging forced on: a
// heading after two empty lines ("SAX Error", "SAX Fatal Error"), then the Error, Line and
// Column lines, in the form of the kind of file.
void LogReadError(TErrorLog& log, const TXmlReadOutcome& outcome, TXmlFileKind kind);

// Tells the user that `path` could not be read completely and where; `what` names what was
// only partly read ("The Sizing", "The input specification").
void ReportPartialRead(TUserPrompts& prompts, const std::string& path, const TXmlReadOutcome& outcome,
                       std::string_view what);

}  // namespace orvalis
