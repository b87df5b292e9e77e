/*
 * Measures a piece of work by wall clock and process CPU, and turns the repeated measurements into
 * a table. A caller collects the results of TimeStep in the Rounds of its rows and then hands the
 * rows to ReportSteps, which takes the medians, prints them and, given a file name, writes them as
 * Markdown too. The first row is the reference for the ratio column, so the order of the rows
 * matters.
 */
#include "bench/StepTimes.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace orvalis::bench {
namespace {

// Joins whole seconds and microseconds: 2 s and 500,000 µs give 2.5.
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

// The clock is read inside the two getrusage calls, so their cost stays out of the elapsed time.
// CPU time covers all threads of this process and can exceed the elapsed time; child processes are
// not included.
TStepTimes TimeStep(const std::function<void()>& work) {
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  work();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  return {elapsed, Seconds(after.ru_utime) - Seconds(before.ru_utime),
          Seconds(after.ru_stime) - Seconds(before.ru_stime)};
}

// Each field is sorted on its own, so the three medians may come from different rounds. An even
// count takes the mean of the middle two: 1, 5, 2, 4 sorts to 1, 2, 4, 5 and gives 3. Without
// rounds the result is 0.
TStepTimes TStepRow::Median() const {
  const auto pick = [&](double TStepTimes::*field) {
    std::vector<double> v;
    for (const TStepTimes& t : Rounds) v.push_back(t.*field);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
  };
  return {pick(&TStepTimes::Elapsed), pick(&TStepTimes::User), pick(&TStepTimes::System)};
}

std::string MachineText() {
  std::ifstream info("/proc/cpuinfo");
  std::string line, model;
  while (std::getline(info, line))
    if (line.starts_with("model name")) {
      // Skips the colon and the blank after it. The entry is repeated for each processor, so the
      // first one is enough.
      model = line.substr(line.find(':') + 2);
      break;
    }
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  return std::to_string(CPU_COUNT(&set)) + " processors usable, " + model;
}

void ReportSteps(const std::vector<TStepRow>& rows, const std::string& against, const std::string& markdown,
                 const std::string& heading, const std::vector<std::string>& lines) {
  // The floor keeps the ratios finite when the first row took no measurable time or has no rounds.
  const double reference = rows.empty() ? 1 : std::max(rows.front().Median().Elapsed, 1e-9);
  std::printf("%-36s %10s %8s %8s %10s\n", "step", "median s", "user s", "sys s", ("x " + against).c_str());
  for (const TStepRow& row : rows) {
    const TStepTimes m = row.Median();
    std::printf("%-36s %10.4f %8.2f %8.2f %10.2f\n", row.Step.c_str(), m.Elapsed, m.User, m.System,
                m.Elapsed / reference);
  }
  if (markdown.empty()) return;
  // Replaces an earlier report of the same name.
  std::ofstream out(markdown);
  const std::time_t now = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  // The zeros stay if the load average cannot be read.
  double load[3] = {0, 0, 0};
  std::ifstream("/proc/loadavg") >> load[0] >> load[1] >> load[2];
  out << "# " << heading << "\n\nMade on " << date << ".\n\n- Machine: " << MachineText() << "\n";
  for (const std::string& line : lines) out << "- " << line << "\n";
  out << "- Load average at the end: " << load[0] << " " << load[1] << " " << load[2]
      << "\n- User and system are CPU seconds of the whole process during the step.\n\n"
      << "| step | median s | user s | system s | x " << against << " |\n|---|---:|---:|---:|---:|\n";
  for (const TStepRow& row : rows) {
    const TStepTimes m = row.Median();
    char text[240];
    std::snprintf(text, sizeof text, "| %s | %.4f | %.2f | %.2f | %.2f |\n", row.Step.c_str(), m.Elapsed, m.User,
                  m.System, m.Elapsed / reference);
    out << text;
  }
}

}  // namespace orvalis::bench
