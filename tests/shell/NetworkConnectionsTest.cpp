// Network connections through a fake gio on PATH that records its arguments and standard input
// and fails as told; the message for each failure; the network mounts of a mount table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/NetworkConnections.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

// Each test has its own temporary folder, with a bin folder put first on PATH, so a call that
// names no program of its own runs the fake gio. What the fake was given is read back from files
// in Dir, and what it shall answer is told through environment variables, which it inherits as a
// child process.
class NetworkConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to be there before the script is written, as an ofstream creates files but no
    // folders. In the script an empty FAKE_GIO_ERROR prints nothing, and an unset or empty
    // FAKE_GIO_STATUS ends it with 0.
    Bin = Dir.MakeDir("bin");
    // Arguments one a line, standard input as read, then the failure asked for.
    std::ofstream(Bin + "/gio") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$FAKE_GIO_DIR/arguments\"\n"
                                   "cat > \"$FAKE_GIO_DIR/input\"\n"
                                   "[ -n \"$FAKE_GIO_ERROR\" ] && echo \"$FAKE_GIO_ERROR\" >&2\n"
                                   "exit ${FAKE_GIO_STATUS:-0}\n";
    ::chmod((Bin + "/gio").c_str(), 0755);
    // getenv may return null, from which no std::string can be made. The value is copied before
    // setenv, which may invalidate the pointer. The old path stays behind Bin because the script
    // itself still needs cat.
    OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (Bin + ":" + OldPath).c_str(), 1);
    ::setenv("FAKE_GIO_DIR", Dir.Path().c_str(), 1);
  }
  // The environment belongs to the whole process, so a failure asked for here would otherwise
  // reach the tests that run afterwards.
  void TearDown() override {
    ::setenv("PATH", OldPath.c_str(), 1);
    ::unsetenv("FAKE_GIO_STATUS");
    ::unsetenv("FAKE_GIO_ERROR");
  }
  // Call it before the command that shall fail: the child gets the environment as it is when it
  // starts. The setting holds for later commands too, until the next call or TearDown.
  void FailWith(int status, const std::string& error) {
    ::setenv("FAKE_GIO_STATUS", std::to_string(status).c_str(), 1);
    ::setenv("FAKE_GIO_ERROR", error.c_str(), 1);
  }

  test::TTempDir Dir;
  std::string Bin;
  std::string OldPath;
};

TEST_F(NetworkConnectionsTest, ThePasswordGoesToGiosInputNeverOnItsCommandLine) {
  struct TCase {
    TNetworkShare Share;
    const char* Arguments;
    const char* Input;
  };
  // For smb the user, the domain and the password go to the input on a line each, and an empty one
  // keeps its line, as in the last row. For sftp the user goes into the address and only the
  // password is sent; a user already in the address wins, so bob stays although ann is given. The
  // "--" ends the options, so what follows is taken as an address.
  const TCase cases[] = {
      {{"smb://fileserver/projects", "ann", "WORKGROUP", "s3cret pass"},
       "mount\n--\nsmb://fileserver/projects\n",
       "ann\nWORKGROUP\ns3cret pass\n"},
      {{"sftp://backup.local/srv", "ann", "", "s3cret pass"},
       "mount\n--\nsftp://ann@backup.local/srv\n",
       "s3cret pass\n"},
      {{"sftp://bob@backup.local/srv", "ann", "", "s3cret pass"},
       "mount\n--\nsftp://bob@backup.local/srv\n",
       "s3cret pass\n"},
      {{"nfs://nas/export", "", "", ""}, "mount\n--\nnfs://nas/export\n", "\n"},
      // An address that looks like an option stays an address.
      {{"smb://-x/share", "", "", "p"}, "mount\n--\nsmb://-x/share\n", "\n\np\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Share.Url);
    const TGioOutcome outcome = MountShare(c.Share);
    EXPECT_TRUE(outcome.Started);
    EXPECT_EQ(outcome.ExitStatus, 0);
    EXPECT_EQ(ConnectMessage(outcome), "");
    const std::string arguments = test::ReadAll(Dir / "arguments");
    EXPECT_EQ(arguments, c.Arguments);
    // Looks for the first word of the password alone, so a password split at its blank would be
    // found too.
    EXPECT_EQ(arguments.find("s3cret"), std::string::npos);
    EXPECT_EQ(test::ReadAll(Dir / "input"), c.Input);
  }
}

TEST_F(NetworkConnectionsTest, GiosFailuresBecomeTheMessages) {
  struct TCase {
    int Status;
    const char* Error;
    const char* Connect;
    const char* Disconnect;
  };
  // The same error can give different messages: "Permission denied" means a wrong password when
  // connecting, but has no message of its own when disconnecting, where gio's text is shown
  // instead. In the last row the "Password:" prompt is dropped and only gio's error line is shown.
  // The line break that echo adds at the end is not part of the message.
  const TCase cases[] = {
      {0, "", "", ""},
      {2, "gio: smb://fileserver/projects/: Failed to mount Windows share: Permission denied",
       "Connection Failed - Invalid Password!",
       "Disconnection of Remote Drive Failed!\n\n"
       "gio: smb://fileserver/projects/: Failed to mount Windows share: "
       "Permission denied"},
      {2, "gio: sftp://ann@backup.local/: Network is unreachable", "Connection Failed - No Network Present!",
       "Disconnect Failed - No Network Present!"},
      {2, "gio: Cannot allocate memory", "Connection Failed - Not Enough Memory!",
       "Disconnect Failed - Not Enough Memory!"},
      {2, "Password:\ngio: smb://x/: The specified location is not mounted",
       "Connection to Remote Drive Failed!\n\ngio: smb://x/: The specified location is not mounted",
       "Disconnection of Remote Drive Failed!\n\ngio: smb://x/: The specified location is not mounted"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    FailWith(c.Status, c.Error);
    EXPECT_EQ(ConnectMessage(MountShare({"smb://fileserver/projects", "ann", "", "pw"})), c.Connect);
    EXPECT_EQ(DisconnectMessage(UnmountShare("/mnt/projects")), c.Disconnect);
    // Each run of the fake overwrites the file, so after both commands it holds the arguments of
    // the unmount, which ran last.
    EXPECT_EQ(test::ReadAll(Dir / "arguments"), "mount\n-u\n--\n/mnt/projects\n");
  }
}

TEST_F(NetworkConnectionsTest, WithoutGioBothCommandsSaySo) {
  // Nothing exists at this path, so the start itself fails. That is told by Started, not by an
  // exit status, and both message functions have to look at it.
  const TGioProgram missing{Dir / "no-gio", 5};
  const TGioOutcome mount = MountShare({"smb://fileserver/projects", "", "", ""}, missing);
  EXPECT_FALSE(mount.Started);
  EXPECT_NE(ConnectMessage(mount).find("need the gio program"), std::string::npos);
  EXPECT_NE(DisconnectMessage(UnmountShare("/mnt/x", missing)).find("need the gio program"), std::string::npos);
}

TEST_F(NetworkConnectionsTest, AGioThatHangsIsStoppedAndSaidSo) {
  // With exec the sleep takes the place of the shell, so stopping the started process stops the
  // sleep itself. Without it the sleep would be a child of its own that could live on and hold the
  // output open.
  std::ofstream(Bin + "/gio-hangs") << "#!/bin/sh\nexec sleep 60\n";
  ::chmod((Bin + "/gio-hangs").c_str(), 0755);
  const auto started = std::chrono::steady_clock::now();
  const TGioOutcome outcome = MountShare({"smb://fileserver/projects", "ann", "", "pw"}, {Bin + "/gio-hangs", 1});
  // Ten seconds lie well between the limit of 1 given to MountShare and the sleep of 60: a slow
  // machine still passes, while waiting for the sleep to end does not. The steady clock is not
  // moved by changes of the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(ConnectMessage(outcome), "Connection to Remote Drive Failed!\n\ngio did not finish in time");
}

// The machine's own gio, where it is installed: it takes the command lines as the program gives
// them (no usage error) and its real failures become the messages. Without a GVfs daemon and a
// session bus nothing can be mounted here, so only failures are met; a mount of a real share
// needs system changes that tests do not make.
TEST_F(NetworkConnectionsTest, TheRealGioTakesTheCommandLines) {
  // The full path is needed, as a plain "gio" would find the fake one that SetUp put on PATH.
  const char* real = "/usr/bin/gio";
  if (::access(real, X_OK) != 0) GTEST_SKIP() << "no gio (libglib2.0-bin) here";
  const TGioOutcome mount = MountShare({"smb://127.0.0.1/nothing-shared", "ann", "", "pw"}, {real, 30});
  EXPECT_TRUE(mount.Started);
  EXPECT_NE(mount.ExitStatus, 0);
  EXPECT_EQ(mount.Error.find("Usage:"), std::string::npos) << mount.Error;
  // The error naming the address shows that gio read the argument after "--" as the location to
  // mount.
  EXPECT_NE(mount.Error.find("smb://127.0.0.1/nothing-shared"), std::string::npos) << mount.Error;
  EXPECT_EQ(mount.Error.find("pw"), std::string::npos) << mount.Error;
  EXPECT_NE(ConnectMessage(mount), "");

  // The temporary folder exists but is not a mount, so gio has to refuse it.
  const TGioOutcome unmount = UnmountShare(Dir.Path(), {real, 30});
  EXPECT_TRUE(unmount.Started);
  EXPECT_NE(unmount.ExitStatus, 0);
  EXPECT_EQ(unmount.Error.find("Usage:"), std::string::npos) << unmount.Error;
  EXPECT_NE(unmount.Error.find(Dir.Path()), std::string::npos) << unmount.Error;
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(DisconnectMessage(unmount).rfind("Disconnection of Remote Drive Failed!\n\ngio: ", 0), 0u)
      << DisconnectMessage(unmount);
}

TEST_F(NetworkConnectionsTest, OnlySharesOfTheKnownKindsAreMounted) {
  // An empty result means accepted. The scheme is compared without regard to case, as the last
  // address shows.
  for (const char* url : {"smb://server/share", "nfs://server/export", "sftp://server/home", "SMB://server/x"})
    EXPECT_EQ(CheckShareUrl(url), "") << url;
  // Refused in turn: nothing at all, no scheme, a local file, a scheme that is not offered, no
  // server, and a line break inside the address.
  for (const char* url : {"", "server/share", "file:///etc", "http://server/", "smb://", "smb://a\nb"})
    EXPECT_NE(CheckShareUrl(url), "") << url;
}

TEST_F(NetworkConnectionsTest, RemoveListsTheNetworkMountsAndTheSharesOfGvfs) {
  // In a mountinfo line the fifth field is the mount point; after the lone "-" come the type and
  // the source. The cifs and nfs4 lines count as network mounts, the ext4 and tmpfs lines do not.
  std::ofstream(Dir / "mountinfo") << "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                      "40 22 0:50 / /mnt/projects rw - cifs //fileserver/projects rw\n"
                                      "41 22 0:51 / /mnt/nas rw - nfs4 nas:/export rw\n"
                                      "42 22 0:52 / /tmp rw - tmpfs tmpfs rw\n";
  // A GVfs share has no line of its own in this table; it is found as a folder inside the gvfs
  // folder.
  Dir.MakeDir("gvfs/sftp:host=backup.local,user=ann");
  const std::vector<TNetworkMount> mounts = ListNetworkMounts(Dir / "mountinfo", Dir / "gvfs");
  // Stops here on a wrong count, since the lines below index the list. The mounts of the table
  // come first, then those of GVfs.
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].MountPoint, "/mnt/projects");
  EXPECT_EQ(mounts[0].Source, "//fileserver/projects");
  EXPECT_EQ(mounts[1].MountPoint, "/mnt/nas");
  EXPECT_EQ(mounts[2].MountPoint, Dir / "gvfs/sftp:host=backup.local,user=ann");
}

}  // namespace
}  // namespace orvalis
