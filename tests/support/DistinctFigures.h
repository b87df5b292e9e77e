// Every size and count of a directory record set to a value of its own, so that a figure
// stored, read or shown as another one shows.
#pragma once

#include "engine/DirInfo.h"

namespace orvalis::test {

// The figures get start + step, start + 2 * step, ... in this order, set by hand rather than
// taken from the field table: a golden results file was made with it.
inline void SetDistinctFigures(TDirInfo& d, double start, double step) {
  double* figures[] = {&d.DirFiles,        &d.DirSize,        &d.DirCount,      &d.ActDirSize,     &d.CompDirSize,
                       &d.DirCrtActSize,   &d.DirCrtActFiles, &d.DirModActSize, &d.DirModActFiles, &d.DirAccActSize,
                       &d.DirAccActFiles,  &d.CurrDirFiles,   &d.CurrDirSize,   &d.CurrActDirSize, &d.CurrDirCount,
                       &d.CurrCompDirSize, &d.ClusterCount,   &d.Act512DirSize, &d.Act4KBDirSize,  &d.Act8KBDirSize,
                       &d.Act16KBDirSize,  &d.Act32KBDirSize, &d.Act64KBDirSize};
  double value = start;
  for (double* f : figures) *f = (value += step);
}

}  // namespace orvalis::test
