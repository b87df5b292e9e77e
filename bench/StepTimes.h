// Steps of a benchmark timed over rounds: elapsed time, user and system CPU of the whole
// process, medians per step, and the table printed and written as Markdown with the machine.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvalis::bench {

struct TStepTimes {
  double Elapsed = 0, User = 0, System = 0;
};

TStepTimes TimeStep(const std::function<void()>& work);

struct TStepRow {
  std::string Step;
  std::vector<TStepTimes> Rounds;
  TStepTimes Median() const;
};

// "15 processors usable, AMD EPYC ..." for the process as it runs (its affinity).
std::string MachineText();

// Prints the rows with each median against the first row's, under "x <against>"; with a
// markdown file, writes the same table below the heading and the lines given.
void ReportSteps(const std::vector<TStepRow>& rows, const std::string& against, const std::string& markdown,
                 const std::string& heading, const std::vector<std::string>& lines);

}  // namespace orvalis::bench
