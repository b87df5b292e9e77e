// The modal editor of one category list (size, name-length or age bands): a list of bands with
// Add, Update and Delete, a private copy buffer, and Accept writing the list back.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "engine/CategoryList.h"

class QAction;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvalis {

class TUserPrompts;

enum class TCategoryKind { Size = 0, NameSize = 1, Date = 2 };

class TCategoryEditorDialog final : public QDialog {
  Q_OBJECT

 public:
  TCategoryEditorDialog(TCategoryKind kind, TCustBandList& list, TUserPrompts& prompts, QWidget* parent = nullptr);

  // The working bands, in row order.
  const std::vector<TCustSizeInputInfo>& Rows() const { return Bands; }
  // -1 when no row is selected.
  int SelectedRow() const;
  void SelectRow(int row);

  void Add();
  void Update();
  void Delete();
  void Copy();
  void Paste();
  // Writes the rows into the list and closes.
  void AcceptBands();

  // The copy buffer of this kind of dialog, kept between openings but emptied by each one.
  static std::string& CopyBuffer(TCategoryKind kind);

  QTreeWidget* dxTreeList_SizeCatagories = nullptr;
  QLineEdit* RzEdit_Desc = nullptr;
  QDoubleSpinBox* RzNumericEdit_MinSize = nullptr;
  QDoubleSpinBox* RzNumericEdit_MaxSize = nullptr;
  QPushButton* BitBtn_Add = nullptr;
  QPushButton* BitBtn_Update = nullptr;
  QPushButton* BitBtn_Delete = nullptr;
  QPushButton* BitBtn_Accept = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;
  QAction* MenuItem_Copy = nullptr;
  QAction* MenuItem_Paste = nullptr;

 private:
  // The add rule of opening and pasting: a name already listed is dropped without a word.
  void AddRow(const TCustSizeInputInfo& band);
  // False, with a message, for a band the lists could not use.
  bool CheckEdits(int replacing);
  int RowNamed(const std::string& name) const;
  void RewriteRows();
  void ShowMenu(const QPoint& position);

  TCategoryKind Kind;
  TCustBandList& List;
  TUserPrompts& Prompts;
  std::vector<TCustSizeInputInfo> Bands;
};

}  // namespace orvalis
