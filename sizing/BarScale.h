// What a progress bar shows of directories sized against an estimated total that may change
// while the run goes on. A new total never sends the bar back: when the estimate grows the bar
// holds where it stands until the directories sized catch up with it, then moves on as
// done/total again, and it is full once the total is the count of the directories sized. With
// a total that never changes it is plain done/total.
#pragma once

#include <algorithm>
#include <cstdint>

namespace orvalis {

class TBarScale {
 public:
  static constexpr int kRange = 1000;  // the bar's own steps, a tenth of a per cent each

  void Start(int total) {
    Total = std::max(total, 1);
    Done = 0;
    Floor = 0;
  }
  void Step() { ++Done; }
  void SetTotal(int total) {
    Floor = Shown();
    Total = std::max(total, 1);
  }
  // 0 to kRange.
  int Shown() const {
    const int64_t fraction = std::min<int64_t>(int64_t{Done} * kRange / Total, kRange);
    return static_cast<int>(std::max<int64_t>(fraction, Floor));
  }
  // Directories sized, at most the total, and the total, for a "sized: n of m" line.
  int DoneShown() const { return std::min(Done, Total); }
  int TotalShown() const { return Total; }

 private:
  int Total = 1;
  int Done = 0;
  int Floor = 0;  // what the bar showed when the total last changed
};

}  // namespace orvalis
