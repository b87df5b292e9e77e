/*
 * Keeps a list of databases and a grid of Sizings in step: choosing a name opens that database
 * through the module, and the grid then shows its Sizings. Clicks, keyboard moves and
 * FillDatabases all end in PickDatabase, which sets Selected only after a successful open. Filling
 * is raised while code changes the list, so that the list's own signals do not start another pick.
 */
#include "database/ui/DatabasePicker.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "database/DataModuleMain.h"
#include "database/ui/SizingListModel.h"

namespace orvalis {

TDatabasePicker::TDatabasePicker(TDataModule_Main& module, QWidget* parent) : QWidget(parent), Module(module) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Available Databases:"), this));
  ListBox_Databases = new QListWidget(this);
  ListBox_Databases->setObjectName(QStringLiteral("ListBox_Databases"));
  ListBox_Databases->setMaximumHeight(90);
  layout->addWidget(ListBox_Databases);
  layout->addWidget(new QLabel(QStringLiteral("Available Sizings:"), this));
  Grid_Sizings = new QTableView(this);
  Grid_Sizings->setObjectName(QStringLiteral("Grid_Sizings"));
  Model = new TSizingListModel(this);
  Grid_Sizings->setModel(Model);
  Grid_Sizings->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Sizings->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_Sizings->verticalHeader()->hide();
  Grid_Sizings->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(Grid_Sizings, 1);

  // A click picks even the entry that is already current, so a database that failed to open can be
  // tried again; currentTextChanged stays silent in that case.
  connect(ListBox_Databases, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { PickDatabase(item->text()); });
  // The keyboard picks too: arrow keys, or typing the start of a name.
  connect(ListBox_Databases, &QListWidget::currentTextChanged, this, [this](const QString& name) {
    if (!Filling && !name.isEmpty() && name != Selected) PickDatabase(name);
  });
  // Connected after setModel, which gives the view a new selection model; a connection to an
  // earlier one would miss the cursor moves.
  connect(Grid_Sizings->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { emit CurrentSizingChanged(); });
}

// True means only that the list has entries: the pick may have failed, or been skipped for an
// unknown name without pickFirst.
bool TDatabasePicker::FillDatabases(const QString& name, bool pickFirst) {
  Filling = true;
  ListBox_Databases->clear();
  for (const std::string& database : Module.Aliases().Names)
    ListBox_Databases->addItem(QString::fromStdString(database));
  ListBox_Databases->setCurrentRow(-1);
  Filling = false;
  Selected.clear();
  Model->SetSizings({});
  if (ListBox_Databases->count() == 0) return false;
  // MatchFixedString ignores case, so "nightly" finds "Nightly", and the listed spelling is what
  // gets picked.
  const auto found = ListBox_Databases->findItems(name, Qt::MatchFixedString);
  if (!found.isEmpty()) {
    PickDatabase(found.front()->text());
  } else if (pickFirst) {
    PickDatabase(ListBox_Databases->item(0)->text());
  }
  return true;
}

bool TDatabasePicker::PickDatabase(const QString& name) {
  const auto found = ListBox_Databases->findItems(name, Qt::MatchFixedString);
  Filling = true;  // showing the pick is no new pick
  if (!found.isEmpty()) ListBox_Databases->setCurrentItem(found.front());
  Filling = false;
  // A database that does not open lists nothing: the previous one's Sizings under its name
  // would be loaded from the wrong database.
  if (!Module.OpenDatabase(name.toStdString())) {
    Selected.clear();
    RefreshSizings();
    return false;
  }
  Selected = name;
  RefreshSizings();
  return true;
}

void TDatabasePicker::RefreshSizings() {
  Model->SetSizings(Selected.isEmpty() ? std::vector<TSizingSummary>{} : Module.Selections());
  // Putting the cursor on row 0 can already emit the signal; the emit below also covers an empty
  // list, so listeners may hear one refresh twice.
  if (Model->rowCount() > 0) Grid_Sizings->selectRow(0);
  emit CurrentSizingChanged();
}

QString TDatabasePicker::SelectedDatabase() const { return Selected; }

// The pointer leads into the model's own list, so copy what is needed before the next refresh or
// pick. Without a cursor the row is -1, which gives nullptr.
const TSizingSummary* TDatabasePicker::CurrentSizing() const {
  const int row = Grid_Sizings->currentIndex().row();
  if (row < 0 || row >= Model->rowCount()) return nullptr;
  return &Model->Sizings()[static_cast<size_t>(row)];
}

const std::vector<TSizingSummary>& TDatabasePicker::Sizings() const { return Model->Sizings(); }

}  // namespace orvalis
