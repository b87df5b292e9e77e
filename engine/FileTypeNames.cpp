#include "engine/FileTypeNames.h"

#include <expat.h>
#include <fnmatch.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/AsciiGlob.h"

namespace orvalis {
namespace {

constexpr size_t kMaxLookupName = 4096;

// "media/subtype" and nothing that could leave the data folder.
bool IsPlainTypeName(std::string_view type) {
  const size_t slash = type.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < type.size() &&
         type.find('/', slash + 1) == std::string_view::npos && type.find("..") == std::string_view::npos;
}

bool HasWildcard(std::string_view pattern) { return pattern.find_first_of("*?[") != std::string_view::npos; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void LowerInto(std::string_view text, std::string& out) {
  out.assign(text);
  for (char& c : out) c = LowerAscii(c);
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
  std::string_view best;
  size_t start = 0;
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
      ++i;
    }
    start = i + 1;
  }
  return best;
}

// The fields of one "weight:type:pattern[:flags]" line; false for comments and damaged lines.
struct TGlobLine {
  int Weight = 0;
  std::string_view Type;
  std::string_view Pattern;
  bool CaseSensitive = false;
};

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
  if (error != std::errc() || end != fields[0].data() + fields[0].size()) return false;
  out.Type = fields[1];
  out.Pattern = fields[2];
  out.CaseSensitive = false;
  for (std::string_view flags = count == 4 ? fields[3] : std::string_view(); !flags.empty();) {
    const size_t comma = flags.find(',');
    if (flags.substr(0, comma) == "cs") out.CaseSensitive = true;
    flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
  }
  return true;
}

// The <comment> of a type's description file that carries no language.
class TCommentReader {
 public:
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
      const bool last = got < static_cast<int>(sizeof buffer);
      if (XML_Parse(parser.get(), buffer, got, last) == XML_STATUS_ERROR) return reader.Done ? reader.Comment : "";
      if (last) break;
    }
    return reader.Done ? reader.Comment : "";
  }

 private:
  static void Start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto& self = *static_cast<TCommentReader*>(data);
    ++self.Depth;
    if (self.Done || self.Depth != 2 || std::string_view(name) != "comment") return;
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
    if (self.InComment) self.Comment.append(text, static_cast<size_t>(length));
  }

  XML_Parser Parser = nullptr;
  int Depth = 0;
  bool InComment = false;
  bool Done = false;
  std::string Comment;
};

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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ParseGlobLine(line, glob) || glob.Pattern == "__NOGLOBS__" || !IsPlainTypeName(glob.Type)) continue;
    AddGlob(glob.Weight, glob.Type, glob.Pattern, glob.CaseSensitive);
  }
  // Heaviest first, so a lookup can stop at the first pattern that could not win any more.
  std::stable_sort(FullGlobs.begin(), FullGlobs.end(),
                   [](const TFullGlob& a, const TFullGlob& b) { return a.Glob.Weight > b.Glob.Weight; });
}

uint32_t TFileTypeNames::TypeIndex(std::string_view type) {
  if (const auto it = TypeByName.find(type); it != TypeByName.end()) return it->second;
  const auto index = static_cast<uint32_t>(Types.size());
  Types.emplace_back().Name = type;
  TypeByName.emplace(std::string(type), index);
  return index;
}

void TFileTypeNames::AddGlob(int weight, std::string_view type, std::string_view pattern, bool caseSensitive) {
  const TGlob glob{weight, pattern.size(), TypeIndex(type)};
  if (pattern.front() == '*' && !HasWildcard(pattern.substr(1)) && pattern.size() > 1) {
    TGlobSet& set = caseSensitive ? Exact : Folded;
    std::string suffix = PatternKey(pattern.substr(1), caseSensitive);
    set.SuffixStarts[static_cast<unsigned char>(suffix.front())] = true;
    TGlob& slot = set.Suffixes.try_emplace(std::move(suffix)).first->second;
    if (glob.Better(slot)) slot = glob;
  } else if (!HasWildcard(pattern)) {
    TGlob& slot =
        (caseSensitive ? Exact : Folded).Literals.try_emplace(PatternKey(pattern, caseSensitive)).first->second;
    if (glob.Better(slot)) slot = glob;
  } else {
    FullGlobs.push_back({std::string(pattern), PatternKey(LongestLiteralRun(pattern), caseSensitive), caseSensitive,
                         IsAsciiGlob(pattern), glob});
  }
}

const TFileTypeNames::TGlob* TFileTypeNames::Match(std::string_view fileName) const {
  if (fileName.empty() || fileName.size() > kMaxLookupName) return nullptr;
  thread_local std::string name;  // NUL-terminated copy for fnmatch, and its lower-case form
  thread_local std::string lower;
  name.assign(fileName);
  LowerInto(fileName, lower);

  // Literal names first; then the "*.ext" patterns, then the general ones unless two
  // suffix patterns already matched.
  const TGlob* best = nullptr;
  auto consider = [&best](const TGlob& glob) {
    if (!best || glob.Better(*best)) best = &glob;
  };
  if (const auto it = Exact.Literals.find(std::string_view(name)); it != Exact.Literals.end()) consider(it->second);
  if (const auto it = Folded.Literals.find(std::string_view(lower)); it != Folded.Literals.end()) consider(it->second);
  if (best) return best;

  int matches = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (Exact.SuffixStarts[static_cast<unsigned char>(name[i])]) {
      if (const auto it = Exact.Suffixes.find(std::string_view(name).substr(i)); it != Exact.Suffixes.end()) {
        consider(it->second);
        ++matches;
      }
    }
    if (Folded.SuffixStarts[static_cast<unsigned char>(lower[i])]) {
      if (const auto it = Folded.Suffixes.find(std::string_view(lower).substr(i)); it != Folded.Suffixes.end()) {
        consider(it->second);
        ++matches;
      }
    }
  }
  if (matches < 2) {
    const bool asciiName = IsAscii(name);
    // Past a name's first non-ASCII byte, ASCII bytes are characters of their own in UTF-8 and
    // single-byte locales, not in every multibyte one.
    const bool asciiBytesAreCharacters =
        asciiName || MB_CUR_MAX == 1 || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    for (const TFullGlob& full : FullGlobs) {
      if (best && full.Glob.Weight < best->Weight) break;
      if ((full.CaseSensitive ? name : lower).find(full.Required) == std::string::npos) continue;
      std::optional<bool> matched;
      if (full.Ascii && asciiName)
        matched = MatchAsciiGlob(full.Pattern, name, !full.CaseSensitive);
      else if (full.Ascii && asciiBytesAreCharacters)
        matched = MatchAsciiGlobTail(full.Pattern, name, !full.CaseSensitive);
      if (!matched) matched = fnmatch(full.Pattern.c_str(), name.c_str(), full.CaseSensitive ? 0 : FNM_CASEFOLD) == 0;
      if (*matched) consider(full.Glob);
    }
  }
  return best;
}

std::string_view TFileTypeNames::MimeTypeOfName(std::string_view fileName) const {
  const TGlob* glob = Match(fileName);
  return glob ? std::string_view(Types[glob->Type].Name) : std::string_view();
}

const std::string& TFileTypeNames::DescriptionOf(const TMimeType& type) const {
  std::call_once(type.Loaded, [&] {
    type.Description = TCommentReader::Read(MimeDir + "/" + type.Name + ".xml");
    if (type.Description.empty()) type.Description = UnknownName();
  });
  return type.Description;
}

const std::string& TFileTypeNames::DescriptionOfName(std::string_view fileName) const {
  const TGlob* glob = Match(fileName);
  return glob ? DescriptionOf(Types[glob->Type]) : UnknownName();
}

const std::string& FileTypeName(std::string_view path) {
  static const TFileTypeNames names(SystemMimeDir());
  const size_t slash = path.find_last_of('/');
  return names.DescriptionOfName(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace orvalis
