// The main window's "Compare Sizings" command: the comparison window, modal.
#pragma once

#include <QObject>
#include <functional>

#include "compare/ui/SizingDifferenceForm.h"

class QAction;
class QWidget;

namespace orvalis {

class TCompareSizingsCommand final : public QObject {
  Q_OBJECT

 public:
  TCompareSizingsCommand(TSizingDifferenceServices services, QWidget* window);

  QAction* Action_CompareSizings = nullptr;

  void CompareSizings();
  // Tests work the window here before it shows modally.
  std::function<void(TForm_SizingDifference&)> BeforeShow;

 private:
  TSizingDifferenceServices S;
  QWidget* Window;
};

}  // namespace orvalis
