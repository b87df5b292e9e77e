// Results files read back to the very data that was saved: every name and key byte for byte,
// every number to the same value, and files that are not one whole Sizing said to be partial.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/TestSupport.h"
#include "tests/xmlio/XmlTestSupport.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

struct TSizing {
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
  TRecordingPrompts Prompts;
};

// One directory as the whole tree; returns its record.
TDirInfo& AddOnlyDirectory(TSizing& sizing, const std::string& name) {
  auto info = std::make_unique<TDirInfo>();
  TDirInfo& record = sizing.Tree.AddNamed(nullptr, name, std::move(*info)).Data();
  sizing.Tree.Renumber();
  return record;
}

// Names a file system or a hostile file can hand over; each must come back as it went out.
const std::vector<std::string> kNames = {
    "plain",
    "\xFF",  // a byte that is not UTF-8
    "a\xFF"
    "b\xC3",         // and a sequence cut short
    "\xED\xA0\x80",  // an encoded surrogate
    "\xEF\xBF\xBE",  // U+FFFE, not a character XML allows
    "\x01"
    "x\x1F",                              // control characters
    "\xEE\x80\x80",                       // U+E000 ...
    "\xEE\x80\x81",                       // U+E001, which looks like the mark of byte 0x01
    "\xEE\x83\xBF",                       // U+E0FF
    "\xEE\x84\x80",                       // U+E100, the escape itself
    "\xEE\x84\x80\xEE\x80\x81",           // the escape before a mark
    "\xEE\x84\x81",                       // U+E101, past the marks
    "\xC3\xA4 \xE6\x97\xA5\xE6\x9C\xAC",  // ä and CJK
    "\xC2\x85\x7F",                       // C1 control and DEL
    "&<>\"'",
    "tab\there\r\nline",
    " lead and trail ",
};

// Extension keys: the blank-only ones must not fall together with "no extension".
const std::vector<std::string> kKeys = {"", " ", "\t", "\r", " \t\r ", "\n", "\xFF", "TXT"};

TEST(ResultsRoundTrip, EveryNameAndKeyReadsBackByteForByte) {
  TTempDir dir;
  TSizing saved;
  AddOnlyDirectory(saved, "/x/");
  TSizingNode& root = *saved.Tree.First();
  for (const std::string& name : kNames) {
    auto info = std::make_unique<TDirInfo>();
    info->Owner = name;
    saved.Tree.AddNamed(&root, "/x/" + name + "/", std::move(*info));
  }
  saved.Tree.Renumber();
  double size = 7;
  for (const std::string& key : kKeys) saved.Output.FileExtentStats.Add(key, size *= 10, 1);
  for (const std::string& name : kNames) saved.Output.FileTypeStats.Add(name, 1, 1);
  saved.Output.Top10FileSizeStats.Add("\xFF\x01", {"/x/\xFF/\xEE\x80\x81", 5, 1, 2, 3});
  const std::string file = dir / "names.OUT";
  SaveOutputXML(saved.Output, saved.Tree, file);

  TSizing loaded;
  ASSERT_TRUE(LoadOutputXML(loaded.Output, loaded.Tree, file, loaded.Prompts).Complete);
  const TSizingNode& again = *loaded.Tree.First();
  ASSERT_EQ(again.ChildCount(), kNames.size());
  for (size_t i = 0; i < kNames.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(kNames[i]));
    EXPECT_EQ(again.Child(i).Name(), "/x/" + kNames[i] + "/");
    EXPECT_EQ(again.Child(i).Data().Owner, kNames[i]);
    EXPECT_EQ(loaded.Output.FileTypeStats[i].Key, kNames[i]);
  }
  // A load sorts the list by size, so entries are matched by key.
  ASSERT_EQ(loaded.Output.FileExtentStats.Count(), kKeys.size());
  std::map<std::string, double> loadedSizes;
  for (size_t i = 0; i < kKeys.size(); ++i)
    loadedSizes[loaded.Output.FileExtentStats[i].Key] = loaded.Output.FileExtentStats[i].Info.TotSize;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(saved.Output.FileExtentStats[i].Key));
    const auto found = loadedSizes.find(saved.Output.FileExtentStats[i].Key);
    ASSERT_NE(found, loadedSizes.end());
    EXPECT_EQ(found->second, saved.Output.FileExtentStats[i].Info.TotSize);
  }
  ASSERT_EQ(loaded.Output.Top10FileSizeStats.Count(), 1u);
  EXPECT_EQ(loaded.Output.Top10FileSizeStats[0].Key, "\xFF\x01");
  EXPECT_EQ(loaded.Output.Top10FileSizeStats[0].Info.FullPath, "/x/\xFF/\xEE\x80\x81");
}

TEST(ResultsRoundTrip, AReferenceToTheFirstMarkGivesNoNul) {
  TTempDir dir;
  TSizing saved;
  AddOnlyDirectory(saved, "/x/MARK/");
  const std::string file = dir / "nul.OUT";
  SaveOutputXML(saved.Output, saved.Tree, file);
  std::string text = ReadWholeFile(file);
  text.replace(text.find("MARK"), 4, "a&#57344;b");
  WriteWholeFile(file, text);

  TSizing loaded;
  ASSERT_TRUE(LoadOutputXML(loaded.Output, loaded.Tree, file, loaded.Prompts).Complete);
  const std::string& name = loaded.Tree.First()->Name();
  EXPECT_EQ(name.find('\0'), std::string::npos);
  EXPECT_EQ(name,
            "/x/a\xEE\x80\x80"
            "b/");
}

TEST(ResultsRoundTrip, NumbersReadBackToTheSameValue) {
  TTempDir dir;
  TSizing saved;
  TDirInfo& info = AddOnlyDirectory(saved, "/x/");
  info.DirSize = 1e15 + 1;
  info.ActDirSize = 123456789012345678.0;
  info.DirFiles = 0.1;
  info.CompDirSize = 1.7976931348623157e308;
  info.DirCount = 1.0 / 3;
  saved.Output.DriveSize = 1.7976931348623157e308;
  saved.Output.DriveFree = 4503599627370497.0;
  saved.Output.FileExtentStats.Add("BIG", 1e15 + 3, 1);
  const std::string file = dir / "numbers.OUT";
  SaveOutputXML(saved.Output, saved.Tree, file);
  EXPECT_NE(ReadWholeFile(file).find("DirSize=\"1000000000000001\""), std::string::npos);

  TSizing loaded;
  ASSERT_TRUE(LoadOutputXML(loaded.Output, loaded.Tree, file, loaded.Prompts).Complete)
      << testing::PrintToString(loaded.Prompts.Messages());
  const TDirInfo& d = loaded.Tree.First()->Data();
  EXPECT_EQ(d.DirSize, 1e15 + 1);
  EXPECT_EQ(d.ActDirSize, 123456789012345678.0);
  EXPECT_EQ(d.DirFiles, 0.1);
  EXPECT_EQ(d.CompDirSize, 1.7976931348623157e308);
  EXPECT_EQ(d.DirCount, 1.0 / 3);
  EXPECT_EQ(loaded.Output.DriveSize, 1.7976931348623157e308);
  EXPECT_EQ(loaded.Output.DriveFree, 4503599627370497.0);
  EXPECT_EQ(loaded.Output.FileExtentStats[0].Info.TotSize, 1e15 + 3);
}

// A file must hold exactly one directory tree to be a whole Sizing.
TEST(ResultsRoundTrip, TwoTreesOrNoneArePartlyRead) {
  TTempDir dir;
  TSizing saved;
  AddOnlyDirectory(saved, "/x/");
  const std::string file = dir / "one.OUT";
  SaveOutputXML(saved.Output, saved.Tree, file);
  const std::string text = ReadWholeFile(file);
  const size_t start = text.find("  <TreeViewObject>");
  const size_t end = text.find("</TreeViewObject>") + std::string("</TreeViewObject>\r\n").size();
  ASSERT_NE(start, std::string::npos);
  const std::string section = text.substr(start, end - start);

  struct TCase {
    const char* Label;
    std::string Content;
  };
  const TCase cases[] = {
      {"two trees", text.substr(0, end) + section + text.substr(end)},
      {"no tree", text.substr(0, start) + text.substr(end)},
      {"an empty tree", text.substr(0, start) + "  <TreeViewObject/>\r\n" + text.substr(end)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    WriteWholeFile(file, c.Content);
    TSizing loaded;
    EXPECT_FALSE(LoadOutputXML(loaded.Output, loaded.Tree, file, loaded.Prompts).Complete);
    ASSERT_EQ(loaded.Prompts.Messages().size(), 1u);
    EXPECT_NE(loaded.Prompts.Messages()[0].find("The Sizing was only partly read."), std::string::npos);
    EXPECT_LE(loaded.Tree.TopLevelCount(), 1u);
  }
  WriteWholeFile(file, text);
  TSizing whole;
  EXPECT_TRUE(LoadOutputXML(whole.Output, whole.Tree, file, whole.Prompts).Complete);
}

}  // namespace
