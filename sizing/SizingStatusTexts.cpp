/*
 * Turns the events of a Sizing run into display texts. Each handler builds its wording and passes
 * it to a setter for the state, task, totals, start time, caption or a status pane. Handlers share
 * a text only where a later event is meant to replace an earlier one.
 */
#include "engine/DisplayUnits.h"
#include "engine/NumberFormat.h"
#include "sizing/SizingProgress.h"
#include "sizing/StatusPanes.h"

namespace orvalis {

void TSizingStatusTexts::PhaseChanged(TSizingPhase phase, std::string_view site) {
  // A phase sets either the state or the task, not both: Sorting changes the task and leaves the
  // state from Updating alone.
  switch (phase) {
    case TSizingPhase::Starting: SetSizingState("Staring Starting"); break;
    case TSizingPhase::Estimating: SetCurrentTask("Gathering Sizing Estimation Information - please wait..."); break;
    case TSizingPhase::Walking: SetCurrentTask("Now Performing the Sizing - please wait..."); break;
    case TSizingPhase::SizingFtpSite:
      SetCurrentTask("Sizing the FTP site " + std::string(site) + " - please wait...");
      break;
    case TSizingPhase::Updating: SetSizingState("Sizing Complete - Performing Update Tasks"); break;
    case TSizingPhase::Sorting: SetCurrentTask("Now Sorting Tree - Please Wait..."); break;
    case TSizingPhase::Finished: SetCurrentTask(""); break;
    case TSizingPhase::Failed: SetSizingState(""); break;
  }
}

void TSizingStatusTexts::RunStarted(TDateTime start) {
  SetStartDateTime("Sizing Started at :  " + ShortDateTimeText(start));
}

void TSizingStatusTexts::EstimateChanged(bool known, double directories, double files) {
  if (!known) {
    SetTotalDirs("");
    return;
  }
  SetTotalDirs("Total Directories :  " + FormatNumber(directories, 0) + "    Total Files : " + FormatNumber(files, 0));
}

void TSizingStatusTexts::FtpCountsChanged(double directories, double files) {
  // Goes to the same text as the estimate's totals, so whichever call comes later wins.
  SetTotalDirs("Directories :  " + FormatNumber(directories, 0) + "    Files : " + FormatNumber(files, 0));
}

void TSizingStatusTexts::DirectoryEntered(std::string_view path) {
  // StateText is reused to spare an allocation per directory; path must not point into it, as
  // assign overwrites it first.
  SetSizingState(StateText.assign("Directory: ").append(path));
}

void TSizingStatusTexts::FtpDirectoryEntered(std::string_view name) {
  SetSizingState(StateText.assign("FTP Directory: ").append(name));
}

void TSizingStatusTexts::FiguresCleared() {
  SetPane(TStatusPane::Size, "Size :   ");
  SetPane(TStatusPane::Files, "Files :   ");
  SetPane(TStatusPane::Dirs, "Dirs :   ");
  // Stands until DurationKnown writes the same pane.
  SetPane(TStatusPane::Duration, "In-Progress");
  SetPane(TStatusPane::BlockSize, "Block Size : ");
}

void TSizingStatusTexts::FiguresReady(const TDirInfo& first, const TInputObject& input, const TOutputObject& output) {
  WriteStatusPanes(*this, &first, input, output, false);
}

void TSizingStatusTexts::DurationKnown(int32_t seconds) {
  SetPane(TStatusPane::Duration, "Dur : " + FormatDuration(seconds));
}

void TSizingStatusTexts::SizingNamed(std::string_view applicationTitle, std::string_view sized) {
  // The views are copied because std::string has no + for them; "Orvalis" and "/data" give
  // "Orvalis:  (New Sizing - /data)".
  SetCaption(std::string(applicationTitle) + ":  (New Sizing - " + std::string(sized) + ")");
}

}  // namespace orvalis
