/*
 * Edits a working copy of a band list, so the list itself changes only when the user accepts. The
 * constructor copies the bands in; Add, Update, Delete and Paste then change Bands and have the
 * tree rebuilt from it, which keeps row numbers and band indexes equal. Selecting a row loads its
 * band into the edit fields, and Add and Update read those fields back after CheckEdits has passed
 * them. Copy and Paste go through a text buffer shared by the dialogs of one kind.
 */
#include "shell/ui/input/CategoryEditorDialog.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "shell/ui/input/CategoryCopyText.h"
#include "shell/ui/input/InputControls.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

struct TCategoryTexts {
  const char* ObjectName;
  const char* Caption;
  const char* ListHint;
};

// The enum value is the index, so the entries must stay in the order of TCategoryKind, and a new
// kind needs its entry here and a further buffer in CopyBuffer.
const TCategoryTexts& Texts(TCategoryKind kind) {
  static const TCategoryTexts texts[] = {
      {"Form_SizeStatsCatagories", "Configure Analysis Size Catagories", "List of File Size Catagories"},
      {"Form_NameSizeStatsCatagories", "Configure Analysis Name Size Catagories", "List of Name Size Catagories"},
      {"Form_DateStatsCatagories", "Configure Analysis Date Catagories",
       "List of currently configured Date catagories"},
  };
  return texts[static_cast<int>(kind)];
}

// Passed to both number edits. A double holds whole numbers exactly up to 2^53, about 9.0e15, so
// values within this limit lose nothing.
constexpr double kBandLimit = 1.0e15;

}  // namespace

std::string& TCategoryEditorDialog::CopyBuffer(TCategoryKind kind) {
  static std::string buffers[3];
  return buffers[static_cast<int>(kind)];
}

TCategoryEditorDialog::TCategoryEditorDialog(TCategoryKind kind, TCustBandList& list, TUserPrompts& prompts,
                                             QWidget* parent)
    : QDialog(parent), Kind(kind), List(list), Prompts(prompts) {
  const TCategoryTexts& texts = Texts(kind);
  setObjectName(QString::fromLatin1(texts.ObjectName));
  setWindowTitle(QString::fromLatin1(texts.Caption));

  dxTreeList_SizeCatagories = new QTreeWidget(this);
  dxTreeList_SizeCatagories->setObjectName(QStringLiteral("dxTreeList_SizeCatagories"));
  dxTreeList_SizeCatagories->setToolTip(QString::fromLatin1(texts.ListHint));
  dxTreeList_SizeCatagories->setHeaderLabels(
      {QStringLiteral("Description"), QStringLiteral("Min Size"), QStringLiteral("Max Size")});
  dxTreeList_SizeCatagories->setRootIsDecorated(false);
  // The tree emits customContextMenuRequested, which opens the Copy and Paste menu, only under
  // this policy.
  dxTreeList_SizeCatagories->setContextMenuPolicy(Qt::CustomContextMenu);
  dxTreeList_SizeCatagories->header()->setSectionResizeMode(0, QHeaderView::Stretch);

  RzEdit_Desc = new QLineEdit(this);
  RzEdit_Desc->setObjectName(QStringLiteral("RzEdit_Desc"));
  RzNumericEdit_MinSize = MakeWholeNumberEdit(this, QStringLiteral("RzNumericEdit_MinSize"), kBandLimit);
  RzNumericEdit_MaxSize = MakeWholeNumberEdit(this, QStringLiteral("RzNumericEdit_MaxSize"), kBandLimit);
  const auto button = [this](const QString& text) { return new QPushButton(text, this); };
  BitBtn_Add = button(QStringLiteral("&Add"));
  BitBtn_Update = button(QStringLiteral("&Update"));
  BitBtn_Delete = button(QStringLiteral("&Delete"));
  BitBtn_Accept = button(QStringLiteral("&Accept"));
  BitBtn_Cancel = button(QStringLiteral("&Cancel"));
  MenuItem_Copy = new QAction(QStringLiteral("&Copy"), this);
  MenuItem_Paste = new QAction(QStringLiteral("&Paste"), this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(dxTreeList_SizeCatagories, 0, 0, 1, 6);
  grid->addWidget(new QLabel(QStringLiteral("Description :"), this), 1, 0);
  grid->addWidget(RzEdit_Desc, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Minimum :"), this), 1, 2);
  grid->addWidget(RzNumericEdit_MinSize, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Maximum :"), this), 1, 4);
  grid->addWidget(RzNumericEdit_MaxSize, 1, 5);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtn_Add, BitBtn_Update, BitBtn_Delete}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtn_Accept, BitBtn_Cancel}) buttons->addWidget(b);
  grid->addLayout(buttons, 2, 0, 1, 6);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(5, 1);
  resize(600, 380);

  connect(BitBtn_Add, &QPushButton::clicked, this, &TCategoryEditorDialog::Add);
  connect(BitBtn_Update, &QPushButton::clicked, this, &TCategoryEditorDialog::Update);
  connect(BitBtn_Delete, &QPushButton::clicked, this, &TCategoryEditorDialog::Delete);
  connect(BitBtn_Accept, &QPushButton::clicked, this, &TCategoryEditorDialog::AcceptBands);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MenuItem_Copy, &QAction::triggered, this, &TCategoryEditorDialog::Copy);
  connect(MenuItem_Paste, &QAction::triggered, this, &TCategoryEditorDialog::Paste);
  connect(dxTreeList_SizeCatagories, &QTreeWidget::customContextMenuRequested, this, &TCategoryEditorDialog::ShowMenu);
  connect(dxTreeList_SizeCatagories, &QTreeWidget::itemSelectionChanged, this, [this] {
    const int row = SelectedRow();
    // With nothing selected the edit fields keep their content. A deleted band can thus be put
    // back with Add, and rebuilding the tree does not wipe what was typed.
    if (row < 0) return;
    const TCustSizeInputInfo& band = Bands[static_cast<size_t>(row)];
    RzEdit_Desc->setText(QString::fromStdString(band.Name));
    RzNumericEdit_MinSize->setValue(band.MinSize);
    RzNumericEdit_MaxSize->setValue(band.MaxSize);
  });

  for (const TCustSizeInputInfo& band : List.Items()) AddRow(band);
  RewriteRows();
  // Each opening starts with an empty buffer, so Paste stays off until Copy has run in this
  // dialog.
  CopyBuffer(Kind).clear();
  MenuItem_Paste->setEnabled(false);
}

int TCategoryEditorDialog::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = dxTreeList_SizeCatagories->selectedItems();
  return selected.isEmpty() ? -1 : dxTreeList_SizeCatagories->indexOfTopLevelItem(selected.front());
}

// A row outside the list, such as -1, just clears the selection, because topLevelItem returns null
// for it.
void TCategoryEditorDialog::SelectRow(int row) {
  dxTreeList_SizeCatagories->clearSelection();
  if (QTreeWidgetItem* item = dxTreeList_SizeCatagories->topLevelItem(row)) {
    dxTreeList_SizeCatagories->setCurrentItem(item);
    item->setSelected(true);
  }
}

// The lists find bands by name without regard to case, so such a twin would never get a file.
int TCategoryEditorDialog::RowNamed(const std::string& name) const {
  const std::string wanted = UpperCase(name);
  for (size_t i = 0; i < Bands.size(); ++i)
    if (UpperCase(Bands[i].Name) == wanted) return static_cast<int>(i);
  return -1;
}

// The first of two equal names wins: after "Tiny" with 0 to 10, a "TINY" with 5 to 20 is left out.
// Only Bands changes here; the caller rebuilds the tree once all bands are in.
void TCategoryEditorDialog::AddRow(const TCustSizeInputInfo& band) {
  if (RowNamed(band.Name) < 0) Bands.push_back({0, band.Name, band.MinSize, band.MaxSize});
}

// Must follow every change to Bands, since the other methods use a tree row directly as an index
// into it. Clearing the tree also drops the selection, so callers that want a row selected must
// select it again. The cells are for display only; values are read from Bands and never from the
// cell text.
void TCategoryEditorDialog::RewriteRows() {
  dxTreeList_SizeCatagories->clear();
  for (const TCustSizeInputInfo& band : Bands) {
    auto* item = new QTreeWidgetItem(dxTreeList_SizeCatagories);
    item->setText(0, QString::fromStdString(band.Name));
    item->setText(1, FormatLocaleNumber(band.MinSize, 15));
    item->setText(2, FormatLocaleNumber(band.MaxSize, 15));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
}

// replacing is the row being updated, or -1 for a new band. An update that keeps its name finds
// itself, for example twin 2 with replacing 2, and passes; for a new band any match is a twin.
// Equal minimum and maximum are allowed. The tests run in order and only the first problem is
// reported.
bool TCategoryEditorDialog::CheckEdits(int replacing) {
  const std::string name = RzEdit_Desc->text().toStdString();
  std::string problem;
  if (name.empty())
    problem = "A category needs a description.";
  else if (const int twin = RowNamed(name); twin >= 0 && twin != replacing)
    problem = "A category named \"" + Bands[static_cast<size_t>(twin)].Name + "\" is already in the list.";
  else if (RzNumericEdit_MinSize->value() > RzNumericEdit_MaxSize->value())
    problem = "The minimum of a category cannot be greater than its maximum.";
  if (problem.empty()) return true;
  Prompts.ShowMessage(TMessageKind::Warning, problem);
  return false;
}

void TCategoryEditorDialog::Add() {
  if (!CheckEdits(-1)) return;
  Bands.push_back(
      {0, RzEdit_Desc->text().toStdString(), RzNumericEdit_MinSize->value(), RzNumericEdit_MaxSize->value()});
  RewriteRows();
  SelectRow(static_cast<int>(Bands.size()) - 1);
}

void TCategoryEditorDialog::Update() {
  const int row = SelectedRow();
  // The row test comes first, so pressing Update without a selection does nothing and shows no
  // message.
  if (row < 0 || !CheckEdits(row)) return;
  TCustSizeInputInfo& band = Bands[static_cast<size_t>(row)];
  band.Name = RzEdit_Desc->text().toStdString();
  band.MinSize = RzNumericEdit_MinSize->value();
  band.MaxSize = RzNumericEdit_MaxSize->value();
  RewriteRows();
  SelectRow(row);
}

void TCategoryEditorDialog::Delete() {
  const int row = SelectedRow();
  if (row < 0) return;
  Bands.erase(Bands.begin() + row);
  RewriteRows();
}

// Copies the whole list and not just the selected row. An empty list gives an empty text, which
// leaves Paste disabled.
void TCategoryEditorDialog::Copy() {
  CopyBuffer(Kind) = FormatCategoryCopy(Bands);
  MenuItem_Paste->setEnabled(!CopyBuffer(Kind).empty());
}

void TCategoryEditorDialog::Paste() {
  const std::string& buffer = CopyBuffer(Kind);
  if (buffer.empty()) return;
  std::string error;
  // The buffer is parsed before Bands is cleared, so a text that cannot be read leaves the current
  // rows as they were. A readable one replaces them all and is not appended.
  const auto pasted = ParseCategoryCopy(buffer, error);
  if (!pasted) {
    Prompts.ShowMessage(TMessageKind::Warning, error);
    return;
  }
  Bands.clear();
  for (const TCustSizeInputInfo& band : *pasted) AddRow(band);
  RewriteRows();
}

void TCategoryEditorDialog::ShowMenu(const QPoint& position) {
  QMenu menu(this);
  menu.addAction(MenuItem_Copy);
  menu.addAction(MenuItem_Paste);
  // The signal gives the position in viewport coordinates, so it is the viewport, not the tree
  // with its header, that maps it to the screen. The actions belong to the dialog and outlive this
  // menu.
  menu.exec(dxTreeList_SizeCatagories->viewport()->mapToGlobal(position));
}

void TCategoryEditorDialog::AcceptBands() {
  List.Clear();
  // Add takes the maximum before the minimum, the reverse of the order in the band structure.
  // Swapping them would compile without complaint, as both are doubles in the band.
  for (const TCustSizeInputInfo& band : Bands) List.Add(band.Name, 0, band.MaxSize, band.MinSize);
  // Comes last, so the list is already complete when the dialog reports acceptance. Cancel goes to
  // reject and leaves the list untouched.
  accept();
}

}  // namespace orvalis
