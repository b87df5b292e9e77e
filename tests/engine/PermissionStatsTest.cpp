/*
 * Checks how permission records are gathered from the disk and from a NetWare client.
 * TFileAccessStats turns mode bits and POSIX ACLs into a list of names with access masks and
 * flags, tested on real files; TNovellRightsStats takes its lines from a client, replaced here by
 * a fake. Both announce the path they work on through the code section sink, which TRecordSections
 * captures. The last test covers copying of both kinds of record.
 */
#include <gtest/gtest.h>
#include <sys/acl.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/CodeSection.h"
#include "engine/FileAccessStats.h"
#include "engine/NovellRightsStats.h"
#include "platform/NetWareClient.h"
#include "platform/OwnerLookup.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

constexpr uint32_t kRX = kGenericRead | kGenericExecute;
constexpr uint32_t kRWX = kGenericRead | kGenericWrite | kGenericExecute;
// The flags expected on entries from a directory's default ACL, which apply to what is created in
// it and not to the directory itself.
constexpr uint8_t kInherit = kAceObjectInherit | kAceContainerInherit | kAceInheritOnly;

void SetAcl(const std::string& path, acl_type_t type, const char* text) {
  acl_t acl = acl_from_text(text);
  if (!acl) throw std::runtime_error(std::string("bad ACL text ") + text);
  // The result is kept until the ACL is freed, so that a failure does not leak it.
  const int rc = acl_set_file(path.c_str(), type, acl);
  acl_free(acl);
  if (rc != 0) throw std::runtime_error("acl_set_file failed on " + path);
}

struct TExpected {
  std::string Name;
  uint32_t Mask;
  uint8_t Flags;
};

void ExpectEntries(const TFileAccessStats& stats, const std::vector<TExpected>& expected) {
  // On a wrong count this leaves the helper before the loop can index past the end. The order of
  // the entries is part of the check.
  ASSERT_EQ(stats.Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(stats[i].first, expected[i].Name);
    EXPECT_EQ(stats[i].second.UserName, expected[i].Name);
    EXPECT_EQ(stats[i].second.AccessMask, expected[i].Mask);
    EXPECT_EQ(stats[i].second.ACEFlag, expected[i].Flags);
    EXPECT_EQ(stats[i].second.ACEType, 0);
  }
}

class TRecordSections {
 public:
  // The sink points to this object, so the destructor has to take it out again.
  TRecordSections() {
    SetCodeSectionSink([this](std::string_view t) { Texts.emplace_back(t); });
  }
  ~TRecordSections() { SetCodeSectionSink(nullptr); }
  std::vector<std::string> Texts;
};

}  // namespace

TEST(FileAccessStats, NamedEntriesOfARealDirectory) {
  test::TTempDir dir;
  const std::string path = dir.MakeDir("shared");
  // uid/gid 1 exist on every Debian system (daemon).
  SetAcl(path, ACL_TYPE_ACCESS, "u::rwx,u:1:rwx,g::r-x,g:1:rwx,m::r-x,o::--x");
  TRecordSections sections;
  TFileAccessStats stats;
  // The trailing slash is there on purpose: the announced text must show the path as it was given.
  stats.Gather(path + "/");
  // In the ACL set above, u:1 has rwx (7) and the mask r-x (5); 7 & 5 = 5 leaves read and execute.
  // The owner and the others are not subject to the mask, so the owner keeps rwx.
  const std::string owner = UserTrustee(OwnerNameOfUid(geteuid()));
  const std::string group = GroupTrustee(GroupNameOfGid(getegid()));
  // The mask takes write away from the named entries.
  ExpectEntries(stats, {{owner, kRWX, 0},
                        {UserTrustee(TrusteeNameOfUid(1)), kRX, 0},
                        {group, kRX, 0},
                        {GroupTrustee(GroupNameOfGid(1)), kRX, 0},
                        {"Everyone", kGenericExecute, 0}});
  ASSERT_FALSE(sections.Texts.empty());
  EXPECT_EQ(sections.Texts.back(), "NTFS Permissions - UpdateStats - FilePath: " + path + "/");
}

TEST(FileAccessStats, PlainModeBitsAndInheritedEntries) {
  test::TTempDir dir;
  const std::string file = dir.MakeFile("plain.txt");
  ::chmod(file.c_str(), 0640);
  // Mode 0640 gives read and write for the owner (6), read for the group (4) and nothing for the
  // others (0). The entry without rights is still listed, with mask 0.
  TFileAccessStats fileStats;
  fileStats.Gather(file);
  ExpectEntries(fileStats, {{UserTrustee(OwnerNameOfUid(geteuid())), kGenericRead | kGenericWrite, 0},
                            {GroupTrustee(GroupNameOfGid(getegid())), kGenericRead, 0},
                            {"Everyone", 0, 0}});

  const std::string path = dir.MakeDir("inherits");
  ::chmod(path.c_str(), 0750);
  SetAcl(path, ACL_TYPE_DEFAULT, "u::rwx,u:1:r-x,g::r-x,m::r-x,o::---");
  // The first three entries come from mode 0750, the rest from the default ACL. There the unnamed
  // owner and group appear as CREATOR OWNER and CREATOR GROUP, since the later creator is not
  // known yet; the mask line gets no entry.
  TFileAccessStats dirStats;
  dirStats.Gather(path);
  ExpectEntries(dirStats, {{UserTrustee(OwnerNameOfUid(geteuid())), kRWX, 0},
                           {GroupTrustee(GroupNameOfGid(getegid())), kRX, 0},
                           {"Everyone", 0, 0},
                           {"CREATOR OWNER", kRWX, kInherit},
                           {UserTrustee(TrusteeNameOfUid(1)), kRX, kInherit},
                           {"CREATOR GROUP", kRX, kInherit},
                           {"Everyone", 0, kInherit}});
}

TEST(FileAccessStats, UnreadablePathGivesTheErrorEntry) {
  test::TTempDir dir;
  TFileAccessStats stats;
  stats.Gather(dir / "missing");
  // An empty path fails like a missing one. The second Gather adds its entry to the first, so two
  // are expected.
  stats.Gather("");
  ASSERT_EQ(stats.Count(), 2u);
  for (const auto& [key, info] : stats.Items()) {
    EXPECT_EQ(key, "Error Adding Permission Information");
    EXPECT_EQ(info.UserName, "Exception");
    EXPECT_EQ(info.ACEType, 1);
    EXPECT_EQ(info.ACEFlag, 0);
    EXPECT_EQ(info.AccessMask, 0u);
  }
}

TEST(NovellRightsStats, TrusteeLinesFromTheClient) {
  class TFakeNetWare final : public TNetWareClient {
   public:
    bool IsPresent() const override { return true; }
    bool IsNetWareVolume(char) const override { return true; }
    std::optional<std::string> OwnerOf(std::string_view) const override { return std::nullopt; }
    std::vector<std::string> TrusteeRights(std::string_view path) const override {
      // A path with "broken" in it stands for a client that fails in the middle of a query.
      if (path.find("broken") != std::string_view::npos) throw std::runtime_error("no rights");
      return {"[RWCEMFA] ADMIN", "[R    F ] " + std::string(path)};
    }
  } fake;
  // The client is handed over as a pointer to a local object, so it is taken out again before the
  // test ends.
  SetNetWareClient(&fake);
  TRecordSections sections;
  TNovellRightsStats rights;
  rights.Gather("SYS:/data");
  EXPECT_EQ(rights.Items(), (std::vector<std::string>{"[RWCEMFA] ADMIN", "[R    F ] SYS:/data"}));
  EXPECT_EQ(sections.Texts.back(), "Netware Rights - UpdateStats - FilePath: SYS:/data");
  // A failed Gather must not leave the lines of the path before it.
  rights.Gather("SYS:/broken");
  EXPECT_EQ(rights.Count(), 0u);
  // Fills the list again, so that the last check shows the lines being removed and not just a list
  // that was already empty.
  rights.Gather("SYS:/data");
  SetNetWareClient(nullptr);
  rights.Gather("SYS:/data");  // the absent client fails: the lines go
  EXPECT_EQ(rights.Count(), 0u);
}

// A record is copied with its lists (the tree's copies, the comparison's): a copy has entries
// of its own, an empty list copies as empty, and clearing one side leaves the other.
TEST(FileAccessStats, CopiesHoldListsOfTheirOwn) {
  TFileAccessStats empty;
  const TFileAccessStats emptyCopy = empty;
  EXPECT_EQ(emptyCopy.Count(), 0u);
  EXPECT_TRUE(emptyCopy.Items().empty());

  TFileAccessStats stats;
  stats.Add("user:ann", {"ann", 0x1F01FF, 0, 0});
  // The copy is made between the two Add calls, so it must hold ann and never see bob.
  TFileAccessStats copy = stats;
  stats.Add("user:bob", {"bob", 0x120089, 0, 1});
  ASSERT_EQ(copy.Count(), 1u);
  EXPECT_EQ(copy[0].first, "user:ann");
  stats.Clear();
  EXPECT_EQ(stats.Count(), 0u);
  EXPECT_EQ(copy.Count(), 1u);
  // Assigning an empty record must also empty a copy that had entries.
  copy = stats;
  EXPECT_EQ(copy.Count(), 0u);

  TNovellRightsStats rights;
  rights.Add("[RWCEMFA] ADMIN");
  TNovellRightsStats rightsCopy = rights;
  rights.Clear();
  ASSERT_EQ(rightsCopy.Count(), 1u);
  EXPECT_EQ(rightsCopy.Items()[0], "[RWCEMFA] ADMIN");
}
