// The report designer: the template's three bands drawn to scale; fields and labels are
// dragged to move them and resized by the handle at their lower right corner; the selected one
// gets its width, font size, weight and alignment changed, or is removed; labels and fields
// (any field the report serves) can be added to the selected item's band. Save writes the user's copy of the template
// to the reports folder, which the next run of the report uses.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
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
  // Selects the first item showing this text (a label's text or a field's name), in the band
  // given (0 header, 1 detail, 2 footer) or in any.
  bool SelectItem(const QString& text, int band = -1);
  void MoveSelected(double dxMm, double dyMm);
  // The selected item's size as its handle would leave it (kept to the band and a minimum).
  void ResizeSelected(double widthMm, double heightMm);
  // A label or field added to a band (0 header, 1 detail, 2 footer) and selected.
  void AddItem(TReportItemKind kind, const QString& text, int band);
  // The fields this report serves, for "Add Field".
  QStringList FieldNames() const;
  // Asks for a label's text or a field's name; tests replace it. Empty: nothing is added.
  std::function<QString(TReportItemKind kind, const QStringList& fields)> AskItemText;

  QGraphicsView* View = nullptr;
  QDoubleSpinBox* SpinEdit_Width = nullptr;
  QDoubleSpinBox* SpinEdit_FontSize = nullptr;
  QCheckBox* CheckBox_Bold = nullptr;
  QComboBox* ComboBox_Align = nullptr;
  QPushButton* Button_AddLabel = nullptr;
  QPushButton* Button_AddField = nullptr;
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
