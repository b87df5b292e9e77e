// The drives view: the machine's mounted volumes with their type, source, cluster size and
// space. The volumes are measured on a worker thread, so a dead network mount cannot hang the
// window; it is listed as "Unknown" with empty figures.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "analysis/DriveList.h"
#include "shell/ui/dock/BaseDockingForm.h"

class QAction;
class QTreeWidget;

namespace orvalis {

class TInputObject;

struct TDrivesViewServices {
  TInputObject& Input;
  std::function<void()> CollectInputSpec;  // the editors' display unit into the input
  std::function<bool()> SizingInProgress;
  std::string MountTable = "/proc/self/mountinfo";
  std::chrono::milliseconds Timeout{2000};
};

class TForm_OutputDrivesView final : public TForm_BaseOutputTempDock {
  Q_OBJECT

 public:
  explicit TForm_OutputDrivesView(TDrivesViewServices services, QWidget* parent = nullptr);

  // Empties the list and starts measuring; the list fills when the worker is done.
  void RefreshDriveInfo();
  bool RefreshPending() const { return Pending; }
  void ShowDrives(const std::vector<TDriveEntry>& drives);
  QTreeWidget& DriveList() const { return *ListView_DriveInfo; }
  // The drives the list shows, in its order: what the drive report prints.
  const std::vector<TDriveEntry>& Drives() const { return Shown; }
  // Turns on the print and export commands: run(drives, false) prints, run(drives, true) exports.
  void ConnectReports(const std::function<void(const std::vector<TDriveEntry>&, bool exportToExcel)>& run);
  void SetSizingInProgress(bool running);

  QAction* Action_RefreshDriveInfo = nullptr;
  QAction* Action_PrintDriveInfo = nullptr;
  QAction* Action_ExporttoExcel = nullptr;

 signals:
  void DrivesShown();

 protected:
  // The list fills itself the first time it shows; Refresh measures again.
  void showEvent(QShowEvent* event) override;

 private:
  TDrivesViewServices S;
  QTreeWidget* ListView_DriveInfo = nullptr;
  bool Pending = false;
  std::vector<TDriveEntry> Shown;
  bool Reports = false;
  bool Measured = false;
};

}  // namespace orvalis
