/*
 * Saves sizings as XML results files, loads them again, and checks that the tree, the totals and
 * the statistics survive. BuildSizing fills a small tree and its output with distinct values, and
 * the ExpectSame functions compare such a pair after a round trip; saving the loaded pair again
 * must give the same bytes. Hand-written files are put together with TreeViewTag, Results and
 * Statistics and go through the fixture's LoadText, which loads into the shared Output and Tree. A
 * file with a fault leaves a partial but numbered tree, one message and a log entry. One test
 * sizes real files, and another compares files written by several threads with one written by a
 * single thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "database/CodeConversions.h"
#include "engine/DirFields.h"
#include "engine/ErrorLog.h"
#include "engine/FileAccessStats.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeSortOrder.h"
#include "tests/support/DistinctFigures.h"
#include "tests/support/TestSupport.h"
#include "tests/xmlio/XmlTestSupport.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/ResultsFile.h"
#include "xmlio/XmlErrors.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

// Falls on a whole second, since the file keeps dates only to the second.
const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);

// Every saved number of the record gets its own value so that a swapped attribute shows.
std::unique_ptr<TDirInfo> Dir(const std::string& name, double seed) {
  auto d = std::make_unique<TDirInfo>();
  d->Owner = "owner of " + name;
  SetDistinctFigures(*d, seed, 1.25);
  TDateTime* dates[] = {&d->LastCrtDate,     &d->LastModDate,     &d->LastAccDate,
                        &d->CurrLastCrtDate, &d->CurrLastModDate, &d->CurrLastAccDate};
  TDateTime date = EncodeDateTime(2020, 5, 6, 7, 8, 9) + seed;
  // Each date lies 36 hours after the one before, so no two are equal and the seconds stay whole.
  // With seed 10 the first is 2020-05-16 07:08:09 plus 1.5 days, that is 2020-05-17 19:08:09.
  for (TDateTime* t : dates) *t = (date += 1.5);
  // The seed changes the attributes from one directory to the next: 1000 gives 0x3F8, 10 gives
  // 0x1A, 20 gives 0x14 and 30 gives 0x1E.
  d->DirAttr = 0x10 | static_cast<uint32_t>(seed);
  return d;
}

// Moves the new record into the tree and returns its node. Callers keep the reference as the
// parent of nodes they add later.
TSizingNode& AddDir(TSizingTree& tree, TSizingNode* parent, const std::string& name, double seed) {
  return tree.AddNamed(parent, name, std::move(*Dir(name, seed)));
}

// /data/ with a/ (with a/deep/) and b/, permissions and rights on some of them.
void BuildSizing(TSizingTree& tree, TOutputObject& output) {
  TSizingNode& root = AddDir(tree, nullptr, "/data/Tom & Jerry/", 1000);
  root.Data().Owner = "say \"root\"";
  // Above the range of 32 bits, and set over the figure that came from the seed so that the golden
  // file holds a known number.
  root.Data().DirSize = 5000000000.0;
  TSizingNode& a = AddDir(tree, &root, "/data/Tom & Jerry/ä/", 10);
  // This is 2 to the 53rd power, a whole number of 16 digits. The golden test expects each of its
  // digits in the file.
  AddDir(tree, &a, "/data/Tom & Jerry/ä/日本/", 20).Data().DirSize = 9007199254740992.0;
  AddDir(tree, &root, "/data/Tom & Jerry/b/", 30);
  // The mask 0x1F01FF stands in the file as 2032127 and the flags 0x3 as the letters OC. The
  // inherited bit is set here to show that it does not reach the file.
  root.Data().Permissions.Add("Administrators", {"Administrators", 0x1F01FF, 0x3 | kAceInherited, kAceAllowed});
  // With each of the 32 bits set, the mask must be written as the unsigned 4294967295 and not as
  // -1.
  root.Data().Permissions.Add("Guests <x>", {"Guests <x>", 0xFFFFFFFF, 0, kAceDenied});
  a.Data().Rights.Add("ADMIN  [SRWCEMFA]");
  // Permissions and rights are written with the id of their directory, so the ids must be given
  // before a save: the top gets 1 and its first child 2.
  tree.Renumber();
  output.BlockSize = 4096;
  output.TotalSize = 5000000000LL;
  output.TotalFiles = 123;
  output.TotalDirectories = 4;
  output.TotalDuration = 17;
  output.RunDateTime = kNow;
  output.IsNovellShare = true;
  output.DriveSize = 1e12;
  output.DriveUsed = 4e11;
  output.DriveFree = 6e11;
  output.DirectorySized = "/data/Tom & Jerry/";
  // Thirty days before kNow, since a date-time counts in days.
  output.ActivityStartDate = kNow - 30;
  output.ActivityEndDate = kNow;

  // Statistics as a reader fills them; the owner list stays empty.
  output.FileCustSizeStats.Add("1KB-16KB", 3000, 2, 1);
  output.FileCustSizeStats.Add("+", 9007199254740992.0, 1);
  // The first argument is the slot, followed by size and number of files. Slot 3 appears in the
  // file as FAVolumeID with TotSize 40 and TotFile 4.
  output.AttrStats.Add(0, 300, 3);
  output.AttrStats.Add(3, 40, 4);
  output.FileCustCreateDateStats.Add("1 Day", 10, 1);
  output.FileCustWriteDateStats.Add("4+ Years", 20, 2);
  output.FileCustAccessDateStats.Add("Unknown Date", 30, 3);
  output.CreateTimeStats.Add(0, 1, 1);
  // A slot is named after the hour at which it ends: slot 5 is written as FT0600 and slot 11 as
  // FT1200.
  output.WriteTimeStats.Add(5, 600, 6);
  output.WriteTimeStats.Add(11, 1200, 12);
  output.WriteTimeStats.Add(TBaseTimeStats::kUnknown, 99, 9);  // not in the file
  output.AccessTimeStats.Add(23, 2400, 24);
  output.FileTypeStats.Add("Tom & \"Jerry\" <text>", 5000, 5);
  output.FileExtentStats.Add("TXT", 5000, 5);
  // A file without an extension counts under an empty key, which the file shows as a FileExtent
  // element without text.
  output.FileExtentStats.Add("", 7, 1);
  // The dates follow the path and size in the order created, modified, accessed. They differ by a
  // day each, so a mix-up would show.
  output.Top10FileSizeStats.Add("a & b.txt", {"/data/Tom & Jerry/a & b.txt", 5000, kNow - 3, kNow - 2, kNow - 1});
  output.Top10FileOldDateStats.Add("old.txt", {"/data/Tom & Jerry/b/old.txt", 7, kNow - 9000, kNow - 8000, kNow});
  output.FileCustNameSizeStats.Add("2-11 Char", 5007, 6);
}

// Reals keep 15 significant digits.
void ExpectSameReal(double expected, double actual, const std::string& what) {
  // Rounding to 15 digits changes a number by at most 5e-15 of its value, which is within this
  // margin. For an expected zero the margin is zero too, so the value must match exactly.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-14) << what;
}

// Entry by entry; the unknown-hour slots are not in the file and are left to the caller.
void ExpectSameStatistics(const TOutputObject& a, const TOutputObject& b) {
  // Compares the lists by position, so a different order fails as well as a different value. The
  // assertion on the count leaves only this lambda, so the remaining lists are still compared.
  auto expectSameKeyed = [](const char* label, const TKeyedStats& x, const TKeyedStats& y) {
    SCOPED_TRACE(label);
    ASSERT_EQ(x.Count(), y.Count());
    for (size_t i = 0; i < x.Count(); ++i) {
      EXPECT_EQ(x[i].Key, y[i].Key);
      EXPECT_EQ(x[i].Info.Seq, y[i].Info.Seq) << x[i].Key;
      ExpectSameReal(x[i].Info.TotSize, y[i].Info.TotSize, x[i].Key);
      ExpectSameReal(x[i].Info.TotFile, y[i].Info.TotFile, x[i].Key);
    }
  };
  expectSameKeyed("size", a.FileCustSizeStats, b.FileCustSizeStats);
  expectSameKeyed("create date", a.FileCustCreateDateStats, b.FileCustCreateDateStats);
  expectSameKeyed("write date", a.FileCustWriteDateStats, b.FileCustWriteDateStats);
  expectSameKeyed("access date", a.FileCustAccessDateStats, b.FileCustAccessDateStats);
  expectSameKeyed("type", a.FileTypeStats, b.FileTypeStats);
  expectSameKeyed("extension", a.FileExtentStats, b.FileExtentStats);
  expectSameKeyed("owner", a.FileOwnerStats, b.FileOwnerStats);
  expectSameKeyed("name size", a.FileCustNameSizeStats, b.FileCustNameSizeStats);

  // Takes any type whose slots have a name, a size and a file count. The caller gives the number
  // of slots to compare.
  auto expectSameFixed = [](const char* label, const auto& x, const auto& y, size_t count) {
    SCOPED_TRACE(label);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(x[i].Name, y[i].Name);
      ExpectSameReal(x[i].TotSize, y[i].TotSize, x[i].Name);
      ExpectSameReal(x[i].TotFile, y[i].TotFile, x[i].Name);
    }
  };
  // The attributes are compared in each slot, while the times stop before kUnknown because the
  // file does not carry that slot.
  expectSameFixed("attributes", a.AttrStats, b.AttrStats, TAttrStats::kCount);
  expectSameFixed("create time", a.CreateTimeStats, b.CreateTimeStats, TBaseTimeStats::kUnknown);
  expectSameFixed("write time", a.WriteTimeStats, b.WriteTimeStats, TBaseTimeStats::kUnknown);
  expectSameFixed("access time", a.AccessTimeStats, b.AccessTimeStats, TBaseTimeStats::kUnknown);

  // The order counts here as well, since these lists are ranked. A margin of 1e-5 days is 0.864
  // seconds, enough for the fraction lost in saving but less than a whole second.
  auto expectSameTop10 = [](const char* label, const TTop10Stats& x, const TTop10Stats& y) {
    SCOPED_TRACE(label);
    ASSERT_EQ(x.Count(), y.Count());
    for (size_t i = 0; i < x.Count(); ++i) {
      EXPECT_EQ(x[i].Key, y[i].Key);
      EXPECT_EQ(x[i].Info.FullPath, y[i].Info.FullPath);
      ExpectSameReal(x[i].Info.FileSize, y[i].Info.FileSize, x[i].Key);
      // Dates keep whole seconds.
      EXPECT_NEAR(x[i].Info.FileCrtDate, y[i].Info.FileCrtDate, 1e-5);
      EXPECT_NEAR(x[i].Info.FileModDate, y[i].Info.FileModDate, 1e-5);
      EXPECT_NEAR(x[i].Info.FileAccDate, y[i].Info.FileAccDate, 1e-5);
    }
  };
  expectSameTop10("largest", a.Top10FileSizeStats, b.Top10FileSizeStats);
  expectSameTop10("oldest", a.Top10FileOldDateStats, b.Top10FileOldDateStats);
}

// The record a is the expected one and b the one read back. The two are not interchangeable,
// because only a may carry the inherited permission bit.
void ExpectSameRecord(const TDirInfo& a, const TDirInfo& b) {
  EXPECT_EQ(a.Owner, b.Owner);
  EXPECT_EQ(a.DirId, b.DirId);
  EXPECT_EQ(a.ParentDirId, b.ParentDirId);
  EXPECT_EQ(a.DirAttr, b.DirAttr);
  // Reals keep 15 significant digits and dates whole seconds.
  const auto near = [](double actual, double expected, std::string_view name) {
    // The fixed margin serves dates and small figures; above 1e9 the relative one is larger. For
    // 5000000000 it is 5e-5.
    EXPECT_NEAR(actual, expected, std::max(1e-5, std::fabs(expected) * 1e-14)) << name;
  };
  // The field's member pointer picks the same member in b, so a number added to the field table is
  // compared here without any change to this function.
  ForEachStoredNumber(a, [&](const TDirField& field, double expected) {
    near(b.*std::get<double TDirInfo::*>(field.Member), expected, field.XmlName);
  });
  // Compared apart from the table because the reader works it out again from the sizes instead of
  // taking it from the file.
  near(b.PercentOfParent, a.PercentOfParent, "PercentOfParent");
  ASSERT_EQ(a.Permissions.Count(), b.Permissions.Count());
  for (size_t i = 0; i < a.Permissions.Count(); ++i) {
    EXPECT_EQ(a.Permissions[i].first, b.Permissions[i].first);
    EXPECT_EQ(a.Permissions[i].second.AccessMask, b.Permissions[i].second.AccessMask);
    // Only the expected side is masked: if the inherited bit came back from the file, the
    // comparison would fail.
    EXPECT_EQ(a.Permissions[i].second.ACEFlag & 0xF, b.Permissions[i].second.ACEFlag);  // inherited bit not kept
    EXPECT_EQ(a.Permissions[i].second.ACEType, b.Permissions[i].second.ACEType);
  }
  EXPECT_EQ(a.Rights.Items(), b.Rights.Items());
}

// Goes down both trees together and compares the children by position. The count is asserted
// first, so that no child is asked for that b does not have.
void ExpectSameTree(const TSizingNode& a, const TSizingNode& b) {
  SCOPED_TRACE(a.Name());
  EXPECT_EQ(a.Name(), b.Name());
  ExpectSameRecord(a.Data(), b.Data());
  ASSERT_EQ(a.ChildCount(), b.ChildCount());
  for (size_t i = 0; i < a.ChildCount(); ++i) {
    // The address is compared, not the content: the parent link must lead to this very node and
    // not to an equal one.
    EXPECT_EQ(&b.Child(i).Parent()->Data(), &b.Data());
    ExpectSameTree(a.Child(i), b.Child(i));
  }
}

class ResultsFileTest : public testing::Test {
 protected:
  // The members are built in this order: the clock is fixed before anything else, and Output needs
  // Input to exist.
  TFixedClock Clock{kNow};
  TTempDir Temp;
  TRecordingPrompts Prompts;
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;

  // Loads into the fixture's own Output and Tree, so a second call within a test meets what the
  // first one left there. The file name is fixed because the test of bad files looks for it in the
  // message.
  TXmlReadOutcome LoadText(const std::string& content, const TXmlReadLimits& limits = {}) {
    const std::string path = Temp / "results.OUT";
    WriteWholeFile(path, content);
    return LoadOutputXML(Output, Tree, path, Prompts, limits);
  }
};

std::string Header() { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"; }

// A TreeView start tag with all required attributes.
std::string TreeViewTag(const std::string& name, const std::string& id, const std::string& parent,
                        const std::string& extra = "") {
  // The tag stays open so that callers can nest further directories in it, and they must add the
  // closing tag themselves. Name, id and parent go in as they are, so a caller has to escape them.
  std::string tag = "<TreeView Name=\"" + name + "\" Owner=\"\" DirId=\"" + id + "\" ParentDirId=\"" + parent + "\"";
  // An attribute given in extra is left out here, since the same attribute twice would make the
  // file ill-formed. The blank and the equals sign make the match exact: " DirSize=" in extra
  // drops DirSize but leaves ActDirSize at 10.
  for (const char* attr :
       {"DirFiles", "DirSize", "DirCount", "DirAttr", "ActDirSize", "CompDirSize", "CurrDirFiles", "CurrDirSize",
        "CurrDirCount", "CurrActDirSize", "CurrCompDirSize", "ClusterCount", "Act512DirSize", "Act4KBDirSize",
        "Act8KBDirSize", "Act16KBDirSize", "Act32KBDirSize", "Act64KBDirSize"})
    if (extra.find(std::string(" ") + attr + "=") == std::string::npos) tag += std::string(" ") + attr + "=\"10\"";
  // The dates are not looked up in extra, so a caller must not pass one there.
  for (const char* attr :
       {"LastCrtDate", "LastModDate", "LastAccDate", "CurrLastCrtDate", "CurrLastModDate", "CurrLastAccDate"})
    tag += std::string(" ") + attr + "=\"2020-01-01 00:00:00\"";
  return tag + extra + ">";
}

// A results file whose OutputObject holds the given statistics and nothing else.
std::string Statistics(const std::string& sections) {
  // There is no tree in such a file, so a load of it cannot be complete, yet the statistics before
  // the end are read.
  return Header() + "<AnalysisOutput><OutputObject>" + sections + "</OutputObject></AnalysisOutput>";
}

std::string Results(const std::string& tree) {
  // The block size is there so that a test can also see that the totals before the tree were read.
  return Header() + "<AnalysisOutput><OutputObject><BlockSize>512</BlockSize></OutputObject><TreeViewObject>" + tree +
         "</TreeViewObject></AnalysisOutput>";
}

}  // namespace

TEST_F(ResultsFileTest, SaveLoadSaveGivesTheSameFileAndTheSameTree) {
  BuildSizing(Tree, Output);
  // The reader works out the percentages after a load, so the expected tree needs them too before
  // the two are compared.
  Tree.RecalcAllPercentages();
  const std::string first = Temp / "first.OUT";
  SaveOutputXML(Output, Tree, first);

  TInputObject otherInput;
  TOutputObject loadedOutput(otherInput);
  TSizingTree loadedTree;
  // The single top-level node asserted below shows that this one was removed and not kept beside
  // the loaded tree.
  loadedTree.AddTopLevel(std::make_unique<TDirInfo>());  // what was there is replaced
  const TXmlReadOutcome outcome = LoadOutputXML(loadedOutput, loadedTree, first, Prompts);
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_TRUE(Prompts.Entries().empty());

  ASSERT_EQ(loadedTree.TopLevelCount(), 1u);
  ExpectSameTree(*Tree.First(), *loadedTree.First());
  EXPECT_EQ(loadedOutput.DirectorySized, Output.DirectorySized);
  EXPECT_EQ(loadedOutput.BlockSize, 4096);
  EXPECT_EQ(loadedOutput.TotalSize, 5000000000LL);
  EXPECT_EQ(loadedOutput.TotalFiles, 123);
  EXPECT_EQ(loadedOutput.TotalDirectories, 4);
  EXPECT_EQ(loadedOutput.TotalDuration, 17);
  EXPECT_DOUBLE_EQ(loadedOutput.RunDateTime, kNow);
  EXPECT_TRUE(loadedOutput.IsNovellShare);
  EXPECT_DOUBLE_EQ(loadedOutput.DriveSize, 1e12);
  EXPECT_DOUBLE_EQ(loadedOutput.DriveFree, 6e11);
  EXPECT_DOUBLE_EQ(loadedOutput.ActivityStartDate, kNow - 30);
  ExpectSameStatistics(Output, loadedOutput);
  // BuildSizing put 9 files into this slot. It is not written, so the loaded side must stay at
  // zero.
  EXPECT_EQ(loadedOutput.WriteTimeStats[TBaseTimeStats::kUnknown].TotFile, 0);

  const std::string second = Temp / "second.OUT";
  SaveOutputXML(loadedOutput, loadedTree, second);
  // Equal bytes also cover what the comparisons above leave out, and they show that rounding does
  // not move a number further with each save.
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

TEST_F(ResultsFileTest, WritesTheGoldenFileByteForByte) {
  BuildSizing(Tree, Output);
  const std::string path = Temp / "golden.OUT";
  SaveOutputXML(Output, Tree, path);
  const std::string written = ReadWholeFile(path);
  // The whole file is compared first. The single pieces below make it clear which rule was broken
  // when the bytes differ.
  EXPECT_EQ(written, GoldenContent("Results.OUT", path));
  // The points a reader of the file relies on, spelled out.
  for (const char* expected :
       {"<TotalSize>5000000000</TotalSize>", "Name=\"/data/Tom &amp; Jerry/\"", "Owner=\"say &quot;root&quot;\"",
        "DirSize=\"9007199254740992\"", "DirSize=\"5000000000\"", "<FileOwnerStats/>", "<NovellRightsStats/>",
        "<FileAccess AccessMask=\"2032127\" ACEFlag=\"OC\" ACEType=\"Allowed\" DirId=\"1\">Administrators</FileAccess>",
        "<FileAccess AccessMask=\"4294967295\" ACEFlag=\"\" ACEType=\"Denied\" DirId=\"1\">Guests "
        "&lt;x&gt;</FileAccess>",
        "<TrusteeRights DirId=\"2\">ADMIN  [SRWCEMFA]</TrusteeRights>",
        "<FAVolumeID TotSize=\"40\" TotFile=\"4\">VolumeID</FAVolumeID>",
        "<FAOffLine TotSize=\"0\" TotFile=\"0\">OffLine</FAOffLine>",
        "<FT0600 TotSize=\"600\" TotFile=\"6\">6:00</FT0600>", "<FT1200 TotSize=\"1200\" TotFile=\"12\">Noon</FT1200>",
        "<CustSizeInfoList TotSize=\"9007199254740992\" TotFile=\"1\">+</CustSizeInfoList>",
        "<FileType TotSize=\"5000\" TotFile=\"5\">Tom &amp; &quot;Jerry&quot; &lt;text&gt;</FileType>",
        "<FileExtent TotSize=\"7\" TotFile=\"1\"/>",
        "<FileTop10SizeStats FullPath=\"/data/Tom &amp; Jerry/a &amp; b.txt\" FileSize=\"5000\" "
        "FileCrtDate=\"2026-12-11 15:30:00\" FileModDate=\"2026-12-12 15:30:00\" FileAccDate=\"2026-12-13 15:30:00\">"
        "a &amp; b.txt</FileTop10SizeStats>"}) {
    EXPECT_NE(written.find(expected), std::string::npos) << expected;
  }
}

TEST_F(ResultsFileTest, NothingToSaveWithoutATree) {
  // Output alone is not enough: a results file needs a top directory, and the call throws instead
  // of writing a file without one.
  EXPECT_THROW(SaveOutputXML(Output, Tree, Temp / "none.OUT"), TXmlFileError);
}

TEST_F(ResultsFileTest, ReaderRebuildsIdsParentsAndPercentages) {
  // Ids of the file are not trusted: a bad root id, gaps, activity attributes of an old version missing.
  const std::string content = Results(
      TreeViewTag("/r/", "x", "0", " DirSize=\"200\"") + TreeViewTag("/r/a/", "5", "0", " DirSize=\"50\"") +
      "</TreeView>" + TreeViewTag("/r/b/", "70", "0", " DirSize=\"150\"") +
      "<NTPermissionStats><FileAccess AccessMask=\"8589934593\" ACEFlag=\"PIOC\" ACEType=\"Denied\" DirId=\"70\">"
      "Bob</FileAccess><FileAccess AccessMask=\"bad\" ACEFlag=\"O\" ACEType=\"Allowed\" DirId=\"70\">Eve</FileAccess>"
      "<FileAccess AccessMask=\"1\" ACEFlag=\"\" ACEType=\"Allowed\" DirId=\"99\">Nobody</FileAccess>"
      "</NTPermissionStats></TreeView>"
      "<FCLess1Day TotSize=\"1\" TotFile=\"2\">1 Day</FCLess1Day></TreeView>");
  // The ids x, 5 and 70 in the file, each with parent 0, become 1, 2 and 3, and the parents follow
  // from the nesting of the elements.
  const auto outcome = LoadText(content);
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  ASSERT_EQ(Tree.TopLevelCount(), 1u);
  const TSizingNode& root = *Tree.First();
  EXPECT_EQ(Output.DirectorySized, "/r/");
  EXPECT_EQ(Output.BlockSize, 512);
  ASSERT_EQ(root.ChildCount(), 2u);
  EXPECT_EQ(root.Data().DirId, 1);
  EXPECT_EQ(root.Child(0).Data().DirId, 2);
  EXPECT_EQ(root.Child(1).Data().DirId, 3);
  EXPECT_EQ(root.Child(1).Data().ParentDirId, 1);
  // The share of the parent's size: 50 of 200 is 25 percent and 150 of 200 is 75 percent.
  EXPECT_DOUBLE_EQ(root.Child(0).Data().PercentOfParent, 25);
  EXPECT_DOUBLE_EQ(root.Child(1).Data().PercentOfParent, 75);
  // The tags do not carry this figure. It may be missing without ending the reading and then
  // counts as zero.
  EXPECT_DOUBLE_EQ(root.Data().DirCrtActSize, 0);
  // The entries name directory 70, the id used in the file, while the node itself now has id 3.
  // They must therefore be matched before the nodes are renumbered.
  const auto& permissions = root.Child(1).Data().Permissions;
  ASSERT_EQ(permissions.Count(), 2u);               // the entry for an unknown directory is dropped
  // The mask in the file, 8589934593, is 2 to the 33rd power plus 1, so its low 32 bits hold just
  // 1.
  EXPECT_EQ(permissions[0].second.AccessMask, 1u);  // the low 32 bits
  // Each of the letters P, I, O and C stands for one bit, and together they fill the low four.
  EXPECT_EQ(permissions[0].second.ACEFlag, 0xF);
  EXPECT_EQ(permissions[0].second.ACEType, kAceDenied);
  EXPECT_EQ(permissions[1].first, "Eve");  // a bad mask keeps the earlier values
  // The entry itself says O and Allowed. Because its mask is bad, the flags and the type of the
  // entry before it remain, and the reading goes on.
  EXPECT_EQ(permissions[1].second.ACEFlag, 0xF);
  EXPECT_EQ(permissions[1].second.ACEType, kAceDenied);
}

TEST_F(ResultsFileTest, BadFilesStopWithAConsistentPartialSizing) {
  struct TCase {
    const char* Label;
    std::string Content;
    const char* Error;
    // The number of directories that stay in the tree, which counts only those whose start tag was
    // accepted.
    size_t NodesAfter;
  };
  const std::string root = TreeViewTag("/r/", "1", "0");
  // Both directories are closed here. Cutting off the last 30 bytes removes the end tag of the
  // root and most of the one before it, so the file ends within "</Tr" and both nodes remain.
  const std::string truncated = Results(root + TreeViewTag("/r/a/", "2", "1") + "</TreeView></TreeView>");
  // In the case of the wrong parent, directory 4 lies in /r/b/, whose ancestors are 3 and 1. It
  // names 2, which was closed before, so it is refused and the three directories before it stay.
  const TCase cases[] = {
      {"not XML", "garbage", "syntax error", 0},
      {"wrong root", Header() + "<InputObject><Directory>x</Directory></InputObject>",
       "the document element is \"InputObject\", not \"AnalysisOutput\"", 0},
      {"truncated", truncated.substr(0, truncated.size() - 30), "", 2},
      {"bad number", Results(root + TreeViewTag("/r/a/", "2", "1", " DirSize=\"12kB\"") + "</TreeView></TreeView>"),
       "'12kB' is not a valid floating point value", 1},
      {"missing attribute", Results(root + "<TreeView Name=\"/r/a/\" DirId=\"2\" ParentDirId=\"1\"/></TreeView>"),
       "attribute \"DirFiles\" is missing", 1},
      {"bad total",
       Header() + "<AnalysisOutput><OutputObject><TotalSize>1.5</TotalSize></OutputObject></AnalysisOutput>",
       "'1.5' is not a valid integer value", 0},
      {"parent not an ancestor",
       Results(root + TreeViewTag("/r/a/", "2", "1") + "</TreeView>" + TreeViewTag("/r/b/", "3", "1") + "</TreeView>" +
               TreeViewTag("/r/a/x/", "4", "2") + "</TreeView></TreeView>"),
       "directory \"/r/a/x/\" names parent 2, which is not one of the directories it is nested in", 3},
      {"bad entry total",
       Statistics("<FileSizeStats><CustSizeInfoList TotSize=\"12kB\" TotFile=\"1\">+</CustSizeInfoList>"
                  "</FileSizeStats>"),
       "'12kB' is not a valid floating point value", 0},
      {"entry total missing", Statistics("<FileOwnerStats><FileOwner TotSize=\"1\">root</FileOwner></FileOwnerStats>"),
       "attribute \"TotFile\" is missing", 0},
      {"bad top-ten size",
       Statistics("<Top10FileSizeStats><FileTop10SizeStats FullPath=\"/a\" FileSize=\"big\" "
                  "FileCrtDate=\"2001-01-01 00:00:00\" FileModDate=\"2001-01-01 00:00:00\" "
                  "FileAccDate=\"2001-01-01 00:00:00\">a</FileTop10SizeStats></Top10FileSizeStats>"),
       "'big' is not a valid floating point value", 0},
      {"billion laughs",
       Header() + "<!DOCTYPE AnalysisOutput [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><AnalysisOutput>&c;</AnalysisOutput>",
       "document type declarations are not allowed", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    // The cases share the recorder, so earlier messages must go before one message per case can be
    // asserted.
    Prompts.Clear();
    const auto outcome = LoadText(c.Content);
    EXPECT_FALSE(outcome.Complete);
    // The truncated case expects an empty text, which is found in any message, so its wording is
    // left open.
    EXPECT_NE(outcome.Error.find(c.Error), std::string::npos) << outcome.Error;
    // Tree is shared by the cases, so this also shows that a load removes the nodes of the load
    // before it, even when it fails early.
    EXPECT_EQ(Tree.NodeCount(), c.NodesAfter);
    // Whatever was read is numbered and linked as after a run.
    int32_t expectedId = 0;
    // Ids must run from 1 without gaps in the order of the visit, and the top directory has parent
    // 0.
    Tree.ForEachNode([&](TSizingNode& node) {
      EXPECT_EQ(node.Data().DirId, ++expectedId);
      EXPECT_EQ(node.Data().ParentDirId, node.Parent() ? node.Parent()->Data().DirId : 0);
    });
    ASSERT_EQ(Prompts.Entries().size(), 1u);
    const std::string& message = Prompts.Entries()[0].Text;
    EXPECT_NE(message.find("\"" + Temp / "results.OUT" + "\" at line " + std::to_string(outcome.Line)),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("The Sizing was only partly read."), std::string::npos) << message;
  }
  // A file that cannot be opened throws; an outcome is returned only once there is something to
  // read.
  EXPECT_THROW(LoadOutputXML(Output, Tree, Temp / "missing.OUT", Prompts), TXmlFileError);
}

// A text node far larger than any limit is refused as it streams in; the file is written in
// pieces so the test never holds it in memory.
TEST_F(ResultsFileTest, HugeTextNodeEndsTheReadingWithoutExhaustingMemory) {
  const std::string path = Temp / "huge.OUT";
  {
    std::ofstream out(path, std::ios::binary);
    out << Header() << "<AnalysisOutput><OutputObject><DirectorySized>";
    const std::string block(1 << 20, 'x');
    // The blocks are 1 MiB each, so 80 of them make 83886080 bytes, more than the limit of
    // 67108864 that the message names.
    for (int i = 0; i < 80; ++i) out << block;  // 80 MiB, beyond the default limit of 64 MiB
    out << "</DirectorySized></OutputObject></AnalysisOutput>";
  }
  const auto outcome = LoadOutputXML(Output, Tree, path, Prompts);
  EXPECT_FALSE(outcome.Complete);
  EXPECT_NE(outcome.Error.find("text of element \"DirectorySized\" longer than 67108864 bytes"), std::string::npos)
      << outcome.Error;
  // A text that is refused is not stored in part: the field keeps its empty value and not the
  // first 64 MiB.
  EXPECT_EQ(Output.DirectorySized, "");
}

// A real run with every statistic switched on survives save, load and save unchanged.
TEST(ResultsFileRunTest, StatisticsOfARealSizingSurviveSaveLoadSave) {
  TTempDir dir;
  // Midnight, so that the hours given for each file are also its local time of day, unless they
  // lead to an earlier date.
  const TDateTime base = EncodeDateTime(2021, 3, 4, 0, 0, 0);
  struct TFile {
    const char* Path;
    int64_t Size;
    double ModifiedHours;  // after base
  };
  // Each name has a purpose: mixed letter case, no extension, characters to escape, a leading dot,
  // a non-ASCII letter and a double extension. The two negative times lie 400 and 3000 days before
  // base, which makes c.md the oldest file.
  const TFile files[] = {
      {"t/a.txt", 100, 0.5},
      {"t/B.TXT", 3000, 6.25},
      {"t/noext", 7, 12},
      {"t/Tom & Jerry <1>.dat", 12345, 18.75},
      {"t/.hidden.cfg", 20, 23.5},
      {"t/sub/big.bin", 5000000, -24 * 400},
      {"t/sub/na\xC3\xAFve.txt", 64, 11},
      {"t/sub/deep/x.tar.gz", 40000, 13},
      {"t/sub/deep/c.md", 1, -24 * 3000},
  };
  for (const auto& f : files) {
    const std::string path = dir.MakeFile(f.Path, f.Size);
    // Hours become days by division by 24. The access time gets half the distance from base, so
    // the two times differ for each file.
    TTempDir::SetTimes(path, base + f.ModifiedHours / 24, base + f.ModifiedHours / 48);
  }
  // Without write permission the file counts as read only. It is the only such file, which the
  // attribute count below relies on.
  ASSERT_EQ(::chmod((dir / "t/a.txt").c_str(), 0444), 0);

  TInputObject input;
  TRecordingPrompts prompts;
  input.SetPrompts(&prompts);
  // Only the subdirectory is sized, so the results files saved in dir later are not among the
  // files counted.
  input.Directory = dir / "t";
  input.DoUpdateFileTypeStats = input.DoUpdateFileExtentStats = input.DoUpdateFileOwnerStats = true;
  input.DoUpdateTop10SizeStats = input.DoUpdateTop10OldDateStats = input.DoUpdateFileNameSizeStats = true;
  // Fewer than the nine files, so the lists have to drop entries and not merely collect them.
  input.Top10Elements = 3;
  TOutputObject output(input);
  TSizingTree tree;
  TTreeSortOrder sortOrder{{{TTreeColumn::DirSize, TSortMark::Up}}};
  TRecordingSizingProgress progress;
  TRecordingRunLog log;
  TFtpUnavailable ftp(prompts);
  std::atomic<bool> abort{false};
  TSizingRun run({input, output, tree, sortOrder, prompts, progress, log, ftp, abort}, TSizingSettings{});
  ASSERT_TRUE(run.StartSizing(false));
  ASSERT_TRUE(prompts.Entries().empty());

  // The run filled what the file has to carry.
  ASSERT_EQ(output.TotalFiles, static_cast<int64_t>(std::size(files)));
  ASSERT_EQ(output.Top10FileSizeStats.Count(), 3u);
  EXPECT_EQ(output.Top10FileSizeStats[0].Key, "big.bin");
  ASSERT_EQ(output.Top10FileOldDateStats.Count(), 3u);
  EXPECT_EQ(output.Top10FileOldDateStats[0].Key, "c.md");
  // The empty key comes from the file noext.
  ASSERT_NE(output.FileExtentStats.Find(""), nullptr);
  // The three are a.txt, B.TXT and naïve.txt: letter case does not separate extensions.
  EXPECT_EQ(output.FileExtentStats.Find("txt")->TotFile, 3);
  EXPECT_GT(output.FileTypeStats.Count(), 0u);
  EXPECT_GT(output.FileOwnerStats.Count(), 0u);
  EXPECT_EQ(output.AttrStats[0].TotFile, 1);       // read only
  EXPECT_EQ(output.AttrStats[1].TotFile, 1);       // hidden
  EXPECT_EQ(output.WriteTimeStats[6].TotFile, 1);  // 06:15 counts in 7:00

  const std::string first = dir / "first.OUT";
  SaveOutputXML(output, tree, first);
  // Takes the same input as the run, so both sides are built from the same size and date bands.
  TOutputObject loaded(input);
  TSizingTree loadedTree;
  const auto outcome = LoadOutputXML(loaded, loadedTree, first, prompts);
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_TRUE(prompts.Entries().empty());
  ExpectSameStatistics(output, loaded);
  ExpectSameTree(*tree.First(), *loadedTree.First());

  const std::string second = dir / "second.OUT";
  SaveOutputXML(loaded, loadedTree, second);
  // The second file comes only from what was loaded, so a statistic dropped by the reader would
  // make the two differ.
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

TEST_F(ResultsFileTest, StatisticEntriesAreMatchedToTheListsByName) {
  const auto outcome = LoadText(
      Header() +
      "<AnalysisOutput><OutputObject>"
      // A band in another letter case, then again: the band keeps its place, spelling and Seq,
      // and the later totals win.
      "<FileSizeStats><CustSizeInfoList TotSize=\"5\" TotFile=\"1\">less 1kb</CustSizeInfoList>"
      "<CustSizeInfoList TotSize=\"6\" TotFile=\"2\">LESS 1KB</CustSizeInfoList>"
      "<CustSizeInfoList TotSize=\"1E16\" TotFile=\"1\">+</CustSizeInfoList>"
      "<FCLess1Day TotSize=\"1\" TotFile=\"2\">1 Day</FCLess1Day></FileSizeStats>"
      "<FileAttributeStats><FAVolumeID TotSize=\"8\" TotFile=\"1\">VolumeID</FAVolumeID></FileAttributeStats>"
      "<FileWriteTimeStats><FT1200 TotSize=\"12\" TotFile=\"3\">Noon</FT1200>"
      "<FT2400 TotSize=\"24\" TotFile=\"4\">24:00</FT2400></FileWriteTimeStats>"
      "<FT0100 TotSize=\"1\" TotFile=\"1\">1:00</FT0100>"  // outside a time section: nothing
      "<FileExtentStats><FileExtent TotSize=\"7\" TotFile=\"1\"/>"
      "<FileExtent TotSize=\"3,5\" TotFile=\"2\">Txt</FileExtent></FileExtentStats>"
      "<Top10FileOldDateStats><FileTop10DateStats FullPath=\"/r/old &amp; new\" FileSize=\"9\" "
      "FileCrtDate=\"2001-02-03 04:05:06\" FileModDate=\"2002-02-03 04:05:06\" FileAccDate=\"2003-02-03 04:05:06\">"
      "old &amp; new</FileTop10DateStats></Top10FileOldDateStats>"
      "</OutputObject></AnalysisOutput>");
  // Asserted by its exact wording, since any other fault would have ended the reading before the
  // entries checked below.
  ASSERT_EQ(outcome.Error, "the file holds no directory tree");  // the statistics are read all the same

  const auto& sizes = Output.FileCustSizeStats;
  // One more than the bands of the input: the "+" entry stands after them and takes what lies
  // above the last band.
  ASSERT_EQ(sizes.Count(), Input.CustomSizeInputInfo.Count() + 1);
  EXPECT_EQ(sizes[0].Key, "Less 1KB");
  // The second entry replaces the first: the totals are 6 and 2, not the sums 11 and 3.
  EXPECT_EQ(sizes[0].Info.TotSize, 6);
  EXPECT_EQ(sizes[0].Info.TotFile, 2);
  EXPECT_EQ(sizes[1].Info.Seq, 1);
  EXPECT_EQ(sizes[sizes.Count() - 1].Key, "+");
  EXPECT_EQ(sizes[sizes.Count() - 1].Info.TotSize, 1e16);

  // The element name picks the slot and the text in the file is not taken over: it says VolumeID,
  // while the list keeps its own "Volume Id". In the same way Noon leaves the name 12:00.
  EXPECT_EQ(Output.AttrStats[3].Name, "Volume Id");
  EXPECT_EQ(Output.AttrStats[3].TotSize, 8);
  EXPECT_EQ(Output.WriteTimeStats[11].Name, "12:00");
  EXPECT_EQ(Output.WriteTimeStats[11].TotFile, 3);
  EXPECT_EQ(Output.WriteTimeStats[23].TotFile, 4);
  // The FT0100 element stood outside any time section, so it may not count for the created or for
  // the accessed times.
  EXPECT_EQ(Output.CreateTimeStats[0].TotFile, 0);
  EXPECT_EQ(Output.AccessTimeStats[0].TotFile, 0);

  ASSERT_EQ(Output.FileExtentStats.Count(), 2u);
  EXPECT_EQ(Output.FileExtentStats[0].Key, "");
  EXPECT_EQ(Output.FileExtentStats[1].Key, "Txt");
  // The file says "3,5", so a decimal comma is accepted in statistics too.
  EXPECT_EQ(Output.FileExtentStats[1].Info.TotSize, 3.5);

  ASSERT_EQ(Output.Top10FileOldDateStats.Count(), 1u);
  const auto& old = Output.Top10FileOldDateStats[0];
  EXPECT_EQ(old.Key, "old & new");
  EXPECT_EQ(old.Info.FullPath, "/r/old & new");
  EXPECT_EQ(old.Info.FileSize, 9);
  EXPECT_NEAR(old.Info.FileCrtDate, EncodeDateTime(2001, 2, 3, 4, 5, 6), 1e-6);
  EXPECT_NEAR(old.Info.FileModDate, EncodeDateTime(2002, 2, 3, 4, 5, 6), 1e-6);
  EXPECT_NEAR(old.Info.FileAccDate, EncodeDateTime(2003, 2, 3, 4, 5, 6), 1e-6);
  // The two top-ten lists are read apart: the entry of the oldest files must not turn up among the
  // largest.
  EXPECT_EQ(Output.Top10FileSizeStats.Count(), 0u);
}

// The parser's errors go to the program log with the headings of their kind of file; a refused
// value in a well-formed file is an error, a file that is not well-formed a fatal error.
TEST_F(ResultsFileTest, ReadErrorsAreLoggedUnderTheirHeadings) {
  struct TCase {
    const char* Label;
    TXmlFileKind Kind;
    std::string Content;
    // True when the file is not well-formed XML, false when it is but holds a value that the
    // reader refuses.
    bool Fatal;
    std::string Heading;
    std::string Indent;
  };
  const std::string input = Header() + "<InputObject><ActivityNumofDays>ten</ActivityNumofDays></InputObject>";
  const TCase cases[] = {
      {"results, not XML", TXmlFileKind::Results, "garbage", true, "SAX Fatal Error : -------------------------",
       "    "},
      {"results, bad value", TXmlFileKind::Results,
       Header() + "<AnalysisOutput><OutputObject><TotalSize>1.5</TotalSize></OutputObject></AnalysisOutput>", false,
       "SAX Error  : -------------------------", "    "},
      {"input, not XML", TXmlFileKind::InputSpecs, Header() + "<InputObject><Directory>", true,
       "SAX Fatal Error  : ----- InputObject ----------------", "          "},
      {"input, bad value", TXmlFileKind::InputSpecs, input, false, "SAX Error  : ----- InputObject ----------------",
       "    "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const std::string path = Temp / "read.xml";
    WriteWholeFile(path, c.Content);
    TRecordingErrorLog log;
    TInputObject loaded;
    // The kind picks the reader, and both take the log as their last argument. The empty braces
    // leave the read limits at their defaults.
    const TXmlReadOutcome outcome = c.Kind == TXmlFileKind::Results
                                        ? LoadOutputXML(Output, Tree, path, Prompts, {}, &log)
                                        : LoadInputXML(loaded, path, Prompts, {}, &log);
    ASSERT_FALSE(outcome.Complete);
    EXPECT_EQ(outcome.Fatal, c.Fatal) << outcome.Error;
    // The whole entry: two empty lines, the heading, then error, line and column from the outcome.
    // As the full list is compared, an additional line would fail too.
    const std::vector<std::string> expected = {"",
                                               "",
                                               c.Heading,
                                               c.Indent + "Error  : " + outcome.Error,
                                               c.Indent + "Line   : " + std::to_string(outcome.Line),
                                               c.Indent + "Column : " + std::to_string(outcome.Column)};
    EXPECT_EQ(log.Lines, expected);
  }
  // A new log, so the emptiness checked below can only come from the complete read that follows.
  TRecordingErrorLog quiet;
  const std::string path = Temp / "good.OUT";
  WriteWholeFile(path, Results(TreeViewTag("/r/", "1", "0") + "</TreeView>"));
  EXPECT_TRUE(LoadOutputXML(Output, Tree, path, Prompts, {}, &quiet).Complete);
  EXPECT_TRUE(quiet.Lines.empty());
}

// Elements the format does not name are passed over, with all they hold, wherever they appear;
// the rest of the file is read as if they were not there.
TEST_F(ResultsFileTest, ElementsTheFormatDoesNotNameAreIgnoredEverywhere) {
  const std::string root = TreeViewTag("/r/", "1", "0");
  const auto outcome = LoadText(
      Header() +
      "<AnalysisOutput><OutputObject><BlockSize>512</BlockSize><Extra a=\"1\">text</Extra>"
      "<FileAttributeStats><FAEncrypted TotSize=\"1\" TotFile=\"1\">Encrypted</FAEncrypted>"
      "<FAReadOnly TotSize=\"4\" TotFile=\"2\">ReadOnly</FAReadOnly></FileAttributeStats>"
      "<FileCreateTimeStats><FT2500 TotSize=\"1\" TotFile=\"1\">25:00</FT2500>"
      "<FT0100 TotSize=\"5\" TotFile=\"5\">1:00</FT0100></FileCreateTimeStats>"
      "<FileTypeStats><FileExtent TotSize=\"1\" TotFile=\"1\">txt</FileExtent>"
      "<Note><FileType TotSize=\"9\" TotFile=\"9\">hidden</FileType></Note>"
      "<FileType TotSize=\"2\" TotFile=\"1\">Te<x><y>deep</y></x>xt</FileType>"
      "<FileType TotSize=\"3\" TotFile=\"1\">Image</FileType></FileTypeStats>"
      "<FileExtentStats><FileExtent TotSize=\"6\" TotFile=\"3\">txt</FileExtent></FileExtentStats>"
      "</OutputObject><TreeViewObject>" +
      root + TreeViewTag("/r/a/", "2", "1") + "<Later/></TreeView></TreeView></TreeViewObject></AnalysisOutput>");
  ASSERT_TRUE(outcome.Complete) << outcome.Error;
  EXPECT_TRUE(Prompts.Entries().empty());
  EXPECT_EQ(Output.BlockSize, 512);
  // The unknown FAEncrypted element before it neither takes this slot nor disturbs it.
  EXPECT_EQ(Output.AttrStats[0].TotSize, 4);
  // FT2500 names an hour that does not exist and is passed over; only FT0100 counts.
  EXPECT_EQ(Output.CreateTimeStats[0].TotFile, 5);
  // Sorted by size after the load, as after a run.
  ASSERT_EQ(Output.FileTypeStats.Count(), 2u);
  // Image with size 3 comes before Text with size 2, although the file lists them the other way
  // round.
  EXPECT_EQ(Output.FileTypeStats[0].Key, "Image");
  // The name is split by an unknown element. The text before and after it is joined, and "deep"
  // from inside it is left out.
  EXPECT_EQ(Output.FileTypeStats[1].Key, "Text");
  EXPECT_EQ(Output.FileTypeStats[1].Info.TotSize, 2);
  ASSERT_EQ(Output.FileExtentStats.Count(), 1u);
  // The FileExtent element of size 1 stood in the section of the types, where it does not belong,
  // so only the entry of size 6 counts.
  EXPECT_EQ(Output.FileExtentStats[0].Info.TotSize, 6);
  EXPECT_EQ(Tree.NodeCount(), 2u);
}

// The entries before a bad one stay; the bad one leaves nothing.
TEST_F(ResultsFileTest, ABadStatisticEntryKeepsTheEntriesReadBeforeIt) {
  const auto outcome = LoadText(Header() +
                                "<AnalysisOutput><OutputObject><FileTypeStats>"
                                "<FileType TotSize=\"1\" TotFile=\"1\">Text</FileType>"
                                "<FileType TotSize=\"2\" TotFile=\"two\">Image</FileType>"
                                "</FileTypeStats></OutputObject></AnalysisOutput>");
  EXPECT_FALSE(outcome.Complete);
  // The size of Image was valid and only its file count was not. An entry is added whole or not at
  // all, so Text stands alone.
  ASSERT_EQ(Output.FileTypeStats.Count(), 1u);
  EXPECT_EQ(Output.FileTypeStats[0].Key, "Text");
  EXPECT_EQ(Prompts.Entries().size(), 1u);
}

// The directories' elements put together in pieces by helper threads: the same bytes as one
// thread writes, whatever the pieces' size and the helpers' number, with names to escape,
// permissions, an unreadable mark and a chain deeper than the indentation goes.
TEST_F(ResultsFileTest, ResultsFilePiecesGiveTheSameBytesAsOneThread) {
  BuildSizing(Tree, Output);
  TSizingNode& root = *Tree.First();
  // Gives 40 directories with none to six children each, 115 in total, so the borders between
  // pieces fall at ever different places in the tree.
  for (int i = 0; i < 40; ++i) {
    TSizingNode& sub = AddDir(Tree, &root, "/data/Tom & Jerry/s" + std::to_string(i) + " <&>/", i);
    for (int k = 0; k < i % 7; ++k) {
      TSizingNode& leaf = AddDir(Tree, &sub, sub.Name() + "l" + std::to_string(k) + "/", i * 10 + k);
      // The mark and the permissions sit on different children, so a piece may begin or end next
      // to either of them.
      leaf.Data().Unreadable = k == 2;
      if (k == 1) leaf.Data().Permissions.Add("Users", {"Users", 0x120089, 0, kAceAllowed});
    }
  }
  TSizingNode* deep = &AddDir(Tree, &root, "/data/Tom & Jerry/chain/", 7);
  // Each step moves the pointer to the node just added, which makes one chain 201 directories deep
  // from "chain/" down.
  for (int level = 0; level < 200; ++level) deep = &AddDir(Tree, deep, deep->Name() + "c/", level);
  Tree.Renumber();

  const std::string single = Temp / "single.OUT";
  // The first number is the count of threads and the second the count of directories in a piece.
  // One thread gives the bytes that the other runs must match.
  SaveOutputXML(Output, Tree, single, {1, 0});
  const std::string expected = ReadWholeFile(single);
  // Makes sure that there is enough text to divide; with a short file the comparison would prove
  // little.
  ASSERT_GT(expected.size(), 100000u);
  for (const int threads : {2, 4, 0}) {
    // A piece of 1 makes the most borders, while 1000 is more than the 360 directories of this
    // tree.
    for (const size_t pieceNodes : {1, 2, 3, 7, 50, 1000, 0}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(pieceNodes));
      const std::string pieces = Temp / "pieces.OUT";
      SaveOutputXML(Output, Tree, pieces, {threads, pieceNodes});
      // Compared as a plain condition, so that a difference does not print two files of more than
      // 100000 bytes.
      EXPECT_TRUE(ReadWholeFile(pieces) == expected) << "the files differ";
    }
  }
}

// Another program may write a directory's attributes in any order, with some of its own among
// them: each value still reaches its own field, whatever comes before it.
TEST_F(ResultsFileTest, DirectoryAttributesAreFoundInAnyOrder) {
  BuildSizing(Tree, Output);
  // Lets the written file hold the mark of an unreadable directory too, so that it is moved about
  // with the other attributes.
  Tree.First()->Child(0).Data().Unreadable = true;
  Tree.RecalcAllPercentages();
  const std::string written = Temp / "written.OUT";
  SaveOutputXML(Output, Tree, written);
  const std::string original = ReadWholeFile(written);

  // The blank after TreeView keeps the enclosing TreeViewObject element out, and the last
  // character may not be a slash, which skips empty elements. The pattern relies on no attribute
  // value holding a bare closing bracket.
  const std::regex tag("<TreeView ([^>]*[^/])>");
  // Works because quotes inside a value are written as &quot;, so the next quote always ends the
  // value.
  const std::regex attribute("[A-Za-z0-9]+=\"[^\"]*\"");
  const struct {
    const char* what;
    bool reversed;
    const char* foreign;  // put in after the first attribute
  } cases[] = {{"reversed", true, ""},
               {"foreign attributes", false, "Zone=\"x\" DirIdX=\"9\" "},
               {"both", true, "Name2=\"/elsewhere/\" "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shuffled;
    // Marks the end of the last tag rebuilt. The text from there to the next tag is copied
    // unchanged, and so is the rest after the loop.
    auto from = original.cbegin();
    int changed = 0;
    for (std::sregex_iterator t(original.begin(), original.end(), tag), end; t != end; ++t, ++changed) {
      shuffled.append(from, (*t)[0].first);
      const std::string inner = (*t)[1].str();
      std::vector<std::string> attributes;
      // The iterator end is the empty one declared in the outer loop; it marks the end of any
      // search. The string inner must outlive this loop, because the matches point into it.
      for (std::sregex_iterator a(inner.begin(), inner.end(), attribute); a != end; ++a) attributes.push_back(a->str());
      if (c.reversed) std::reverse(attributes.begin(), attributes.end());
      shuffled += "<TreeView";
      for (size_t i = 0; i < attributes.size(); ++i) {
        shuffled += " " + attributes[i];
        // The foreign text ends with a blank and the next attribute begins with one; two blanks in
        // a row are allowed inside a tag.
        if (i == 0 && *c.foreign) shuffled += std::string(" ") + c.foreign;
      }
      shuffled += ">";
      from = (*t)[0].second;
    }
    shuffled.append(from, original.cend());
    // One tag for each of the four directories from BuildSizing. If the pattern missed one, the
    // test would pass without having moved its attributes.
    ASSERT_EQ(changed, 4);
    ASSERT_NE(shuffled, original);

    const std::string path = Temp / "shuffled.OUT";
    WriteWholeFile(path, shuffled);
    TInputObject otherInput;
    TOutputObject loadedOutput(otherInput);
    TSizingTree loadedTree;
    const TXmlReadOutcome outcome = LoadOutputXML(loadedOutput, loadedTree, path, Prompts);
    ASSERT_TRUE(outcome.Complete) << outcome.Error;
    EXPECT_TRUE(Prompts.Entries().empty());
    ExpectSameTree(*Tree.First(), *loadedTree.First());
    const std::string again = Temp / "again.OUT";
    SaveOutputXML(loadedOutput, loadedTree, again);
    // The writer uses its own order and drops the foreign attributes, so the file must equal the
    // one saved before the shuffling.
    EXPECT_EQ(ReadWholeFile(again), original);
  }
}
