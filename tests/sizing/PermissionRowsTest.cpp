/*
 * Checks how access entries become the rows and check columns of a permissions grid, and when two
 * directories count as having the same permissions. The first tests feed hand-made masks, flags,
 * text lines and entry lists to the functions. The later ones set real ACLs on a temporary tree
 * and read them back through a Sizing or a file listing. The helpers turn masks and flags into
 * short strings, so a failed check shows which columns differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/OwnerLookup.h"
#include "sizing/PermissionRows.h"
#include "tests/support/AclFixture.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// The rights columns checked for a mask, as their grid letters in grid order.
std::string CheckedRights(uint32_t mask) {
  // Indexed by the value of TNtfsRight, so the order must follow that enum and there must be a
  // letter for each of the kNtfsRightCount rights.
  static const char* kLetters[] = {"A", "E", "D", "a", "e", "d", "X", "Ap", "Del", "C", "F", "O", "R", "Ch"};
  std::string shown;
  for (int r = 0; r < kNtfsRightCount; ++r)
    if (HasNtfsRight(mask, static_cast<TNtfsRight>(r))) shown += std::string(shown.empty() ? "" : " ") + kLetters[r];
  return shown;
}

// Each flag column has a one-letter name, so no blanks are needed between them: object inherit,
// container inherit and inherit only together read "COI".
std::string CheckedFlags(uint8_t flags) {
  static const char* kLetters[] = {"C", "O", "I", "P", "N"};
  std::string shown;
  for (int f = 0; f < kAceFlagColumnCount; ++f)
    if (HasAceFlag(flags, static_cast<TAceFlagColumn>(f))) shown += kLetters[f];
  return shown;
}

TFileAccessStats List(const std::vector<TFileAccessStats::TEntry>& entries) {
  TFileAccessStats list;
  for (const auto& [key, info] : entries) list.Add(key, info);
  return list;
}

// Accepts a node name with or without a trailing slash. The slash put before the name makes it
// match a whole path component, so "dup" does not find "mydup". The result belongs to the tree and
// is null when no child matches.
const TSizingNode* ChildNamed(const TSizingNode& node, const std::string& name) {
  for (const auto& child : node.Children())
    if (child->Name().ends_with("/" + name + "/") || child->Name().ends_with("/" + name)) return child.get();
  return nullptr;
}

}  // namespace

TEST(PermissionRows, CheckColumnsOfAMask) {
  struct TCase {
    uint32_t Mask;
    std::string Rights;
  };
  // Lower-case letters are the write columns; the grid's captions repeat letters.
  const std::vector<TCase> cases{
      {0x1F01FF, "F"},                            // full control hides the single rights
      {0x1F01FF | kGenericRead, "F"},             // and stays full with more bits
      {0x1200A9, "A E D X R"},                    // read and execute
      {0x1000A0, "A X"},                          // execute needs all three bits...
      {0x0000A0, "A"},                            // ...synchronize missing: no X
      {0x1F01FE, "A E a e d X Ap Del C O R Ch"},  // read data short of full control
      {0x40000 | 0x80000 | 0x10000 | 0x40, "Del C O Ch"},
      {kGenericRead | kGenericExecute, "A E D X R"},  // r-x as gathered
      {kGenericWrite, "a e d Ap R"},
      {0, ""},
  };
  // 0x1F01FE is full control without its lowest bit: F and D go, and the single rights that F had
  // hidden appear. The mask is printed in hex on failure, to match the table.
  for (const TCase& c : cases) EXPECT_EQ(CheckedRights(c.Mask), c.Rights) << std::hex << c.Mask;
  EXPECT_EQ(CheckedRights(0x10000000), "F");  // generic all
  EXPECT_EQ(CheckedFlags(0), "");
  EXPECT_EQ(CheckedFlags(kAceObjectInherit | kAceContainerInherit | kAceInheritOnly), "COI");
  EXPECT_EQ(CheckedFlags(kAceNoPropagate | kAceInherited), "PN");
  // An entry that grants nothing says so rather than "Allowed".
  EXPECT_EQ(AceTypeText({"u", kGenericRead, 0, 0}), "Allowed");
  EXPECT_EQ(AceTypeText({"u", kGenericRead, 0, 1}), "Denied");
  EXPECT_EQ(AceTypeText({"u", 0, 0, 0}), "No rights");
  // A denying entry reads "Denied" even with an empty mask; "No rights" is kept for allowing
  // entries that grant nothing.
  EXPECT_EQ(AceTypeText({"u", 0, 0, 1}), "Denied");
}

TEST(PermissionRows, NetWareLinesGiveTrusteeAndLetters) {
  // Collects the letters in the order of kNovellRightLetters, not in the order they stand in the
  // line.
  const auto letters = [](const TNovellRightsLine& line) {
    std::string shown;
    for (int i = 0; i < kNovellRightCount; ++i)
      if (line.Rights[static_cast<size_t>(i)]) shown += kNovellRightLetters[static_cast<size_t>(i)];
    return shown;
  };
  TNovellRightsLine admin = ParseNovellRightsLine("ADMIN [SRWECMFA]");
  EXPECT_EQ(admin.Trustee, "ADMIN");
  EXPECT_EQ(letters(admin), "SRWECMFA");
  TNovellRightsLine user = ParseNovellRightsLine("  USER1   [ R  F ]  ");
  EXPECT_EQ(user.Trustee, "USER1");
  EXPECT_EQ(letters(user), "RF");
  // X, ? and z are no right letters and are skipped, and the W in the second brackets is not read.
  EXPECT_EQ(letters(ParseNovellRightsLine("GUEST [RX?z] [W]")), "R");  // only the first brackets count
  TNovellRightsLine bare = ParseNovellRightsLine("NOBODY");
  EXPECT_EQ(bare.Trustee, "NOBODY");
  EXPECT_EQ(letters(bare), "");
  // With the closing bracket missing, the letters up to the end of the line still count.
  EXPECT_EQ(letters(ParseNovellRightsLine("OPEN [RF")), "RF");
}

TEST(PermissionRows, SameEntriesAreComparedAsSortedMultisets) {
  const TFileAccessStats::TEntry a{"alice", {"alice", 0x1200A9, 0, 0}};
  const TFileAccessStats::TEntry b{"bob", {"bob", 0x1200A9, 0, 0}};
  // This entry and the next two differ from a in one field each: the type, the flags and the mask.
  // Each difference alone must make the lists unequal.
  const TFileAccessStats::TEntry aDenied{"alice", {"alice", 0x1200A9, 0, 1}};
  const TFileAccessStats::TEntry aInherit{"alice", {"alice", 0x1200A9, kAceObjectInherit, 0}};
  const TFileAccessStats::TEntry aWrite{"alice", {"alice", 0x1201BF, 0, 0}};
  EXPECT_TRUE(SamePermissions(List({a, b}), List({b, a})));
  EXPECT_TRUE(SamePermissions(List({a, a, b}), List({a, b, a})));
  // Both lists have two entries and each entry of the first occurs in the second, so a one-way
  // search would call them equal. The next line swaps the roles, so repeats must be counted on
  // both sides.
  EXPECT_FALSE(SamePermissions(List({a, a}), List({a, b})));
  EXPECT_FALSE(SamePermissions(List({a, b}), List({a, a})));
  EXPECT_FALSE(SamePermissions(List({a}), List({aDenied})));
  EXPECT_FALSE(SamePermissions(List({a}), List({aInherit})));
  EXPECT_FALSE(SamePermissions(List({a}), List({aWrite})));
  EXPECT_FALSE(SamePermissions(List({a}), List({a, b})));
  EXPECT_FALSE(SamePermissions(List({}), List({})));  // a directory with no entries always shows
}

TEST(PermissionRows, GridRowsAfterARealSizing) {
  test::TTempDir dir;
  test::TAclTree acl(dir);
  test::TRunHarness harness{TSizingSettings{}};
  harness.Input.SetPrompts(&harness.Prompts);
  harness.Input.Directory = acl.Top;
  // Set before StartSizing, since the lists compared below are the ones the run stores in the
  // nodes.
  harness.Input.DoUpdateFileAccessStats = true;
  ASSERT_TRUE(harness.Run.StartSizing(false));
  const TSizingNode& top = *harness.Tree.First();
  const TFileAccessStats& list = top.Data().Permissions;
  struct TRow {
    std::string Trustee;
    std::string Rights;
    std::string Flags;
  };
  // The mask keeps write from the named user; "Everyone" has nothing; the default entries carry
  // the inherit flags.
  const std::vector<TRow> expected{{UserTrustee(OwnerNameOfUid(geteuid())), "A E D a e d X Ap R", ""},
                                   {UserTrustee(TrusteeNameOfUid(1)), "A E D X R", ""},
                                   {GroupTrustee(GroupNameOfGid(getegid())), "A E D X R", ""},
                                   {"Everyone", "", ""},
                                   {"CREATOR OWNER", "A E D a e d X Ap R", "COI"},
                                   {UserTrustee(TrusteeNameOfUid(1)), "A E D X R", "COI"},
                                   {"CREATOR GROUP", "A E D X R", "COI"},
                                   {"Everyone", "", "COI"}};
  // Stops the test on a different count, as the loop below indexes both lists by the same row.
  // Rows are compared by position, so their order is checked too.
  ASSERT_EQ(list.Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].first, expected[i].Trustee);
    EXPECT_EQ(CheckedRights(list[i].second.AccessMask), expected[i].Rights);
    EXPECT_EQ(CheckedFlags(list[i].second.ACEFlag), expected[i].Flags);
    EXPECT_EQ(AceTypeText(list[i].second), expected[i].Rights.empty() ? "No rights" : "Allowed");
  }
  const TSizingNode* same = ChildNamed(top, "same");
  const TSizingNode* dup = ChildNamed(top, "dup");
  const TSizingNode* other = ChildNamed(top, "other");
  // Ends the test if a child was not found, before the pointers are followed.
  ASSERT_TRUE(same && dup && other);
  EXPECT_TRUE(SamePermissions(same->Data().Permissions, list));
  // dup has as many entries as the top directory and still differs, so comparing counts would not
  // be enough.
  EXPECT_EQ(dup->Data().Permissions.Count(), list.Count());
  EXPECT_FALSE(SamePermissions(dup->Data().Permissions, list));
  EXPECT_FALSE(SamePermissions(other->Data().Permissions, list));
  // The child of other matches the top directory although its own parent does not: the result
  // depends only on the two lists passed in.
  EXPECT_TRUE(SamePermissions(other->Child(0).Data().Permissions, list));
}

TEST(PermissionRows, FilesOfADirectoryWithTheirOwnEntries) {
  test::TTempDir dir;
  dir.MakeFile("d/one.txt", 1);
  dir.MakeFile("d/two.txt", 1);
  dir.MakeDir("d/sub");
  ::symlink("one.txt", (dir / "d/link").c_str());
  // Five ACL entries become four rows, as the count below shows: the mask entry gets no row of its
  // own. The named user comes second, after the owner.
  test::SetAcl(dir / "d/two.txt", ACL_TYPE_ACCESS, "u::rw-,u:1:r--,g::---,m::r--,o::---");
  std::vector<std::string> asked;
  // The callback receives a path for each file, three in all, and returns true to let the listing
  // go on.
  const auto files = ListFilePermissions(dir / "d", [&](const std::string& path) {
    asked.push_back(path);
    return true;
  });
  ASSERT_TRUE(files);
  std::vector<std::string> names;
  for (const TFilePermissions& f : *files) names.push_back(f.Name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link", "one.txt", "two.txt"}));  // no sub-directory
  ASSERT_EQ(asked.size(), 3u);
  for (const TFilePermissions& f : *files) {
    if (f.Name != "two.txt") continue;
    ASSERT_EQ(f.Permissions.Count(), 4u);
    EXPECT_EQ(f.Permissions[1].first, UserTrustee(TrusteeNameOfUid(1)));
    EXPECT_EQ(CheckedRights(f.Permissions[1].second.AccessMask), "A E D R");
  }
  // Stopped at the second file: nothing comes back.
  int calls = 0;
  // The first call gives 1 < 2 and goes on, the second 2 < 2 and stops. The files already read are
  // dropped, so a caller cannot take a partial list for a whole one.
  EXPECT_FALSE(ListFilePermissions(dir / "d", [&](const std::string&) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  // A missing directory gives a list that is present but empty, unlike a stopped listing, which
  // gives none. Passing no callback is allowed here.
  EXPECT_TRUE(ListFilePermissions(dir / "missing", nullptr)->empty());
}
