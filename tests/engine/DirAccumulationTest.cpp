/*
 * Checks the arithmetic that turns file records into directory figures and carries those figures
 * up a tree of sizing nodes. AddFile puts one search record into one TDirInfo, FinishDirectory and
 * AddChild pass a directory on to its parent, UpdateRootTotals rebuilds a root from its children,
 * and SubtractFromAncestors takes a deleted directory out again. Each test builds its own records
 * and nodes, so the tests share just constants and can run in any order. Those that call AddFile
 * set a TFixedClock to kNow first, because a window counted in days depends on the current time.
 * The last three walk kFigureCases, one row per figure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/Clock.h"
#include "engine/DirAccumulation.h"
#include "engine/DirFigures.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/SizingNode.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// A window of 30 days back from here reaches 14 November 2026, so the December dates in the tests
// fall inside it and those of January 2026 or earlier fall outside.
const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);

using test::Packed;

// Builds the search record that AddFile takes. A creation or access date left at 0 is stored as a
// raw 0 instead of going through Packed; the modification date is packed whatever it is.
TKzSearchRec FileRec(int64_t size, TDateTime modified, TDateTime created = 0, TDateTime accessed = 0) {
  TKzSearchRec rec;
  rec.Name = "f";
  rec.Size = size;
  rec.WriteTime = Packed(modified);
  rec.CreateTime = created ? Packed(created) : 0;
  rec.AccessTime = accessed ? Packed(accessed) : 0;
  return rec;
}

std::unique_ptr<TDirInfo> Dir(double size, double files, double count) {
  auto d = std::make_unique<TDirInfo>();
  d->DirSize = size;
  d->DirFiles = files;
  d->DirCount = count;
  return d;
}

}  // namespace

TEST(DirAccumulation, ActualSizeRoundsUpToBlocks) {
  struct Case {
    int64_t block, size, expected;
  };
  // A block of 0 or less means no rounding, and a size already on a block boundary stays as it is:
  // 4096 gives 4096 but 4097 gives 8192. The sizes of 5 GiB and more don't fit in 32 bits, so a
  // narrower intermediate value would show.
  const Case cases[] = {
      {4096, 0, 0},  {4096, 1, 4096}, {4096, 4096, 4096},          {4096, 4097, 8192},
      {0, 123, 123}, {-1, 123, 123},  {512, 5LL << 30, 5LL << 30}, {65536, (5LL << 30) + 1, (5LL << 30) + 65536}};
  for (const auto& c : cases) EXPECT_EQ(ActualSize(c.block, c.size), c.expected) << c.block << " " << c.size;
}

// The six block roundings on both sides of the sizes where a check for overflow starts (the
// largest whose roundings still fit): each one the file's ActualSize for its block.
TEST(DirAccumulation, BlockRoundingsAtTheEdgesOfTheSizeRange) {
  test::TFixedClock clock(kNow);
  TInputObject input;
  const int64_t max = INT64_MAX;
  // The last two sizes sit at the edge for the largest block. INT64_MAX - 65535 is 2^63 - 65536, a
  // multiple of 65536, so it rounds to itself, and adding 65535 to it gives exactly INT64_MAX. The
  // size before it is one byte smaller and rounds up to the same value. One byte more would round
  // to 2^63, which int64_t can't hold.
  for (const int64_t size :
       {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{511}, int64_t{512}, int64_t{65537}, max - 65536, max - 65535}) {
    TDirInfo dir;
    AddFile(dir, FileRec(size, kNow), false, 4096, input, "/d");
    const std::pair<double TDirInfo::*, int64_t> roundings[] = {
        {&TDirInfo::Act512DirSize, 512},    {&TDirInfo::Act4KBDirSize, 4096},   {&TDirInfo::Act8KBDirSize, 8192},
        {&TDirInfo::Act16KBDirSize, 16384}, {&TDirInfo::Act32KBDirSize, 32768}, {&TDirInfo::Act64KBDirSize, 65536}};
    for (const auto& [member, block] : roundings)
      EXPECT_EQ(dir.*member, static_cast<double>(ActualSize(block, size))) << size << " in blocks of " << block;
  }
}

TEST(DirAccumulation, AddFileAccumulatesSizesDatesAndClusters) {
  test::TFixedClock clock(kNow);
  TInputObject input;
  TDirInfo dir;
  const TDateTime older = EncodeDateTime(2026, 1, 2, 3, 4, 6);
  const TDateTime newer = EncodeDateTime(2026, 12, 1, 8, 0, 0);
  // The two files swap their dates: the first was accessed lately but created and modified in
  // January, the second the other way round. Each latest date must therefore be picked on its own,
  // and the first file counts in access activity with 5000 bytes while the second counts in
  // creation and modification activity with 1 byte.
  AddFile(dir, FileRec(5000, older, older, newer), false, 4096, input, "/d");
  AddFile(dir, FileRec(1, newer, newer, older), false, 4096, input, "/d");

  EXPECT_DOUBLE_EQ(dir.DirSize, 5001);
  EXPECT_DOUBLE_EQ(dir.DirFiles, 2);
  EXPECT_DOUBLE_EQ(dir.ActDirSize, 8192 + 4096);
  EXPECT_DOUBLE_EQ(dir.CompDirSize, 5001);
  EXPECT_DOUBLE_EQ(dir.CurrDirSize, 5001);
  EXPECT_DOUBLE_EQ(dir.CurrDirFiles, 2);
  EXPECT_DOUBLE_EQ(dir.CurrActDirSize, 12288);
  EXPECT_DOUBLE_EQ(dir.ClusterCount, 3);
  EXPECT_DOUBLE_EQ(dir.Act512DirSize, 5120 + 512);
  EXPECT_DOUBLE_EQ(dir.Act4KBDirSize, 8192 + 4096);
  EXPECT_DOUBLE_EQ(dir.Act8KBDirSize, 8192 + 8192);
  EXPECT_DOUBLE_EQ(dir.Act64KBDirSize, 131072);
  EXPECT_DOUBLE_EQ(dir.LastModDate, newer);
  EXPECT_DOUBLE_EQ(dir.LastCrtDate, newer);
  EXPECT_DOUBLE_EQ(dir.LastAccDate, newer);
  EXPECT_DOUBLE_EQ(dir.CurrLastModDate, newer);
  // Activity: the last 30 days hold the newer dates only.
  EXPECT_DOUBLE_EQ(dir.DirModActFiles, 1);
  EXPECT_DOUBLE_EQ(dir.DirModActSize, 1);
  EXPECT_DOUBLE_EQ(dir.DirCrtActSize, 1);
  EXPECT_DOUBLE_EQ(dir.DirAccActSize, 5000);
  EXPECT_DOUBLE_EQ(dir.DirCount, 0);
}

TEST(DirAccumulation, OnlyModificationDateEntriesAndUnknownDates) {
  test::TFixedClock clock(kNow);
  TInputObject input;
  input.ActivityUseNumofDays = false;
  input.ActivityStartDate = 0;  // a window from the epoch still never holds an unknown date
  input.ActivityEndDate = kNow;
  TDirInfo dir;
  // The true argument makes AddFile take just the modification date, so the creation and access
  // dates set in this record must leave their figures at 0.
  AddFile(dir, FileRec(10, kNow - 1, kNow - 1, kNow - 1), true, 0, input, "/d");
  EXPECT_DOUBLE_EQ(dir.LastModDate, kNow - 1 + 0);
  EXPECT_DOUBLE_EQ(dir.LastCrtDate, 0);
  EXPECT_DOUBLE_EQ(dir.LastAccDate, 0);
  EXPECT_DOUBLE_EQ(dir.DirModActFiles, 1);
  EXPECT_DOUBLE_EQ(dir.DirCrtActFiles, 0);
  EXPECT_DOUBLE_EQ(dir.DirAccActFiles, 0);
  EXPECT_DOUBLE_EQ(dir.ActDirSize, 10);  // unknown block size: the size itself
  EXPECT_DOUBLE_EQ(dir.ClusterCount, 0);

  TKzSearchRec undated = FileRec(10, kNow);
  undated.WriteTime = 0xFFFFFFFF;  // fields out of range
  // The file is still counted, taking DirFiles to 2, but with no readable date it adds nothing to
  // the modification activity, even though the window starts at 0.
  AddFile(dir, undated, false, 0, input, "/d");
  EXPECT_DOUBLE_EQ(dir.DirModActFiles, 1);
  EXPECT_DOUBLE_EQ(dir.DirFiles, 2);
}

TEST(DirAccumulation, ActivityWindowOfDatesIncludesTheWholeEndDay) {
  test::TFixedClock clock(kNow);
  TInputObject input;
  input.ActivityUseNumofDays = false;
  // Both ends are midnight at the start of 14 December. The file of noon that day lies half a day
  // past the end date and still has to count, while noon of the 13th lies before the start and is
  // left out.
  input.ActivityStartDate = input.ActivityEndDate = EncodeDate(2026, 12, 14);
  TDirInfo dir;
  AddFile(dir, FileRec(7, EncodeDateTime(2026, 12, 14, 12, 0, 0)), false, 4096, input, "/d");
  AddFile(dir, FileRec(9, EncodeDateTime(2026, 12, 13, 12, 0, 0)), false, 4096, input, "/d");
  EXPECT_DOUBLE_EQ(dir.DirModActFiles, 1);
  EXPECT_DOUBLE_EQ(dir.DirModActSize, 7);

  input.DoUpdateActivityStats = false;
  AddFile(dir, FileRec(7, EncodeDateTime(2026, 12, 14, 13, 0, 0)), false, 4096, input, "/d");
  EXPECT_DOUBLE_EQ(dir.DirModActFiles, 1);
}

TEST(DirAccumulation, CompressedFilesReportTheirFullAllocatedSize) {
  TKzSearchRec rec = FileRec(6LL << 30, kNow);
  rec.Attr = 0x800;
  rec.Platform.HasStat = true;
  rec.Platform.AllocatedBytes = (5ULL << 30) + 4096;
  EXPECT_EQ(CompressedSize("/d", rec), (5LL << 30) + 4096);
  rec.Attr = 0x20;  // every file: a sparse one holds less than its size too
  EXPECT_EQ(CompressedSize("/d", rec), (5LL << 30) + 4096);
  rec.Attr = 0x800;  // no platform data and no such file: the size
  rec.Platform.HasStat = false;
  EXPECT_EQ(CompressedSize("/no/such/dir", rec), 6LL << 30);
}

TEST(DirAccumulation, ChildrenRootsAndPercentages) {
  TSizingNode root(std::make_unique<TDirInfo>());
  root.Data().DirType = static_cast<uint8_t>(TDirType::Root);
  TSizingNode& a = root.AddChild(Dir(0, 0, 0));
  TSizingNode& b = root.AddChild(Dir(0, 0, 0));
  TSizingNode& empty = a.AddChild(Dir(0, 0, 0));
  FinishDirectory(empty.Data());
  EXPECT_DOUBLE_EQ(empty.Data().DirCount, 1);
  EXPECT_DOUBLE_EQ(empty.Data().CurrDirCount, 0);

  a.Data().DirSize = 300;
  a.Data().DirFiles = 3;
  a.Data().CurrDirSize = 300;
  a.Data().LastModDate = 10;
  // The order matters here: the child is finished first, then added to its parent, then the parent
  // is finished. DirCount of a becomes 0 + 1 from the child + 1 for itself = 2, and AddChild
  // raises CurrDirCount by one for the direct child.
  AddChild(a.Data(), empty.Data());
  FinishDirectory(a.Data());
  EXPECT_DOUBLE_EQ(a.Data().CurrDirCount, 1);
  EXPECT_DOUBLE_EQ(a.Data().DirCount, 2);

  b.Data().DirSize = 100;
  b.Data().DirFiles = 1;
  b.Data().DirCount = 1;
  b.Data().CurrDirCount = 4;
  b.Data().LastModDate = 20;
  b.Data().DirModActFiles = 1;

  // The totals are rebuilt from the direct children: 300 + 100 bytes, 2 + 1 directories, and 1 + 4
  // for CurrDirCount. CurrDirSize is set to 0 for a root, though a has 300 there.
  UpdateRootTotals(root);
  EXPECT_DOUBLE_EQ(root.Data().DirSize, 400);
  EXPECT_DOUBLE_EQ(root.Data().DirFiles, 4);
  EXPECT_DOUBLE_EQ(root.Data().DirCount, 3);  // the root itself is not counted
  EXPECT_DOUBLE_EQ(root.Data().CurrDirCount, 5);
  EXPECT_DOUBLE_EQ(root.Data().CurrDirSize, 0);
  EXPECT_DOUBLE_EQ(root.Data().LastModDate, 20);
  EXPECT_DOUBLE_EQ(root.Data().DirModActFiles, 0);  // activity is not recomputed

  CalcPercentages(root);
  EXPECT_DOUBLE_EQ(a.Data().PercentOfParent, 75);
  EXPECT_DOUBLE_EQ(b.Data().PercentOfParent, 25);
  CalcPercentages(a);
  EXPECT_DOUBLE_EQ(empty.Data().PercentOfParent, 0);  // parent size 300, child 0

  TSizingNode zero(Dir(0, 0, 1));
  TSizingNode& child = zero.AddChild(Dir(0, 0, 1));
  // With a parent of size 0 the share must come out as 0; a plain division of 0 by 0 would give
  // NaN, which EXPECT_DOUBLE_EQ never accepts.
  CalcPercentages(zero);
  EXPECT_DOUBLE_EQ(child.Data().PercentOfParent, 0);
  EXPECT_DOUBLE_EQ(zero.Data().PercentOfParent, 0);

  // Only a root node is recomputed.
  UpdateRootTotals(a);
  // Adding up its one child, whose size is 0, would have turned 300 into 0.
  EXPECT_DOUBLE_EQ(a.Data().DirSize, 300);
}

TEST(DirAccumulation, SubtractFromAncestorsLowersEveryLevel) {
  TSizingNode top(Dir(1000, 10, 3));
  TSizingNode& mid = top.AddChild(Dir(600, 6, 2));
  TSizingNode& leaf = mid.AddChild(Dir(200, 2, 1));
  leaf.Data().Act4KBDirSize = 8192;
  mid.Data().Act4KBDirSize = 20000;
  top.Data().Act4KBDirSize = 40000;
  mid.Data().LastModDate = 5;
  const TDirInfo removed = leaf.Data();
  // Starts at the node passed in, the parent of the deleted directory, and works up to the top:
  // 600 - 200 = 400 in mid, then 1000 - 200 = 800 in top. LastModDate stays, because a latest date
  // can't be taken back by subtraction.
  SubtractFromAncestors(mid, removed);
  EXPECT_DOUBLE_EQ(mid.Data().DirSize, 400);
  EXPECT_DOUBLE_EQ(mid.Data().DirFiles, 4);
  EXPECT_DOUBLE_EQ(mid.Data().DirCount, 1);
  EXPECT_DOUBLE_EQ(mid.Data().Act4KBDirSize, 20000 - 8192);
  EXPECT_DOUBLE_EQ(top.Data().DirSize, 800);
  EXPECT_DOUBLE_EQ(top.Data().DirCount, 2);
  EXPECT_DOUBLE_EQ(top.Data().Act4KBDirSize, 40000 - 8192);
  EXPECT_DOUBLE_EQ(mid.Data().LastModDate, 5);
}

TEST(DirAccumulation, SizingTotalsComeFromTheFirstNode) {
  TInputObject input;
  TOutputObject output(input);
  TDirInfo first;
  first.DirSize = 1234.5;
  first.DirFiles = 7;
  first.DirCount = 3;
  SetSizingTotals(output, first);
  EXPECT_EQ(output.TotalSize, 1234);  // ties to even
  EXPECT_EQ(output.TotalFiles, 7);
  EXPECT_EQ(output.TotalDirectories, 3);
}

TEST(DirAccumulation, ChildRowsFollowInsertionAndRemoval) {
  TSizingNode top(Dir(0, 0, 0));
  top.AddChild(Dir(1, 0, 0));
  top.AddChild(Dir(2, 0, 0));
  TSizingNode& third = top.AddChild(Dir(3, 0, 0));
  EXPECT_EQ(third.Index(), 2u);
  EXPECT_EQ(third.Level(), 1);
  // Releasing row 0 hands the node to the caller and moves the later rows down, so third goes from
  // index 2 to 1. An index kept from before a removal then points at another row.
  auto removed = top.ReleaseChild(0);
  EXPECT_DOUBLE_EQ(removed->Data().DirSize, 1);
  EXPECT_EQ(third.Index(), 1u);
  EXPECT_EQ(top.ChildCount(), 2u);
}

// Every figure of a directory record, with what each roll-up does to it, written out here
// independently of the engine's table so that a dropped or misread figure shows up.
namespace {

enum class TOnAdd { Sum, Max, Keep, PlusOne };
// What UpdateRootTotals does to the root's figure. Sum and Max are taken over the children alone,
// so the root's former value drops out; Keep leaves it and Zero clears it.
enum class TOnRoot { Sum, Max, Keep, Zero };
enum class TOnDelete { Subtract, Keep };

struct TFigureCase {
  const char* Name;
  double TDirInfo::*Member;
  TOnAdd Add;
  TOnRoot Root;
  TOnDelete Delete;
};

// The row order sets the numbers that Numbered gives out. A new figure needs a row here, an entry
// in kDirFigures and one in the expected map of the AddFile test, since both sizes are compared
// with this table.
const TFigureCase kFigureCases[] = {
    {"DirFiles", &TDirInfo::DirFiles, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"DirSize", &TDirInfo::DirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"DirCount", &TDirInfo::DirCount, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"ActDirSize", &TDirInfo::ActDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"CompDirSize", &TDirInfo::CompDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"LastCrtDate", &TDirInfo::LastCrtDate, TOnAdd::Max, TOnRoot::Max, TOnDelete::Keep},
    {"DirCrtActSize", &TDirInfo::DirCrtActSize, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"DirCrtActFiles", &TDirInfo::DirCrtActFiles, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"LastModDate", &TDirInfo::LastModDate, TOnAdd::Max, TOnRoot::Max, TOnDelete::Keep},
    {"DirModActSize", &TDirInfo::DirModActSize, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"DirModActFiles", &TDirInfo::DirModActFiles, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"LastAccDate", &TDirInfo::LastAccDate, TOnAdd::Max, TOnRoot::Max, TOnDelete::Keep},
    {"DirAccActSize", &TDirInfo::DirAccActSize, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"DirAccActFiles", &TDirInfo::DirAccActFiles, TOnAdd::Sum, TOnRoot::Keep, TOnDelete::Keep},
    {"CurrDirFiles", &TDirInfo::CurrDirFiles, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrDirSize", &TDirInfo::CurrDirSize, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrActDirSize", &TDirInfo::CurrActDirSize, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrDirCount", &TDirInfo::CurrDirCount, TOnAdd::PlusOne, TOnRoot::Sum, TOnDelete::Keep},
    {"CurrCompDirSize", &TDirInfo::CurrCompDirSize, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrLastCrtDate", &TDirInfo::CurrLastCrtDate, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrLastModDate", &TDirInfo::CurrLastModDate, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"CurrLastAccDate", &TDirInfo::CurrLastAccDate, TOnAdd::Keep, TOnRoot::Zero, TOnDelete::Keep},
    {"ClusterCount", &TDirInfo::ClusterCount, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act512DirSize", &TDirInfo::Act512DirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act4KBDirSize", &TDirInfo::Act4KBDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act8KBDirSize", &TDirInfo::Act8KBDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act16KBDirSize", &TDirInfo::Act16KBDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act32KBDirSize", &TDirInfo::Act32KBDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
    {"Act64KBDirSize", &TDirInfo::Act64KBDirSize, TOnAdd::Sum, TOnRoot::Sum, TOnDelete::Subtract},
};

// Distinct values per figure and per record, so that reading one figure for another or
// dropping one changes a result. Children are larger, so a latest date comes from them.
std::unique_ptr<TDirInfo> Numbered(double base) {
  auto d = std::make_unique<TDirInfo>();
  double step = 1;
  // The first row gets base + 1 and row 29 gets base + 29, so the bases 100, 10000 and 20000 give
  // ranges that don't overlap. DirCount, in the third row, is 103, 10003 or 20003.
  for (const auto& c : kFigureCases) (*d).*c.Member = base + step++;
  return d;
}

}  // namespace

TEST(DirAccumulation, EveryFigureFollowsItsRuleInAddRootTotalsAndDelete) {
  for (const auto& c : kFigureCases) {
    SCOPED_TRACE(c.Name);
    // The expected values come from fresh records, untouched by the roll-ups under test. For
    // DirCount, AddChild gives 103 + 10003 = 10106, the root total is 20003 + 10003 = 30006, and
    // the subtraction leaves 9900 in mid and 19900 in top.
    const double parentValue = (*Numbered(100)).*c.Member;
    const double childValue = (*Numbered(10000)).*c.Member;
    const double otherValue = (*Numbered(20000)).*c.Member;

    auto parent = Numbered(100);
    AddChild(*parent, *Numbered(10000));
    const double added = (*parent).*c.Member;
    switch (c.Add) {
      case TOnAdd::Sum: EXPECT_DOUBLE_EQ(added, parentValue + childValue) << "AddChild"; break;
      case TOnAdd::Max: EXPECT_DOUBLE_EQ(added, childValue) << "AddChild"; break;
      case TOnAdd::Keep: EXPECT_DOUBLE_EQ(added, parentValue) << "AddChild"; break;
      case TOnAdd::PlusOne: EXPECT_DOUBLE_EQ(added, parentValue + 1) << "AddChild"; break;
    }

    TSizingNode root(Numbered(100));
    root.Data().DirType = static_cast<uint8_t>(TDirType::Root);
    // The larger child goes in first, so a maximum that simply kept the last child would fail.
    root.AddChild(Numbered(20000));
    root.AddChild(Numbered(10000));
    UpdateRootTotals(root);
    const double total = root.Data().*c.Member;
    switch (c.Root) {
      case TOnRoot::Sum: EXPECT_DOUBLE_EQ(total, childValue + otherValue) << "UpdateRootTotals"; break;
      case TOnRoot::Max: EXPECT_DOUBLE_EQ(total, otherValue) << "UpdateRootTotals"; break;
      case TOnRoot::Keep: EXPECT_DOUBLE_EQ(total, parentValue) << "UpdateRootTotals"; break;
      case TOnRoot::Zero: EXPECT_DOUBLE_EQ(total, 0) << "UpdateRootTotals"; break;
    }

    TSizingNode top(Numbered(20000));
    TSizingNode& mid = top.AddChild(Numbered(10000));
    SubtractFromAncestors(mid, *Numbered(100));
    const double expectedMid = c.Delete == TOnDelete::Subtract ? childValue - parentValue : childValue;
    const double expectedTop = c.Delete == TOnDelete::Subtract ? otherValue - parentValue : otherValue;
    EXPECT_DOUBLE_EQ(mid.Data().*c.Member, expectedMid) << "SubtractFromAncestors";
    EXPECT_DOUBLE_EQ(top.Data().*c.Member, expectedTop) << "SubtractFromAncestors";
  }
}

TEST(DirAccumulation, AddFileFillsEveryFigureFromItsOwnSource) {
  test::TFixedClock clock(kNow);
  TInputObject input;
  input.DoUpdateActivityStats = true;
  input.ActivityUseNumofDays = true;
  input.ActivityNumofDays = 30;
  const TDateTime recentA = EncodeDateTime(2026, 12, 1, 8, 0, 0);
  const TDateTime recentB = EncodeDateTime(2026, 12, 2, 9, 0, 2);
  const TDateTime recentC = EncodeDateTime(2026, 12, 3, 10, 0, 4);
  const TDateTime oldA = EncodeDateTime(2025, 3, 4, 5, 6, 8);
  const TDateTime oldB = EncodeDateTime(2024, 6, 7, 8, 9, 10);
  // Two files whose sizes round up to different amounts for every cluster size; every date
  // differs, and each activity pair holds a different set of the two files.
  TKzSearchRec small = FileRec(100, oldA, recentA, recentB);
  // The small file has its creation and access inside the window, this one its modification and
  // access. Creation activity therefore holds 100 bytes, modification activity 33100 and access
  // activity 33200.
  TKzSearchRec large = FileRec(33100, recentC, oldB, recentA);
  large.Attr = 0x800;  // compressed: its compressed size differs from size and allocation
  large.Platform.HasStat = true;
  large.Platform.AllocatedBytes = 12288;
  TDirInfo dir;
  AddFile(dir, small, false, 2048, input, "/d");
  AddFile(dir, large, false, 2048, input, "/d");

  // 33100 lies just above 32768, so each block size up to 32 KB needs one block more than 32768
  // would: 17 of 2048 make 34816, and 65 of 512 make 33280.
  const std::map<std::string, double> expected = {
      {"DirFiles", 2},
      {"DirSize", 33200},
      {"DirCount", 0},
      {"ActDirSize", 2048 + 34816},
      {"CompDirSize", 100 + 12288},
      {"LastCrtDate", recentA},
      {"DirCrtActSize", 100},
      {"DirCrtActFiles", 1},
      {"LastModDate", recentC},
      {"DirModActSize", 33100},
      {"DirModActFiles", 1},
      {"LastAccDate", recentB},
      {"DirAccActSize", 33200},
      {"DirAccActFiles", 2},
      {"CurrDirFiles", 2},
      {"CurrDirSize", 33200},
      {"CurrActDirSize", 2048 + 34816},
      {"CurrDirCount", 0},
      {"CurrCompDirSize", 100 + 12288},
      {"CurrLastCrtDate", recentA},
      {"CurrLastModDate", recentC},
      {"CurrLastAccDate", recentB},
      {"ClusterCount", 1 + 17},
      {"Act512DirSize", 512 + 33280},
      {"Act4KBDirSize", 4096 + 36864},
      {"Act8KBDirSize", 8192 + 40960},
      {"Act16KBDirSize", 16384 + 49152},
      {"Act32KBDirSize", 32768 + 65536},
      {"Act64KBDirSize", 65536 + 65536},
  };
  // Equal sizes and at(), which throws on a missing name, together prove that the map and the
  // table name the same figures.
  ASSERT_EQ(expected.size(), std::size(kFigureCases));
  for (const auto& c : kFigureCases) EXPECT_DOUBLE_EQ(dir.*c.Member, expected.at(c.Name)) << c.Name;
}

TEST(DirAccumulation, TheEngineTableNamesEveryFigureOnce) {
  // With equal sizes and each expected row found exactly once, the engine's table can hold no
  // extra figure and no duplicate.
  ASSERT_EQ(kDirFigures.size(), std::size(kFigureCases));
  for (const TFigureCase& c : kFigureCases) {
    const auto named = std::count_if(kDirFigures.begin(), kDirFigures.end(), [&c](const TDirFigure& figure) {
      return figure.Name == c.Name && figure.Member == c.Member;
    });
    EXPECT_EQ(named, 1) << c.Name;
  }
}
