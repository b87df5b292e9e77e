/*
 * Starts a private CUPS scheduler in a temporary folder with one cups-pdf queue, so that tests can
 * print and look at the resulting PDF files. The constructor writes the configuration, forks
 * cupsd, waits for its socket and then sets up the queue; when one of these checks fails it stops
 * and leaves the reason in Why. WaitForPrints polls the output folder for finished files. The
 * destructor removes the backend's configuration, which lies outside that folder, and stops the
 * scheduler.
 */
#include "tests/support/CupsServer.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/ProcessRunner.h"
#include "tests/support/ScriptServer.h"

namespace orvalis::test {
namespace {

constexpr const char* kCupsPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

}  // namespace

TCupsServer::TCupsServer() {
  if (::geteuid() != 0) {
    Why = "the cups-pdf backend runs only under a scheduler started as root";
    return;
  }
  if (!std::filesystem::exists("/usr/sbin/cupsd") || !std::filesystem::exists(kCupsPdfDriver)) {
    Why = "cups and printer-driver-cups-pdf are not installed (scripts/install-deps)";
    return;
  }
  const std::string& t = Work.Path();
  // The filters run as the scheduler's "lp" user: they need the folder and a temporary folder.
  ::chmod(t.c_str(), 0755);
  for (const char* dir : {"spool", "cache", "state", "out", "ppd"}) Work.MakeDir(dir);
  ::chmod(Work.MakeDir("tmp").c_str(), 01777);
  std::ofstream(t + "/cupsd.conf") << "Listen " << Socket() << "\nLogLevel info\nBrowsing No\n"
                                   << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   << "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n";
  std::ofstream(t + "/cups-files.conf") << "ServerRoot " << t << "\nRequestRoot " << t << "/spool\nCacheDir " << t
                                        << "/cache\nStateDir " << t << "/state\nTempDir " << t << "/tmp\nErrorLog " << t
                                        << "/error_log\nAccessLog " << t << "/access_log\nPageLog " << t
                                        << "/page_log\n";
  // Process id and folder name keep the queues of concurrent runs apart, as the backend's file
  // below lies in the shared /etc/cups. A folder called a.b in process 12 gives
  // orvalis-test-12-a-b.
  QueueName = "orvalis-test-" + std::to_string(::getpid()) + "-" + std::filesystem::path(t).filename().string();
  std::replace(QueueName.begin(), QueueName.end(), '.', '-');
  BackendConfig = "/etc/cups/cups-pdf-" + QueueName + ".conf";
  std::ofstream(BackendConfig) << "Out " << t << "/out\nAnonDirName " << t << "/out\nSpool " << t << "/tmp\nLog " << t
                               << "\n";

  // The -f keeps cupsd in the foreground, so this pid is the scheduler itself and can be stopped
  // later. If exec fails, _exit ends the child without running the parent's cleanup.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", (t + "/cupsd.conf").c_str(), "-s", (t + "/cups-files.conf").c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Pid = pid;
  // 200 waits of 25 ms, about 5 seconds; the socket's appearance is taken as the sign that cupsd
  // is up.
  for (int i = 0; i < 200 && !std::filesystem::exists(Socket()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  if (!std::filesystem::exists(Socket())) {
    Why = "cupsd did not start: " + ReadWholeFile(t + "/error_log");
    return;
  }
  // The queue must exist before it gets an option or becomes the default; the first failure skips
  // the rest.
  if (!Run({"/usr/sbin/lpadmin", "-p", QueueName, "-E", "-v", "cups-pdf:/" + QueueName, "-P", kCupsPdfDriver}) ||
      // The default renderer's Type 3 fonts leave no text that pdftotext could read back.
      !Run({"/usr/sbin/lpadmin", "-p", QueueName, "-o", "pdftops-renderer-default=pdftocairo"}) ||
      !Run({"/usr/sbin/lpadmin", "-d", QueueName}))
    return;
}

bool TCupsServer::Run(const std::vector<std::string>& command) {
  std::vector<std::string> args(command.begin() + 1, command.end());
  const TProcessResult result = RunProgram(command[0], args, Environment());
  if (result.ExitCode == 0) return true;
  Why = command[0] + " failed: " + result.Output;
  return false;
}

namespace {

bool EndsAsAPdf(const std::filesystem::path& file) {
  // Opened at the end, so tellg gives the size; a file that cannot be opened fails the check
  // below.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < 8) return false;
  // Of 1000 bytes the last 64 are read, from 936 on; a file shorter than 64 is read whole.
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string end(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(end.data(), tail);
  return end.find("%%EOF") != std::string::npos;
}

}  // namespace

std::vector<std::string> TCupsServer::WaitForPrints(size_t count, int timeoutSeconds) const {
  std::vector<std::string> files;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (true) {
    files.clear();
    std::error_code error;
    // The backend writes the file in place: one counts once it is whole (its last "%%EOF").
    for (const auto& entry : std::filesystem::directory_iterator(OutputFolder(), error))
      if (entry.path().extension() == ".pdf" && EndsAsAPdf(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // After a timeout the list may be shorter than count, so callers must check its size.
    if (files.size() >= count || std::chrono::steady_clock::now() > deadline) return files;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TCupsServer::~TCupsServer() {
  // The constructor can return early and this still runs, so each step first asks whether there is
  // something to undo.
  if (!BackendConfig.empty()) std::filesystem::remove(BackendConfig);
  if (Pid > 0) StopChild(Pid, std::chrono::seconds(3));
}

}  // namespace orvalis::test
