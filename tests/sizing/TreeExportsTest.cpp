// The column tree file and the file-list text file, against a golden file laid out by hand from
// the format's rules and against real trees.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeExports.h"
#include "tests/support/TestSupport.h"
#include "xmlio/XmlErrors.h"

using namespace orvalis;

namespace {

// A line counts only when CR LF ends it, so text after the last line end is dropped and an
// unfinished last line shows up as a missing one. Empty lines are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The arguments take the subtree figures first, then the directory's own in the same order, and
// last the compressed size, attributes and owner.
TDirInfo Dir(double size, double files, double actual, double dirs, double currSize, double currFiles,
             double currActual, double currDirs, double compressed, uint32_t attr, std::string owner) {
  TDirInfo d;
  d.DirSize = size;
  d.DirFiles = files;
  d.ActDirSize = actual;
  d.DirCount = dirs;
  d.CurrDirSize = currSize;
  d.CurrDirFiles = currFiles;
  d.CurrActDirSize = currActual;
  d.CurrDirCount = currDirs;
  d.CompDirSize = compressed;
  d.DirAttr = attr;
  d.Owner = std::move(owner);
  return d;
}

}  // namespace

// Sizes in KB with halves rounded to even (1536 bytes: "2", 2560: "2"), a name that is not
// ASCII padded by characters, every attribute letter, and a second top-level node that widens
// the name column without being written.
TEST(ColumnFile, MatchesTheGoldenFileByteForByte) {
  TSizingTree tree;
  // The top's figures are the sums of its own and its two children's: 1536 + 2560 + 3584 gives
  // 7680. That is 7.5 KB, which rounds to the even 8.
  TSizingNode& top =
      tree.AddNamed(nullptr, "/data/tree/", Dir(7680, 7, 16384, 2, 1536, 3, 4096, 2, 12288, 0x10, "alice"));
  tree.AddNamed(&top, "/data/tree/sub/", Dir(2560, 2, 8192, 0, 2560, 2, 8192, 0, 2048, 0x10 | 0x20 | 0x2, "bob"));
  tree.AddNamed(&top, "/data/tree/Ünïcödé/",
                Dir(3584, 2, 4096, 0, 3584, 2, 4096, 0, 512, 0x1 | 0x4 | 0x8 | 0x10 | 0x80 | 0x100 | 0x800 | 0x1000,
                    "Unknown Owner"));
  tree.AddNamed(nullptr, "/srv/other-top-level-longer/", Dir(1, 1, 1, 0, 1, 1, 1, 0, 1, 0x10, "carol"));
  test::TTempDir dir;
  const std::string file = dir / "tree.Txt";
  SaveColumnFile(tree, TSizeUnit::KB, file);
  EXPECT_EQ(test::ReadWholeFile(file), test::ReadWholeFile(ORVALIS_SIZING_FIXTURES "/column-tree-kb.Txt"));
}

// Bytes: the figures as they are, the columns where the layout puts them whatever the width.
TEST(ColumnFile, ColumnsFollowTheLongestNameInBytes) {
  TSizingTree tree;
  TSizingNode& top = tree.AddNamed(nullptr, "/d/", Dir(123456789012, 5, 2, 1, 3, 4, 5, 1, 6, 0x20, "root"));
  tree.AddNamed(&top, "/d/a-much-longer-name/", Dir(7, 1, 8, 0, 7, 1, 8, 0, 9, 0, "root"));
  test::TTempDir dir;
  SaveColumnFile(tree, TSizeUnit::Bytes, dir / "c.Txt");
  const std::vector<std::string> lines = Lines(test::ReadWholeFile(dir / "c.Txt"));
  ASSERT_EQ(lines.size(), 4u);
  // The longest name, 22 characters, sets the width of the first column, and every later position
  // is counted from there.
  const size_t w = std::string("/d/a-much-longer-name/").size();
  EXPECT_EQ(lines[2].substr(0, w), "/d/" + std::string(w - 3, ' '));
  // The size is right-aligned in 15 characters, so the twelve digits follow three blanks.
  EXPECT_EQ(lines[2].substr(w, 15), "   123456789012");  // no separators
  EXPECT_EQ(lines[2].substr(w + 15, 12), "           5");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 15), "     A     root");
  // The longest name fills its column completely, and the size column's own padding separates the
  // two.
  EXPECT_EQ(lines[3].substr(0, w + 15), "/d/a-much-longer-name/              7");
  EXPECT_EQ(lines[0].substr(0, w), "Directory Name" + std::string(w - 14, ' '));
}

TEST(ColumnFile, AFailedSaveKeepsTheFileAlreadyThere) {
  TSizingTree tree;
  tree.AddNamed(nullptr, "/d/", Dir(1, 1, 1, 0, 1, 1, 1, 0, 1, 0, "root"));
  test::TTempDir dir;
  // The target's directory does not exist, so the save must report the failure by throwing.
  EXPECT_THROW(SaveColumnFile(tree, TSizeUnit::Bytes, dir / "missing/c.Txt"), TXmlFileError);
  // A pipe is a target that exists but is no regular file. Opening it for writing would block
  // while nobody reads, and replacing it would turn it into a plain file, so the save has to
  // refuse it and leave it in place.
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(SaveColumnFile(tree, TSizeUnit::Bytes, fifo), TXmlFileError);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

class FileListExportTest : public testing::Test {
 protected:
  FileListExportTest() {
    Data.MakeFile("tree/a.log", 1234);
    Data.MakeFile("tree/b.txt", 10);
    Data.MakeFile("tree/sub/c.log", 987654);
    Data.MakeFile("tree/sub/deeper/d.log", 5);
    // The modification time comes first and the access time second, as the columns checked below
    // show. Both have even seconds, 8 and 58, so they come through the two-second packing
    // unchanged.
    test::TTempDir::SetTimes(Data / "tree/a.log", EncodeDateTime(2024, 3, 9, 14, 5, 8),
                             EncodeDateTime(2025, 12, 31, 23, 59, 58));
    Input.IncFileSpecs = "*.log";
  }
  // File times are kept to the even second, as the search record packs them.
  std::vector<std::string> Export(const TFileListOptions& options) {
    // The list is written beside the tree and not inside it, so the export cannot come across its
    // own output.
    const TFileListExport result = ExportFileList(Data / "list.txt", Data / "tree", Input, options);
    EXPECT_FALSE(result.Aborted);
    return Lines(test::ReadWholeFile(Data / "list.txt"));
  }

  test::TTempDir Data;
  TInputObject Input;
};

TEST_F(FileListExportTest, OneLinePerAcceptedFileInTheLayoutsColumns) {
  // Without subdirectories only a.log remains, since b.txt does not match the filter.
  const std::vector<std::string> lines = Export({.IncludeSubDirs = false, .IncludeOwner = false});
  ASSERT_EQ(lines.size(), 4u);  // headings, rule, a.log, the closing blank
  EXPECT_EQ(lines[0].substr(0, 101), "File" + std::string(97, ' '));
  EXPECT_EQ(lines[0].substr(101, 16), "Size            ");
  EXPECT_EQ(lines[0].substr(117, 11), "Attribute  ");
  EXPECT_EQ(lines[0].substr(128), "Create Date            Modify Date            Access Date            Owner" +
                                      std::string(36, ' ') + "Full Path");
  // The rule shows the column widths, each followed by one blank. Adding them up gives the offsets
  // used here: 100 + 1 is 101 for the size, then 117, 128, 151, 174, 197 for the owner and 238 for
  // the path.
  EXPECT_EQ(lines[1], std::string(100, '=') + " " + std::string(15, '=') + " " + std::string(10, '=') + " " +
                          std::string(22, '=') + " " + std::string(22, '=') + " " + std::string(22, '=') + " " +
                          std::string(40, '=') + " " + std::string(20, '='));
  const std::string& a = lines[2];
  EXPECT_EQ(a.substr(0, 101), "a.log" + std::string(96, ' '));
  EXPECT_EQ(a.substr(101, 16), "           1234 ");
  EXPECT_EQ(a.substr(117, 11), "-----A     ");
  // The create date at offset 128 is not compared, because the fixture sets only the other two
  // times.
  EXPECT_EQ(a.substr(128 + 23, 23), "2024-03-09 14:05:08    ");
  EXPECT_EQ(a.substr(128 + 46, 23), "2025-12-31 23:59:58    ");
  EXPECT_EQ(a.substr(197, 41), std::string(41, ' '));  // no owner: a single blank, padded
  // The path is the last column and is not padded, so the rest of the line must equal it exactly.
  EXPECT_EQ(a.substr(238), Data / "tree/a.log");
  EXPECT_EQ(lines[3], " ");
}

TEST_F(FileListExportTest, SubDirectoriesAndOwnersWhenAsked) {
  const std::vector<std::string> lines = Export({.IncludeSubDirs = true, .IncludeOwner = true});
  ASSERT_EQ(lines.size(), 6u);
  // The test process created the files, so their owner is the user it runs as. The lookup needs an
  // entry for that user in the password database.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  std::vector<std::string> paths;
  // Rows 2 to 4 hold the files, after the heading and the rule and before the closing blank line.
  for (size_t i = 2; i < 5; ++i) {
    const std::string owner = user->pw_name;
    EXPECT_EQ(lines[i].substr(197, 41), owner + std::string(41 - owner.size(), ' ')) << lines[i];
    paths.push_back(lines[i].substr(238));
  }
  // Breadth-first: each directory's files before those below it; b.txt is not accepted.
  EXPECT_EQ(paths,
            (std::vector<std::string>{Data / "tree/a.log", Data / "tree/sub/c.log", Data / "tree/sub/deeper/d.log"}));
  EXPECT_EQ(lines[3].substr(101, 16), "         987654 ");
}

TEST_F(FileListExportTest, AnAbortedOrFailedExportKeepsTheFileAlreadyThere) {
  { std::ofstream(Data / "list.txt") << "precious"; }
  // The flag is set before the export starts, so it must stop without replacing the list. The
  // caller learns of this from the Aborted result and not from an exception.
  const std::atomic<bool> abort{true};
  const TFileListExport aborted =
      ExportFileList(Data / "list.txt", Data / "tree", Input, {.IncludeSubDirs = true}, &abort);
  EXPECT_TRUE(aborted.Aborted);
  EXPECT_EQ(test::ReadWholeFile(Data / "list.txt"), "precious");
  // A list that cannot be written is an error and throws, unlike an abort.
  EXPECT_THROW(ExportFileList(Data / "no/such/list.txt", Data / "tree", Input, {}), TXmlFileError);
}
