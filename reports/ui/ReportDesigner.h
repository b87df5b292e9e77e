// The report designer: the template's three bands drawn to scale; fields and labels are
// dragged to move them, and the selected one gets its width, font size, weight and alignment
// changed, or is removed; labels can be added. Save writes the user's copy of the template to
// the reports folder, which the next run of the report uses.
#pragma once

#include <QDialog>
#include <vector>

#include "reports/ReportBuilder.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QPushButton;

namespace orvalis {

class TDesignerItem;

class TForm_ReportDesigner final : public QDialog {
  Q_OBJECT

 public:
  TForm_ReportDesigner(TReportTemplate layout, TReportKind kind, TReportContext context, QWidget* parent);
  ~TForm_ReportDesigner() override;

  // The template as the canvas shows it now.
  TReportTemplate CurrentTemplate() const;
  // Writes the user's copy; false after reporting why.
  bool SaveTemplate();
  QString TemplateFile() const;
  // Selects the first item showing this text (a label's text or a field's name).
  bool SelectItem(const QString& text);
  void MoveSelected(double dxMm, double dyMm);

  QGraphicsView* View = nullptr;
  QDoubleSpinBox* SpinEdit_Width = nullptr;
  QDoubleSpinBox* SpinEdit_FontSize = nullptr;
  QCheckBox* CheckBox_Bold = nullptr;
  QComboBox* ComboBox_Align = nullptr;
  QPushButton* Button_AddLabel = nullptr;
  QPushButton* Button_Remove = nullptr;
  QPushButton* Button_Save = nullptr;

 private:
  void BuildScene();
  double BandTop(int band) const;
  TDesignerItem* Selected() const;
  void SelectionChanged();
  void ApplyStyle();

  TReportTemplate Layout;
  TReportKind Kind;
  TReportContext Context;
  QGraphicsScene* Scene = nullptr;
  std::vector<TDesignerItem*> Items;
  bool Updating = false;
};

}  // namespace orvalis
