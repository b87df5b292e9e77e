// Read before every source of the test build of AddedDirFieldTest: the table of a directory's
// fields gets one more, the largest kind, which the program keeps in memory only.
#pragma once

#define ORVALIS_EXTRA_DIR_FIELDS {"LargestKind", "LARGESTKIND", 37, K::Whole, &D::LargestKind, kXmlOptional | kDbLater},
