/*
 * These tests feed progress events to a TRecordingSizingProgress and compare the texts it keeps.
 * Several events write to the same text, so the order of calls decides what stands there at each
 * check. The figures start cleared, are then filled from a directory's data, and the duration is
 * set last by its own call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/DirInfo.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingProgress.h"

using namespace orvalis;

// The texts the window shows and batch mode keeps, from the run's typed progress.
TEST(SizingStatusTexts, EachPhaseShowsItsText) {
  const struct {
    TSizingPhase Phase;
    std::string Site, Task, State;
  } cases[] = {
      {TSizingPhase::Starting, "", "-", "Staring Starting"},
      {TSizingPhase::Estimating, "", "Gathering Sizing Estimation Information - please wait...", "-"},
      {TSizingPhase::Walking, "", "Now Performing the Sizing - please wait...", "-"},
      {TSizingPhase::SizingFtpSite, "ftp.example.org", "Sizing the FTP site ftp.example.org - please wait...", "-"},
      {TSizingPhase::Updating, "", "-", "Sizing Complete - Performing Update Tasks"},
      {TSizingPhase::Sorting, "", "Now Sorting Tree - Please Wait...", "-"},
      {TSizingPhase::Finished, "", "", "-"},
      {TSizingPhase::Failed, "", "-", ""},
  };
  for (const auto& c : cases) {
    TRecordingSizingProgress texts;
    // The dash marks a text as untouched. An expected "-" therefore means that the phase leaves
    // the text alone, while an expected empty string means that it clears it.
    texts.CurrentTask = texts.SizingState = "-";
    texts.PhaseChanged(c.Phase, c.Site);
    EXPECT_EQ(texts.CurrentTask, c.Task) << static_cast<int>(c.Phase);
    EXPECT_EQ(texts.SizingState, c.State) << static_cast<int>(c.Phase);
  }
}

TEST(SizingStatusTexts, CountsDirectoriesAndFigures) {
  TRecordingSizingProgress texts;
  texts.EstimateChanged(true, 1234567, 89);
  EXPECT_EQ(texts.TotalDirs, "Total Directories :  1,234,567    Total Files : 89");
  // A false first argument blanks the text whatever the counts are.
  texts.EstimateChanged(false, 5, 5);
  EXPECT_EQ(texts.TotalDirs, "");
  // The FTP counts go into the same text as the estimate, with a different wording.
  texts.FtpCountsChanged(12, 3456);
  EXPECT_EQ(texts.TotalDirs, "Directories :  12    Files : 3,456");

  texts.DirectoryEntered("/srv/a/");
  EXPECT_EQ(texts.SizingState, "Directory: /srv/a/");
  texts.FtpDirectoryEntered("/pub/");
  EXPECT_EQ(texts.SizingState, "FTP Directory: /pub/");
  texts.SizingNamed("Orvalis", "/srv");
  EXPECT_EQ(texts.Caption, "Orvalis:  (New Sizing - /srv)");

  texts.FiguresCleared();
  EXPECT_EQ(texts.Pane(TStatusPane::Size), "Size :   ");
  EXPECT_EQ(texts.Pane(TStatusPane::Duration), "In-Progress");
  EXPECT_EQ(texts.Pane(TStatusPane::BlockSize), "Block Size : ");
  TInputObject input;
  TOutputObject output(input);
  // The block size is shown without a thousands separator, unlike the 1,500 files.
  output.BlockSize = 4096;
  TDirInfo first;
  first.DirFiles = 1500;
  first.DirCount = 7;
  texts.FiguresReady(first, input, output);
  EXPECT_EQ(texts.Pane(TStatusPane::Files), "Files :   1,500");
  EXPECT_EQ(texts.Pane(TStatusPane::Dirs), "Dirs :   7");
  EXPECT_EQ(texts.Pane(TStatusPane::BlockSize), "Block Size : 4096");
  EXPECT_EQ(texts.Pane(TStatusPane::Duration), "In-Progress");  // told apart, at the end
  // The 75 seconds are split into one minute and 15 seconds.
  texts.DurationKnown(75);
  EXPECT_EQ(texts.Pane(TStatusPane::Duration), "Dur :  1(m) 15(s)");
}
