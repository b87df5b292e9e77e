#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "sizing/IdentitySet.h"

namespace orvalis {
namespace {

// Identities met once answer true, again false: across growth of the table, for inodes in
// sequence (as one file system hands them out) and scattered, the same inode on two devices,
// inode 0, and after Clear.
TEST(IdentitySet, EachIdentityIsNewOnceAcrossGrowthAndClear) {
  TIdentitySet set;
  std::set<std::pair<uint32_t, uint64_t>> expected;
  const auto insert = [&](uint32_t device, uint64_t inode) {
    EXPECT_EQ(set.Insert(device, inode), expected.insert({device, inode}).second) << device << ":" << inode;
  };
  for (uint64_t inode = 0; inode < 5000; ++inode) insert(2049, inode);
  for (uint64_t inode = 0; inode < 5000; inode += 3) insert(2049, inode);  // all seen
  for (uint64_t inode = 0; inode < 5000; inode += 7) insert(2050, inode);  // another device
  for (uint64_t i = 1; i < 3000; ++i) insert(static_cast<uint32_t>(i % 5), i * 0x9E3779B97F4Aull);
  for (uint64_t i = 1; i < 3000; i += 2) insert(static_cast<uint32_t>(i % 5), i * 0x9E3779B97F4Aull);
  insert(0, 0);
  insert(0, 0);
  EXPECT_EQ(set.Size(), expected.size());

  set.Clear();
  EXPECT_EQ(set.Size(), 0u);
  EXPECT_TRUE(set.Insert(2049, 17));
  EXPECT_FALSE(set.Insert(2049, 17));
}

}  // namespace
}  // namespace orvalis
