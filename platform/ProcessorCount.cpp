/*
 * Counts the CPUs in the affinity mask, then caps the count by the smallest quota found in the
 * cgroup hierarchies. The process's own cgroup path comes from /proc/self/cgroup; from there each
 * level up to the root is read, for v2 and for v1, and its text goes through the two public
 * parsers. A quota file that is absent or sets no limit gives nullopt and takes no part in the
 * minimum.
 */
#include "platform/ProcessorCount.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace orvalis {
namespace {

std::optional<long long> WholeNumber(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be a number: "200000\n" passes, while "max", "12x", an empty text
  // or an overflowing number gives nullopt.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> QuotaProcessors(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  // Rounds up: a quota of 150000 in a period of 100000 gives 249999 / 100000 = 2. The clamp keeps
  // a small quota at one processor and the result within int.
  return static_cast<int>(std::clamp<long long>((quota + period - 1) / period, 1, 1 << 16));
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process's cgroup path of the given controller ("" for the v2 hierarchy), or nullopt.
std::optional<std::string> CgroupPath(std::string_view controller) {
  std::istringstream lines(FileText("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line)) {
    // "hierarchy-id:controllers:path"
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
    // The v2 line has an empty controller list, as in "0::/path", so an empty name matches that
    // line alone. Other names are compared whole between commas: "cpu" is found in "cpu,cpuacct"
    // but not in "cpuset".
    bool match = controller.empty() ? controllers.empty() : false;
    for (size_t at = 0; !match && at <= controllers.size();) {
      const size_t comma = std::min(controllers.find(',', at), controllers.size());
      match = controllers.substr(at, comma - at) == controller;
      at = comma + 1;
    }
    if (match) return line.substr(second + 1);
  }
  return std::nullopt;
}

// The tightest quota of the cgroup and its ancestors that can be read.
std::optional<int> CgroupProcessors() {
  std::optional<int> least;
  const auto consider = [&least](std::optional<int> found) {
    if (found && (!least || *found < *least)) least = found;
  };
  const auto eachLevel = [](std::string path, const auto& visit) {
    // For "/a/b" the levels visited are "/a/b", "/a" and "", the last being the mount's own
    // folder. An ancestor's quota binds its descendants too, so stopping early could miss the
    // tightest one.
    for (;;) {
      visit(path);
      if (path.empty() || path == "/") break;
      const size_t slash = path.find_last_of('/');
      path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    }
  };
  if (const auto v2 = CgroupPath("")) {
    eachLevel(*v2, [&](const std::string& path) {
      consider(ProcessorsOfCpuMax(FileText("/sys/fs/cgroup" + path + "/cpu.max")));
    });
  }
  if (const auto v1 = CgroupPath("cpu")) {
    for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
      eachLevel(*v1, [&](const std::string& path) {
        const std::string base = std::string(mount) + path;
        consider(ProcessorsOfCfsQuota(FileText(base + "/cpu.cfs_quota_us"), FileText(base + "/cpu.cfs_period_us")));
      });
    }
  }
  return least;
}

}  // namespace

std::optional<int> ProcessorsOfCpuMax(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto quota = WholeNumber(text.substr(0, blank));
  const auto period = WholeNumber(text.substr(blank + 1));
  if (!quota || !period) return std::nullopt;  // "max" among them
  return QuotaProcessors(*quota, *period);
}

std::optional<int> ProcessorsOfCfsQuota(std::string_view quota, std::string_view period) {
  const auto q = WholeNumber(quota);
  const auto p = WholeNumber(period);
  if (!q || !p) return std::nullopt;
  return QuotaProcessors(*q, *p);
}

int UsableProcessors() {
  int count = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
  // sched_getaffinity fails where the kernel's mask is wider than cpu_set_t. hardware_concurrency
  // may itself return 0, hence the final 1.
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  if (count <= 0) count = 1;
  if (const auto quota = CgroupProcessors()) count = std::min(count, *quota);
  return count;
}

}  // namespace orvalis
