// Sizings of "FTP:" entries against a real FTP server over a fixture tree, compared directory by
// directory with a local Sizing of the same tree.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "compare/DiffStatus.h"
#include "compare/SizingComparison.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "engine/ListRoutines.h"
#include "sizing/ftp/FtpConnect.h"
#include "tests/ftp/FtpRunHarness.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;
using namespace orvalis::test;

namespace {

// Files of several sizes, an empty directory, hidden entries, spaces in names, three levels.
void MakeFixture(const TTempDir& dir) {
  // Nine files totalling 130636 bytes sit beneath "pub", and later tests rely on these exact names
  // and sizes: the figure checks add the sizes up by hand, and the comparison test rewrites y.txt
  // and removes "space name". A change here has to be carried into them.
  dir.MakeFile("pub/a.txt", 100);
  dir.MakeFile("pub/b.bin", 5000);
  dir.MakeFile("pub/.hidden", 7);
  dir.MakeFile("pub/docs/x.doc", 1);
  dir.MakeFile("pub/docs/y.txt", 2048);
  dir.MakeFile("pub/docs/deep/z.txt", 3);
  dir.MakeFile("pub/docs/deep/er/w", 123456);
  // No file would bring this directory into being, so it is made by itself; it tests that a
  // directory with nothing to count compares equal in both trees.
  dir.MakeDir("pub/empty");
  dir.MakeFile("pub/space name/f g.txt", 10);
  dir.MakeFile("pub/.config/c", 11);
  dir.MakeFile("outside.txt", 999);  // beside the entry's directory: never counted
}

// Sizes "pub" through the local engine with default settings and returns its rows by path, as the
// reference for the FTP result. The comparison can hold only if the keys leave out the root's own
// name, because one tree is rooted at "FTP:mirror/pub/" and the other at a temporary path.
std::map<std::string, TDirFiguresRow> LocalFigures(const TTempDir& dir) {
  TRunHarness local{TSizingSettings{}};
  local.Input.Directory = dir / "pub";
  EXPECT_TRUE(local.Run.StartSizing(false));
  EXPECT_FALSE(local.Tree.IsEmpty());
  // The ASSERT macros need a void function, so a failed Sizing is recorded by the EXPECTs above
  // and an empty map goes back; First() is then not dereferenced on an empty tree.
  return local.Tree.IsEmpty() ? std::map<std::string, TDirFiguresRow>{} : FiguresByPath(*local.Tree.First());
}

// One way of running the server. The options are filled by position: user, password, TLS, and a
// last flag that the "ListWithoutMlsd" case sets.
struct TServerCase {
  const char* Name;
  TFtpServerOptions Options;
};

class FtpSizingMatchesLocal : public testing::TestWithParam<TServerCase> {};

}  // namespace

TEST_P(FtpSizingMatchesLocal, PerDirectorySizesAndCounts) {
  TTempDir dir;
  MakeFixture(dir);
  const TServerCase& c = GetParam();
  // Declared after the directory it serves, so it is destroyed before that directory object is.
  TFtpTestServer server(dir.Path(), c.Options);
  ASSERT_TRUE(server.Started());
  TFtpClientSettings settings;
  // The test server's certificate has to be named as trusted, otherwise the connection ends as in
  // the "certificate not trusted" failure case.
  if (c.Options.Tls) settings.CaFile = server.TrustedCertificate();
  TFtpRunHarness ftp(settings);
  // An empty user in the options means an anonymous server, while the site entry is given the
  // login name in full.
  const std::string user = c.Options.User.empty() ? "anonymous" : c.Options.User;
  ftp.AddSite("Mirror", server.Address(), user, c.Options.Password, c.Options.Tls);
  // The alias in another case names the same site.
  ASSERT_TRUE(ftp.Size("FTP:mirror/pub"));
  // Fatal on purpose: the lines below dereference First(). The prompts are printed because they
  // say why a Sizing came back empty.
  ASSERT_EQ(ftp.Tree.TopLevelCount(), 1u) << JoinList(ftp.Prompts.Messages(), '\n');
  const TDirInfo& top = ftp.Tree.First()->Data();
  EXPECT_EQ(ftp.Tree.First()->Name(), "FTP:mirror/pub/");
  EXPECT_EQ(FiguresByPath(*ftp.Tree.First()), LocalFigures(dir));
  // Checked against a sum written out by hand, because an error shared by the local and the FTP
  // Sizing would pass the comparison above. Had outside.txt been counted, the size would be 131635
  // instead of 130636.
  EXPECT_EQ(top.DirSize, 100 + 5000 + 7 + 1 + 2048 + 3 + 123456 + 10 + 11);
  // Block size 1: no wasted space; modification dates only.
  EXPECT_EQ(ftp.Output.BlockSize, 1);
  EXPECT_EQ(top.ActDirSize, top.DirSize);
  EXPECT_EQ(top.LastCrtDate, 0);
  EXPECT_EQ(top.LastAccDate, 0);
  EXPECT_GT(top.LastModDate, 0);
  EXPECT_TRUE(ftp.Prompts.Messages().empty()) << JoinList(ftp.Prompts.Messages(), '\n');
  // Child names carry the whole FTP path with one trailing "/".
  std::vector<std::string> names;
  for (const auto& child : ftp.Tree.First()->Children()) names.push_back(child->Name());
  // The name with a space matters most where the server sends plain LIST lines, in which spaces
  // also separate the fields.
  EXPECT_NE(std::find(names.begin(), names.end(), "FTP:mirror/pub/space name/"), names.end());
}

// Runs the same test once for each way of logging in and listing. The last argument makes the case
// name the test's suffix, so names must be unique and made of characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Servers, FtpSizingMatchesLocal,
                         testing::Values(TServerCase{"Anonymous", {}},
                                         TServerCase{"UserAndPassword", {"sizer", "s3cret", false, false}},
                                         TServerCase{"ExplicitTls", {"sizer", "pw", true, false}},
                                         TServerCase{"ListWithoutMlsd", {"", "", false, true}}),
                         [](const testing::TestParamInfo<TServerCase>& param) { return param.param.Name; });

namespace {

// An entry that cannot be sized and the messages it must raise. Only the beginnings are compared,
// so the cause that follows "Error: " may vary in wording.
struct TFailureCase {
  const char* Name;
  const char* Entry;
  std::vector<std::string> MessageStarts;  // each message begins so, in order
};

}  // namespace

// Each failure shows its messages and skips the entry; the local directory after it is sized.
TEST(FtpSizingFailures, EachShowsItsMessagesAndTheRestOfTheSizingGoesOn) {
  TTempDir dir;
  MakeFixture(dir);
  // The three servers share one tree, so the cases differ in how the site is reached and not in
  // what it holds.
  TFtpTestServer open(dir.Path());
  TFtpTestServer guarded(dir.Path(), {"sizer", "right", false, false});
  TFtpTestServer tls(dir.Path(), {"", "", true, false});
  ASSERT_TRUE(open.Started() && guarded.Started() && tls.Started());
  const std::string refused = "127.0.0.1:1";  // nothing listens on port 1
  const std::vector<TFailureCase> cases = {
      {"site not configured", "FTP:nosuch/pub", {std::string(kFtpSiteNotConfigured)}},
      {"wrong password",
       "FTP:guarded/pub",
       {"Problem connecting to the FTP Server: " + guarded.Address() + "\n\r\n\rError: ",
        "Failed to connect to the FTP Server:guarded"}},
      {"nothing listening",
       "FTP:refused/pub",
       {"Problem connecting to the FTP Server: " + refused + "\n\r\n\rError: ",
        "Failed to connect to the FTP Server:refused"}},
      {"certificate not trusted",
       "FTP:tls/pub",
       {"Problem connecting to the FTP Server: " + tls.Address() + "\n\r\n\rError: ",
        "Failed to connect to the FTP Server:tls"}},
      {"password saved under another passphrase",
       "FTP:unread/pub",
       {"Problem connecting to the FTP Server: unread.example.org\n\r\n\rError: The saved password of this site "
        "could not be deciphered",
        "Failed to connect to the FTP Server:unread"}},
      {"missing directory",
       "FTP:open/nothere",
       {"Problem Changing to Directory: /nothere\n\r on FTP Server: open\n\r\n\rError: ",
        "Failed to change to Directory: nothere on sever: open"}},
  };
  // A new harness for each case keeps messages and trees from carrying over. All sites but
  // "nosuch" are configured each time, and the entry chooses which of them is used.
  for (const TFailureCase& c : cases) {
    TFtpRunHarness ftp;
    ftp.AddSite("open", open.Address());
    ftp.AddSite("guarded", guarded.Address(), "sizer", "wrong");
    ftp.AddSite("refused", refused);
    ftp.AddSite("tls", tls.Address(), "anonymous", "", true);
    // Given straight to the site list, because this case needs the last field, the saved form of
    // the password, while the plain password stays empty.
    ftp.Sites.AddSite({"unread", "unread.example.org", "u", "", false, "c2VhbGVkIGVsc2V3aGVyZQ=="}, ftp.Prompts);
    // "/" binds tighter than "+", so the local path is built first and then joined. The result is
    // a list of two entries separated by "|", with the failing one in front.
    ASSERT_TRUE(ftp.Size(std::string(c.Entry) + "|" + dir / "pub")) << c.Name;
    const std::vector<std::string> messages = ftp.Prompts.Messages();
    // The counts must agree before the loop uses one index for both lists; an extra message fails
    // here too.
    ASSERT_EQ(messages.size(), c.MessageStarts.size()) << c.Name << ": " << JoinList(messages, '\n');
    for (size_t i = 0; i < messages.size(); ++i)
      EXPECT_EQ(messages[i].substr(0, c.MessageStarts[i].size()), c.MessageStarts[i]) << c.Name;
    ASSERT_FALSE(ftp.Tree.IsEmpty()) << c.Name;
    ASSERT_EQ(ftp.Tree.First()->ChildCount(), 1u) << c.Name;  // the root holds the local directory only
    // All nine fixture files are found, so the failed entry in front did not cut the local one
    // short.
    EXPECT_EQ(ftp.Tree.First()->Child(0).Data().DirFiles, 9) << c.Name;
  }
}

// Esc while the server keeps a listing back ends the wait at once, not at the timeout.
TEST(FtpSizingFailures, AbortEndsAListingTheServerHoldsBack) {
  TFtpTestServer server(TFtpTestServer::THostile{});
  ASSERT_TRUE(server.Started());
  TFtpClientSettings settings;
  // Far longer than the 30 seconds allowed below, so a pass cannot come from the timeout running
  // out.
  settings.TimeoutSeconds = 300;
  TFtpRunHarness ftp(settings);
  ftp.AddSite("evil", server.Address());
  const auto start = std::chrono::steady_clock::now();
  // Sets the abort flag from inside the event callback once 300 ms have passed. This works only if
  // events keep being handled while the listing is awaited.
  ftp.Progress.OnEvents = [&](long) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) ftp.Abort = true;
  };
  // An interrupted Sizing still returns true; the interruption shows in the emptied tree and in
  // the message.
  ASSERT_TRUE(ftp.Size("FTP:evil/pub/stall"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(ftp.Tree.IsEmpty());
  EXPECT_EQ(
      ftp.Prompts.Messages(),
      std::vector<std::string>{
          "Sizing has been Interrupted before completing!\n\rSizing Data is not accurate... and will be deleted!"});
}

namespace {

// The fixture tree served by an anonymous server, sized as the site "mirror".
class FtpSizingResults : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the server is already started on the
  // directory when the files appear in it.
  FtpSizingResults() { MakeFixture(Dir); }
  // Every call builds its own harness and hands it over, so the results of two Sizings can be held
  // side by side. It returns a value and so can only use EXPECT; callers that go on to read the
  // tree must check it themselves.
  std::unique_ptr<TFtpRunHarness> SizeMirror(const std::string& directory) {
    auto ftp = std::make_unique<TFtpRunHarness>();
    ftp->AddSite("mirror", Server.Address());
    EXPECT_TRUE(Server.Started());
    EXPECT_TRUE(ftp->Size(directory));
    EXPECT_FALSE(ftp->Tree.IsEmpty());
    return ftp;
  }
  // Must stay ahead of Server, whose initialiser reads its path.
  TTempDir Dir;
  TFtpTestServer Server{Dir.Path()};
};

}  // namespace

// An FTP Sizing is saved and read back like any other: names, figures and block size.
TEST_F(FtpSizingResults, AreSavedAndReadBackLikeAnySizing) {
  const auto sized = SizeMirror("FTP:mirror/pub");
  TFtpRunHarness& ftp = *sized;
  ASSERT_FALSE(ftp.Tree.IsEmpty());
  // Written beside "pub" and not inside it, so the file is no part of the tree that was sized.
  const std::string file = Dir / "ftp.OUT";
  SaveOutputXML(ftp.Output, ftp.Tree, file);
  TOutputObject loaded(ftp.Input);
  TSizingTree tree;
  ASSERT_TRUE(LoadOutputXML(loaded, tree, file, ftp.Prompts).Complete);
  ASSERT_FALSE(tree.IsEmpty());
  EXPECT_EQ(tree.First()->Name(), "FTP:mirror/pub/");
  EXPECT_EQ(loaded.BlockSize, 1);
  // The entry as it was typed, without the trailing "/" that the tree's root name carries.
  EXPECT_EQ(loaded.DirectorySized, "FTP:mirror/pub");
  EXPECT_EQ(FiguresByPath(*tree.First()), FiguresByPath(*ftp.Tree.First()));
}

// Two FTP Sizings of a site, before and after changes, stored in a database and compared.
TEST_F(FtpSizingResults, AreStoredAndComparedLikeAnySizing) {
  // Called once before and once after the changes, each time with a harness of its own, so the
  // first tree stays as it was.
  const auto size = [&] { return SizeMirror("FTP:mirror/pub"); };
  const auto before = size();
  Dir.MakeFile("pub/docs/y.txt", 3048);  // grew by 1000
  std::filesystem::remove_all(Dir / "pub/space name");
  Dir.MakeFile("pub/new/n.bin", 500);
  const auto after = size();

  std::unique_ptr<TDbConnection> db = OpenConnection(Dir / "history.sqlite", true);
  CreateSchema(*db);
  // The two runs lie moments apart, so they are given fixed times a day apart to keep older and
  // newer distinct.
  before->Output.RunDateTime = EncodeDateTime(2026, 11, 1, 2, 0, 0);
  after->Output.RunDateTime = EncodeDateTime(2026, 11, 2, 2, 0, 0);
  const int32_t older = SaveSizingToDB(*db, before->Output, before->Tree, "before", -1);
  const int32_t newer = SaveSizingToDB(*db, after->Output, after->Tree, "after", -1);
  // The older Sizing goes first, which makes growth positive: y.txt goes from 2048 to 3048 bytes
  // and "docs" shows 1000.
  TDiffTree diff = CompareStoredTrees(*db, older, *db, newer);
  RefreshPercentDiffs(diff, TTreeCompareField::Size);
  // A missing directory is reported by name, and NoChange is returned merely to avoid a null
  // dereference; the test has failed by then.
  const auto status = [&](const char* name) {
    const TDiffNode* node = diff.Find(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? RowStatus(node->Data(), TTreeCompareField::Size) : TDiffStatus::NoChange;
  };
  EXPECT_EQ(status("FTP:mirror/pub/docs/"), TDiffStatus::Increase);
  EXPECT_EQ(diff.Find("FTP:mirror/pub/docs/")->Data().DiffSize, 1000);
  // Growth in y.txt belongs to "docs" and those above it; the directory below must not be marked.
  EXPECT_EQ(status("FTP:mirror/pub/docs/deep/"), TDiffStatus::NoChange);
  EXPECT_EQ(status("FTP:mirror/pub/space name/"), TDiffStatus::RemovedDirectory);
  EXPECT_EQ(status("FTP:mirror/pub/new/"), TDiffStatus::NewDirectory);
}

// A local directory before an FTP entry keeps its block size; the FTP files count at their sizes.
TEST_F(FtpSizingResults, LocalEntriesBesideFtpKeepTheirBlockSize) {
  const auto sized = SizeMirror(Dir / "pub" + "|FTP:mirror/pub");
  TFtpRunHarness& ftp = *sized;
  // With two entries First() is a common root above both, unlike the single-entry tests, where it
  // is the directory itself.
  ASSERT_EQ(ftp.Tree.First()->ChildCount(), 2u);
  // The two are told apart by name, so the test does not depend on the order of the children.
  const TDirInfo& local = ftp.Tree.First()->Child(0).Name().starts_with("FTP:") ? ftp.Tree.First()->Child(1).Data()
                                                                                : ftp.Tree.First()->Child(0).Data();
  const TDirInfo& remote = ftp.Tree.First()->Child(0).Name().starts_with("FTP:") ? ftp.Tree.First()->Child(0).Data()
                                                                                 : ftp.Tree.First()->Child(1).Data();
  EXPECT_GT(ftp.Output.BlockSize, 1);
  EXPECT_GT(local.ActDirSize, local.DirSize);  // rounded up to whole blocks
  EXPECT_EQ(std::fmod(local.ActDirSize, ftp.Output.BlockSize), 0);
  // The remote figure stays unrounded although the Sizing as a whole now has a block size above 1.
  EXPECT_EQ(remote.ActDirSize, remote.DirSize);
  EXPECT_EQ(remote.DirSize, local.DirSize);
}

// A server that takes the connection and never says a word: the timeout ends the wait with a
// message, the window never froze.
TEST(FtpSizingFailures, ASilentServerTimesOutWithAMessage) {
  // Nothing ever calls accept: the kernel completes the connection from the listen backlog, so the
  // client connects and then waits for a greeting that does not come.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  // The address was bound with port 0, so the system picked a free port; it is read back here for
  // the site entry.
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  TFtpClientSettings settings;
  settings.TimeoutSeconds = 1;
  TFtpRunHarness ftp(settings);
  ftp.AddSite("silent", "127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  long pumped = 0;
  ftp.Progress.OnEvents = [&](long) { ++pumped; };
  ASSERT_TRUE(ftp.Size("FTP:silent/pub"));
  ::close(listener);
  const std::vector<std::string> messages = ftp.Prompts.Messages();
  ASSERT_EQ(messages.size(), 2u) << JoinList(messages, '\n');
  EXPECT_NE(messages[0].find("No answer within 1 seconds"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[1], "Failed to connect to the FTP Server:silent");
  // More than ten callbacks within a one-second timeout show that the wait is cut into short turns
  // and is not one blocking call.
  EXPECT_GT(pumped, 10);  // the window's events went on while the server kept silent
}
