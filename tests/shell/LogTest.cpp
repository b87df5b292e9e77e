/*
 * Checks the log writer by the exact bytes it leaves on disk. The first fixture drives a plain
 * TLogToFile in a temporary folder; the second takes the log from MakeProgramLog with a limit of
 * 10 bytes, so that archiving sets in after a line or two. Lines end in CR LF, which adds two
 * bytes per line to the sizes worked out below. The last test covers the date formatter on its
 * own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DateTime.h"
#include "shell/DateTimeFormat.h"
#include "shell/LogToFile.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

namespace fs = std::filesystem;

using test::ReadAll;
using test::WriteAll;

class LogToFileTest : public ::testing::Test {
 protected:
  test::TTempDir Dir;
  TLogToFile Log{Dir.Path()};
};

// The main switch outranks the tags: DUMP is enabled and still no file is even created.
TEST_F(LogToFileTest, NothingIsWrittenWhileLoggingIsOff) {
  Log.LoggingActive = false;
  Log.LogTags = {"DUMP"};
  Log.WriteToLog("general", 0, 0, false, "ALL");
  Log.WriteToLog("dump", 0, 0, true, "DUMP", "ScanDump.txt");
  EXPECT_FALSE(fs::exists(Dir / "LogFile.Txt"));
  EXPECT_FALSE(fs::exists(Dir / "ScanDump.txt"));
}

// The number is the count of blank lines before the text, so 2 gives the two empty lines at the
// top. The LogLine call shows that a forced line does not leave logging switched on behind it.
TEST_F(LogToFileTest, ForcedLinesAreWrittenWhileLoggingIsOffAndLeaveItOff) {
  Log.LoggingActive = false;
  TErrorLog& errors = Log;
  errors.WriteForced("SAX Error  : -------------------------", 2);
  errors.WriteForced("    Line   : 3", 0);
  EXPECT_FALSE(Log.LoggingActive);
  Log.LogLine("not forced");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "\r\n\r\nSAX Error  : -------------------------\r\n    Line   : 3\r\n");
}

// The tag All passes whatever the list holds, in any letter case. Another tag must be in the list,
// and an empty tag does not stand for All.
TEST_F(LogToFileTest, TagsDecideWhatIsWritten) {
  struct TCase {
    std::string Tag;
    std::vector<std::string> Enabled;
    bool Written;
  };
  const TCase cases[] = {
      {"All", {}, true},           {"all", {}, true},        {"ALL", {"DUMP"}, true},
      {"DUMP", {}, false},         {"DUMP", {"dump"}, true}, {"dump", {"Sizing", "DUMP"}, true},
      {"Sizing", {"DUMP"}, false}, {"", {"DUMP"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("tag '" + c.Tag + "'");
    // The existence of the file is the result, so the one from the case before has to go.
    fs::remove(Dir / "LogFile.Txt");
    Log.LogTags = c.Enabled;
    Log.WriteToLog("line", 0, 0, false, c.Tag);
    EXPECT_EQ(fs::exists(Dir / "LogFile.Txt"), c.Written);
  }
}

TEST_F(LogToFileTest, RelativeNamesLandInTheProgramDirectoryAbsoluteOnesStay) {
  test::TTempDir other;
  const std::string absolute = other / "Elsewhere.log";
  EXPECT_EQ(Log.ResolveLogFileName("ScanDump.txt"), Dir / "ScanDump.txt");
  EXPECT_EQ(Log.ResolveLogFileName(), Dir / "LogFile.Txt");
  EXPECT_EQ(Log.ResolveLogFileName(absolute), absolute);

  Log.WriteToLog("relative", 0, 0, false, "All", "ScanDump.txt");
  Log.WriteToLog("absolute", 0, 0, false, "All", absolute);
  EXPECT_EQ(ReadAll(Dir / "ScanDump.txt"), "relative\r\n");
  EXPECT_EQ(ReadAll(absolute), "absolute\r\n");
}

// The counts leave out the line end of the text itself, so 2 after it means three line ends in a
// row.
TEST_F(LogToFileTest, BlankLinesBeforeAndAfterTheText) {
  Log.WriteToLog("text", 5, 2);
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "\r\n\r\n\r\n\r\n\r\ntext\r\n\r\n\r\n");
}

TEST_F(LogToFileTest, LineCarriesPrefixDateSeparatorAndSuffixInThatOrder) {
  // Fixes the time while it is in scope, so the date in the line can be spelled out.
  const test::TFixedClock clock(EncodeDateTime(2024, 3, 5, 14, 7, 9));
  Log.IncPrefix = Log.IncDateTime = Log.IncSeparator = Log.IncSuffix = true;
  Log.Prefix = "P ";
  Log.Separator = " | ";
  Log.Suffix = " !";
  Log.DateTimeFormatStr = "yyyy-mm-dd hh:nn:ss";
  Log.WriteToLog("text");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "P 2024-03-05 14:07:09 | text !\r\n");

  // The parts that are switched off leave no trace.
  fs::remove(Dir / "LogFile.Txt");
  // IncSeparator stays on, so the separator is written even with no date before it.
  Log.IncPrefix = Log.IncDateTime = Log.IncSuffix = false;
  Log.WriteToLog("text");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), " | text\r\n");
}

// The locale decides how c looks, so the expected text is computed. The final check makes sure
// that c was really expanded and not copied to both sides.
TEST_F(LogToFileTest, AnEmptyDateFormatMeansTheLocaleDateAndTime) {
  const TDateTime now = EncodeDateTime(2024, 3, 5, 14, 7, 9);
  const test::TFixedClock clock(now);
  Log.IncDateTime = true;
  Log.DateTimeFormatStr.clear();
  Log.WriteToLog("x");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), FormatDateTime("c", now) + "x\r\n");
  EXPECT_NE(FormatDateTime("c", now), "c");
}

TEST_F(LogToFileTest, ExistingFileIsAppendedToUnlessOverwriting) {
  WriteAll(Dir / "LogFile.Txt", "old\r\n");
  Log.WriteToLog("new");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "old\r\nnew\r\n");

  Log.OverwriteExistingFile = true;
  Log.WriteToLog("heading");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "heading\r\n");
}

// DumpLine keeps its file open between lines. The content is compared only after closing, when
// nothing can be left in a buffer.
TEST_F(LogToFileTest, ScanDumpStaysOpenUntilClosed) {
  Log.LogTags = {"DUMP"};
  Log.DumpLine("first");
  Log.DumpLine("second");
  EXPECT_TRUE(Log.IsOpen("ScanDump.txt"));
  EXPECT_FALSE(Log.IsOpen());
  Log.CloseAllLogFiles();
  EXPECT_FALSE(Log.IsOpen("ScanDump.txt"));
  EXPECT_EQ(ReadAll(Dir / kScanDumpFileName), "first\r\nsecond\r\n");
}

TEST_F(LogToFileTest, EventsSeeTheTextAndTheResolvedFileBeforeAndAfterTheWrite) {
  std::vector<std::string> calls;
  // The figure after exists= is the file size; file_size throws for a missing file, so that case
  // is given as 0.
  Log.OnBeforeWriteToLog = [&](const std::string& text, int before, int after, const std::string& file) {
    calls.push_back("before " + text + " " + std::to_string(before) + std::to_string(after) + " " + file +
                    " exists=" + std::to_string(fs::exists(file) ? fs::file_size(file) : 0));
  };
  Log.OnAfterWriteToLog = [&](const std::string& text, int, int, const std::string& file) {
    calls.push_back("after " + text + " size=" + std::to_string(fs::file_size(file)));
  };
  Log.WriteToLog("hello", 1, 2);
  const std::vector<std::string> expected = {"before hello 12 " + (Dir / "LogFile.Txt") + " exists=0",
                                             "after hello size=13"};
  EXPECT_EQ(calls, expected);
}

// The path runs through a regular file, so it can never be opened. OpenLogFile answers -1, while
// WriteToLog throws an error that names the file.
TEST_F(LogToFileTest, AFileThatCannotBeOpenedRaisesAClearError) {
  Dir.MakeFile("blocker");
  const std::string impossible = Dir / "blocker/sub/Log.txt";
  EXPECT_EQ(Log.OpenLogFile(impossible), -1);
  try {
    Log.WriteToLog("text", 0, 0, false, "All", impossible);
    FAIL() << "no error raised";
  } catch (const ELogFileError& error) {
    EXPECT_NE(std::string(error.what()).find(impossible), std::string::npos) << error.what();
  }
  // The log goes on working for other files.
  Log.WriteToLog("fine");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "fine\r\n");
}

// Loaded does the clearing and leaves an empty, closed file. The two later writes append, although
// ClearonCreate is still set.
TEST_F(LogToFileTest, ClearOnCreateTruncatesTheDefaultFileOnce) {
  WriteAll(Dir / "LogFile.Txt", "from last run\r\n");
  Log.ClearonCreate = true;
  Log.Loaded();
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "");
  EXPECT_FALSE(Log.IsOpen());
  Log.WriteToLog("a");
  Log.WriteToLog("b");
  EXPECT_EQ(ReadAll(Dir / "LogFile.Txt"), "a\r\nb\r\n");
}

// The program's own log, archived with a small limit so a few lines exceed it.
class ProgramLogArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log = MakeProgramLog(Dir.Path());
    Log->MaxSize = 10;
  }
  std::string Generation(int n) const { return Dir / ("LogLogFile" + std::to_string(n) + ".Txt"); }
  std::string Current() const { return Dir / "LogLogFile.Txt"; }

  test::TTempDir Dir;
  std::unique_ptr<TLogToFile> Log;
};

// The size is checked after each write and must exceed the limit: 8 characters and a line end make
// 10 and stay, and the empty line brings it to 12. The next line then starts a new file.
TEST_F(ProgramLogArchiveTest, ExactlyMaxSizeStaysOneByteMoreIsArchived) {
  Log->LogLine("12345678");  // 10 bytes with the line end
  EXPECT_EQ(ReadAll(Current()), "12345678\r\n");
  EXPECT_FALSE(fs::exists(Generation(1)));

  Log->LogLine("");  // 12 bytes
  EXPECT_FALSE(fs::exists(Current()));
  EXPECT_EQ(ReadAll(Generation(1)), "12345678\r\n\r\n");

  Log->LogLine("next");
  EXPECT_EQ(ReadAll(Current()), "next\r\n");
}

TEST_F(ProgramLogArchiveTest, SixGenerationsAreKeptAndTheOldestIsReplaced) {
  for (int i = 1; i <= 8; ++i) Log->LogLine("archive number " + std::to_string(i));
  // Each line exceeds the limit on its own, so each is archived at once; the newest is 1.
  EXPECT_FALSE(fs::exists(Current()));
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(ReadAll(Generation(n)), "archive number " + std::to_string(9 - n) + "\r\n") << n;
  EXPECT_FALSE(fs::exists(Generation(7)));
}

// Each of the three settings stops archiving by itself. A MaxSize of 0 means no limit, not a limit
// that any line exceeds.
TEST_F(ProgramLogArchiveTest, NoArchivingWithoutHistoryOrWhenSwitchedOff) {
  struct TCase {
    const char* Name;
    int MaxHistory;
    bool ArchiveActive;
    int64_t MaxSize;
  };
  for (const TCase c :
       {TCase{"history 0", 0, true, 10}, TCase{"switched off", 5, false, 10}, TCase{"no size limit", 5, true, 0}}) {
    SCOPED_TRACE(c.Name);
    fs::remove(Current());
    Log->MaxHistory = c.MaxHistory;
    Log->ArchiveActive = c.ArchiveActive;
    Log->MaxSize = c.MaxSize;
    Log->LogLine("a line longer than ten bytes");
    Log->LogLine("and another");
    EXPECT_EQ(ReadAll(Current()), "a line longer than ten bytes\r\nand another\r\n");
    EXPECT_FALSE(fs::exists(Generation(1)));
  }
}

// Each line takes 7 bytes, so the second passes the limit. A handle left open would follow the
// renamed file, and new lines would end up in the archive.
TEST_F(ProgramLogArchiveTest, AKeptOpenFileIsClosedBeforeItsArchiveAndStartsAfresh) {
  Log->LogTags = {"dump"};
  Log->DumpLine("12345");
  Log->DumpLine("67890");  // 14 bytes: archived
  EXPECT_FALSE(Log->IsOpen(kScanDumpFileName));
  Log->DumpLine("new");
  Log->CloseAllLogFiles();
  EXPECT_EQ(ReadAll(Dir / "ScanDump1.txt"), "12345\r\n67890\r\n");
  EXPECT_EQ(ReadAll(Dir / "ScanDump.txt"), "new\r\n");
}

// The count starts from the 8 bytes already in the file; x and its line end make 11. The old text
// has no line end, so x continues its line.
TEST_F(ProgramLogArchiveTest, AKeptOpenFileCountsWhatWasThereBefore) {
  WriteAll(Dir / "ScanDump.txt", "12345678");
  Log->LogTags = {"DUMP"};
  Log->DumpLine("x");  // 11 bytes with what was there
  EXPECT_FALSE(fs::exists(Dir / "ScanDump.txt"));
  EXPECT_EQ(ReadAll(Dir / "ScanDump1.txt"), "12345678x\r\n");
}

TEST(DateTimeFormatTest, LetterCodes) {
  // A TDateTime counts in days, and a day has 86400000 milliseconds, so this adds 42 of them for
  // the zzz case.
  const TDateTime value = EncodeDateTime(2024, 3, 5, 14, 7, 9) + 42.0 / 86400000.0;
  // A single letter drops the leading zero, upper case works like lower case, and quoted text is
  // copied without its quotes.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
      {"d/m/yy h:n:s", "5/3/24 14:7:9"},
      {"hh:mm", "14:07"},  // m after an hour means minutes
      {"YYYY MM DD", "2024 03 05"},
      {"'at' hh \"o'clock\"", "at 14 o'clock"},
      {"ss.zzz", "09.042"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(FormatDateTime(format, value), expected) << format;
}

}  // namespace
}  // namespace orvalis
