/*
 * Starts one PostgreSQL server per test program and hands out new databases on it. Shared() does
 * the work on first use: find the server programs, make a private folder, run initdb, then pg_ctl
 * start. A step that fails leaves its reason in the text that Reason() returns, and Shared() then
 * gives nullptr. The folder holds the data, the log and the socket, so connections depend on it
 * until the cluster is destroyed.
 */
#include "tests/support/PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/ProcessRunner.h"

namespace orvalis::test {
namespace {

std::string& ReasonText() {
  static std::string reason;
  return reason;
}

std::string FindBinDir() {
  if (const char* dir = std::getenv("ORVALIS_PG_BINDIR")) return dir;
  namespace fs = std::filesystem;
  std::error_code error;
  // The newest installed major version.
  std::string best;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // empty result tells Start() that nothing is installed.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const std::string bin = entry.path().string() + "/bin";
    if (fs::exists(bin + "/initdb") && fs::exists(bin + "/pg_ctl") && bin > best) best = bin;
  }
  return best;
}

// The command, run as "nobody" when this process is root (the server refuses to run as root).
TProcessResult RunAsServerUser(const std::vector<std::string>& command) {
  if (::geteuid() != 0) return RunProgram(command.front(), {command.begin() + 1, command.end()});
  std::vector<std::string> args{"-u", "nobody", "--"};
  args.insert(args.end(), command.begin(), command.end());
  return RunProgram("/usr/sbin/runuser", args);
}

}  // namespace

const std::string& TPostgresCluster::Reason() { return ReasonText(); }

TPostgresCluster* TPostgresCluster::Shared() {
  static std::unique_ptr<TPostgresCluster> cluster = [] {
    std::unique_ptr<TPostgresCluster> started(new TPostgresCluster());
    // Resetting runs the destructor, which removes the folder of a half-made cluster. The static
    // keeps the null pointer, so a failed start is not tried again.
    if (!started->Start(ReasonText())) started.reset();
    return started;
  }();
  return cluster.get();
}

bool TPostgresCluster::Start(std::string& reason) {
  BinDir = FindBinDir();
  if (BinDir.empty()) {
    reason =
        "PostgreSQL server programs (initdb, pg_ctl) are not installed under /usr/lib/postgresql/*/bin; "
        "scripts/install-deps installs the postgresql package";
    return false;
  }
  char pattern[] = "/tmp/orvalis-pg-XXXXXX";
  if (!::mkdtemp(pattern)) {
    reason = "Cannot make a temporary folder for the PostgreSQL cluster";
    return false;
  }
  Folder = pattern;
  if (::geteuid() == 0) {
    // mkdtemp makes the folder for its owner alone; without the change of owner, initdb running as
    // nobody could not write in it.
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || ::chown(Folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      reason = "Cannot hand the cluster folder to the user nobody";
      return false;
    }
  }
  const std::string data = Folder + "/data";
  const auto init = RunAsServerUser(
      {BinDir + "/initdb", "-D", data, "-U", "orvalis", "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"});
  if (init.ExitCode != 0) {
    reason = "initdb failed: " + init.Output;
    return false;
  }
  const auto start = RunAsServerUser({BinDir + "/pg_ctl", "-D", data, "-l", Folder + "/server.log", "-w", "-o",
                                      "-k " + Folder + " -c listen_addresses= -c fsync=off", "start"});
  if (start.ExitCode != 0) {
    reason = "pg_ctl start failed: " + start.Output;
    return false;
  }
  Running = true;
  return true;
}

TPostgresCluster::~TPostgresCluster() {
  // The server has to stop before its folder is removed. Immediate mode skips the clean shutdown,
  // which costs nothing as the data is thrown away.
  if (Running) RunAsServerUser({BinDir + "/pg_ctl", "-D", Folder + "/data", "-m", "immediate", "-w", "stop"});
  std::error_code error;
  if (!Folder.empty()) std::filesystem::remove_all(Folder, error);
}

std::string TPostgresCluster::NewDatabase() {
  // Process id and counter keep names apart: process 4321 gets orvalis_test_4321_1, then
  // orvalis_test_4321_2.
  const std::string name = "orvalis_test_" + std::to_string(::getpid()) + "_" + std::to_string(++Databases);
  const std::string admin = "postgresql://orvalis@/postgres?host=" + Folder;
  PGconn* conn = PQconnectdb(admin.c_str());
  if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
  PQfinish(conn);
  return "postgresql://orvalis@/" + name + "?host=" + Folder;
}

}  // namespace orvalis::test
