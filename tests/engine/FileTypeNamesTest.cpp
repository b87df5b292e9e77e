/*
 * Checks the lookup from file names to MIME types and descriptions, the per-type file statistics
 * built on it, and the byte-wise glob matcher that stands in for fnmatch. The lookup is tried
 * first on a small handmade MIME folder with known answers. It is then compared, name by name,
 * with a slow matcher that reads the same globs2 file, so any difference points at an index or
 * filter. The glob matcher is compared with fnmatch itself in the same way. Since fnmatch depends
 * on the process-wide LC_CTYPE locale, the comparing code switches the locale and puts the former
 * one back afterwards.
 */
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AsciiGlob.h"
#include "engine/CodeSection.h"
#include "engine/FileTypeNames.h"
#include "engine/stats/FileTypeStats.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// The stream is a temporary, so it is flushed and closed before the function returns and a reader
// started on the next line sees the whole text. Binary mode keeps the bytes exactly as given.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes the description of one type, such as "text/html", to mime/text/html.xml. Two decoys stand
// before the real comment, one nested in another element and one in German. A reader that takes
// the first comment it meets would answer "nested" or "Deutsch", and the expected descriptions
// would fail.
void WriteType(const test::TTempDir& dir, const std::string& type, const std::string& comment) {
  const size_t slash = type.find('/');
  dir.MakeDir("mime/" + type.substr(0, slash));
  WriteFile(dir / ("mime/" + type + ".xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" type=\"" +
                type +
                "\">\n"
                "  <sub-class-of type=\"text/plain\"><comment>nested</comment></sub-class-of>\n"
                "  <comment xml:lang=\"de\">Deutsch</comment>\n"
                "  <comment>" +
                comment +
                "</comment>\n"
                "</mime-type>\n");
}

// A small MIME data folder with one pattern of every kind the lookup treats differently.
class FileTypeNamesTest : public testing::Test {
 protected:
  // Runs before each test of the fixture. Each globs2 line holds weight, type and pattern, with an
  // optional "cs" flag for case-sensitive matching. The three bad lines lack fields, have a weight
  // that is no number, or name a type whose path would lead out of the MIME folder.
  void SetUp() override {
    dir.MakeDir("mime");
    WriteFile(dir / "mime/globs2",
              "# generated\n"
              "80:text/html:*.html\n"
              "60:text/x-python:*.py\n"
              "50:text/x-csrc:*.c:cs\n"
              "50:text/x-c++src:*.C:cs\n"
              "50:application/gzip:*.gz\n"
              "50:application/x-compressed-tar:*.tar.gz\n"
              "50:text/x-makefile:makefile\n"
              "50:application/x-core:core:cs\n"
              "40:text/x-readme:readme*\n"
              "10:text/troff:*.[1-9]\n"
              "50:video/x-vdr:[0-9][0-9][0-9].vdr\n"
              "50:text/x-set:[!]x]y.set\n"
              "50:text/x-backup:*~\n"
              "20:text/x-lowweight:*.html\n"
              "damaged line without fields\n"
              "abc:text/x-bad:*.bad\n"
              "50:../../etc/passwd:*.evil\n"
              "50:text/x-nodescription:*.nodesc\n");
    // Neither text/x-nodescription nor text/x-lowweight is listed here, so no XML file exists for
    // them. If the lighter *.html line ever won, the test would see "UnKnown" instead of "HTML
    // document".
    const std::pair<const char*, const char*> described[] = {
        {"text/html", "HTML document"},       {"text/x-python", "Python script"},
        {"text/x-csrc", "C source code"},     {"text/x-c++src", "C++ source code"},
        {"application/gzip", "Gzip archive"}, {"application/x-compressed-tar", "Tar archive (gzip-compressed)"},
        {"text/x-makefile", "Makefile"},      {"application/x-core", "program crash data"},
        {"text/x-readme", "README document"}, {"text/troff", "Troff document"},
        {"video/x-vdr", "VDR recording"},     {"text/x-set", "set pattern"},
        {"text/x-backup", "backup file"},
    };
    for (const auto& [type, comment] : described) WriteType(dir, type, comment);
  }
  test::TTempDir dir;
};

}  // namespace

TEST_F(FileTypeNamesTest, PatternKindsWeightsAndCase) {
  const TFileTypeNames names(dir / "mime");
  struct Case {
    const char* file;
    const char* description;
  };
  // Both patterns for "data.tar.gz" weigh 50, so length decides: *.tar.gz has 8 characters, *.gz
  // has 4. In "[!]x]y.set" the "]" right after "!" is a member of the class, which therefore
  // excludes "]" and "x": "ay.set" matches and "]y.set" does not.
  const Case cases[] = {
      {"index.html", "HTML document"},  // the heavier of two types for one pattern
      {"INDEX.HTML", "HTML document"},  // patterns without the flag ignore case
      {"setup.py", "Python script"},
      {"main.c", "C source code"},  // case-sensitive patterns tell these apart
      {"main.C", "C++ source code"},
      {"data.tar.gz", "Tar archive (gzip-compressed)"},  // the longer pattern wins
      {"data.gz", "Gzip archive"},
      {"Makefile", "Makefile"},  // literal names
      {"core", "program crash data"},
      {"CORE", "UnKnown"},               // a case-sensitive literal
      {"README.md", "README document"},  // general patterns
      {"ls.1", "Troff document"},
      {"001.VDR", "VDR recording"},
      {"01.vdr", "UnKnown"},
      {"ay.set", "set pattern"},
      {"]y.set", "UnKnown"},
      {"notes.txt~", "backup file"},  // a suffix without a dot
      {"x.bad", "UnKnown"},           // damaged lines are skipped
      {"x.evil", "UnKnown"},
      {"x.nodesc", "UnKnown"},  // a type without a description file
      {"nothing.zzqq", "UnKnown"},
      {"", "UnKnown"},
  };
  for (const Case& c : cases) EXPECT_EQ(names.DescriptionOfName(c.file), c.description) << c.file;
  // The type and the description report a miss differently: the type is an empty string, the
  // description is "UnKnown".
  EXPECT_EQ(names.MimeTypeOfName("setup.py"), "text/x-python");
  EXPECT_EQ(names.MimeTypeOfName("nothing.zzqq"), "");
  // At 5003 bytes the name is expected to be turned away for its length alone, although *.py would
  // match its end. TPlainTypeMatcher::TypeOf applies the same limit through kMaxLookupName.
  EXPECT_EQ(names.DescriptionOfName(std::string(5000, 'a') + ".py"), "UnKnown");
}

namespace {

// Changes the bytes A to Z only, by the fixed ASCII distance of 32. Unlike tolower it does not
// depend on the locale, which the tests switch, and it leaves the bytes of UTF-8 characters alone.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// The lookup as a plain pass over every pattern line, without any index or shortcut: whole names
// first, then "*.ext" suffixes, then, unless two suffixes matched, the general patterns by
// fnmatch, heaviest first. The heavier, then the longer pattern wins, the first among equals
// with case-sensitive lines ahead. Simple patterns ignore the case of ASCII letters only.
class TPlainTypeMatcher {
 public:
  // Expects well-formed input: std::stoi throws on a weight that does not start with a number, so
  // the fixture's globs2 with its "abc" line cannot be read here. Lines with fewer than three
  // fields are skipped before that call.
  explicit TPlainTypeMatcher(const std::string& globs2) {
    std::ifstream in(globs2);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> fields;
      std::stringstream split(line);
      for (std::string field; std::getline(split, field, ':');) fields.push_back(field);
      if (fields.size() < 3 || fields[2] == "__NOGLOBS__") continue;
      // The values follow the member order of TLine, so reordering that struct means changing this
      // line too. The case flag counts only if the fourth field is exactly "cs".
      TLine parsed{std::stoi(fields[0]), fields[1], fields[2], fields.size() > 3 && fields[3] == "cs", Kind(fields[2])};
      Lines.push_back(parsed);
    }
    CaseSensitiveFirst = Lines;
    // The partition has to be stable: file order settles ties within each group, and a plain
    // std::partition could shuffle it.
    std::stable_partition(CaseSensitiveFirst.begin(), CaseSensitiveFirst.end(),
                          [](const TLine& entry) { return entry.CaseSensitive; });
  }

  std::vector<std::string> Patterns() const {
    std::vector<std::string> patterns;
    for (const TLine& line : Lines) patterns.push_back(line.Pattern);
    return patterns;
  }

  // Returns the winning type, or an empty string if nothing matches or the name is empty or too
  // long. The best entry so far is kept as a pointer into the two vectors, which stay unchanged
  // after construction.
  std::string TypeOf(std::string_view name) const {
    if (name.empty() || name.size() > TFileTypeNames::kMaxLookupName) return "";
    const std::string lower = AsciiLower(name);
    const TLine* best = nullptr;
    // The comparisons are strict, so on a full tie the entry seen first stays. For "Makefile", the
    // patterns "Makefile:cs" and "makefile" with weight 50 each tie in length too, and the flagged
    // one wins because CaseSensitiveFirst puts it ahead.
    auto consider = [&best](const TLine& line) {
      if (!best || line.Weight > best->Weight ||
          (line.Weight == best->Weight && line.Pattern.size() > best->Pattern.size()))
        best = &line;
    };
    for (const TLine& line : CaseSensitiveFirst)
      if (line.Kind == TKind::Literal &&
          (line.CaseSensitive ? line.Pattern == name : AsciiLower(line.Pattern) == lower))
        consider(line);
    // A whole-name match ends the search whatever it weighs, so even a heavier suffix or general
    // pattern cannot replace it.
    if (best) return best->Type;
    // A set, because the same suffix listed twice must count once. Without the flag, *.txt and
    // *.TXT both become ".txt" and count as one match, so general patterns are still tried.
    // "a.tar.gz" matches ".tar.gz" and ".gz", which makes two, and they are skipped.
    std::set<std::pair<bool, std::string>> suffixes;  // matched, as the lookup counts them
    for (const TLine& line : CaseSensitiveFirst) {
      if (line.Kind != TKind::Suffix) continue;
      // Dropping the leading "*" leaves the text the name must end with. The star may stand for
      // nothing, so the name ".gz" matches *.gz as well.
      const std::string suffix = line.CaseSensitive ? line.Pattern.substr(1) : AsciiLower(line.Pattern.substr(1));
      if ((line.CaseSensitive ? std::string(name) : lower).ends_with(suffix)) {
        consider(line);
        suffixes.emplace(line.CaseSensitive, suffix);
      }
    }
    // The best suffix match is kept and competes with the general patterns through consider. For
    // "libz.so.1" no suffix fits, and *.so.[0-9]* with weight 60 beats *.[1-9] with weight 50.
    if (suffixes.size() < 2) {
      std::vector<const TLine*> general;
      for (const TLine& line : Lines)
        if (line.Kind == TKind::General) general.push_back(&line);
      // By weight alone, in file order among equals, whatever their case flag.
      std::stable_sort(general.begin(), general.end(),
                       [](const TLine* a, const TLine* b) { return a->Weight > b->Weight; });
      // fnmatch needs a terminating NUL, which a string_view does not promise.
      const std::string terminated(name);
      for (const TLine* line : general)
        if (fnmatch(line->Pattern.c_str(), terminated.c_str(), line->CaseSensitive ? 0 : FNM_CASEFOLD) == 0)
          consider(*line);
    }
    return best ? best->Type : "";
  }

 private:
  // Decides at which stage of TypeOf a pattern is tried.
  enum class TKind { Literal, Suffix, General };
  struct TLine {
    int Weight;
    std::string Type;
    std::string Pattern;
    bool CaseSensitive;
    TKind Kind;
  };
  // Suffix means one leading star followed by at least one character and no further wildcard: "*~"
  // qualifies. "*" alone, "*.tar.*gz" and "*.[1-9]" are General.
  static TKind Kind(std::string_view pattern) {
    if (pattern.find_first_of("*?[") == std::string_view::npos) return TKind::Literal;
    if (pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?[", 1) == std::string_view::npos)
      return TKind::Suffix;
    return TKind::General;
  }
  std::vector<TLine> Lines;               // in file order
  std::vector<TLine> CaseSensitiveFirst;  // each group in file order
};

// Names that reach every filter before a pattern is tried: each pattern as a name, in other
// case, one byte short, lengthened, behind an ASCII or a non-ASCII character.
std::vector<std::string> NamesAround(const std::vector<std::string>& patterns) {
  // Some names are split into two adjacent literals because a hex escape takes in every hex digit
  // that follows. Without the split, the "1" of "1.dat" or the "B" of "B.ANIM5" would become part
  // of the escape.
  std::vector<std::string> names = {
      "Makefile",
      "makefile",
      "MAKEFILE",
      "Makefile.am",
      "README",
      "readme",
      "readme.txt",
      "core",
      "CORE",
      "main.c",
      "main.C",
      "MAIN.TXT",
      "a.tar.gz",
      "a.TAR.GZ",
      "notes~",
      "x,v",
      "50%",
      "~",
      "%",
      ",v",
      "libz.so.1",
      "libz.so.12",
      "libz.SO.1",
      "libz.so.",
      "SConscript.x",
      "x.anim5",
      "x.ANIMJ",
      "x.animk",
      "ls.1",
      "ls.0",
      "LS.9",
      "123.vdr",
      "12.vdr",
      "123.VDR",
      "1234.vdr",
      "x.ak",
      "x.AK",
      "x.a\xE2\x84\xAA" /* KELVIN SIGN */,
      "\xE2\x84\xAA"
      "1.dat",
      "k1.dat",
      "K1.DAT",
      "abx",
      "a1x",
      "abc",
      "aXc",
      "ac",
      "a*.esc",
      "ab.esc",
      "x.bZ",
      "x.bz",
      "x.Dz",
      "Data1.BIN",
      "data1.bin",
      "x.caf\xC3\xA9",
      "x.CAF\xC3\x89",
      "\xE5\x86\x99\xE7\x9C\x9F 61047.jpg",
      "Bericht M\xC3\xA4rz.txt",
      "r\xC3\xA9sum\xC3\xA9",
      "no dot",
      "a.b.c.d",
      "...",
      ".",
      "a.",
      "x\xFF.1",
      "\xC3\xA9.1",
      "\xC3\xA4.anim5",
      "file 61046.xml",
      "\xC3\x84"
      "B.ANIM5",
  };
  for (const std::string& pattern : patterns) {
    // Replacing stars does not turn a class or "?" into a sensible name, so the fixed list above
    // has to reach such patterns.
    if (pattern.find_first_of("?[") != std::string::npos) continue;
    std::string plain = pattern;
    // For "*.gz" the names become "a.gz", "A.GZ", ".gz", "a.gzx", "xa.gz", "a.gz" behind a
    // two-byte character, "a.g" and "qqqq". A pattern must not be empty, since substr(1) would
    // throw.
    std::replace(plain.begin(), plain.end(), '*', 'a');
    for (const std::string& name :
         {plain, AsciiUpper(plain), plain.substr(1), plain + "x", "x" + plain, "\xC3\xA9" + plain,
          plain.substr(0, plain.size() - 1), std::string(plain.size(), 'q')})
      if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Compares the lookup with the plain pass on every name in the C and a UTF-8 locale (where
// fnmatch folds KELVIN SIGN to "k"); the number of names that got a type, each locale together.
size_t ExpectPlainMatching(const std::string& mimeDir, const std::vector<std::string>& extraNames = {}) {
  // Built once and then asked in both locales, so an answer fixed under one locale would show up
  // as a mismatch under the other.
  const TFileTypeNames names(mimeDir);
  const TPlainTypeMatcher plain(mimeDir + "/globs2");
  std::vector<std::string> tried = NamesAround(plain.Patterns());
  tried.insert(tried.end(), extraNames.begin(), extraNames.end());
  // Passing a null pointer only asks for the current locale. The result is copied because later
  // setlocale calls may overwrite the returned string.
  const std::string before = setlocale(LC_CTYPE, nullptr);
  size_t typed = 0;
  for (const char* locale : {"C", "C.UTF-8"}) {
    // A locale that is not installed is passed over, and its names then add nothing to the
    // returned count.
    if (!setlocale(LC_CTYPE, locale)) continue;
    for (const std::string& name : tried) {
      const std::string expected = plain.TypeOf(name);
      EXPECT_EQ(names.MimeTypeOfName(name), expected) << "\"" << name << "\" in " << locale;
      typed += !expected.empty();
    }
  }
  setlocale(LC_CTYPE, before.c_str());
  return typed;
}

}  // namespace

// Every pattern shape the look-up indexes or filters: whole names and suffixes with and without
// the case flag, general patterns ending in a literal, a class, a negated class, "?", "*", an
// escape, starting with a literal, and one beyond ASCII.
TEST(FileTypeNamesFilters, AgreeWithPlainMatchingOnEveryPatternShape) {
  test::TTempDir dir;
  dir.MakeDir("mime");
  // Many lines come in pairs that compete for one name, such as *.c and *.C with the flag, or
  // *.txt and *.TXT without it. Changing a weight or the order can change which of them wins, but
  // both matchers read the same file, so no expected types need editing.
  WriteFile(dir / "mime/globs2",
            "50:text/x-lit:makefile\n"
            "50:text/x-lit-cs:Makefile:cs\n"
            "40:text/x-readme:readme\n"
            "30:text/x-core:core:cs\n"
            "60:text/x-c:*.c:cs\n"
            "60:text/x-cpp:*.C:cs\n"
            "50:text/x-txt:*.txt\n"
            "50:text/x-txt-upper:*.TXT\n"
            "50:text/x-targz:*.tar.gz\n"
            "50:text/x-gz:*.gz\n"
            "50:text/x-backup:*~\n"
            "50:text/x-rcs:*,v\n"
            "50:text/x-pct:*%\n"
            "60:application/x-sharedlib:*.so.[0-9]*\n"
            "50:text/x-scons:sconscript.*\n"
            "50:video/x-anim:*.anim[1-9j]\n"
            "50:text/troff:*.[1-9]\n"
            "50:video/mpeg:[0-9][0-9][0-9].vdr\n"
            "10:text/x-makefile-any:makefile.*\n"
            "10:text/x-readme-any:readme*\n"
            "50:text/x-kelvin-end:*.[a-z]k\n"
            "50:text/x-kelvin-start:k[0-9].dat\n"
            "40:text/x-negated:*[!0-9]x\n"
            "40:text/x-question:a?c\n"
            "40:text/x-escaped:*\\*.esc\n"
            "40:text/x-upper-class:*.[A-C]Z\n"
            "30:text/x-cs-general:Data[0-9].BIN:cs\n"
            "20:text/x-beyond-ascii:*.caf\xC3\xA9\n");
  // The lower bound keeps the comparison from passing emptily: if neither side had read a pattern,
  // both would answer "" for every name and agree.
  EXPECT_GT(ExpectPlainMatching(dir / "mime"), 150u);
}

// The installed data, with names around each of its patterns.
TEST(FileTypeNamesFilters, AgreeWithPlainMatchingOnTheInstalledData) {
  EXPECT_GT(ExpectPlainMatching("/usr/share/mime"), 5000u);
}

TEST_F(FileTypeNamesTest, MissingDataKnowsNoType) {
  // Building the lookup on an absent folder must not throw; it simply knows no types.
  const TFileTypeNames names(dir / "no-such-folder");
  EXPECT_EQ(names.DescriptionOfName("index.html"), "UnKnown");
}

TEST(SystemFileTypeNames, DescriptionsFromTheInstalledData) {
  // The machine's own description of plain text, read here independently of the lookup.
  std::ifstream in("/usr/share/mime/text/plain.xml");
  std::string line, plain;
  while (std::getline(in, line) && plain.empty()) {
    // Only the tag without attributes is searched for, which passes over translated comments
    // carrying xml:lang. The 9 is the length of "<comment>": in "  <comment>X</comment>" the tags
    // start at 2 and 12, and 12 - 2 - 9 leaves one character.
    const size_t open = line.find("<comment>");
    if (open != std::string::npos) plain = line.substr(open + 9, line.find("</comment>") - open - 9);
  }
  // Without this check an unreadable file would leave an empty string to compare with.
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(FileTypeName("/home/user/a.txt"), plain);
  EXPECT_EQ(FileTypeName("NOTES.TXT"), plain);
  EXPECT_EQ(FileTypeName("/tmp/picture.png"), "PNG image");
  EXPECT_EQ(FileTypeName("/tmp/file.zzqqxx"), "UnKnown");
  // The trailing slash leaves no file name after it, so the ".png" before it must not count.
  EXPECT_EQ(FileTypeName("/tmp/dir.png/"), "UnKnown");
}

TEST(FileTypeStats, CountsByDescriptionAndAnnouncesItself) {
  std::vector<std::string> texts;
  // The sink is shared beyond this test and the lambda holds a reference to a local vector. It has
  // to be removed before that vector goes away, and ahead of the ASSERT lines, which leave the
  // test early on failure. The text is copied since a string_view does not own its characters.
  SetCodeSectionSink([&texts](std::string_view text) { texts.emplace_back(text); });
  TFileTypeStats stats;
  for (const char* name : {"a.png", "B.PNG", "c.zzqqxx"}) {
    TKzSearchRec rec;
    rec.Name = name;
    rec.Size = 10;
    stats.UpdateStats(rec);
  }
  SetCodeSectionSink(nullptr);
  // The two PNG names differ in case but share one entry. The count is asserted first because the
  // lines below index into the entries.
  ASSERT_EQ(stats.Count(), 2u);
  EXPECT_EQ(stats[0].Key, "PNG image");
  EXPECT_EQ(stats[0].Info.TotFile, 2);
  EXPECT_EQ(stats[1].Key, "UnKnown");
  EXPECT_EQ(stats.SortDirection, 1);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "FileTypeStats - UpdateStats");
}

// Guards against counting by a remembered position. Before the sort "UnKnown" holds 1 and "PNG
// image" 2; the next three files must bring both to 3. Positions kept from before the sort would
// give "UnKnown" 2 and "PNG image" 4.
TEST(FileTypeStats, CountsGoToTheEntryASortMoved) {
  TFileTypeStats stats;
  auto count = [&stats](const char* name) {
    TKzSearchRec rec;
    rec.Name = name;
    rec.Size = 1;
    stats.UpdateStats(rec);
  };
  for (const char* name : {"a.zzqqxx", "b.png", "c.png"}) count(name);
  stats.SortBy(2);  // by file count: "PNG image" moves ahead of "UnKnown"
  ASSERT_EQ(stats[0].Key, "PNG image");
  count("d.zzqqxx");
  count("e.zzqqxx");
  count("F.PNG");
  EXPECT_EQ(stats.Find("UnKnown")->TotFile, 3);
  EXPECT_EQ(stats.Find("PNG image")->TotFile, 3);
  EXPECT_EQ(stats.Count(), 2u);
}

// The byte-wise matcher stands in for fnmatch on ASCII names: every pair must agree.
TEST(AsciiGlob, AgreesWithFnmatchOnAsciiNames) {
  // Covers the corners of class syntax: "]" as first member, also after "!", negation by "!" and
  // by "^", and two ranges in one class. The empty pattern and the doubled star test the ends of
  // the matching loop.
  const char* patterns[] = {"*%",
                            "*,v",
                            "*.[1-9]",
                            "*.anim[1-9j]",
                            "*.so.[0-9]*",
                            "*~",
                            "[0-9][0-9][0-9].vdr",
                            "makefile.*",
                            "readme*",
                            "sconscript.*",
                            "a?c",
                            "*[!0-9]",
                            "[]x]*",
                            "[!]]*",
                            "*.[a-cX-Z]",
                            "**a*b*",
                            "",
                            "*",
                            "?",
                            "*.tar.*gz",
                            "[^a]b"};
  // "a/b.1" and ".hidden~" are here because fnmatch is called without FNM_PATHNAME or FNM_PERIOD,
  // so a star also matches a slash or a leading dot.
  const char* names[] = {"",         "a",           "abc",       "aXc",        "file.1",       "file.0",  "FILE.9",
                         "x.anim5",  "x.ANIMJ",     "libz.so.1", "libz.so.12", "libz.so.",     "notes~",  "123.vdr",
                         "12.vdr",   "Makefile.am", "README",    "readme.txt", "SConscript.x", "50%",     "x,v",
                         "]x",       "]]",          "x.b",       "x.Y",        "aaab",         "ab",      "ba",
                         "a.tar.gz", "a.tar.xgz",   "bb",        "ab.c",       "a/b.1",        ".hidden~"};
  // fnmatch matches wide characters in a UTF-8 locale and bytes in the C locale.
  const std::string before = setlocale(LC_CTYPE, nullptr);
  for (const char* locale : {"C", "C.UTF-8"}) {
    if (!setlocale(LC_CTYPE, locale)) continue;
    for (const char* pattern : patterns) {
      // MatchAsciiGlob is compared only for patterns that IsAsciiGlob accepts, so a rejected
      // pattern stops the test.
      ASSERT_TRUE(IsAsciiGlob(pattern)) << pattern;
      for (const char* name : names)
        for (const bool fold : {false, true})
          EXPECT_EQ(MatchAsciiGlob(pattern, name, fold), fnmatch(pattern, name, fold ? FNM_CASEFOLD : 0) == 0)
              << pattern << " " << name << " fold " << fold << " " << locale;
    }
  }
  setlocale(LC_CTYPE, before.c_str());
}

// Names with other characters: a "*" pattern is decided by the ASCII bytes under its tail,
// the same way fnmatch decides it (it matches characters in UTF-8, bytes in the C locale).
TEST(AsciiGlob, TailsOfOtherNamesAgreeWithFnmatch) {
  const char* patterns[] = {"*%", "*,v", "*.[1-9]", "*.anim[1-9j]", "*~", "*k", "*?.?", "*[!a]"};
  // Mixes multi-byte characters before, inside and after the part a pattern tail covers, and adds
  // the byte FF, which is not valid UTF-8.
  const char* names[] = {"\xE5\x86\x99\xE7\x9C\x9F 99997.txt",
                         "Bericht M\xC3\xA4rz.1",
                         "M\xC3\xA4rz~",
                         "\xC3\xA4",
                         "x\xFFy.2",
                         "\xC3\x84"
                         "B.ANIM5",
                         "\xE6\x97\xA5,v",
                         "50%\xC3\xA9",
                         "\xE2\x84\xAA" /* Kelvin sign, folds to k */,
                         "\xC3\xA4.\xC3\xA4"};
  const std::string before = setlocale(LC_CTYPE, nullptr);
  size_t decided = 0;
  for (const char* locale : {"C", "C.UTF-8"}) {
    if (!setlocale(LC_CTYPE, locale)) continue;
    for (const char* pattern : patterns)
      for (const char* name : names)
        for (const bool fold : {false, true}) {
          // The result has three states: match, no match, or empty when the tail alone cannot
          // decide. Empty results are skipped, as a caller would have to ask fnmatch.
          const std::optional<bool> tail = MatchAsciiGlobTail(pattern, name, fold);
          if (!tail) continue;
          ++decided;
          EXPECT_EQ(*tail, fnmatch(pattern, name, fold ? FNM_CASEFOLD : 0) == 0)
              << pattern << " " << name << " fold " << fold << " " << locale;
        }
  }
  setlocale(LC_CTYPE, before.c_str());
  // Eight patterns, ten names, two fold settings and two locales make 320 combinations. Requiring
  // more than 100 decisions catches a matcher that gives up on nearly everything and so never
  // disagrees.
  EXPECT_GT(decided, 100u);
  // EXPECT_FALSE tests whether the optional holds a value, not the value inside: these two calls
  // must be undecided, and a definite "no match" would fail. With folding, the Kelvin sign equals
  // "k" in UTF-8 but not in the C locale, so no fixed answer fits both.
  EXPECT_FALSE(MatchAsciiGlobTail("*k", "\xE2\x84\xAA", true));  // left to fnmatch
  EXPECT_FALSE(MatchAsciiGlobTail("readme*", "readme \xC3\xA4", true));
}

TEST(AsciiGlob, LeavesToFnmatchWhatItCannotDecide) {
  // In order: a named character class, an escaped star, a bracket that is never closed, and bytes
  // beyond ASCII. Accepting one of them would send it to the byte-wise matcher instead of fnmatch.
  for (const char* pattern : {"*[[:digit:]]", "a\\*", "[abc", "*.caf\xC3\xA9"})
    EXPECT_FALSE(IsAsciiGlob(pattern)) << pattern;
  EXPECT_TRUE(IsAscii("plain name.txt"));
  EXPECT_FALSE(IsAscii("Bericht M\xC3\xA4rz.txt"));
}
