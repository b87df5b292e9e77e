// Runs every test in one fixed time zone with daylight saving, so local-time conversions are
// exercised the same way on every machine.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  orvalis::test::UseTestTimeZone();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
