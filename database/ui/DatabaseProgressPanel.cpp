/*
 * Shows the progress of a long database operation inside a dialog and blocks the controls around
 * it meanwhile. The caller brackets its work with Start and Finish and calls Step for each unit
 * done. Start and some of the steps process pending events, so user input can reach the dialog
 * during the work; Running tells its handlers so.
 */
#include "database/ui/DatabaseProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/Clock.h"
#include "shell/DateTimeFormat.h"

namespace orvalis {

TDatabaseProgressPanel::TDatabaseProgressPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel_Progress"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Label_Task = new QLabel(this);
  Label_StartPoint = new QLabel(QStringLiteral("Start Point"), this);
  Label_TotalDirs = new QLabel(QStringLiteral("Total Dirs"), this);
  ProgressBar = new QProgressBar(this);
  for (QWidget* w : std::initializer_list<QWidget*>{Label_Task, Label_StartPoint, Label_TotalDirs, ProgressBar})
    layout->addWidget(w);
  hide();
}

void TDatabaseProgressPanel::Start(const QString& task, const QString& started, int64_t directories) {
  Steps = 0;
  IsRunning = true;
  // Only direct children of the parent are visited; Qt disables their descendants with them.
  for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (sibling != this) sibling->setEnabled(false);
  Label_Task->setText(task);
  Label_StartPoint->setText(started + QStringLiteral(" :  ") +
                            QString::fromStdString(FormatDateTime("c", TClock::Now())));
  Label_TotalDirs->setText(QStringLiteral("Total Directories :  ") + QString::number(directories));
  // For 100 directories the range is 0 to 109. The clamp keeps huge counts within int, and at
  // least 1 avoids Qt's busy display for a 0 to 0 range.
  ProgressBar->setRange(0, static_cast<int>(std::clamp<int64_t>(directories + 9, 1, INT32_MAX)));
  ProgressBar->setValue(0);
  show();
  // Lets the panel be painted before the caller's work occupies the thread.
  QApplication::processEvents();
}

void TDatabaseProgressPanel::Finish() {
  hide();
  for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) sibling->setEnabled(true);
  IsRunning = false;
}

void TDatabaseProgressPanel::Step() {
  ++Steps;
  // Repainting at each step would slow the work: 1000 steps update the bar once, at 512.
  if (Steps % 512 != 0) return;
  // QProgressBar ignores values beyond its range, so extra steps are held at the maximum.
  ProgressBar->setValue(std::min(Steps, ProgressBar->maximum()));
  QApplication::processEvents();
}

}  // namespace orvalis
