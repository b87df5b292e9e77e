// A small Sizing with every stored value set to something distinct, and the check that two
// Sizings hold the same values, for the storage tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/DirFields.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"
#include "tests/support/DistinctFigures.h"

namespace orvalis::test {

struct TSampleSizing {
  explicit TSampleSizing(bool fill = true) {
    Output.Reset();
    if (fill) Fill();
  }

  TInputObject Input;
  // Built from Input, so Input has to stay declared above it: members are initialised in the order
  // of their declaration.
  TOutputObject Output{Input};
  TSizingTree Tree;

 private:
  // The day must stay within 1 to 30, the length of November. Day(2, 23) is 2026-11-02 23:30:12;
  // whole seconds lose nothing in a stamp kept to the millisecond.
  static TDateTime Day(int day, int hour = 10) { return EncodeDateTime(2026, 11, day, hour, 30, 12); }

  static std::unique_ptr<TDirInfo> Dir(double seed) {
    auto d = std::make_unique<TDirInfo>();
    d->Owner = "alice";
    d->DirAttr = 0x10 | static_cast<uint32_t>(seed);
    SetDistinctFigures(*d, seed * 1000, 1.5);
    d->DirSize = seed * 9.0e12;  // beyond 32 bits
    d->LastCrtDate = Day(1);
    d->LastModDate = Day(2, 23);
    d->LastAccDate = Day(3, 0);
    d->CurrLastCrtDate = Day(4);
    d->CurrLastModDate = Day(5);
    d->CurrLastAccDate = kNoDate;
    return d;
  }

  void Fill() {
    TSizingNode& root = Tree.AddNamed(nullptr, "/srv/data/", *Dir(1));
    root.Data().Permissions.Add("alice", {"alice", 0x80000000u | 0x1F01FF, 0x3, 0});
    root.Data().Permissions.Add("Everyone", {"Everyone", 0x20000000u, 0, 1});
    root.Data().Rights.Add("alice  [RWCEMFA]");
    root.Data().Rights.Add("bob  [R]");
    TSizingNode& a = Tree.AddNamed(&root, "it's \"a\";b=c", *Dir(2));
    Tree.AddNamed(&a, "deeper", *Dir(3)).Data().Unreadable = true;
    // Not UTF-8, and a real private-use character that looks like the stores' byte marks.
    Tree.AddNamed(&a, "bad\xff\xfe-\xc3( \xEE\x80\x80 \xEE\x84\x80", *Dir(5)).Data().Owner = "caf\xe9";
    TSizingNode& b = Tree.AddNamed(&root, std::string(4000, 'n'), *Dir(4));
    b.Data().Owner = "bob";
    Tree.Renumber();
    Tree.RecalcAllPercentages();

    Output.RunDateTime = Day(14, 20);
    Output.TotalSize = 9'000'000'000'123;
    Output.TotalFiles = 5'000'000'001;
    Output.TotalDirectories = 5;
    Output.BlockSize = 4096;
    Output.TotalDuration = 77;
    Output.DriveSize = 1.5e12;
    Output.DriveUsed = 1.0e12;
    Output.DriveFree = 0.5e12;
    Output.DriveType = 3;
    Output.DirectorySized = "/srv/data";
    Output.IsNovellShare = true;
    Output.ActivityStartDate = Day(1, 0);
    Output.ActivityEndDate = Day(30, 0);

    Output.FileCustSizeStats.Clear();
    Output.FileCustSizeStats.Add("0 - 1 KB", 100, 2, 0);
    Output.FileCustSizeStats.Add("+", 1e10, 1, 1);
    Output.FileCustNameSizeStats.Clear();
    Output.FileCustNameSizeStats.Add("1 - 8", 10, 1);
    for (TCategoryStats* dates : std::initializer_list<TCategoryStats*>{
             &Output.FileCustCreateDateStats, &Output.FileCustWriteDateStats, &Output.FileCustAccessDateStats}) {
      dates->Clear();
      dates->Add("Today", 5, 1);
      dates->Add("Unknown Date", 7, 2);
    }
    for (size_t i = 0; i < TAttrStats::kCount; ++i) Output.AttrStats.Set(i, 10.0 * i, static_cast<double>(i));
    for (TBaseTimeStats* hours : std::initializer_list<TBaseTimeStats*>{&Output.CreateTimeStats, &Output.WriteTimeStats,
                                                                        &Output.AccessTimeStats})
      for (size_t i = 0; i < hours->Count(); ++i) hours->Set(i, 3.0 * i + 1, static_cast<double>(i));
    Output.FileTypeStats.Add("Plain text document", 300, 3);
    Output.FileExtentStats.Add("", 50, 1);  // files without an extension
    Output.FileExtentStats.Add("txt", 250, 2);
    Output.FileOwnerStats.Add("alice", 700, 3);
    Output.FileOwnerStats.Add("bob", 1, 1);
    Output.Top10FileSizeStats.Add("big.iso", {"/srv/data/big.iso", 5e9, Day(1), Day(2), Day(3)});
    Output.Top10FileSizeStats.Add("it's \"x\";y", {"/srv/data/it's \"x\";y", 4e9, Day(4), Day(5), kNoDate});
    Output.Top10FileOldDateStats.Add("old.txt", {"/srv/data/deeper/old.txt", 12, Day(1), Day(1), Day(1)});
  }
};

inline void ExpectSameDir(const TSizingNode& expectedNode, const TSizingNode& actualNode) {
  const TDirInfo& e = expectedNode.Data();
  const TDirInfo& a = actualNode.Data();
  SCOPED_TRACE("directory " + expectedNode.Name().substr(0, 40));
  EXPECT_EQ(expectedNode.Name(), actualNode.Name());
  EXPECT_EQ(e.DirType, a.DirType);
  EXPECT_EQ(e.Owner, a.Owner);
  EXPECT_EQ(e.DirAttr, a.DirAttr);
  EXPECT_EQ(e.DirId, a.DirId);
  EXPECT_EQ(e.ParentDirId, a.ParentDirId);
  EXPECT_EQ(e.Unreadable, a.Unreadable);
  ForEachStoredNumber(e, [&a](const TDirField& field, double expected) {
    EXPECT_EQ(a.*std::get<double TDirInfo::*>(field.Member), expected) << field.DbColumn;
  });
  EXPECT_EQ(e.PercentOfParent, a.PercentOfParent);
  ASSERT_EQ(e.Permissions.Count(), a.Permissions.Count());
  for (size_t i = 0; i < e.Permissions.Count(); ++i) {
    EXPECT_EQ(e.Permissions[i].first, a.Permissions[i].first);
    EXPECT_EQ(e.Permissions[i].second.AccessMask, a.Permissions[i].second.AccessMask);
    EXPECT_EQ(e.Permissions[i].second.ACEFlag, a.Permissions[i].second.ACEFlag);
    EXPECT_EQ(e.Permissions[i].second.ACEType, a.Permissions[i].second.ACEType);
  }
  EXPECT_EQ(e.Rights.Items(), a.Rights.Items());
}

// Compares by position, so the same entries in another order fail. It fits any list whose elements
// offer Key, Info.TotSize and Info.TotFile; the text in what labels the failure.
template <typename Stats>
void ExpectSameEntries(const Stats& e, const Stats& a, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(e.Count(), a.Count());
  for (size_t i = 0; i < e.Count(); ++i) {
    EXPECT_EQ(e[i].Key, a[i].Key);
    EXPECT_EQ(e[i].Info.TotSize, a[i].Info.TotSize);
    EXPECT_EQ(e[i].Info.TotFile, a[i].Info.TotFile);
  }
}

// No count check is needed: N is deduced from both arguments, so lists of different length do not
// compile.
template <size_t N>
void ExpectSameFixed(const TFixedStats<N>& e, const TFixedStats<N>& a, const char* what) {
  SCOPED_TRACE(what);
  for (size_t i = 0; i < N; ++i) {
    EXPECT_EQ(e[i].Name, a[i].Name);
    EXPECT_EQ(e[i].TotSize, a[i].TotSize);
    EXPECT_EQ(e[i].TotFile, a[i].TotFile);
  }
}

inline void ExpectSameTop10(const TTop10Stats& e, const TTop10Stats& a, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(e.Count(), a.Count());
  for (size_t i = 0; i < e.Count(); ++i) {
    EXPECT_EQ(e[i].Key, a[i].Key);
    EXPECT_EQ(e[i].Info.FullPath, a[i].Info.FullPath);
    EXPECT_EQ(e[i].Info.FileSize, a[i].Info.FileSize);
    EXPECT_EQ(e[i].Info.FileCrtDate, a[i].Info.FileCrtDate);
    EXPECT_EQ(e[i].Info.FileModDate, a[i].Info.FileModDate);
    EXPECT_EQ(e[i].Info.FileAccDate, a[i].Info.FileAccDate);
  }
}

inline void ExpectSameSizing(const TSampleSizing& expected, const TSampleSizing& actual) {
  const TOutputObject& e = expected.Output;
  const TOutputObject& a = actual.Output;
  EXPECT_EQ(e.RunDateTime, a.RunDateTime);
  EXPECT_EQ(e.TotalSize, a.TotalSize);
  EXPECT_EQ(e.TotalFiles, a.TotalFiles);
  EXPECT_EQ(e.TotalDirectories, a.TotalDirectories);
  EXPECT_EQ(e.BlockSize, a.BlockSize);
  EXPECT_EQ(e.TotalDuration, a.TotalDuration);
  EXPECT_EQ(e.DriveSize, a.DriveSize);
  EXPECT_EQ(e.DriveUsed, a.DriveUsed);
  EXPECT_EQ(e.DriveFree, a.DriveFree);
  EXPECT_EQ(e.DriveType, a.DriveType);
  EXPECT_EQ(e.DirectorySized, a.DirectorySized);
  EXPECT_EQ(e.IsNovellShare, a.IsNovellShare);
  EXPECT_EQ(e.ActivityStartDate, a.ActivityStartDate);
  EXPECT_EQ(e.ActivityEndDate, a.ActivityEndDate);
  ExpectSameEntries(e.FileCustSizeStats, a.FileCustSizeStats, "size");
  ExpectSameEntries(e.FileCustNameSizeStats, a.FileCustNameSizeStats, "name length");
  ExpectSameEntries(e.FileCustCreateDateStats, a.FileCustCreateDateStats, "creation date");
  ExpectSameEntries(e.FileCustWriteDateStats, a.FileCustWriteDateStats, "modification date");
  ExpectSameEntries(e.FileCustAccessDateStats, a.FileCustAccessDateStats, "access date");
  ExpectSameEntries(e.FileTypeStats, a.FileTypeStats, "file type");
  ExpectSameEntries(e.FileExtentStats, a.FileExtentStats, "extension");
  ExpectSameEntries(e.FileOwnerStats, a.FileOwnerStats, "owner");
  ExpectSameFixed(e.AttrStats, a.AttrStats, "attributes");
  ExpectSameFixed(e.CreateTimeStats, a.CreateTimeStats, "creation hour");
  ExpectSameFixed(e.WriteTimeStats, a.WriteTimeStats, "modification hour");
  ExpectSameFixed(e.AccessTimeStats, a.AccessTimeStats, "access hour");
  ExpectSameTop10(e.Top10FileSizeStats, a.Top10FileSizeStats, "largest");
  ExpectSameTop10(e.Top10FileOldDateStats, a.Top10FileOldDateStats, "oldest");

  std::vector<const TSizingNode*> left, right;
  expected.Tree.ForEachNode([&](TSizingNode& n) { left.push_back(&n); });
  actual.Tree.ForEachNode([&](TSizingNode& n) { right.push_back(&n); });
  ASSERT_EQ(left.size(), right.size());
  for (size_t i = 0; i < left.size(); ++i) ExpectSameDir(*left[i], *right[i]);
}

}  // namespace orvalis::test
