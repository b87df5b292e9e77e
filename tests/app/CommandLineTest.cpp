/*
 * Hands argument lists straight to the parser and checks the TCommandLine it returns, without
 * starting the program. Accepted options fill its fields, unrecognised arguments are collected in
 * Ignored in the order given, and a bad value sets Error. The input file lookup and the help text,
 * which is compared with the parser's own option table, are checked as well. The tests are
 * independent of each other; the one that changes the working folder, which the whole process
 * shares, puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/Usage.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

// Options starting with a slash match in either case, and an unknown argument alone sets no error.
TEST(CommandLine, InteractiveOptions) {
  const TCommandLine cl = ParseCommandLine({"/b", "/rn", "/D=/home/My Dir", "/i=Weekly.INP", "/unknown"});
  EXPECT_TRUE(cl.Batch);
  EXPECT_TRUE(cl.RunNow);
  ASSERT_TRUE(cl.Directory);
  EXPECT_EQ(*cl.Directory, "/home/My Dir");
  EXPECT_EQ(cl.InputFile, "Weekly.INP");
  EXPECT_TRUE(cl.Error.empty());

  // Quotes around a value are removed and the blanks inside it are kept.
  EXPECT_EQ(*ParseCommandLine({"/D=\"/srv/with blanks\""}).Directory, "/srv/with blanks");
  EXPECT_FALSE(ParseCommandLine({"/BATCH"}).Batch);  // exact match only
  EXPECT_FALSE(ParseCommandLine({"/RNX"}).RunNow);
  // Too long for the option: refused, never cut to another path.
  const TCommandLine tooLong =
      ParseCommandLine({"/D=" + std::string(256, 'x'), "/SAVE=\"" + std::string(255, 's') + "\""});
  EXPECT_FALSE(tooLong.Directory);
  // 256 is one character over the limit. The directory stays unset, yet the following /SAVE= is
  // still read, so an error does not stop the parsing.
  EXPECT_EQ(tooLong.Error, "The value of /D= is 256 characters long; at most 255 are allowed");
  // The argument carries 257 characters with its quotes; they are removed before the length is
  // checked, which leaves exactly the 255 allowed.
  EXPECT_EQ(tooLong.SaveFile.size(), 255u);  // quotes do not count
  EXPECT_EQ(ParseCommandLine({"/unknown", "/D=/x", "-z", "/RNX"}).Ignored,
            (std::vector<std::string>{"/unknown", "-z", "/RNX"}));
}

TEST(CommandLine, LevelsAndTheirDefaults) {
  // Arguments with the three levels expected from them. A level of -1 means the option was not
  // given and -2 that it was given without a number; otherwise it is the number itself.
  struct Case {
    std::vector<std::string> args;
    int tree, print, ntfs;
  };
  // The print level and /TREELEVEL= are kept apart: "/PR" with "/TREELEVEL=3" gives -2 and 3, and
  // "/PR=2" does not change the 3. "/PRINT" only begins like /PR and leaves all levels at -1.
  const Case cases[] = {{{}, -1, -1, -1},
                        {{"/PR", "/TREELEVEL=3"}, 3, -2, -1},
                        {{"/PR=2", "/TREELEVEL=3"}, 3, 2, -1},
                        {{"/PRINT"}, -1, -1, -1},
                        {{"/PNTFS"}, -1, -1, -2},
                        {{"/pntfs=4"}, -1, -1, 4}};
  for (const auto& c : cases) {
    const TCommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.TreeLevel, c.tree);
    EXPECT_EQ(cl.PrintTreeLevel, c.print);
    EXPECT_EQ(cl.PrintNtfsLevel, c.ntfs);
    EXPECT_TRUE(cl.Error.empty());
  }
  EXPECT_EQ(ParseCommandLine({"/PR=two"}).Error, "'two' is not a valid integer value");
  // An equals sign with nothing after it is an error, not the same as leaving out the value.
  EXPECT_EQ(ParseCommandLine({"/TREELEVEL="}).Error, "'' is not a valid integer value");
}

TEST(CommandLine, BatchOutputsAndAnalyses) {
  const TCommandLine cl = ParseCommandLine({"/B", "/D=/data", "/PASIZE", "/EXT10S=/tmp/top.xlsx",
                                            "/EASIZE=a@x b@y;Weekly", "/PDFAFILEEXT=/tmp/ext.pdf", "/SAVE=/tmp/s.OUT",
                                            "/emailrptfmt=pdf", "/PDF=/tmp/tree.pdf", "/DBSAVE=main,Weekly,3", "/PDI"});
  EXPECT_TRUE(cl.Analyses[static_cast<int>(TBatchAnalysis::Size)].Print);
  // The value is stored whole; the parser does not split it at blanks or at the semicolon.
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::Size)].EmailTo, "a@x b@y;Weekly");
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Size)].ExcelFile, "/tmp/top.xlsx");
  // An output file alone makes an analysis requested, without its print option. Top10Date got no
  // option at all and stays unrequested.
  EXPECT_TRUE(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Size)].Requested());
  EXPECT_FALSE(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Date)].Requested());
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::FileExt)].PdfFile, "/tmp/ext.pdf");
  EXPECT_EQ(cl.SaveFile, "/tmp/s.OUT");
  // The format is accepted in either case and stored in capitals; a format that is not known, such
  // as DOC below, leaves the field empty.
  EXPECT_EQ(cl.EmailReportFormat, "PDF");
  EXPECT_EQ(cl.TreePdfFile, "/tmp/tree.pdf");  // not taken for the analysis PDF options
  EXPECT_EQ(cl.DatabaseSave, "main,Weekly,3");
  EXPECT_TRUE(cl.PrintDriveInfo);
  EXPECT_EQ(ParseCommandLine({"/EMAILRPTFMT=DOC"}).EmailReportFormat, "");
}

TEST(CommandLine, InputFilesResolveAgainstTheInputSpecsFolder) {
  // Only a relative name is put below the folder. An absolute path is returned unchanged, and an
  // empty name stays empty and does not turn into the folder itself.
  EXPECT_EQ(ResolveInputFile("Weekly.INP", "/home/u/.local/share/Orvalis/InputSpecs"),
            "/home/u/.local/share/Orvalis/InputSpecs/Weekly.INP");
  EXPECT_EQ(ResolveInputFile("/etc/specs/a.INP", "/x"), "/etc/specs/a.INP");
  EXPECT_EQ(ResolveInputFile("", "/x"), "");
}

// Options without a value must be given whole: "/projects" once started a print job (/PR).
TEST(CommandLine, ValueLessOptionsMatchOnlyWhole) {
  // Each argument extends a valid option by at least one character, as "/RNow" does /RN, so a
  // parser comparing only the beginning would accept it.
  for (const std::string argument :
       {"/projects", "/PRINT", "/pdix", "/PASIZEX", "/PT10Sx", "/PNTFSX", "/BX", "/RNow"}) {
    // Parsed one at a time, so that a wrong match shows up under the argument that caused it.
    const TCommandLine cl = ParseCommandLine({argument});
    EXPECT_EQ(cl.PrintTreeLevel, -1) << argument;
    EXPECT_EQ(cl.PrintNtfsLevel, -1) << argument;
    EXPECT_FALSE(cl.PrintDriveInfo) << argument;
    EXPECT_FALSE(cl.Batch || cl.RunNow) << argument;
    for (const TAnalysisRequest& analysis : cl.Analyses) EXPECT_FALSE(analysis.Print) << argument;
    EXPECT_EQ(cl.Ignored, std::vector<std::string>{argument});
  }
  const TCommandLine whole = ParseCommandLine({"/pdi", "/pasize", "/PT10D", "/pr"});
  EXPECT_TRUE(whole.PrintDriveInfo);
  EXPECT_TRUE(whole.Analyses[static_cast<int>(TBatchAnalysis::Size)].Print);
  EXPECT_TRUE(whole.Analyses[static_cast<int>(TBatchAnalysis::Top10Date)].Print);
  EXPECT_EQ(whole.PrintTreeLevel, -2);
  EXPECT_TRUE(whole.Ignored.empty());
}

TEST(CommandLine, ABareExistingDirectoryIsTheDirectoryToSize) {
  test::TTempDir data;
  const std::string first = data.MakeDir("first");
  const std::string second = data.MakeDir("second dir");
  data.MakeFile("plain.txt", 3);

  const TCommandLine one = ParseCommandLine({"/B", first});
  ASSERT_TRUE(one.Directory);
  EXPECT_EQ(*one.Directory, first);
  EXPECT_TRUE(one.Ignored.empty());
  // Several are sized together, after one given with /D=; a file or a missing path is no directory.
  const TCommandLine more = ParseCommandLine({"/D=/srv", first, second, data / "plain.txt", data / "missing"});
  // All directories end up in one value joined by "|", in the order of the command line.
  EXPECT_EQ(*more.Directory, "/srv|" + first + "|" + second);
  EXPECT_EQ(more.Ignored, (std::vector<std::string>{data / "plain.txt", data / "missing"}));

  // Relative entries name the folder they stand for in the working folder: results and history
  // do not depend on where the run started. Absolute and FTP entries stay as given.
  const std::filesystem::path before = std::filesystem::current_path();
  // Relative names are resolved while parsing, so the working folder has to be the test's own
  // during both calls. It is restored before the checks, which also shows that the results no
  // longer depend on it.
  std::filesystem::current_path(data.Path());
  const TCommandLine relative = ParseCommandLine({"/B", "/D=./first|second dir|/srv|FTP:site/x", "."});
  const TCommandLine bare = ParseCommandLine({"/B", "first"});
  std::filesystem::current_path(before);
  // Traced entry by entry: "./first" loses its "./", "second dir" gets the working folder in
  // front, "/srv" and the FTP entry are unchanged, and the bare "." becomes the folder itself
  // without a trailing "/.".
  EXPECT_EQ(*relative.Directory, first + "|" + second + "|/srv|FTP:site/x|" + data.Path());
  EXPECT_EQ(*bare.Directory, first);
}

// The GNU-style spellings do what their options do, with their case, and nothing else.
TEST(CommandLine, GnuStyleSpellingsStandForTheirOptions) {
  const TCommandLine cl =
      ParseCommandLine({"--batch", "--run", "--dir=/srv/a b|/srv/c", "--input=Weekly.INP", "--save=\"/tmp/x y.OUT\""});
  EXPECT_TRUE(cl.Batch);
  EXPECT_TRUE(cl.RunNow);
  ASSERT_TRUE(cl.Directory);
  EXPECT_EQ(*cl.Directory, "/srv/a b|/srv/c");
  EXPECT_EQ(cl.InputFile, "Weekly.INP");
  EXPECT_EQ(cl.SaveFile, "/tmp/x y.OUT");
  EXPECT_TRUE(cl.Ignored.empty());
  // Near misses: wrong case, extra letters and a single dash. Unlike the slash options, these
  // spellings are case-sensitive, so "--Save=" is not "--save=".
  for (const std::string argument : {"--BATCH", "--batches", "--dirs=/x", "--Save=/x", "-batch"}) {
    const TCommandLine other = ParseCommandLine({argument});
    EXPECT_FALSE(other.Batch || other.Directory || !other.SaveFile.empty()) << argument;
    EXPECT_EQ(other.Ignored, std::vector<std::string>{argument});
  }
  EXPECT_NE(UsageText().find("--dir=<dir>[|<dir>...]"), std::string::npos);
}

// The help is made from the parser's table, so no option can be missing from it.
TEST(CommandLine, HelpListsEveryOptionWithItsValueForm) {
  const std::string help = UsageText();
  for (const TCommandLineOption& option : CommandLineOptions()) {
    // The help lists the analysis options in groups without their value forms, so only the option
    // text is looked for; the others must appear with the value form attached.
    const std::string shown = option.Section == TOptionSection::Analysis ? option.Text : option.Text + option.Value;
    EXPECT_NE(help.find(shown), std::string::npos) << shown;
  }
  for (const std::string text : {"/DBSAVE=<alias>,<name>[,<level>]", "/SAVETREECOLFILE=<file.Txt>",
                                 "/PASIZE /EASIZE= /EXASIZE= /PDFASIZE=", "Examples:", "--help"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // Walks the help line by line: end is the next line break and start the character after the
  // previous one, so end - start is the line's length without its break. No such line may exceed
  // 100 characters.
  for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 100u) << help.substr(start, end - start);
}
