// A server that sends what broken or malicious servers send: the Sizing ends, bounded, with
// every bad entry left out and named in the log, and everything else counted.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ListRoutines.h"
#include "tests/ftp/FtpRunHarness.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

bool Logged(const TRecordingRunLog& log, std::string_view part) {
  return std::any_of(log.LogLines.begin(), log.LogLines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

const TSizingNode* ChildNamed(const TSizingNode& node, const std::string& name) {
  for (const auto& child : node.Children())
    if (child->Name() == name) return child.get();
  return nullptr;
}

}  // namespace

TEST(HostileFtpServer, BadEntriesAreSkippedAndLoggedAndTheRestIsSized) {
  TFtpTestServer server(TFtpTestServer::THostile{});
  ASSERT_TRUE(server.Started());
  TFtpClientSettings settings;
  settings.TimeoutSeconds = 2;            // the stalled listing gives up soon
  settings.MaxListingBytes = 256u << 10;  // and the endless one is cut early
  TFtpRunHarness ftp(settings);
  ftp.AddSite("evil", server.Address());
  ASSERT_TRUE(ftp.Size("FTP:evil/pub"));
  ASSERT_EQ(ftp.Tree.TopLevelCount(), 1u) << JoinList(ftp.Prompts.Messages(), '\n');
  const TSizingNode& pub = *ftp.Tree.First();

  // good.txt, baddate.txt (without a date) and the link itself, which is not followed.
  EXPECT_EQ(pub.Data().CurrDirFiles, 3);
  EXPECT_EQ(pub.Data().CurrDirSize, 100 + 7 + 1);
  for (const char* part : {"(the name \".\")", "(the name \"..\")", "../../etc/passwd", "a/b", "../up",
                           "(an impossible size)", "(a NUL in the name)", "not understood: this is not a listing line",
                           "date not understood, the file counts without one", "deeper than 100 levels",
                           "FTP directory could not be listed"})
    EXPECT_TRUE(Logged(ftp.Log, part)) << part;

  // Four directories; the one that leads into itself ends at the depth bound.
  ASSERT_EQ(pub.ChildCount(), 4u);
  const TSizingNode* deeper = ChildNamed(pub, "FTP:evil/pub/deeper/");
  ASSERT_NE(deeper, nullptr);
  int levels = 0;
  for (const TSizingNode* n = deeper; n; n = n->ChildCount() ? &n->Child(0) : nullptr) ++levels;
  EXPECT_EQ(levels, 100);
  EXPECT_EQ(deeper->Data().DirFiles, 100);

  // The endless listing counts what came before it was cut; the stalled and locked ones hold nothing.
  const TSizingNode* endless = ChildNamed(pub, "FTP:evil/pub/endless/");
  ASSERT_NE(endless, nullptr);
  EXPECT_GT(endless->Data().CurrDirFiles, 100);
  for (const char* name : {"FTP:evil/pub/stall/", "FTP:evil/pub/locked/"}) {
    const TSizingNode* node = ChildNamed(pub, name);
    ASSERT_NE(node, nullptr) << name;
    EXPECT_EQ(node->Data().DirFiles, 0) << name;
    EXPECT_TRUE(node->Data().Unreadable) << name;
  }
  EXPECT_EQ(pub.Data().DirFiles, 3 + 100 + endless->Data().DirFiles);
}
