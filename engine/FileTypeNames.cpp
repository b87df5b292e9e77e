/*
 * Maps file names to MIME types and their descriptions using the "globs2" patterns of a shared
 * MIME folder. Loading sorts the patterns into whole names, "*" plus plain suffix, and general
 * globs, the last ordered by weight and indexed by the bytes a name may begin and end with. Match
 * tries the groups in that order and picks by weight, then by pattern length. Descriptions are
 * read from the type's XML file on first request and then kept. After construction nothing but
 * these descriptions changes, each behind its own once flag, and scratch strings are per thread,
 * so lookups can run in parallel.
 */
#include "engine/FileTypeNames.h"

#include <expat.h>
#include <fnmatch.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/AsciiGlob.h"

namespace orvalis {
namespace {

// "media/subtype" and nothing that could leave the data folder.
bool IsPlainTypeName(std::string_view type) {
  // The type later becomes part of a file path in DescriptionOf. "image/png" passes; "image/",
  // "a/b/c" and "../x" do not.
  const size_t slash = type.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < type.size() &&
         type.find('/', slash + 1) == std::string_view::npos && type.find("..") == std::string_view::npos;
}

bool HasWildcard(std::string_view pattern) { return pattern.find_first_of("*?[") != std::string_view::npos; }

// Touches ASCII letters only, whatever the locale, so a folded text keeps its length and byte
// positions.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void LowerInto(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out) c = LowerAscii(c);
}

// A name's lower case, in the same pass as the test IsAscii makes (no byte above 0x7F, no NUL).
bool LowerNameInto(std::string_view text, std::string& out) {
  out.resize(text.size());
  const auto* from = reinterpret_cast<const unsigned char*>(text.data());
  char* to = out.data();
  // The OR of all bytes reaches 0x80 as soon as one byte does, and the minimum is 0 as soon as one
  // is NUL, so two comparisons after the loop replace tests inside it.
  unsigned char high = 0;
  unsigned char low = 0xFF;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = from[i];
    high |= c;
    low = std::min(low, c);
    // The cast wraps bytes below "A" to large values, so one comparison checks both ends of the
    // range: "0" gives 48 - 65 = -17, which becomes 239 and is left alone.
    to[i] = static_cast<char>(static_cast<unsigned char>(c - 'A') < 26 ? c + 32 : c);
  }
  return high < 0x80 && low != 0;
}

// A pattern as it is compared: kept for case-sensitive ones, else folded like the names.
std::string PatternKey(std::string_view text, bool caseSensitive) {
  std::string key;
  if (caseSensitive)
    key.assign(text);
  else
    LowerInto(text, key);
  return key;
}

// The longest run of plain characters in a pattern: a name without it cannot match, which
// spares most calls to fnmatch.
std::string_view LongestLiteralRun(std::string_view pattern) {
  // For "*.tar.[gx]z" the runs are ".tar." and "z", and ".tar." is returned. An empty result rules
  // out no name, since every name contains the empty string.
  std::string_view best;
  size_t start = 0;
  // Going one step past the last character lets the end of the pattern close the final run.
  for (size_t i = 0; i <= pattern.size(); ++i) {
    const bool special =
        i == pattern.size() || pattern[i] == '*' || pattern[i] == '?' || pattern[i] == '[' || pattern[i] == '\\';
    if (!special) continue;
    if (i - start > best.size()) best = pattern.substr(start, i - start);
    if (i < pattern.size() && pattern[i] == '[') {
      size_t first = i + 1;  // a "]" first in the set (after any "!" or "^") is a member
      if (first < pattern.size() && (pattern[first] == '!' || pattern[first] == '^')) ++first;
      const size_t close = pattern.find(']', first + 1);
      if (close == std::string_view::npos) return {};  // unbalanced: no safe run
      i = close;
    } else if (i < pattern.size() && pattern[i] == '\\') {
      // The escaped character is skipped along with its backslash and belongs to no run: "a\*b"
      // has the runs "a" and "b".
      ++i;
    }
    start = i + 1;
  }
  return best;
}

// The fields of one "weight:type:pattern[:flags]" line; false for comments and damaged lines.
struct TGlobLine {
  int Weight = 0;
  // Views into the parsed line, valid only while its text stays unchanged.
  std::string_view Type;
  std::string_view Pattern;
  bool CaseSensitive = false;
};

// "50:image/png:*.png" gives weight 50, the type, the pattern and no flags. Whatever follows a
// fourth field is dropped. The output is meaningful only when true is returned, since the weight
// may be written before a line is refused.
bool ParseGlobLine(std::string_view line, TGlobLine& out) {
  if (line.empty() || line.front() == '#') return false;
  std::string_view fields[4];
  size_t count = 0;
  while (count < 4) {
    const size_t colon = line.find(':');
    fields[count++] = line.substr(0, colon);
    if (colon == std::string_view::npos) break;
    line.remove_prefix(colon + 1);
  }
  if (count < 3 || fields[1].empty() || fields[2].empty()) return false;
  const auto [end, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), out.Weight);
  // The number must fill its whole field, so "50x" and an empty weight are refused.
  if (error != std::errc() || end != fields[0].data() + fields[0].size()) return false;
  out.Type = fields[1];
  out.Pattern = fields[2];
  out.CaseSensitive = false;
  for (std::string_view flags = count == 4 ? fields[3] : std::string_view(); !flags.empty();) {
    const size_t comma = flags.find(',');
    // Flags other than "cs" are ignored.
    if (flags.substr(0, comma) == "cs") out.CaseSensitive = true;
    flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
  }
  return true;
}

// The <comment> of a type's description file that carries no language.
class TCommentReader {
 public:
  // Feeds the file to expat in pieces until the wanted comment has ended. A file that cannot be
  // opened or parsed, or has no such comment, gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) return {};
    TCommentReader reader;
    reader.Parser = parser.get();
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), &TCommentReader::Start, &TCommentReader::End);
    XML_SetCharacterDataHandler(parser.get(), &TCommentReader::Text);
    char buffer[16384];
    while (!reader.Done) {
      in.read(buffer, sizeof buffer);
      const auto got = static_cast<int>(in.gcount());
      // A short read marks the end of the file. When the size is an exact multiple of the buffer,
      // one more read of 0 bytes delivers the final call expat needs.
      const bool last = got < static_cast<int>(sizeof buffer);
      // Stopping the parser from End also makes XML_Parse report an error, so Done tells a
      // deliberate stop from damaged XML.
      if (XML_Parse(parser.get(), buffer, got, last) == XML_STATUS_ERROR) return reader.Done ? reader.Comment : "";
      if (last) break;
    }
    return reader.Done ? reader.Comment : "";
  }

 private:
  static void Start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto& self = *static_cast<TCommentReader*>(data);
    ++self.Depth;
    // Depth 2 means a direct child of the root element; a "comment" nested deeper is not taken.
    if (self.Done || self.Depth != 2 || std::string_view(name) != "comment") return;
    // Expat passes names and values alternately, ended by a null pointer.
    for (size_t i = 0; attrs[i]; i += 2)
      if (std::string_view(attrs[i]) == "xml:lang") return;
    self.InComment = true;
  }
  static void End(void* data, const XML_Char*) {
    auto& self = *static_cast<TCommentReader*>(data);
    if (self.InComment) {
      self.InComment = false;
      self.Done = true;
      XML_StopParser(self.Parser, XML_FALSE);
    }
    --self.Depth;
  }
  static void Text(void* data, const XML_Char* text, int length) {
    auto& self = *static_cast<TCommentReader*>(data);
    // Expat may deliver one text in several calls, so the pieces are appended.
    if (self.InComment) self.Comment.append(text, static_cast<size_t>(length));
  }

  XML_Parser Parser = nullptr;
  int Depth = 0;
  bool InComment = false;
  bool Done = false;
  std::string Comment;
};

// The first folder of XDG_DATA_DIRS that holds "mime/globs2" wins; later ones are not merged in.
// An unset or empty variable means the two usual folders, and if none has the file the last return
// still names one, which then loads as an empty table.
std::string SystemMimeDir() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    std::string dir(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    if (dir.empty()) continue;
    if (dir.back() != '/') dir += '/';
    dir += "mime";
    struct stat info {};
    if (::stat((dir + "/globs2").c_str(), &info) == 0) return dir;
  }
  return "/usr/share/mime";
}

}  // namespace

const std::string& TFileTypeNames::UnknownName() {
  static const std::string name = "UnKnown";
  return name;
}

TFileTypeNames::TFileTypeNames(std::string mimeDir) : MimeDir(std::move(mimeDir)) { Load(); }

void TFileTypeNames::Load() {
  std::ifstream in(MimeDir + "/globs2");
  std::string line;
  TGlobLine glob;
  while (std::getline(in, line)) {
    // A carriage return left in place would become part of the last field, and the pattern would
    // match no ordinary name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "__NOGLOBS__" is a marker standing where a pattern would, so it must not be added as a file
    // name.
    if (!ParseGlobLine(line, glob) || glob.Pattern == "__NOGLOBS__" || !IsPlainTypeName(glob.Type)) continue;
    AddGlob(glob.Weight, glob.Type, glob.Pattern, glob.CaseSensitive);
  }
  // Heaviest first, so a lookup can stop at the first pattern that could not win any more.
  std::stable_sort(FullGlobs.begin(), FullGlobs.end(),
                   [](const TFullGlob& a, const TFullGlob& b) { return a.Glob.Weight > b.Glob.Weight; });
  // Must follow the sort, because bit g of the index stands for FullGlobs[g].
  IndexGlobEnds();
}

// Globs hold an index to the type. The deque lets the list grow without moving its elements, which
// the once flag and the atomic in TMimeType would not allow.
uint32_t TFileTypeNames::TypeIndex(std::string_view type) {
  if (const auto it = TypeByName.find(type); it != TypeByName.end()) return it->second;
  const auto index = static_cast<uint32_t>(Types.size());
  Types.emplace_back().Name = type;
  TypeByName.emplace(std::string(type), index);
  return index;
}

// Finds or creates the place for a pattern. "README" with the case flag and "readme" without it
// share the entry "readme", one under Exact and one as Folded. The pattern must not be empty or
// longer than kMaxLookupName, which AddGlob ensures, and the reference lasts only until the next
// call, as Items may grow.
TFileTypeNames::TGlob& TFileTypeNames::TGlobTable::Slot(std::string_view pattern, bool caseSensitive) {
  std::string key;
  LowerInto(pattern, key);
  Lengths[key.size()] = true;
  Starts[static_cast<unsigned char>(key.front())] = true;
  size_t item = Index.Find(key);
  if (item == TTextIndex::npos) {
    item = Items.size();
    Items.emplace_back();
    Index.Set(key, item);
  }
  TPatternEntry& entry = Items[item];
  if (!caseSensitive) {
    entry.HasFolded = true;
    return entry.Folded;
  }
  for (auto& [exact, glob] : entry.Exact)
    if (exact == pattern) return glob;
  return entry.Exact.emplace_back(std::string(pattern), TGlob()).second;
}

void TFileTypeNames::AddGlob(int weight, std::string_view type, std::string_view pattern, bool caseSensitive) {
  const TGlob glob{weight, pattern.size(), TypeIndex(type)};
  // "*.tar.gz" is a suffix pattern and is stored as ".tar.gz". A lone "*" is not; it goes to the
  // general patterns.
  const bool suffix = pattern.front() == '*' && !HasWildcard(pattern.substr(1)) && pattern.size() > 1;
  if (suffix || !HasWildcard(pattern)) {
    // The "*" of a suffix pattern is not stored, hence one byte more is allowed. The limit also
    // keeps the lengths within the bit set that Slot marks.
    if (pattern.size() > kMaxLookupName + (suffix ? 1 : 0)) return;  // no name that long is looked up
    TGlob& slot = (suffix ? Suffixes : Literals).Slot(suffix ? pattern.substr(1) : pattern, caseSensitive);
    // A new slot has weight -1 and gives way to any weight from 0 up. Between equals the earlier
    // line keeps the slot.
    if (glob.Better(slot)) slot = glob;
    return;
  }
  TFullGlob& full = FullGlobs.emplace_back();
  full.Pattern = pattern;
  full.Required = PatternKey(LongestLiteralRun(pattern), caseSensitive);
  full.CaseSensitive = caseSensitive;
  full.Ascii = IsAsciiGlob(pattern);
  full.Glob = glob;
  if (full.Ascii) full.MinLength = AsciiGlobMinLength(pattern);
}

void TFileTypeNames::IndexGlobEnds() {
  // Each byte value has a row of this many words, with one bit per pattern. With 70 patterns a row
  // is (70 + 63) / 64 = 2 words, and pattern 65 for "a" (97) is bit 1 of word 97 * 2 + 1 = 195.
  const size_t words = Candidates.Words = (FullGlobs.size() + 63) / 64;
  for (const int kind : {0, 1}) {
    Candidates.First[kind].assign(128 * words, 0);
    Candidates.Last[kind].assign(128 * words, 0);
    for (size_t g = 0; g < FullGlobs.size(); ++g) {
      const TFullGlob& full = FullGlobs[g];
      std::bitset<128> first, last;
      if (full.Ascii) {
        first = AsciiGlobEndBytes(full.Pattern, false, !full.CaseSensitive, kind == 0);
        last = AsciiGlobEndBytes(full.Pattern, true, !full.CaseSensitive, kind == 0);
      } else {
        // Nothing is known about the ends of a pattern that is not ASCII, so it stays a candidate
        // for every byte.
        first.set();
        last.set();
      }
      const uint64_t bit = uint64_t{1} << (g % 64);
      for (size_t b = 0; b < 128; ++b) {
        if (first[b]) Candidates.First[kind][b * words + g / 64] |= bit;
        if (last[b]) Candidates.Last[kind][b * words + g / 64] |= bit;
      }
    }
  }
}

namespace {

// Whether an ASCII byte of a name is a character of its own there: always in ASCII names, and
// past the first non-ASCII byte in UTF-8 and single-byte locales, not in every multibyte one.
bool AsciiBytesAreCharacters(bool asciiName) {
  return asciiName || MB_CUR_MAX == 1 || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

const TFileTypeNames::TGlob* TFileTypeNames::Match(std::string_view fileName) const {
  // The length limit also keeps the table lookups inside their bit set of lengths, which is
  // indexed unchecked.
  if (fileName.empty() || fileName.size() > kMaxLookupName) return nullptr;
  thread_local std::string lower;
  const bool asciiName = LowerNameInto(fileName, lower);
  const std::string_view folded(lower);

  // Literal names first; then the "*.ext" patterns, then the general ones unless two
  // suffix patterns already matched. Case-sensitive patterns go first among equals.
  const TGlob* best = nullptr;
  // Better is strict, so among equals the glob considered first stays.
  auto consider = [&best](const TGlob& glob) {
    if (!best || glob.Better(*best)) best = &glob;
  };
  int matches = 0;
  auto considerEntry = [&](const TPatternEntry& entry, std::string_view asGiven) {
    for (const auto& [exact, glob] : entry.Exact)
      if (exact == asGiven) {
        consider(glob);
        ++matches;
      }
    if (entry.HasFolded) {
      consider(entry.Folded);
      ++matches;
    }
  };
  if (const TPatternEntry* entry = Literals.Find(folded)) considerEntry(*entry, fileName);
  if (best) return best;
  matches = 0;

  // Every tail of the name is tried, the whole name included. "a.tar.gz" meets ".tar.gz" at 1 and
  // ".gz" at 5; at equal weight "*.tar.gz" wins with length 8 over 4.
  for (size_t i = 0; i < folded.size(); ++i) {
    if (!Suffixes.MayStartAt(static_cast<unsigned char>(folded[i]))) continue;
    // Folding keeps byte positions, so the same offset gives the tail as it was spelled, which
    // case-sensitive patterns need.
    if (const TPatternEntry* entry = Suffixes.Find(folded.substr(i))) considerEntry(*entry, fileName.substr(i));
  }
  if (matches >= 2 || FullGlobs.empty()) return best;

  const bool asciiBytesAreCharacters = AsciiBytesAreCharacters(asciiName);
  // An ASCII byte at either end is a character of the name there; any other may belong to one
  // that the locale folds to an ASCII letter (KELVIN SIGN to "k"), so it rules nothing out.
  const auto first = static_cast<unsigned char>(fileName.front());
  const auto last = static_cast<unsigned char>(fileName.back());
  const int kind = asciiName ? 0 : 1;
  const size_t words = Candidates.Words;
  thread_local std::string name;  // NUL-terminated for fnmatch
  bool nameCopied = false;
  for (size_t word = 0; word < words; ++word) {
    uint64_t candidates = ~uint64_t{0};
    if (asciiBytesAreCharacters && first < 0x80) candidates &= Candidates.First[kind][first * words + word];
    if (asciiBytesAreCharacters && last < 0x80) candidates &= Candidates.Last[kind][last * words + word];
    // Clears the lowest set bit each round, so patterns come in ascending index, heaviest first.
    for (; candidates != 0; candidates &= candidates - 1) {
      const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(candidates));
      // Without a filter the last word also has bits beyond the last pattern.
      if (index >= FullGlobs.size()) break;
      const TFullGlob& full = FullGlobs[index];
      // A pattern of equal weight may still win by length, so only a lighter one ends the search.
      if (best && full.Glob.Weight < best->Weight) return best;
      if (fileName.size() < full.MinLength) continue;  // a character takes a byte at least
      if ((full.CaseSensitive ? fileName : folded).find(full.Required) == std::string_view::npos) continue;
      std::optional<bool> matched;
      if (full.Ascii && asciiName)
        matched = MatchAsciiGlob(full.Pattern, fileName, !full.CaseSensitive);
      else if (full.Ascii && asciiBytesAreCharacters)
        matched = MatchAsciiGlobTail(full.Pattern, fileName, !full.CaseSensitive);
      // Tests whether an answer exists, not whether it is a match; fnmatch decides what the ASCII
      // matchers left open.
      if (!matched) {
        // The string still holds an earlier lookup's name until it is copied, at most once per
        // call.
        if (!nameCopied) name.assign(fileName);
        nameCopied = true;
        // Without FNM_PERIOD or FNM_PATHNAME, a "*" also covers a leading dot. An error from
        // fnmatch counts as no match.
        matched = fnmatch(full.Pattern.c_str(), name.c_str(), full.CaseSensitive ? 0 : FNM_CASEFOLD) == 0;
      }
      if (*matched) consider(full.Glob);
    }
  }
  return best;
}

// The view points into the table and is valid as long as this object lives.
std::string_view TFileTypeNames::MimeTypeOfName(std::string_view fileName) const {
  const TGlob* glob = Match(fileName);
  return glob ? std::string_view(Types[glob->Type].Name) : std::string_view();
}

const std::string& TFileTypeNames::DescriptionOf(const TMimeType& type) const {
  // The acquire pairs with the release below: a thread that sees Ready set also sees the finished
  // text, which never changes afterwards, so the returned reference stays good.
  if (type.Ready.load(std::memory_order_acquire)) return type.Description;
  std::call_once(type.Loaded, [&] {
    type.Description = TCommentReader::Read(MimeDir + "/" + type.Name + ".xml");
    // A missing description is remembered as well, so its file is not tried again.
    if (type.Description.empty()) type.Description = UnknownName();
    type.Ready.store(true, std::memory_order_release);
  });
  return type.Description;
}

const std::string& TFileTypeNames::DescriptionOfName(std::string_view fileName) const {
  const TGlob* glob = Match(fileName);
  return glob ? DescriptionOf(Types[glob->Type]) : UnknownName();
}

const std::string& FileTypeName(std::string_view path) {
  // Built by the first call, with other threads waiting for it; later changes to the environment
  // or the MIME data go unnoticed.
  static const TFileTypeNames names(SystemMimeDir());
  // Mostly called with the name alone: memrchr crosses it in a few steps.
  const auto* slash = static_cast<const char*>(path.empty() ? nullptr : ::memrchr(path.data(), '/', path.size()));
  // "/home/a.png" is looked up as "a.png". A path ending in "/" leaves an empty name, which gives
  // "UnKnown".
  return names.DescriptionOfName(slash ? path.substr(static_cast<size_t>(slash - path.data()) + 1) : path);
}

}  // namespace orvalis
