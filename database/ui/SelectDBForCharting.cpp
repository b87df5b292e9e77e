/*
 * Collects Sizings from the databases shown in the picker into Choices, which holds no duplicates
 * and is sorted by date, and passes that list to the ShowChart callback. The grid on the right is
 * a copy: row i shows Choices[i], and a grid row serves directly as an index into the vector. The
 * handlers of the four move buttons therefore change Choices first and then call ShowChoices.
 * Prepare, run at the first show, starts with an empty list.
 */
#include "database/ui/SelectDBForCharting.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "database/DataModuleMain.h"
#include "database/ui/DatabasePicker.h"
#include "engine/UserPrompts.h"
#include "shell/DateTimeFormat.h"
#include "shell/KzAppConfig.h"

namespace orvalis {

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

TForm_SelectDBForCharting::TForm_SelectDBForCharting(TDatabaseDialogServices services, QWidget* parent)
    : QDialog(parent), S(std::move(services)) {
  setWindowTitle(QStringLiteral("Select Sizings for Charting"));
  resize(980, 480);
  auto* layout = new QVBoxLayout(this);
  auto* halves = new QHBoxLayout;
  Picker = new TDatabasePicker(S.Module, this);
  halves->addWidget(Picker, 3);

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  // Makes a button, connects it to the given member function and returns it so that the tooltip
  // can be set in the same statement. The buttons stand from top to bottom in the order of the
  // calls.
  const auto button = [&](const char* text, void (TForm_SelectDBForCharting::*slot)()) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    connect(b, &QPushButton::clicked, this, slot);
    moves->addWidget(b);
    return b;
  };
  button(">", &TForm_SelectDBForCharting::AddOne)->setToolTip(QStringLiteral("Add the Sizing"));
  button("<", &TForm_SelectDBForCharting::RemoveOne)->setToolTip(QStringLiteral("Remove the Sizing"));
  button(">>", &TForm_SelectDBForCharting::AddAll)->setToolTip(QStringLiteral("Add every Sizing"));
  button("<<", &TForm_SelectDBForCharting::RemoveAll)->setToolTip(QStringLiteral("Remove every Sizing"));
  moves->addStretch();
  halves->addLayout(moves);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Selected Sizings:"), this));
  // These four columns are filled by position in ShowChoices; a new one needs a label here, a cell
  // there and a higher loop limit.
  Grid_Selected = new QTableWidget(0, 4, this);
  Grid_Selected->setHorizontalHeaderLabels({QStringLiteral("Database"), QStringLiteral("Sizing Key"),
                                            QStringLiteral("Date"), QStringLiteral("Description")});
  Grid_Selected->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Edits in the cells would not reach Choices.
  Grid_Selected->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Selected->verticalHeader()->hide();
  Grid_Selected->horizontalHeader()->setStretchLastSection(true);
  right->addWidget(Grid_Selected);
  halves->addLayout(right, 2);
  layout->addLayout(halves, 1);

  auto* buttons = new QHBoxLayout;
  auto* go = new QPushButton(QStringLiteral("Continue"), this);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  buttons->addStretch();
  buttons->addWidget(go);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(go, &QPushButton::clicked, this, &TForm_SelectDBForCharting::Continue);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SelectDBForCharting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!Prepared) Prepare();
}

// Calling it again drops the Sizings chosen so far.
void TForm_SelectDBForCharting::Prepare() {
  Prepared = true;
  Choices.clear();
  ShowChoices();
  if (!Picker->FillDatabases(Q(S.Config.DefaultDBAliasName), false))
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Databases have been created.\n\n"
                          "You need to create a new database by clicking the 'New Database' button");
}

// Returns whether the Sizing was added. The database is the one selected in the picker at this
// moment, so the Sizing must come from the picker's present list.
bool TForm_SelectDBForCharting::Add(const TSizingSummary& sizing, bool quiet) {
  const QString database = Picker->SelectedDatabase();
  // The key alone does not identify a Sizing: key 5 in one database and key 5 in another are two
  // entries.
  const bool listed = std::any_of(Choices.begin(), Choices.end(), [&](const TChartChoice& c) {
    return c.SizingKey == sizing.Key && c.Database == database;
  });
  if (listed) {
    if (!quiet) S.Prompts.ShowMessage(TMessageKind::Information, "Sizing already exists in the Selected List");
    return false;
  }
  // Each entry keeps its database name because the picker may move on to another database. The
  // stable sort below leaves Sizings of equal date in the order they were added.
  Choices.push_back({database, sizing.Key, sizing.SizingDateTime, Q(sizing.Description)});
  // Oldest first, as the chart draws them.
  std::stable_sort(Choices.begin(), Choices.end(),
                   [](const TChartChoice& a, const TChartChoice& b) { return a.SizingDate < b.SizingDate; });
  return true;
}

void TForm_SelectDBForCharting::AddOne() {
  // With no current Sizing nothing is added and no message appears.
  if (const TSizingSummary* current = Picker->CurrentSizing()) Add(*current, false);
  ShowChoices();
}

void TForm_SelectDBForCharting::AddAll() {
  // Quiet, so that duplicates do not bring up a message each: if 3 of 10 are already listed, the
  // other 7 are added without a word.
  for (const TSizingSummary& sizing : Picker->Sizings()) Add(sizing, true);
  ShowChoices();
}

void TForm_SelectDBForCharting::RemoveOne() {
  const int row = Grid_Selected->currentRow();
  // currentRow() is -1 when no row is current; erasing at an index outside the vector would be
  // undefined behaviour.
  if (row < 0 || row >= static_cast<int>(Choices.size())) return;
  Choices.erase(Choices.begin() + row);
  ShowChoices();
}

void TForm_SelectDBForCharting::RemoveAll() {
  Choices.clear();
  ShowChoices();
}

void TForm_SelectDBForCharting::Continue() {
  if (Choices.size() < 2) {
    S.Prompts.ShowMessage(TMessageKind::Information, "You need to select at least two sizings to be able to continue!");
    return;
  }
  // Calling an empty std::function throws, hence the test. The dialog stays open, and the picker's
  // Sizings are refreshed once the callback returns.
  if (ShowChart) ShowChart(Choices);
  Picker->RefreshSizings();
}

// Gives 0 for an empty list as well, so a caller must know that there are choices before using the
// result as an index.
int TForm_SelectDBForCharting::CurrentChoice() const {
  const int row = Grid_Selected->currentRow();
  return row >= 0 && row < static_cast<int>(Choices.size()) ? row : 0;
}

void TForm_SelectDBForCharting::ShowChoices() {
  // Drops surplus rows after a removal. In the rows that stay, setItem deletes the old item and
  // takes ownership of the new one.
  Grid_Selected->setRowCount(static_cast<int>(Choices.size()));
  for (int row = 0; row < static_cast<int>(Choices.size()); ++row) {
    const TChartChoice& c = Choices[static_cast<size_t>(row)];
    // Same order as the header labels set in the constructor.
    const QString cells[] = {c.Database, QString::number(c.SizingKey), Q(FormatDateTime("c", c.SizingDate)),
                             c.SizingDesc};
    for (int col = 0; col < 4; ++col) Grid_Selected->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
}

}  // namespace orvalis
