/*
 * Builds the drive report from the list of drives handed to the constructor, so a second run
 * prints the same drives.
 */
#include "reports/ui/DriveReportOptions.h"

namespace orvalis {

TForm_RO_DriveReport::TForm_RO_DriveReport(TReportContext context, std::vector<TDriveEntry> drives,
                                           TUserPrompts& prompts, QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::Drive, std::move(context), prompts, parent), Drives(std::move(drives)) {
  Panel_Body->setMinimumHeight(10);
}

// Guarded reports a build that throws and yields nothing.
std::optional<TReportDocument> TForm_RO_DriveReport::PrepareReport() {
  return Guarded([this] { return BuildDriveReport(Context, Drives); });
}

}  // namespace orvalis
