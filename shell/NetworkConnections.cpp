#include "shell/NetworkConnections.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/ListRoutines.h"
#include "platform/VolumeInfo.h"

extern char** environ;

namespace orvalis {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Scheme(const std::string& url) {
  const size_t colon = url.find("://");
  return colon == std::string::npos ? std::string() : Lower(url.substr(0, colon));
}

bool Contains(const std::string& text, std::initializer_list<const char*> words) {
  const std::string lower = Lower(text);
  for (const char* w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

// Runs gio with the arguments, writes input to it and collects its standard error.
TGioOutcome RunGio(const TGioProgram& gio, std::vector<std::string> args, const std::string& input) {
  TGioOutcome outcome;
  int in[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return outcome;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDOUT_FILENO);
  args.insert(args.begin(), gio.Program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, gio.Program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(err[0]);
    return outcome;
  }
  // A gio that has stopped reading must not stop the program: its broken pipe is ignored.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(in[1]);  // end of the answers: gio gives up on any further question
  ::sigaction(SIGPIPE, &previous, nullptr);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(gio.TimeoutSeconds);
  char buffer[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(child, SIGKILL);
      outcome.Error += "gio did not finish in time";
      break;
    }
    struct pollfd watch {
      err[0], POLLIN, 0
    };
    if (::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) <= 0) continue;
    const ssize_t n = ::read(err[0], buffer, sizeof buffer);
    if (n <= 0) break;
    outcome.Error.append(buffer, static_cast<size_t>(n));
  }
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.Started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
  outcome.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

// gio's own words, without its questions, for the end of a message.
std::string GioReason(const std::string& error) {
  std::string reason;
  for (const std::string& line : SplitList(error, '\n')) {
    const std::string text = Trim(line);
    if (text.empty() || text.ends_with(':') || Contains(text, {"password", "user [", "domain ["})) continue;
    reason = text;
  }
  return reason;
}

}  // namespace

std::string CheckShareUrl(const std::string& url) {
  const std::string scheme = Scheme(url);
  if (scheme != "smb" && scheme != "nfs" && scheme != "sftp" && scheme != "ssh")
    return "Enter the share as smb://server/share, nfs://server/export or sftp://server/folder";
  if (url.size() <= scheme.size() + 3) return "The address names no server";
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return "The address holds a control character";
  return {};
}

std::string GioMountUrl(const TNetworkShare& share) {
  const std::string scheme = Scheme(share.Url);
  if ((scheme == "sftp" || scheme == "ssh") && !share.User.empty()) {
    const std::string rest = share.Url.substr(scheme.size() + 3);
    const size_t slash = rest.find('/');
    if (rest.substr(0, slash).find('@') == std::string::npos) return scheme + "://" + share.User + "@" + rest;
  }
  return share.Url;
}

std::string GioAnswers(const TNetworkShare& share) {
  if (Scheme(share.Url) == "smb") return share.User + "\n" + share.Domain + "\n" + share.Password + "\n";
  return share.Password + "\n";
}

TGioOutcome MountShare(const TNetworkShare& share, const TGioProgram& gio) {
  return RunGio(gio, {"mount", "--", GioMountUrl(share)}, GioAnswers(share));
}

TGioOutcome UnmountShare(const std::string& location, const TGioProgram& gio) {
  return RunGio(gio, {"mount", "-u", "--", location}, {});
}

std::string ConnectMessage(const TGioOutcome& outcome) {
  if (!outcome.Started)
    return "Network connections need the gio program (Debian package libglib2.0-bin) and GVfs (gvfs-backends).";
  if (outcome.ExitStatus == 0) return {};
  const std::string& e = outcome.Error;
  if (Contains(e, {"invalid password", "wrong password", "permission denied", "authentication", "access denied",
                   "logon failure", "login failed"}))
    return "Connection Failed - Invalid Password!";
  if (Contains(e, {"network is unreachable", "no route to host", "could not resolve", "name or service not known",
                   "temporary failure in name resolution", "host is down"}))
    return "Connection Failed - No Network Present!";
  if (Contains(e, {"out of memory", "cannot allocate memory"})) return "Connection Failed - Not Enough Memory!";
  const std::string reason = GioReason(e);
  return "Connection to Remote Drive Failed!" + (reason.empty() ? std::string() : "\n\n" + reason);
}

std::string DisconnectMessage(const TGioOutcome& outcome) {
  if (!outcome.Started)
    return "Network connections need the gio program (Debian package libglib2.0-bin) and GVfs (gvfs-backends).";
  if (outcome.ExitStatus == 0) return {};
  const std::string& e = outcome.Error;
  if (Contains(e, {"network is unreachable", "no route to host", "host is down"}))
    return "Disconnect Failed - No Network Present!";
  if (Contains(e, {"out of memory", "cannot allocate memory"})) return "Disconnect Failed - Not Enough Memory!";
  const std::string reason = GioReason(e);
  return "Disconnection of Remote Drive Failed!" + (reason.empty() ? std::string() : "\n\n" + reason);
}

std::vector<TNetworkMount> ListNetworkMounts(const std::string& mountTable, const std::string& gvfsFolder) {
  std::vector<TNetworkMount> mounts;
  std::ifstream table(mountTable);
  TMountInfoLine parsed;
  for (std::string line; std::getline(table, line);) {
    if (!ParseMountInfoLine(line, parsed)) continue;
    if (DriveTypeOfFileSystem(parsed.Mount.FileSystem) != TDriveType::Remote) continue;
    mounts.push_back({parsed.Mount.MountPoint, parsed.Mount.Source, parsed.Mount.FileSystem});
  }
  std::error_code error;
  const std::string gvfs = gvfsFolder.empty() ? "/run/user/" + std::to_string(::getuid()) + "/gvfs" : gvfsFolder;
  for (const auto& entry : std::filesystem::directory_iterator(gvfs, error))
    mounts.push_back({entry.path().string(), entry.path().filename().string(), "gvfs"});
  return mounts;
}

}  // namespace orvalis
