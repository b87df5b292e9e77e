/*
 * Checks how a list of argument strings becomes a TCommandLine, without starting the program. Each
 * test parses its own list and reads the resulting fields, so no state passes from one parse to
 * the next. A value that cannot be used is described in Error, while an argument that matches no
 * option goes to Ignored and leaves Error empty. The last test covers ResolveInputFile, which
 * turns the name of an input file into a path.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace orvalis;

TEST(CommandLine, InteractiveOptions) {
  // Option names match in either letter case, while values keep theirs, as "My Dir" and
  // "Weekly.INP" show.
  const TCommandLine cl = ParseCommandLine({"/b", "/rn", "/D=/home/My Dir", "/i=Weekly.INP", "/unknown"});
  EXPECT_TRUE(cl.Batch);
  EXPECT_TRUE(cl.RunNow);
  // Directory is unset when /D= is missing, so it is checked before it is dereferenced.
  ASSERT_TRUE(cl.Directory);
  EXPECT_EQ(*cl.Directory, "/home/My Dir");
  EXPECT_EQ(cl.InputFile, "Weekly.INP");
  EXPECT_TRUE(cl.Error.empty());

  EXPECT_EQ(*ParseCommandLine({"/D=\"/srv/with blanks\""}).Directory, "/srv/with blanks");
  EXPECT_FALSE(ParseCommandLine({"/BATCH"}).Batch);  // exact match only
  EXPECT_FALSE(ParseCommandLine({"/RNX"}).RunNow);
  // Too long for the option: refused, never cut to another path.
  const TCommandLine tooLong =
      ParseCommandLine({"/D=" + std::string(256, 'x'), "/SAVE=\"" + std::string(255, 's') + "\""});
  EXPECT_FALSE(tooLong.Directory);
  EXPECT_EQ(tooLong.Error, "The value of /D= is 256 characters long; at most 255 are allowed");
  // The raw value has 257 characters; without its two quotes it is exactly at the limit of 255 and
  // is accepted.
  EXPECT_EQ(tooLong.SaveFile.size(), 255u);  // quotes do not count
  // Ignored arguments keep their order and spelling; the recognised /D= is not among them.
  EXPECT_EQ(ParseCommandLine({"/unknown", "/D=/x", "-z", "/RNX"}).Ignored,
            (std::vector<std::string>{"/unknown", "-z", "/RNX"}));
}

TEST(CommandLine, LevelsAndTheirDefaults) {
  struct Case {
    std::vector<std::string> args;
    int tree, print, ntfs;
  };
  // -1 means the option was not given, -2 that it was given without a level. A bare /PR therefore
  // stays -2 and does not take over the 3 of /TREELEVEL.
  const Case cases[] = {{{}, -1, -1, -1},
                        {{"/PR", "/TREELEVEL=3"}, 3, -2, -1},
                        {{"/PR=2", "/TREELEVEL=3"}, 3, 2, -1},
                        {{"/PRINT"}, -1, -2, -1},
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
  // An equals sign with nothing after it is an error, unlike leaving out "=" as in /PR above.
  EXPECT_EQ(ParseCommandLine({"/TREELEVEL="}).Error, "'' is not a valid integer value");
}

TEST(CommandLine, BatchOutputsAndAnalyses) {
  const TCommandLine cl = ParseCommandLine({"/B", "/D=/data", "/PASIZE", "/EXT10S=/tmp/top.xlsx",
                                            "/EASIZE=a@x b@y;Weekly", "/PDFAFILEEXT=/tmp/ext.pdf", "/SAVE=/tmp/s.OUT",
                                            "/emailrptfmt=pdf", "/PDF=/tmp/tree.pdf", "/DBSAVE=main,Weekly,3", "/PDI"});
  EXPECT_TRUE(cl.Analyses[static_cast<int>(TBatchAnalysis::Size)].Print);
  // The text after "=" is stored whole; blanks and the semicolon are not split here.
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::Size)].EmailTo, "a@x b@y;Weekly");
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Size)].ExcelFile, "/tmp/top.xlsx");
  EXPECT_TRUE(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Size)].Requested());
  // The option for the size list must not mark the date list as requested too.
  EXPECT_FALSE(cl.Analyses[static_cast<int>(TBatchAnalysis::Top10Date)].Requested());
  EXPECT_EQ(cl.Analyses[static_cast<int>(TBatchAnalysis::FileExt)].PdfFile, "/tmp/ext.pdf");
  EXPECT_EQ(cl.SaveFile, "/tmp/s.OUT");
  // The format is stored in capitals however it was typed; an unknown one, as DOC below, leaves
  // the field empty.
  EXPECT_EQ(cl.EmailReportFormat, "PDF");
  EXPECT_EQ(cl.TreePdfFile, "/tmp/tree.pdf");  // not taken for the analysis PDF options
  EXPECT_EQ(cl.DatabaseSave, "main,Weekly,3");
  EXPECT_TRUE(cl.PrintDriveInfo);
  EXPECT_EQ(ParseCommandLine({"/EMAILRPTFMT=DOC"}).EmailReportFormat, "");
}

TEST(CommandLine, InputFilesResolveAgainstTheInputSpecsFolder) {
  EXPECT_EQ(ResolveInputFile("Weekly.INP", "/home/u/.local/share/Orvalis/InputSpecs"),
            "/home/u/.local/share/Orvalis/InputSpecs/Weekly.INP");
  // An absolute path ignores the folder, and an empty name stays empty instead of becoming the
  // folder itself.
  EXPECT_EQ(ResolveInputFile("/etc/specs/a.INP", "/x"), "/etc/specs/a.INP");
  EXPECT_EQ(ResolveInputFile("", "/x"), "");
}
