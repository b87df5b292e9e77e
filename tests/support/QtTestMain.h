// The main of a Google Test program whose tests need a Qt application (reports drawn with Qt's
// painter, dialogs) on the offscreen platform, in the tests' fixed time zone.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "tests/support/TestSupport.h"

namespace orvalis::test {

template <typename TApplication>
int RunTestsWithQt(int argc, char** argv) {
  UseTestTimeZone();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace orvalis::test
