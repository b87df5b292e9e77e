#include "sizing/StatusPanes.h"

#include <string>

#include "engine/DirInfo.h"
#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "sizing/SizingProgress.h"

namespace orvalis {

void WriteStatusPanes(TSizingProgress& progress, const TDirInfo* first, const TInputObject& input,
                      const TOutputObject& output, bool withDuration) {
  if (!first) {
    progress.SetPane(TStatusPane::Size, "Size :   ");
    progress.SetPane(TStatusPane::Files, "Files :   ");
    progress.SetPane(TStatusPane::Dirs, "Dirs :   ");
    if (withDuration) progress.SetPane(TStatusPane::Duration, "Dur : ");
    progress.SetPane(TStatusPane::BlockSize, "Block Size : ");
    return;
  }
  const TDirInfo& d = *first;
  const bool acc = input.ShowAccumulated;
  const std::string size = FormatWindowSize(acc ? d.DirSize : d.CurrDirSize, input.ShowSizeIn, 15);
  progress.SetPane(TStatusPane::Size, "Size :   " + Trim(size + "  " + input.UnitSuffix(false)));
  progress.SetPane(TStatusPane::Files, "Files :   " + Trim(FormatNumber(acc ? d.DirFiles : d.CurrDirFiles, 10)));
  progress.SetPane(TStatusPane::Dirs, "Dirs :   " + Trim(FormatNumber(acc ? d.DirCount : d.CurrDirCount, 15)));
  if (withDuration) progress.SetPane(TStatusPane::Duration, "Dur : " + FormatDuration(output.TotalDuration));
  progress.SetPane(TStatusPane::BlockSize, "Block Size : " + std::to_string(output.BlockSize));
}

}  // namespace orvalis
