/*
 * ReadXmlFile opens a file, feeds it to expat chunk by chunk and passes what expat reports to the
 * caller's content handler. Expat calls static functions that find their session through the
 * user-data pointer. They collect text until the next tag, restore marked bytes and call the
 * handler inside a guard. The first failure is stored in the session's outcome and stops the
 * parser; Run then returns that outcome. The attribute helpers serve handlers during a start tag,
 * and the two reporting functions turn an incomplete outcome into log lines or a user message.
 */
#include "xmlio/XmlReader.h"

#include "engine/ByteMarks.h"
#include "engine/HandledException.h"

// The system expat is built with DTD support; this makes its billion-laughs limits visible.
#define XML_DTD
#include <expat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/ErrorLog.h"
#include "engine/UserPrompts.h"
#include "xmlio/XmlErrors.h"

namespace orvalis {
namespace {

// 1 << 16 is 65536 bytes. The same size is requested from expat and given to read, so a read
// cannot overrun the buffer and its count fits expat's int length.
constexpr int kChunkSize = 1 << 16;

struct TParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using TParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, TParserDeleter>;

// Owns one file descriptor and closes it on every way out of the scope. A negative value, as a
// failed open returns, means there is nothing to close. Copying is disabled because two copies
// would close the same descriptor twice.
class TFd {
 public:
  explicit TFd(int fd) : Fd(fd) {}
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }

 private:
  int Fd;
};

// Parses one document: outcome, error and text state are never reset, so each file needs a new
// session. The handler and limits are held by reference and must outlive it. Expat keeps the
// session's address, so the object must not move while parsing.
class TExpatSession {
 public:
  TExpatSession(TXmlContentHandler& handler, const TXmlReadLimits& limits)
      : Handler(handler), Limits(limits), Parser(XML_ParserCreate(nullptr)) {
    if (!Parser) throw std::bad_alloc();
    XML_Parser p = Parser.get();
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &TExpatSession::OnStart, &TExpatSession::OnEnd);
    XML_SetCharacterDataHandler(p, &TExpatSession::OnText);
    XML_SetStartDoctypeDeclHandler(p, &TExpatSession::OnDoctype);
    XML_SetEntityDeclHandler(p, &TExpatSession::OnEntityDecl);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, 20.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(p, 1 << 20);
#endif
  }

  TXmlReadOutcome Run(int fd) {
    XML_Parser p = Parser.get();
    uint64_t fed = 0;
    for (;;) {
      void* buffer = XML_GetBuffer(p, kChunkSize);
      if (!buffer) return Failure("out of memory");
      ssize_t got = 0;
      do got = ::read(fd, buffer, kChunkSize);
      while (got < 0 && errno == EINTR);
      if (got < 0) return Failure(std::string("read error: ") + std::strerror(errno));
      fed += static_cast<uint64_t>(got);
      // A read of zero bytes is the end of the file. That empty chunk is still parsed, with the
      // final flag set, so that expat can report elements left open.
      const bool last = got == 0;
      if (XML_ParseBuffer(p, static_cast<int>(got), last) != XML_STATUS_OK) {
        // When a callback stopped the parser, expat's own code would only say that parsing was
        // aborted; the outcome stored by Stop has the real reason and position.
        if (!OwnError.empty()) return Outcome;
        return Failure(XML_ErrorString(XML_GetErrorCode(p)));
      }
      // Markup that expat is still holding unparsed (a huge tag or comment) is bounded too.
      if (fed - Consumed > Limits.MaxTokenBytes)
        return Failure("markup longer than " + std::to_string(Limits.MaxTokenBytes) + " bytes");
      if (last) break;
    }
    FlushText();
    return Outcome;
  }

 private:
  static TExpatSession& Self(void* data) { return *static_cast<TExpatSession*>(data); }

  // Takes the position from the parser's current event. Expat counts columns from 0, so its column
  // 6 is reported as 7. Text reaches the handler only at the next tag, so a refused text is
  // reported at that tag.
  TXmlReadOutcome Failure(std::string error) {
    Outcome.Complete = false;
    Outcome.Error = std::move(error);
    Outcome.Line = XML_GetCurrentLineNumber(Parser.get());
    Outcome.Column = XML_GetCurrentColumnNumber(Parser.get()) + 1;
    return Outcome;
  }

  // Ends the parse from inside a callback; exceptions must not cross expat's C frames.
  // fatal is false for a value the handler refused in a well-formed document.
  void Stop(std::string error, bool fatal = true) {
    // The first error wins; a later one would overwrite its message and position.
    if (!OwnError.empty()) return;
    OwnError = error;
    Failure(std::move(error));
    Outcome.Fatal = fatal;
    XML_StopParser(Parser.get(), XML_FALSE);
  }

  // Moves Consumed to the end of the current event: a tag at byte 100 that is 20 bytes long gives
  // 120. Run compares this with the bytes fed so far. Markup that triggers none of the callbacks
  // does not advance it.
  void Track() {
    Consumed = static_cast<uint64_t>(XML_GetCurrentByteIndex(Parser.get())) +
               static_cast<uint64_t>(XML_GetCurrentByteCount(Parser.get()));
  }

  template <typename F>
  void Guard(F&& action) {
    // Expat may still deliver some callbacks after being stopped, such as the end of an empty
    // element. This keeps them from the handler.
    if (!OwnError.empty()) return;
    try {
      action();
    } catch (const std::exception& error) {
      NoteHandledException("Reading an XML file", error);
      Stop(error.what(), false);
    }
  }

  // Whitespace between tags is layout; in an element without children it is the value.
  void FlushText(bool leafEnds = false) {
    if (Text.empty()) return;
    // In <a> <b> </b></a> the blank before <b> is dropped, while the one inside b is passed on,
    // because b ends without children.
    if (leafEnds || !IsBlankXmlText(Text)) {
      RestoreMarkedBytes(Text);
      Guard([&] { Handler.Characters(CurrentElement, Text); });
    }
    Text.clear();
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    TExpatSession& self = Self(data);
    self.Track();
    // Pending text belongs to the element before this tag, so it must go out before CurrentElement
    // changes.
    self.FlushText();
    self.CurrentElement = name;
    self.LeafOpen = true;
    if (!self.SeenRoot) {
      self.SeenRoot = true;
      if (self.CurrentElement != self.Handler.RootElement()) {
        self.Stop("the document element is \"" + self.CurrentElement + "\", not \"" +
                  std::string(self.Handler.RootElement()) + "\"");
        return;
      }
    }
    // Only values carrying the writer's marks need a copy.
    bool marked = false;
    size_t count = 0;
    // The marks lie from U+E000 to U+E100, whose UTF-8 form starts with byte EE. Other characters
    // up to U+EFFF share that byte and merely cost a needless copy.
    for (const XML_Char** a = attributes; *a; a += 2, ++count) marked = marked || std::strchr(a[1], '\xEE');
    if (!marked) {
      const TXmlAttributes view(attributes);
      self.Guard([&] { self.Handler.StartElement(self.CurrentElement, view); });
      return;
    }
    std::vector<std::string> values;
    values.reserve(count);
    std::vector<const char*> pairs;
    for (const XML_Char** a = attributes; *a; a += 2) {
      RestoreMarkedBytes(values.emplace_back(a[1]));
      pairs.push_back(a[0]);
      pairs.push_back(nullptr);
    }
    // Pointers are taken only once all values are restored and in place, since either step could
    // move a string's characters. Value 1 goes to pairs[3], after its name in pairs[2].
    for (size_t i = 0; i < count; ++i) pairs[2 * i + 1] = values[i].c_str();
    pairs.push_back(nullptr);
    const TXmlAttributes view(pairs.data());
    self.Guard([&] { self.Handler.StartElement(self.CurrentElement, view); });
  }

  static void XMLCALL OnEnd(void* data, const XML_Char* name) {
    TExpatSession& self = Self(data);
    self.Track();
    self.FlushText(self.LeafOpen);
    // The parent now has a child, so blanks between this end tag and the parent's are layout.
    self.LeafOpen = false;
    self.Guard([&] { self.Handler.EndElement(name); });
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    TExpatSession& self = Self(data);
    self.Track();
    // Expat may deliver one text in several pieces, so the bound applies to their sum. It is
    // tested before appending; a text of exactly the limit passes.
    if (self.Text.size() + static_cast<size_t>(length) > self.Limits.MaxTextBytes) {
      self.Stop("text of element \"" + self.CurrentElement + "\" longer than " +
                std::to_string(self.Limits.MaxTextBytes) + " bytes");
      return;
    }
    self.Text.append(text, static_cast<size_t>(length));
  }

  static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Self(data).Stop("document type declarations are not allowed");
  }

  static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
    Self(data).Stop("entity declarations are not allowed");
  }

  TXmlContentHandler& Handler;
  const TXmlReadLimits& Limits;
  TParserPtr Parser;
  TXmlReadOutcome Outcome;
  std::string OwnError;
  std::string CurrentElement;
  std::string Text;
  uint64_t Consumed = 0;
  bool SeenRoot = false;
  bool LeafOpen = false;  // no child has started since the current element did
};

}  // namespace

bool IsBlankXmlText(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The returned pointer refers to the tag's own strings, which last only for the StartElement call;
// a handler must copy what it keeps.
const char* TXmlAttributes::Find(std::string_view name) const {
  for (const char* const* a = List; *a; a += 2)
    if (name == a[0]) return a[1];
  return nullptr;
}

// Names and the map keys are views, so the characters behind them must outlive this object.
TXmlAttributeSlots::TXmlAttributeSlots(std::vector<std::string_view> names) : Names(std::move(names)) {
  for (size_t i = 0; i < Names.size(); ++i)
    if (!ByName.emplace(Names[i], i).second)
      throw std::logic_error("attribute \"" + std::string(Names[i]) + "\" listed twice");
}

// Throws std::out_of_range for a name that was not given to the constructor.
size_t TXmlAttributeSlots::SlotOf(std::string_view name) const { return ByName.at(name); }

namespace {

// Whether the nul-terminated text is exactly name (which holds no nul).
bool SpellsName(const char* text, std::string_view name) {
  // Since name holds no nul, the loop stops at the end of a shorter text and never reads past it.
  size_t i = 0;
  while (i < name.size() && text[i] == name[i]) ++i;
  return i == name.size() && text[i] == '\0';
}

}  // namespace

// With names a, b, c and a tag holding b, c, x: b misses slot 0 and is looked up as slot 1, c
// matches slot 2 directly, and x is skipped without moving the expected slot.
void TXmlAttributeSlots::Fill(const TXmlAttributes& attributes, std::vector<const char*>& values) const {
  values.assign(Names.size(), nullptr);
  size_t next = 0;
  for (const char* const* a = attributes.Pairs(); *a; a += 2) {
    size_t slot = next;
    if (slot >= Names.size() || !SpellsName(a[0], Names[slot])) {
      const auto found = ByName.find(std::string_view(a[0]));
      if (found == ByName.end()) continue;
      slot = found->second;
    }
    // The first of a name counts, as with Find.
    if (!values[slot]) values[slot] = a[1];
    next = slot + 1;
  }
}

TXmlReadOutcome ReadXmlFile(const std::string& path, TXmlContentHandler& handler, const TXmlReadLimits& limits) {
  const TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) throw TXmlFileError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  TExpatSession session(handler, limits);
  // Runs outside the guard, as no expat frame is on the stack yet; an exception thrown here
  // reaches the caller.
  handler.StartDocument();
  return session.Run(fd.Get());
}

void LogReadError(TErrorLog& log, const TXmlReadOutcome& outcome, TXmlFileKind kind) {
  if (outcome.Complete) return;
  const bool input = kind == TXmlFileKind::InputSpecs;
  std::string_view heading;
  if (input)
    heading = outcome.Fatal ? "SAX Fatal Error  : ----- InputObject ----------------"
                            : "SAX Error  : ----- InputObject ----------------";
  else
    heading = outcome.Fatal ? "SAX Fatal Error : -------------------------" : "SAX Error  : -------------------------";
  // Ten blanks for a fatal error in input specifications, four in the other three cases.
  const std::string indent(input && outcome.Fatal ? 10 : 4, ' ');
  log.WriteForced(heading, 2);
  log.WriteForced(indent + "Error  : " + outcome.Error, 0);
  log.WriteForced(indent + "Line   : " + std::to_string(outcome.Line), 0);
  log.WriteForced(indent + "Column : " + std::to_string(outcome.Column), 0);
}

void ReportPartialRead(TUserPrompts& prompts, const std::string& path, const TXmlReadOutcome& outcome,
                       std::string_view what) {
  if (outcome.Complete) return;
  prompts.ShowMessage(TMessageKind::Warning, "Error reading \"" + path + "\" at line " + std::to_string(outcome.Line) +
                                                 ", column " + std::to_string(outcome.Column) + ": " + outcome.Error +
                                                 "\n" + std::string(what) + " was only partly read.");
}

}  // namespace orvalis
