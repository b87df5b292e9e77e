// The progress panel of the save and load dialogs: what runs, since when, how many directories,
// and a bar of the directories plus one part per statistic. Hidden until a save or load starts.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;

namespace orvalis {

class TDatabaseProgressPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit TDatabaseProgressPanel(QWidget* parent = nullptr);

  // Shows the panel with the task text, "<started> :  " and the time now, the directory count,
  // and an empty bar of directories + 9 parts; repaints once. The rest of the dialog is
  // disabled until Finish: the window repaints during the task but takes no other command.
  void Start(const QString& task, const QString& started, int64_t directories);
  void Finish();
  // Between Start and Finish; the dialog does not close meanwhile.
  bool Running() const { return IsRunning; }
  // One step of the bar: the window repaints every so many steps, not once per directory.
  void Step();
  // How far the bar is; for the tests.
  int Done() const { return Steps; }

  QLabel* Label_Task = nullptr;
  QLabel* Label_StartPoint = nullptr;
  QLabel* Label_TotalDirs = nullptr;
  QProgressBar* ProgressBar = nullptr;

 private:
  int Steps = 0;
  bool IsRunning = false;
};

}  // namespace orvalis
