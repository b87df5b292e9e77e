/*
 * Checks how a progress bar moves when the total it measures against changes during a walk. The
 * tests drive it as a walk would: Start with an estimate, one Step per directory done, SetTotal
 * when the estimate changes, then Shown for the position. Shown is expected to rise or hold, and
 * to reach the full range at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sizing/BarScale.h"

using namespace orvalis;

namespace {

// Steps through done directories, changing the total at the given steps; returns what the
// bar showed after every step.
std::vector<int> ShownAfterEachStep(int start, int done, const std::vector<std::pair<int, int>>& changes) {
  TBarScale bar;
  bar.Start(start);
  std::vector<int> shown;
  for (int i = 1; i <= done; ++i) {
    bar.Step();
    // A change at step i lands after that Step and before Shown is read, so {50, 200} meets 50
    // directories already done.
    for (const auto& [at, total] : changes)
      if (at == i) bar.SetTotal(total);
    shown.push_back(bar.Shown());
  }
  return shown;
}

}  // namespace

TEST(BarScale, AnExactTotalIsDoneOverTotal) {
  // Each step adds 1000 / 8 = 125, so no rounding is involved.
  const std::vector<int> shown = ShownAfterEachStep(8, 8, {});
  EXPECT_EQ(shown, (std::vector<int>{125, 250, 375, 500, 625, 750, 875, 1000}));
}

TEST(BarScale, NewTotalsNeverSendTheBarBackAndItEndsFull) {
  const struct {
    std::string Name;
    int Start, Done;
    std::vector<std::pair<int, int>> Changes;
  } cases[] = {
      {"the estimate doubles halfway", 100, 200, {{50, 200}}},
      {"it grows again and again", 10, 400, {{9, 40}, {30, 120}, {100, 390}, {390, 400}}},
      {"it falls, then the exact count", 1000, 300, {{100, 500}, {200, 310}, {300, 300}}},
      {"the walk finds more than the estimate", 10, 30, {{5, 20}, {15, 30}, {30, 30}}},
      {"the last directory brings the exact count", 100, 130, {{130, 130}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<int> shown = ShownAfterEachStep(c.Start, c.Done, c.Changes);
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_GE(shown[i], shown[i - 1]) << "step " << i + 1;
    EXPECT_EQ(shown.back(), TBarScale::kRange);
    // Without this, a bar that jumped to full early and stayed there would pass the checks above.
    EXPECT_LT(shown[shown.size() / 2], TBarScale::kRange);
  }
}

TEST(BarScale, ARaisedTotalHoldsTheBarUntilTheDirectoriesSizedCatchUp) {
  TBarScale bar;
  bar.Start(100);
  for (int i = 0; i < 50; ++i) bar.Step();
  EXPECT_EQ(bar.Shown(), 500);
  bar.SetTotal(250);  // 50 of 250 would be a fifth: the bar stays at half
  EXPECT_EQ(bar.Shown(), 500);
  // 120 of 250 would be 480, still below the 500 already shown.
  for (int i = 0; i < 70; ++i) bar.Step();
  EXPECT_EQ(bar.Shown(), 500);  // 120 of 250
  for (int i = 0; i < 80; ++i) bar.Step();
  EXPECT_EQ(bar.Shown(), 800);  // 200 of 250
  EXPECT_EQ(bar.DoneShown(), 200);
  EXPECT_EQ(bar.TotalShown(), 250);
  bar.SetTotal(200);  // the exact count
  EXPECT_EQ(bar.Shown(), 1000);
}
