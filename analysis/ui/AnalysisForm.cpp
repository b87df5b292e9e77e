/*
 * Ties each analysis view to the list of open analyses and controls when it is refilled.
 * CreateAnalysisForm picks the concrete form from the member's kind and calls RefreshAnalysis,
 * which hands over to the subclass's Rebuild unless a Sizing is running. Showing a form takes the
 * same path, so changes made while it was hidden are caught up. The form keeps a reference to its
 * member, which must therefore outlive it.
 */
#include "analysis/ui/AnalysisForm.h"

#include "analysis/ui/ActiveAnalysisList.h"
#include "analysis/ui/AnalysisChartForms.h"
#include "analysis/ui/AnalysisListForm.h"

namespace orvalis {

QString ReportsNotAvailableHint() { return QStringLiteral("Reports are not available in this version yet"); }

TForm_BaseOutputAnalysis::TForm_BaseOutputAnalysis(const TAnalysisMember& member, const TAnalysisServices& services,
                                                   QWidget* parent)
    : TForm_BaseOutputTempDock(QString::fromUtf8(member.Caption.data(), member.Caption.size()), parent),
      Def(member),
      S(services) {
  setObjectName(AnalysisClassName());
  S.ActiveList.AddAnalysis(this);
  // Closing unregisters the form without waiting for its deletion. The destructor removes it
  // again, which covers a form deleted without being closed.
  connect(this, &TForm_BaseDockingForm::Closed, this, [this] { S.ActiveList.RemoveAnalysis(this); });
}

TForm_BaseOutputAnalysis::~TForm_BaseOutputAnalysis() { S.ActiveList.RemoveAnalysis(this); }

QString TForm_BaseOutputAnalysis::AnalysisClassName() const {
  return QString::fromLatin1(Def.ClassName.data(), static_cast<qsizetype>(Def.ClassName.size()));
}

void TForm_BaseOutputAnalysis::RefreshAnalysis() {
  // An unset callback counts as no Sizing running, so the view is rebuilt.
  if (S.SizingInProgress && S.SizingInProgress()) return;
  Rebuild();
}

void TForm_BaseOutputAnalysis::showEvent(QShowEvent* event) {
  TForm_BaseOutputTempDock::showEvent(event);
  // Comes after the base class has handled the event. A form shown during a Sizing keeps its old
  // content until a later refresh.
  RefreshAnalysis();
}

TForm_BaseOutputAnalysis* CreateAnalysisForm(const TAnalysisMember& member, const TAnalysisServices& services,
                                             QWidget* parent) {
  TForm_BaseOutputAnalysis* form = nullptr;
  // The first fill cannot happen in the base constructor, because Rebuild is pure virtual there.
  // It waits until the concrete form is complete.
  switch (member.Kind) {
    case TAnalysisKind::List: form = new TForm_BaseOutputAnalysisList(member, services, parent); break;
    case TAnalysisKind::Bar: form = new TForm_BaseOutputAnalysisGraphBar(member, services, parent); break;
    case TAnalysisKind::Pie: form = new TForm_BaseOutputAnalysisGraphPie(member, services, parent); break;
    case TAnalysisKind::HourLines: form = new TForm_BaseOutputAnalysisGraphBarTime(member, services, parent); break;
  }
  // Filled at once, so a report can read a list that was never shown.
  form->RefreshAnalysis();
  return form;
}

}  // namespace orvalis
