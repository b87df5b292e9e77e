#include <fnmatch.h>
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>

#include "engine/AsciiGlob.h"
#include "engine/CodeSection.h"
#include "engine/FileTypeNames.h"
#include "engine/stats/FileTypeStats.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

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
  EXPECT_EQ(names.MimeTypeOfName("setup.py"), "text/x-python");
  EXPECT_EQ(names.MimeTypeOfName("nothing.zzqq"), "");
  EXPECT_EQ(names.DescriptionOfName(std::string(5000, 'a') + ".py"), "UnKnown");
}

TEST_F(FileTypeNamesTest, MissingDataKnowsNoType) {
  const TFileTypeNames names(dir / "no-such-folder");
  EXPECT_EQ(names.DescriptionOfName("index.html"), "UnKnown");
}

TEST(SystemFileTypeNames, DescriptionsFromTheInstalledData) {
  // The machine's own description of plain text, read here independently of the lookup.
  std::ifstream in("/usr/share/mime/text/plain.xml");
  std::string line, plain;
  while (std::getline(in, line) && plain.empty()) {
    const size_t open = line.find("<comment>");
    if (open != std::string::npos) plain = line.substr(open + 9, line.find("</comment>") - open - 9);
  }
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(FileTypeName("/home/user/a.txt"), plain);
  EXPECT_EQ(FileTypeName("NOTES.TXT"), plain);
  EXPECT_EQ(FileTypeName("/tmp/picture.png"), "PNG image");
  EXPECT_EQ(FileTypeName("/tmp/file.zzqqxx"), "UnKnown");
  EXPECT_EQ(FileTypeName("/tmp/dir.png/"), "UnKnown");
}

TEST(FileTypeStats, CountsByDescriptionAndAnnouncesItself) {
  std::vector<std::string> texts;
  SetCodeSectionSink([&texts](std::string_view text) { texts.emplace_back(text); });
  TFileTypeStats stats;
  for (const char* name : {"a.png", "B.PNG", "c.zzqqxx"}) {
    TKzSearchRec rec;
    rec.Name = name;
    rec.Size = 10;
    stats.UpdateStats(rec);
  }
  SetCodeSectionSink(nullptr);
  ASSERT_EQ(stats.Count(), 2u);
  EXPECT_EQ(stats[0].Key, "PNG image");
  EXPECT_EQ(stats[0].Info.TotFile, 2);
  EXPECT_EQ(stats[1].Key, "UnKnown");
  EXPECT_EQ(stats.SortDirection, 1);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "FileTypeStats - UpdateStats");
}

// The byte-wise matcher stands in for fnmatch on ASCII names: every pair must agree.
TEST(AsciiGlob, AgreesWithFnmatchOnAsciiNames) {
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
          const std::optional<bool> tail = MatchAsciiGlobTail(pattern, name, fold);
          if (!tail) continue;
          ++decided;
          EXPECT_EQ(*tail, fnmatch(pattern, name, fold ? FNM_CASEFOLD : 0) == 0)
              << pattern << " " << name << " fold " << fold << " " << locale;
        }
  }
  setlocale(LC_CTYPE, before.c_str());
  EXPECT_GT(decided, 100u);
  EXPECT_FALSE(MatchAsciiGlobTail("*k", "\xE2\x84\xAA", true));  // left to fnmatch
  EXPECT_FALSE(MatchAsciiGlobTail("readme*", "readme \xC3\xA4", true));
}

TEST(AsciiGlob, LeavesToFnmatchWhatItCannotDecide) {
  for (const char* pattern : {"*[[:digit:]]", "a\\*", "[abc", "*.caf\xC3\xA9"})
    EXPECT_FALSE(IsAsciiGlob(pattern)) << pattern;
  EXPECT_TRUE(IsAscii("plain name.txt"));
  EXPECT_FALSE(IsAscii("Bericht M\xC3\xA4rz.txt"));
}
