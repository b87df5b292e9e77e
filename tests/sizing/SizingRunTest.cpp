/*
 * Runs whole sizings over real files in a temporary directory and checks every result against
 * figures worked out by hand or read from the file system. A test lays out its files, fills Input,
 * calls StartSizing and then reads the node tree, the totals in Output, the status panes, the
 * prompts and the log. StartSizing(false) replaces the tree and StartSizing(true) adds to it; both
 * work on the same Input, so a mask or option stays in force for later runs until the test changes
 * it. Tests that must act or look while a run is under way hook Progress.OnEvents, which the run
 * calls as it works.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "engine/DirAccumulation.h"
#include "engine/FileScanner.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "platform/OwnerLookup.h"
#include "platform/ThreadPriority.h"
#include "platform/VolumeInfo.h"
#include "sizing/DirectoryFiles.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Gives each test a fresh temporary directory and a fresh harness, so nothing carries over from
// one test to the next. Tests that need other settings or another FTP sizer build their own
// TSizingRun on these same objects.
class SizingRunTest : public testing::Test {
 protected:
  // Connects the recording prompts to Input as well, so what is asked or reported through Input
  // lands in the same Prompts list the tests inspect.
  SizingRunTest() { Input.SetPrompts(&Prompts); }

  // Returns the names in the order the children stand in the node, so comparing the result checks
  // the sorting as well as the names.
  std::vector<std::string> ChildNames(const TSizingNode& node) const {
    std::vector<std::string> names;
    for (const auto& child : node.Children()) names.push_back(child->Name());
    return names;
  }

  test::TTempDir Dir;
  // The references below bind to members of Harness, so it has to be declared before them: members
  // are initialised in the order of their declaration.
  test::TRunHarness Harness{TSizingSettings{}};
  TInputObject& Input = Harness.Input;
  TOutputObject& Output = Harness.Output;
  TSizingTree& Tree = Harness.Tree;
  TRecordingPrompts& Prompts = Harness.Prompts;
  test::TScriptedProgress& Progress = Harness.Progress;
  TRecordingRunLog& Log = Harness.Log;
  std::atomic<bool>& Abort = Harness.Abort;
  TSizingRun& Run = Harness.Run;
};

}  // namespace

TEST_F(SizingRunTest, SizesARealTreeFieldByField) {
  Dir.MakeFile("t/a.txt", 100);
  Dir.MakeFile("t/sub/b.bin", 5000);
  Dir.MakeFile("t/sub/deep/c.txt", 1);
  Dir.MakeDir("t/empty");
  Input.Directory = Dir / "t";
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_TRUE(Prompts.Entries().empty());

  // The cluster size comes from the volume the test runs on, so the expected figures hold whatever
  // file system carries the temporary directory.
  const int64_t block = ClusterSizeOf(Dir.Path());
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  const TSizingNode& top = Tree.TopLevel(0);
  const TDirInfo& t = top.Data();
  EXPECT_EQ(top.Name(), Dir / "t/");
  EXPECT_EQ(t.DirType, 0);
  EXPECT_DOUBLE_EQ(t.DirFiles, 3);
  // The Dir figures cover the whole subtree: 100 + 5000 + 1 bytes. The CurrDir figures further
  // down cover only what lies directly in t, which is a.txt with its 100 bytes.
  EXPECT_DOUBLE_EQ(t.DirSize, 5101);
  // A directory counts itself, so t, sub, deep and empty make 4, while CurrDirCount takes only the
  // direct sub-directories, sub and empty.
  EXPECT_DOUBLE_EQ(t.DirCount, 4);
  EXPECT_DOUBLE_EQ(t.CurrDirFiles, 1);
  EXPECT_DOUBLE_EQ(t.CurrDirSize, 100);
  EXPECT_DOUBLE_EQ(t.CurrDirCount, 2);
  EXPECT_DOUBLE_EQ(t.ActDirSize, ActualSize(block, 100) + ActualSize(block, 5000) + ActualSize(block, 1));
  // Each file is rounded up on its own before adding: 100 and 1 byte take 512 each, and 5000 bytes
  // take ten units of 512, which is 5120.
  EXPECT_DOUBLE_EQ(t.Act512DirSize, 512 + 5120 + 512);
  EXPECT_DOUBLE_EQ(t.ClusterCount, t.ActDirSize / block);
  EXPECT_EQ(t.DirAttr & 0x10, 0x10u);
  EXPECT_EQ(t.Owner, OwnerNameOfUid(geteuid()));
  EXPECT_GT(t.LastModDate, 0);

  // Sorted by size, larger first, then renumbered depth-first.
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{Dir / "t/sub/", Dir / "t/empty/"}));
  const TSizingNode& sub = top.Child(0);
  // The ids follow the sorted order and not the order of discovery: t is 1, sub 2, sub/deep 3, and
  // empty, sorted behind sub, comes last with 4.
  EXPECT_EQ(t.DirId, 1);
  EXPECT_EQ(sub.Data().DirId, 2);
  EXPECT_EQ(sub.Child(0).Data().DirId, 3);
  EXPECT_EQ(sub.Child(0).Data().ParentDirId, 2);
  EXPECT_EQ(top.Child(1).Data().DirId, 4);
  // The share is taken of the parent's whole subtree: sub holds 5000 + 1 of the 5101 bytes, about
  // 98.04 percent.
  EXPECT_DOUBLE_EQ(sub.Data().PercentOfParent, 5001.0 / 5101.0 * 100.0);
  // A directory without sub-directories still counts itself in DirCount, but has nothing to count
  // in CurrDirCount.
  EXPECT_DOUBLE_EQ(top.Child(1).Data().DirCount, 1);
  EXPECT_DOUBLE_EQ(top.Child(1).Data().CurrDirCount, 0);

  EXPECT_EQ(Output.TotalSize, 5101);
  EXPECT_EQ(Output.TotalFiles, 3);
  EXPECT_EQ(Output.TotalDirectories, 4);
  EXPECT_EQ(Output.BlockSize, block);
  EXPECT_EQ(Output.DirectorySized, Dir / "t");
  EXPECT_GT(Output.DriveSize, 0);
  // Free is what the user may write, used what is in use: root's reserve is neither. Other
  // tests write to the volume meanwhile, so a gigabyte apart.
  struct statvfs volume {};
  ASSERT_EQ(::statvfs(Dir.Path().c_str(), &volume), 0);
  const double unit = static_cast<double>(volume.f_frsize);
  EXPECT_NEAR(Output.DriveFree, static_cast<double>(volume.f_bavail) * unit, 1024.0 * 1024 * 1024);
  EXPECT_NEAR(Output.DriveUsed, static_cast<double>(volume.f_blocks - volume.f_bfree) * unit, 1024.0 * 1024 * 1024);
  // The two need not add up to the drive size, because blocks reserved for root are in neither
  // figure.
  EXPECT_LE(Output.DriveUsed + Output.DriveFree, Output.DriveSize);
  EXPECT_GT(Output.RunDateTime, 0);

  EXPECT_EQ(Progress.Pane(TStatusPane::Size), "Size :   5,101  Bytes");
  EXPECT_EQ(Progress.Pane(TStatusPane::Files), "Files :   3");
  EXPECT_EQ(Progress.Pane(TStatusPane::Dirs), "Dirs :   4");
  EXPECT_EQ(Progress.Pane(TStatusPane::BlockSize), "Block Size : " + std::to_string(block));
  // The duration differs from run to run, so only the start of the text is compared; rfind with
  // position 0 matches nowhere but at the beginning.
  EXPECT_EQ(Progress.Pane(TStatusPane::Duration).rfind("Dur : ", 0), 0u);
  EXPECT_EQ(Progress.Caption, "Orvalis:  (New Sizing - " + Dir / "t" + ")");
  EXPECT_EQ(Progress.ProgressTotal, 3);  // the estimate counted three sub-directories
  // The walk steps once for t itself as well as for its three sub-directories.
  EXPECT_EQ(Progress.ProgressDone, 4);
  EXPECT_EQ(Progress.TotalDirs, "Total Directories :  3    Total Files : 3");
  EXPECT_FALSE(Progress.Busy);
  EXPECT_FALSE(Run.IsBusy());
}

// What du counts: the blocks each file holds.
double BlocksOf(const std::string& path) {
  struct stat info {};
  // lstat measures a symbolic link itself; stat would follow it and return the blocks of its
  // target.
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  // On Linux st_blocks counts units of 512 bytes whatever the block size of the file system is.
  return static_cast<double>(info.st_blocks) * 512;
}

TEST_F(SizingRunTest, SparseFilesAndShortLinksCountWhatTheyHoldOnDisk) {
  // A gibibyte with one stretch written, an ordinary file, a link short enough for its inode.
  const std::string sparse = Dir.MakeFile("t/sparse.img", 1LL << 30);
  {
    // Opening for both reading and writing keeps the file's length; opening for output alone would
    // truncate it and lose the gibibyte.
    std::fstream out(sparse, std::ios::in | std::ios::out | std::ios::binary);
    // The 10000 bytes go in at the 512 MiB mark, well inside the file, so its length stays at 1
    // GiB and the stretches before and after remain holes.
    out.seekp(512LL << 20);
    out << std::string(10000, 'x');
  }
  const std::string plain = Dir.MakeFile("t/plain.txt", 5000);
  std::filesystem::create_symlink("plain.txt", Dir / "t/link");
  Input.Directory = Dir / "t";
  ASSERT_TRUE(Run.StartSizing(false));

  const int64_t block = ClusterSizeOf(Dir.Path());
  const double sparseHeld = BlocksOf(sparse), linkHeld = BlocksOf(Dir / "t/link");
  // Without holes the file would hold the full gibibyte and the expectations below would prove
  // nothing, so the test stops here when more than a mebibyte is held.
  ASSERT_LT(sparseHeld, 1 << 20) << "the file system keeps no holes";
  const TDirInfo& t = Tree.First()->Data();
  // The 9 is the link's own size, the length of its target text "plain.txt".
  EXPECT_DOUBLE_EQ(t.DirSize, (1LL << 30) + 5000 + 9);  // the sizes as they are
  EXPECT_DOUBLE_EQ(t.CompDirSize, sparseHeld + BlocksOf(plain) + linkHeld);
  // Holes and a link in its inode take no cluster, but nothing counts less than its own bytes:
  // Wasted Space never goes below zero.
  const int64_t sparseActual = std::max<int64_t>(ActualSize(block, static_cast<int64_t>(sparseHeld)), 1LL << 30);
  // Makes sure the floor is what decides for the sparse file: its held bytes, rounded up to
  // clusters, stay below its length, so the length is what counts.
  ASSERT_EQ(sparseActual, 1LL << 30);
  // Works out the expected size on disk for any cluster size, with the file's own length as the
  // floor. For 4096 and a link that holds no blocks, that is 1 GiB for the sparse file, 8192 for
  // the 5000 bytes and 9 for the link.
  const auto actual = [&](int64_t cluster) {
    return static_cast<double>(std::max<int64_t>(ActualSize(cluster, static_cast<int64_t>(sparseHeld)), 1LL << 30) +
                               ActualSize(cluster, 5000) + (linkHeld > 0 ? ActualSize(cluster, 9) : 9));
  };
  EXPECT_DOUBLE_EQ(t.ActDirSize, actual(block));
  EXPECT_GE(t.ActDirSize, t.DirSize);
  EXPECT_GE(t.Act512DirSize, t.DirSize);
  // The cluster count has no such floor: it takes the clusters really held, so the holes add
  // nothing, and neither does a link that holds no blocks. It therefore cannot be derived from
  // ActDirSize here, unlike in a tree of ordinary files.
  const auto clusters = static_cast<double>(ActualSize(block, static_cast<int64_t>(sparseHeld)) +
                                            ActualSize(block, 5000) + (linkHeld > 0 ? ActualSize(block, 9) : 0));
  EXPECT_DOUBLE_EQ(t.ClusterCount, clusters / static_cast<double>(block));
  EXPECT_DOUBLE_EQ(t.Act4KBDirSize, actual(4096));
  EXPECT_DOUBLE_EQ(t.Act64KBDirSize, actual(65536));
  // t has no sub-directories, so the figures for its own files must equal those for the subtree.
  EXPECT_DOUBLE_EQ(t.CurrActDirSize, t.ActDirSize);
  EXPECT_DOUBLE_EQ(t.CurrCompDirSize, t.CompDirSize);

  // The details pane shows the same bytes on disk, and deleting a listed file takes away what
  // the Sizing counted for it.
  const TDirectoryFiles listed = ListDirectoryFiles(Dir / "t", Input, false, false);
  ASSERT_EQ(listed.Files.size(), 3u);
  for (const TFileInfo& file : listed.Files) {
    SCOPED_TRACE(file.FileName);
    EXPECT_DOUBLE_EQ(file.CompSize, BlocksOf(Dir / ("t/" + file.FileName)));
    // Changes the node in place. t refers to that same node's data, so the expectations after the
    // loop read the reduced figures.
    if (file.FileName == "sparse.img") RemoveFileFigures(*Tree.First(), file, static_cast<int32_t>(block));
  }
  // The sparse file was counted at its length for every cluster size, so exactly 1 GiB has to go
  // again. CompDirSize loses only the bytes it held on disk.
  EXPECT_DOUBLE_EQ(t.ActDirSize, actual(block) - static_cast<double>(1LL << 30));
  EXPECT_DOUBLE_EQ(t.CompDirSize, BlocksOf(plain) + linkHeld);
  EXPECT_DOUBLE_EQ(t.Act4KBDirSize, actual(4096) - static_cast<double>(1LL << 30));
}

TEST_F(SizingRunTest, SeveralDirectoriesGoUnderARootNode) {
  Dir.MakeFile("a/x", 300);
  Dir.MakeFile("a/s/y", 10);
  Dir.MakeFile("b/z", 20);
  // The entry between the two bars is blank and is passed over: the root gets two children and no
  // message about a blank name.
  Input.Directory = Dir / "a" + "| |" + Dir / "b";
  Input.RootNodeTitle = "All of it";
  ASSERT_TRUE(Run.StartSizing(false));
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  const TSizingNode& root = Tree.TopLevel(0);
  EXPECT_EQ(root.Name(), "All of it");
  EXPECT_EQ(root.Data().DirType, 3);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{Dir / "a/", Dir / "b/"}));
  EXPECT_DOUBLE_EQ(root.Data().DirCount, 3);  // a, a/s and b; not the root itself
  EXPECT_DOUBLE_EQ(root.Data().DirSize, 330);
  EXPECT_DOUBLE_EQ(root.Data().CurrDirCount, 1);
  // The directory a counts with its subtree: 300 + 10 of 330 bytes, about 93.94 percent.
  EXPECT_DOUBLE_EQ(root.Child(0).Data().PercentOfParent, 310.0 / 330.0 * 100.0);
  EXPECT_EQ(Output.TotalDirectories, 3);
  EXPECT_EQ(Progress.Caption, "Orvalis:  (New Sizing - All of it)");
  EXPECT_EQ(root.Data().DirId, 1);
  // The numbering runs depth-first through the whole tree: the root is 1, a is 2, a/s is 3, and so
  // b is 4.
  EXPECT_EQ(root.Child(1).Data().DirId, 4);
}

TEST_F(SizingRunTest, AddingMovesTheFirstNodeUnderANewRoot) {
  Dir.MakeFile("a/x", 300);
  Dir.MakeFile("b/z", 20);
  Input.Directory = Dir / "a";
  ASSERT_TRUE(Run.StartSizing(false));
  Input.Directory = Dir / "b";
  // The first run leaves a as the only top-level node. Adding b puts a new root above both, so
  // there is still a single top-level node afterwards.
  ASSERT_TRUE(Run.StartSizing(true));
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  const TSizingNode& root = Tree.TopLevel(0);
  EXPECT_TRUE(root.Data().IsRoot());
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{Dir / "a/", Dir / "b/"}));
  EXPECT_EQ(root.Data().DirId, 1);
  // After the first run a was number 1. The new root takes that number, and the ids and parent ids
  // of the nodes below it are assigned afresh.
  EXPECT_EQ(root.Child(0).Data().DirId, 2);
  EXPECT_EQ(root.Child(0).Data().ParentDirId, 1);
  EXPECT_EQ(root.Child(1).Data().DirId, 3);
  EXPECT_DOUBLE_EQ(root.Data().DirSize, 320);
  EXPECT_EQ(Output.TotalSize, 320);
}

TEST_F(SizingRunTest, AlreadySizedDirectoryAsksBeforeSizingAgain) {
  Dir.MakeFile("a/x", 300);
  Input.Directory = Dir / "a";
  ASSERT_TRUE(Run.StartSizing(false));
  const std::string question =
      "One of the directories in (" + Dir / "a/" + ") already exists in the sizing.  Do you want to include it again?";

  // The same directory is written with a trailing slash this time and must still be recognised as
  // already sized.
  Input.Directory = Dir / "a/";
  // The answer has to be queued before the run, because the question comes up inside StartSizing.
  Prompts.QueueAnswer(false);
  // Declining is not a failure: StartSizing returns true, and the tree keeps its one node without
  // gaining a root.
  ASSERT_TRUE(Run.StartSizing(true));
  ASSERT_EQ(Prompts.Entries().size(), 1u);
  EXPECT_TRUE(Prompts.Entries()[0].IsQuestion);
  EXPECT_EQ(Prompts.Entries()[0].Text, question);
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  EXPECT_FALSE(Tree.First()->Data().IsRoot());
  EXPECT_EQ(Tree.NodeCount(), 1u);

  Prompts.QueueAnswer(true);
  ASSERT_TRUE(Run.StartSizing(true));
  EXPECT_TRUE(Tree.First()->Data().IsRoot());
  // Accepting counts the directory a second time, as two children of a new root with 300 bytes
  // each.
  EXPECT_EQ(Tree.First()->ChildCount(), 2u);
  EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 600);
}

TEST_F(SizingRunTest, ValidationMessagesLeaveThePreviousSizing) {
  Dir.MakeFile("a/x", 300);
  Input.Directory = Dir / "a";
  ASSERT_TRUE(Run.StartSizing(false));
  struct Case {
    std::string directory, specs, message;
  };
  // One spec combined with "*.*", a blank directory, and a list naming a twice. The repeated a has
  // spaces around it and must still count as a duplicate. The directory b does not exist, yet the
  // duplicates are the only thing reported.
  const std::vector<Case> cases = {
      {Dir / "a", "*.*;*.txt",
       "Cannot have '*.*' combined with other file specs!\n\r\n\rSizing/Analysis has been aborted"},
      {"", "*.*", "The Directory Name in the Sizing cannot be blank!\n\r\n\rSizing/Analysis has been aborted"},
      {Dir / "a|" + Dir / "b| " + Dir / "a ", "*.*",
       "Duplicates in Directories to be Sized.  Please remove duplicates and try again."}};
  for (const auto& c : cases) {
    Prompts.Clear();
    Input.Directory = c.directory;
    Input.IncFileSpecs = c.specs;
    // Refused input is what makes StartSizing return false; a declined question or an aborted run
    // returns true.
    EXPECT_FALSE(Run.StartSizing(false));
    ASSERT_EQ(Prompts.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Tree.NodeCount(), 1u);
    EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 300);

    // Batch mode refuses the same; duplicates it leaves to the batch run, which refuses them
    // before the Sizing starts (and a missing entry of a list no longer stops the others).
    if (c.directory.find('|') == std::string::npos) {
      Prompts.Clear();
      // Settings() gives access to the run's own settings, so the flag stays on until it is reset;
      // otherwise the remaining cases would run in batch mode.
      Run.Settings().BatchMode = true;
      EXPECT_FALSE(Run.StartSizing(false));
      // Batch mode's prompts carry the refusal to standard error and the log.
      EXPECT_EQ(Prompts.Messages(), std::vector<std::string>{c.message});
      Run.Settings().BatchMode = false;
    }
    // A valid run puts the tree back to the one node of 300 bytes that the next case expects to
    // find untouched.
    Input.Directory = Dir / "a";
    Input.IncFileSpecs = "*.*";
    ASSERT_TRUE(Run.StartSizing(false));
  }
  // Only "*.*" as one of several specs is refused, not a spec that holds it.
  Dir.MakeFile("a/x.y.z", 40);
  // The directory now holds x with 300 bytes and x.y.z with 40. "x*.*" gives 340, so ".*" also
  // matches a name without a dot; "*.*.*" matches x.y.z alone; and the empty entry after "*.*;"
  // does not count as a second spec.
  for (const auto& [specs, size] :
       std::vector<std::pair<std::string, double>>{{"x*.*", 340}, {"*.*.*", 40}, {"*.*;", 340}}) {
    Prompts.Clear();
    Input.IncFileSpecs = specs;
    ASSERT_TRUE(Run.StartSizing(false)) << specs;
    EXPECT_TRUE(Prompts.Messages().empty()) << specs;
    EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, size) << specs;
  }
}

TEST_F(SizingRunTest, AbortDiscardsTheSizing) {
  for (int i = 0; i < 50; ++i) Dir.MakeFile("t/d" + std::to_string(i % 5) + "/f" + std::to_string(i), 10);
  Input.Directory = Dir / "t";
  Progress.OnEvents = [&](long) {
    // The total stays 0 until the bar starts, so the first condition keeps the abort out of the
    // estimate. The second lets some work be done first, so that there is something to discard.
    if (Progress.ProgressTotal > 0 && Progress.EventsProcessed > 20) Abort = true;  // during the walk
  };
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_EQ(Prompts.Messages(),
            std::vector<std::string>{"Sizing has been Interrupted before completing!\n\rSizing Data is not accurate... "
                                     "and will be deleted!"});
  EXPECT_TRUE(Tree.IsEmpty());
  EXPECT_EQ(Progress.Pane(TStatusPane::Size), "Size :   ");
  EXPECT_EQ(Progress.Pane(TStatusPane::Files), "Files :   ");
  EXPECT_EQ(Progress.Pane(TStatusPane::Dirs), "Dirs :   ");
  EXPECT_EQ(Progress.Pane(TStatusPane::BlockSize), "Block Size : ");
  EXPECT_EQ(Output.TotalFiles, 0);
  EXPECT_FALSE(Run.IsBusy());

  // The next run starts with the flag cleared.
  Progress.OnEvents = nullptr;
  Prompts.Clear();
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_EQ(Output.TotalFiles, 50);
}

TEST_F(SizingRunTest, MasksAndExcludedDirectories) {
  Dir.MakeFile("t/a.txt", 1);
  Dir.MakeFile("t/b.doc", 2);
  Dir.MakeFile("t/Old/c.txt", 4);
  Dir.MakeFile("t/x.txt/d.txt", 8);
  Dir.MakeFile("t/keep/e.TXT", 16);
  Input.Directory = Dir / "t";
  Input.IncFileSpecs = "*.txt";
  // Matches the directory Old although the case differs, so the 4 bytes of c.txt are missing from
  // the sum.
  Input.ExcludeDirs = {"OLD"};
  ASSERT_TRUE(Run.StartSizing(false));
  const TDirInfo& t = Tree.First()->Data();
  // The file sizes are powers of two, so a wrong sum shows which files were counted: 25 means
  // a.txt, d.txt and e.TXT.
  EXPECT_DOUBLE_EQ(t.DirSize, 1 + 8 + 16);  // the directory named x.txt is entered once, not counted as a file
  EXPECT_DOUBLE_EQ(t.DirFiles, 3);
  // Counts t, x.txt and keep. The file mask does not keep directories out, and an excluded
  // directory is not counted.
  EXPECT_DOUBLE_EQ(t.DirCount, 3);
}

TEST_F(SizingRunTest, MasksWithAndWithoutWildcardsIgnoreCaseAlike) {
  Dir.MakeFile("t/a.txt", 1);
  Dir.MakeFile("t/A.TXT", 2);
  Dir.MakeFile("t/s/a.Txt", 4);
  Dir.MakeFile("t/s/ab.txt", 8);
  Input.Directory = Dir / "t";
  // Each list must match the three spellings of a.txt, 1 + 2 + 4 bytes, and leave out ab.txt with
  // its 8. In the last list B.TXT matches nothing, as a mask has to fit the whole name and not
  // just its end.
  for (const char* masks : {"A.TXT", "A.TX?", "a.txt;B.TXT"}) {
    SCOPED_TRACE(masks);
    Input.IncFileSpecs = masks;
    ASSERT_TRUE(Run.StartSizing(false));
    EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 1 + 2 + 4);
    EXPECT_DOUBLE_EQ(Tree.First()->Data().DirFiles, 3);
  }
}

TEST_F(SizingRunTest, AFileMatchedByTwoMasksCountsOnce) {
  Dir.MakeFile("t/photo.jpg", 1000);
  Dir.MakeFile("t/PIC.JPG", 200);
  Dir.MakeFile("t/note.txt", 30);
  Dir.MakeFile("t/s/deep.Jpg", 4);
  Input.Directory = Dir / "t";
  Input.DoUpdateTop10SizeStats = true;
  struct TCase {
    const char* Masks;
    double Size;
    double Files;
  };
  // The masks of each list overlap. With "*.jpg;p*", for example, photo.jpg and PIC.JPG fit both
  // masks, and counting them twice would give 2404 instead of 1204.
  for (const TCase c : {TCase{"*.jpg;*.JPG", 1204, 3}, TCase{"*.jpg;p*", 1204, 3}, TCase{"photo.jpg;*.jpg", 1204, 3},
                        TCase{"*.jpg;*.txt;*", 1234, 4}, TCase{"*.txt;*.TXT;note.txt", 30, 1}}) {
    SCOPED_TRACE(c.Masks);
    Input.IncFileSpecs = c.Masks;
    ASSERT_TRUE(Run.StartSizing(false));
    const TDirInfo& t = Tree.First()->Data();
    EXPECT_DOUBLE_EQ(t.DirSize, c.Size);
    EXPECT_DOUBLE_EQ(t.DirFiles, c.Files);
    // No case has more than four files, so the top-ten list is never cut off and a file entered
    // twice would show in its count.
    EXPECT_EQ(Output.Top10FileSizeStats.Count(), static_cast<size_t>(c.Files));
    // The details pane and the file scanner (file lists) list each file once too.
    double listedBytes = ListDirectoryFiles(Dir / "t", Input, false, false).Bytes +
                         ListDirectoryFiles(Dir / "t/s", Input, false, false).Bytes;
    EXPECT_DOUBLE_EQ(listedBytes, c.Size);
    // ListDirectoryFiles takes one directory at a time, so its sum above needs t and t/s; the
    // scanner goes down into t/s by itself from a single Start.
    TKzFileScanner scanner(Input);
    scanner.Start(Dir / "t");
    double scanned = 0;
    while (scanner.Next()) scanned += static_cast<double>(scanner.SearchRec().Size);
    EXPECT_DOUBLE_EQ(scanned, c.Size);
  }
}

TEST_F(SizingRunTest, TypeAndExtensionListsEndSortedBySize) {
  // Files of the sub-directory are met last, so discovery order differs from size order.
  Dir.MakeFile("t/a.txt", 1);
  Dir.MakeFile("t/b.html", 10);
  Dir.MakeFile("t/sub/c.png", 1000);
  Input.Directory = Dir / "t";
  Input.DoUpdateFileTypeStats = true;
  Input.DoUpdateFileExtentStats = true;
  ASSERT_TRUE(Run.StartSizing(false));
  const TSortableKeyedStats* lists[] = {&Output.FileExtentStats, &Output.FileTypeStats};
  for (const TSortableKeyedStats* stats : lists) {
    ASSERT_EQ(stats->Count(), 3u);
    EXPECT_EQ(stats->SortMode, 1);
    EXPECT_DOUBLE_EQ((*stats)[0].Info.TotSize, 1000);
    EXPECT_DOUBLE_EQ((*stats)[1].Info.TotSize, 10);
    EXPECT_DOUBLE_EQ((*stats)[2].Info.TotSize, 1);
  }
}

// Each directory keeps the kind of its own files that holds the most bytes: by extension when
// those statistics are gathered, else by registered type, else none. More files of a kind do
// not outweigh fewer bytes; "JPG" and "jpg" in two directories are one kind.
TEST_F(SizingRunTest, EachDirectoryKeepsTheKindHoldingMostOfItsBytes) {
  // One photo of 9000 bytes stands against five notes of 5000 bytes together, so going by the
  // number of files would pick the wrong kind.
  Dir.MakeFile("t/photo.JPG", 9000);
  for (int i = 0; i < 5; ++i) Dir.MakeFile("t/note" + std::to_string(i) + ".txt", 1000);
  Dir.MakeFile("t/sub/pic.jpg", 10);
  // A file without an extension, kept smaller than pic.jpg so that it does not decide the kind of
  // sub.
  Dir.MakeFile("t/sub/README", 5);
  Dir.MakeDir("t/empty");
  Input.Directory = Dir / "t";
  struct {
    bool Extensions, Types;
    TDirKindSource Source;
    std::vector<std::string> Names;  // of t, sub
  } const cases[] = {
      {true, false, TDirKindSource::Extension, {"JPG", "JPG"}},
      {true, true, TDirKindSource::Extension, {"JPG", "JPG"}},
      {false, true, TDirKindSource::RegisteredType, {"JPEG image", "JPEG image"}},
      {false, false, TDirKindSource::None, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Extensions) + std::to_string(c.Types));
    Input.DoUpdateFileExtentStats = c.Extensions;
    Input.DoUpdateFileTypeStats = c.Types;
    ASSERT_TRUE(Run.StartSizing(false));
    const TSizingNode& t = *Tree.First();
    const TSizingNode* sub = nullptr;
    const TSizingNode* empty = nullptr;
    // Tells the two children apart by name, so the test does not rely on their sorted order.
    for (const auto& child : t.Children()) (child->Name().find("sub") != std::string::npos ? sub : empty) = child.get();
    ASSERT_TRUE(sub && empty);
    EXPECT_EQ(Output.DirKinds.Source, c.Source);
    // -1 stands for no kind, which is right for a directory without files of its own whatever
    // statistics are gathered.
    EXPECT_EQ(empty->Data().LargestKind, -1);
    if (c.Names.empty()) {
      EXPECT_EQ(t.Data().LargestKind, -1);
      EXPECT_TRUE(Output.DirKinds.Names().empty());
      continue;
    }
    // LargestKind is an index into the run's list of kind names. The negative value has to be
    // caught before the cast, which would turn it into a huge index.
    const auto name = [&](const TSizingNode& n) {
      const int32_t kind = n.Data().LargestKind;
      return kind < 0 ? std::string("(none)") : Output.DirKinds.Names()[static_cast<size_t>(kind)];
    };
    EXPECT_EQ(name(t), c.Names[0]);
    EXPECT_EQ(name(*sub), c.Names[1]);
    // Comparing the indexes proves that both directories share one entry, not merely two entries
    // with equal text.
    EXPECT_EQ(t.Data().LargestKind, sub->Data().LargestKind);
  }
}

TEST_F(SizingRunTest, OwnerIdsWithoutAUserEntryShowTheFallBackText) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to an unused id needs root";
  const uid_t orphan = 3999999999u;
  // A group id of -1 leaves the group as it is. lchown is used so that a link would be changed
  // itself and not its target.
  ASSERT_EQ(::lchown(Dir.MakeDir("t").c_str(), orphan, static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(::lchown(Dir.MakeFile("t/a.bin", 5).c_str(), orphan, static_cast<gid_t>(-1)), 0);
  Input.Directory = Dir / "t";
  Input.DoUpdateFileOwnerStats = true;
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_EQ(Tree.First()->Data().Owner, "Unknown Owner");
  ASSERT_EQ(Output.FileOwnerStats.Count(), 1u);
  EXPECT_EQ(Output.FileOwnerStats[0].Key, "Unknown Owner");
}

TEST_F(SizingRunTest, ADirectoryVanishingDuringTheRunIsSkipped) {
  Dir.MakeFile("t/a/f1", 10);
  Dir.MakeFile("t/a/f2", 10);
  Dir.MakeFile("t/z/f3", 10);
  Input.Directory = Dir / "t";
  // Without the estimate there is no counting pass beforehand, so the removal cannot take place
  // during one.
  Run.Settings().UseSizeEstimate = false;
  bool removed = false;
  // The first event removes z while the run is going on; the flag keeps later events from
  // repeating it.
  Progress.OnEvents = [&](long) {
    if (!removed) {
      std::filesystem::remove_all(Dir / "t/z");
      removed = true;
    }
  };
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_TRUE(Prompts.Entries().empty());
  const TDirInfo& t = Tree.First()->Data();
  EXPECT_DOUBLE_EQ(t.DirFiles, 2);
  EXPECT_DOUBLE_EQ(t.DirCount, 3);  // z keeps a node with no files
}

TEST_F(SizingRunTest, DeepChainsAndWideDirectoriesSizeCorrectly) {
  std::string chain = Dir / "c";
  ASSERT_EQ(::mkdir(chain.c_str(), 0755), 0);
  // Each level adds two characters, so the path ends 4000 characters longer than it began. Linux
  // limits a path to 4096 bytes including the terminator, which leaves little room for the
  // temporary directory's own name; the length is printed if mkdir fails.
  for (int i = 0; i < 2000; ++i) {
    chain += "/d";
    ASSERT_EQ(::mkdir(chain.c_str(), 0755), 0) << chain.size();
  }
  ASSERT_EQ(::truncate(Dir.MakeFile("c/leaf").c_str(), 0), 0);
  ASSERT_EQ(::rename((Dir / "c/leaf").c_str(), (chain + "/leaf").c_str()), 0);
  ASSERT_EQ(::truncate((chain + "/leaf").c_str(), 7), 0);
  // The sizes cycle through 0, 1 and 2. Of the 100000 files 33334 are empty, 33333 have one byte
  // and 33333 have two, which makes 99999 bytes.
  for (int i = 0; i < 100000; ++i) Dir.MakeFile("w/f" + std::to_string(i), i % 3);
  Input.Directory = Dir / "c" + "|" + Dir / "w";
  ASSERT_TRUE(Run.StartSizing(false));
  const TSizingNode& root = *Tree.First();
  ASSERT_EQ(root.ChildCount(), 2u);
  // The children are sorted by size, so c is looked up by its name. If it were not found, deep
  // would still be the root and the count of 2001 would fail.
  const TSizingNode* deep = &root;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (root.Child(i).Name() == Dir / "c/") deep = &root.Child(i);
  EXPECT_DOUBLE_EQ(deep->Data().DirCount, 2001);
  EXPECT_DOUBLE_EQ(deep->Data().DirSize, 7);
  EXPECT_EQ(Output.TotalFiles, 100001);
  EXPECT_EQ(Output.TotalDirectories, 2002);
  EXPECT_EQ(Output.TotalSize, 7 + 33333 * 1 + 33333 * 2);
  // The 2001 directories of the chain, the wide one, and the root node, which TotalDirectories
  // leaves out.
  EXPECT_EQ(Tree.NodeCount(), 2003u);
}

TEST_F(SizingRunTest, ScanDumpListsDirectoriesAndEveryEnumeratedFile) {
  Dir.MakeFile("t/a.txt", 1);
  Dir.MakeFile("t/s/b.txt", 1);
  Input.Directory = Dir / "t";
  Input.ExcFileSpecs = "b*";  // rejected files are still dumped
  ASSERT_TRUE(Run.StartSizing(false));
  ASSERT_GE(Log.DumpLines.size(), 9u + 5u);
  EXPECT_EQ(Log.DumpLines[5], std::string(52, '-'));
  EXPECT_EQ(Log.DumpLines[6], "          Start of Scan of : " + Dir / "t");
  EXPECT_EQ(Log.DumpLines[7].rfind("              Date: ", 0), 0u);
  EXPECT_EQ(Log.DumpLines[8], std::string(52, '-'));
  // The first nine lines are the heading, part of which holds the date; from there on the dump is
  // fixed and can be compared whole.
  const std::vector<std::string> walk(Log.DumpLines.begin() + 9, Log.DumpLines.end());
  // Each directory starts with an empty line. Its path is indented by one space per level below
  // the start, and its files by two more: b.txt, one level down, gets three.
  EXPECT_EQ(walk, (std::vector<std::string>{"", Dir / "t", "  a.txt", "", " " + Dir / "t/s", "   b.txt"}));
  EXPECT_DOUBLE_EQ(Tree.First()->Data().DirFiles, 1);
  EXPECT_NE(std::find(Log.LogLines.begin(), Log.LogLines.end(), "----- Start of GetSizingTotals"), Log.LogLines.end());
}

TEST_F(SizingRunTest, AnErrorEndsTheDirectoryLoopAndIsLoggedWithItsText) {
  // Stands in for the FTP sizer and fails on every entry, which gives the run an exception in the
  // middle of its list without any network.
  class TBrokenFtp final : public TFtpSizer {
   public:
    void SizeFtpEntry(std::string_view, TSizingNode*, const TFtpSizingServices&) override {
      throw std::runtime_error("connection refused");
    }
  } broken;
  // Shares the fixture's input, tree and log, so the usual members show this run's results; only
  // the FTP sizer differs.
  TSizingRun run({Input, Output, Tree, Harness.Order, Prompts, Progress, Log, broken, Abort}, TSizingSettings{});
  Dir.MakeFile("a/x", 5);
  Dir.MakeFile("b/y", 7);
  Input.Directory = Dir / "a|ftp:example|" + Dir / "b";
  ASSERT_TRUE(run.StartSizing(false));
  const auto& lines = Log.LogLines;
  const auto failed =
      std::find(lines.begin(), lines.end(), "*** An Error occurred while sizing individual directory: ftp:example");
  ASSERT_NE(failed, lines.end());
  // Has to come before the next line, which reads the element after the one found.
  ASSERT_NE(failed + 1, lines.end());
  EXPECT_EQ(*(failed + 1), "--- connection refused");
  EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 5);  // later entries are not sized
}

TEST_F(SizingRunTest, AMinimisedRunLowersItsPriorityAndRestoresIt) {
  for (int i = 0; i < 20; ++i) Dir.MakeFile("t/d" + std::to_string(i) + "/f", 10);
  Input.Directory = Dir / "t";
  TSizingSettings settings;
  settings.MinimizeDuringSizing = true;
  settings.MinimizedPriority = -2;
  settings.UseReadAhead = true;
  std::thread([&] {  // a thread of its own, so that a failure leaves the test program as it was
    TSizingRun run({Input, Output, Tree, Harness.Order, Prompts, Progress, Log, Harness.Ftp, Abort}, settings);
    const int io = CurrentThreadIoPriority();
    // Starts with the ordinary priority, so a run that never reached the hook would not pass as
    // one that lowered it.
    int ioDuring = io;
    // The hook refers to a local variable of this thread's function, so it must not be called once
    // the thread has ended; it is removed right after the join.
    Progress.OnEvents = [&](long) { ioDuring = CurrentThreadIoPriority(); };
    ASSERT_TRUE(run.StartSizing(false));
    EXPECT_EQ(ioDuring, 3 << 13);  // the idle class while the run works
    EXPECT_EQ(CurrentThreadIoPriority(), io);
  })
      .join();
  Progress.OnEvents = nullptr;
  EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 200);
}

TEST_F(SizingRunTest, EachFileIsAnnouncedWithItsDirectory) {
  Dir.MakeFile("t/only.txt", 3);
  Input.Directory = Dir / "t";
  ASSERT_TRUE(Run.StartSizing(false));
  // The tree holds a single file, so the last announcement left in FileStatus can only be this
  // one.
  EXPECT_EQ(Progress.FileStatus, "File: only.txt  Directory: " + Dir / "t/");
}

// A view of the tree during the run shows the directories being sized with their names: a
// directory is named once its own listing is in, not only when its whole subtree is done.
TEST_F(SizingRunTest, DirectoriesStillBeingSizedHaveTheirNames) {
  // All the files lie at the bottom, so the run is still working in c while t, a and b are
  // unfinished.
  for (int i = 0; i < 5; ++i) Dir.MakeFile("t/a/b/c/f" + std::to_string(i), 1);
  Input.Directory = Dir / "t";
  size_t mostNodes = 0;
  size_t mostNameless = 0;
  // Looks at the tree from inside the run and keeps the highest counts seen, since a single look
  // could miss the moment that matters.
  Progress.OnEvents = [&](long) {
    size_t nodes = 0;
    size_t nameless = 0;
    Tree.ForEachNode([&](TSizingNode& node) {
      ++nodes;
      if (node.Name().empty()) ++nameless;
    });
    mostNodes = std::max(mostNodes, nodes);
    mostNameless = std::max(mostNameless, nameless);
  };
  ASSERT_TRUE(Run.StartSizing(false));
  EXPECT_EQ(mostNodes, 4u);     // seen down in t/a/b/c
  EXPECT_LE(mostNameless, 1u);  // at most the directory whose listing is being taken in
  EXPECT_EQ(Tree.First()->Name(), Dir / "t/");
}

TEST_F(SizingRunTest, FtpEntriesGoToTheFtpSizer) {
  Dir.MakeFile("a/x", 5);
  Input.Directory = Dir / "a|ftp:example";
  // The harness's FTP sizer answers the entry with one prompt naming it and adds no bytes, so the
  // total stays at the 5 bytes of a.
  ASSERT_TRUE(Run.StartSizing(false));
  ASSERT_EQ(Prompts.Entries().size(), 1u);
  EXPECT_NE(Prompts.Entries()[0].Text.find("ftp:example"), std::string::npos);
  EXPECT_DOUBLE_EQ(Tree.First()->Data().DirSize, 5);
}
