/*
 * Creates the "Compare Sizings" action and, when it is triggered, runs a new comparison window
 * until it closes; BeforeShow, if set, receives that window after it is built and before exec()
 * blocks.
 */
#include "compare/ui/CompareSizingsCommand.h"

#include <QAction>

namespace orvalis {

TCompareSizingsCommand::TCompareSizingsCommand(TSizingDifferenceServices services, QWidget* window)
    : QObject(window), S(std::move(services)), Window(window) {
  Action_CompareSizings = new QAction(QStringLiteral("Compare Sizings"), this);
  Action_CompareSizings->setStatusTip(QStringLiteral("Compare two Sizings saved in databases"));
  connect(Action_CompareSizings, &QAction::triggered, this, &TCompareSizingsCommand::CompareSizings);
}

void TCompareSizingsCommand::CompareSizings() {
  TForm_SizingDifference form(S, Window);
  if (BeforeShow) BeforeShow(form);
  form.exec();
}

}  // namespace orvalis
