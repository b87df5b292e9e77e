/*
 * Edits the basic part of the input spec: what to size, which files and directories to leave out,
 * the size unit and the statistics to gather. The constructor builds the controls, connects them
 * and fills them with ShowInputSpec; CollectInputSpec copies them back. Between the two, the
 * directory buttons change only the text of the edits, which reaches the spec at the next collect.
 * The unit buttons and the statistics boxes are the exception: they write their field as soon as
 * they are clicked and may emit a signal. ShowInputSpec, CollectInputSpec and the list dialogs
 * must agree on the separators.
 */
#include "shell/ui/input/InputBasicForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/ListRoutines.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/ui/input/DirectoryListDialog.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The parent owns the button, so nothing has to free it. LineEdit below works the same way.
QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

QLineEdit* LineEdit(QWidget* parent, const QString& name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

const char* const kNotOnThisSystem = "This option only available when running under Windows NT/2000/XP.";

}  // namespace

// Works on the text alone and never looks at the disk. "/home/user/" first loses its last slash
// and then gives "/home"; "/home" gives "/". An empty path, the root and a name without any slash,
// such as "data", come back unchanged.
std::string UpOneDirectory(std::string_view path) {
  if (path.empty() || path == "/") return std::string(path);
  std::string_view trimmed = path;
  // Without this, the last slash would be the one found below, and "/home/user/" would only become
  // "/home/user".
  if (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  const size_t slash = trimmed.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  // The parent keeps its separator only when it is the root.
  return slash == 0 ? std::string("/") : std::string(trimmed.substr(0, slash));
}

TForm_Input_Basic::TForm_Input_Basic(TInputEditorServices services, QWidget* parent)
    : TInputEditorForm(QStringLiteral("Input - Basic"), services, parent) {
  // The controls sit on the page that the base form provides, not on the form itself.
  QWidget* page = Page();
  auto* grid = new QGridLayout(page);

  Edit_DirectoryName = LineEdit(page, QStringLiteral("Edit_DirectoryName"));
  Edit_DirectoryName->setToolTip(QStringLiteral("Directories to size, separated by \"|\""));
  SpeedButton_Directory = ToolButton(page, QStringLiteral("SpeedButton_Directory"), QStringLiteral("..."),
                                     QStringLiteral("Select Directory to be Sized/Analyzed"));
  SpeedButton_UpOneDirectory = ToolButton(page, QStringLiteral("SpeedButton_UpOneDirectory"), QStringLiteral("Up"),
                                          QStringLiteral("Go up one directory"));
  SpeedButton_MultipleDirs = ToolButton(page, QStringLiteral("SpeedButton_MultipleDirs"), QStringLiteral("Multi"),
                                        QStringLiteral("Size Multiple Directories - Entry Form"));
  SpeedButton_FTPSites = ToolButton(page, QStringLiteral("SpeedButton_FTPSites"), QStringLiteral("FTP"),
                                    QStringLiteral("Configure FTP Sites (size one with FTP:alias/path)"));
  auto* directoryRow = new QHBoxLayout;
  directoryRow->addWidget(Edit_DirectoryName, 1);
  for (QToolButton* b :
       {SpeedButton_Directory, SpeedButton_UpOneDirectory, SpeedButton_MultipleDirs, SpeedButton_FTPSites})
    directoryRow->addWidget(b);
  auto* directoryLabel = new QLabel(QStringLiteral("Directory to be Sized:"), page);
  directoryLabel->setBuddy(Edit_DirectoryName);
  grid->addWidget(directoryLabel, 0, 0);
  grid->addLayout(directoryRow, 0, 1, 1, 3);

  Edit_FileSpecs = LineEdit(page, QStringLiteral("Edit_FileSpecs"));
  Edit_ExcFileSpecs = LineEdit(page, QStringLiteral("Edit_ExcFileSpecs"));
  Edit_FileSpecs->setToolTip(QStringLiteral("Masks of the files to include, separated by \";\""));
  Edit_ExcFileSpecs->setToolTip(QStringLiteral("Masks of the files to leave out, separated by \";\""));
  grid->addWidget(new QLabel(QStringLiteral("File Specs:"), page), 1, 0);
  auto* specsRow = new QHBoxLayout;
  specsRow->addWidget(new QLabel(QStringLiteral("Include"), page));
  specsRow->addWidget(Edit_FileSpecs, 1);
  specsRow->addWidget(new QLabel(QStringLiteral("Exclude"), page));
  specsRow->addWidget(Edit_ExcFileSpecs, 1);
  grid->addLayout(specsRow, 1, 1, 1, 3);

  Edit_ExcludedDirs = LineEdit(page, QStringLiteral("Edit_ExcludedDirs"));
  Edit_ExcludedDirs->setToolTip(
      QStringLiteral("Directories (or parts of their paths) to leave out, separated by \",\""));
  SpeedButton_ExcludedDirs = ToolButton(page, QStringLiteral("SpeedButton_ExcludedDirs"), QStringLiteral("..."),
                                        QStringLiteral("Select Directories to be Excluded"));
  auto* excludedRow = new QHBoxLayout;
  excludedRow->addWidget(Edit_ExcludedDirs, 1);
  excludedRow->addWidget(SpeedButton_ExcludedDirs);
  CheckBox_StayOnOneFileSystem = new QCheckBox(QStringLiteral("Stay on one file system"), page);
  CheckBox_StayOnOneFileSystem->setObjectName(QStringLiteral("CheckBox_StayOnOneFileSystem"));
  CheckBox_StayOnOneFileSystem->setToolTip(
      QStringLiteral("Do not enter directories on which another file system is mounted (other disks, network "
                     "shares), as du -x; the kernel's own file systems (/proc, /sys, ...) are never entered"));
  excludedRow->addWidget(CheckBox_StayOnOneFileSystem);
  grid->addWidget(new QLabel(QStringLiteral("Excluded Directories:"), page), 2, 0);
  grid->addLayout(excludedRow, 2, 1, 1, 3);

  auto* units = new QGroupBox(QStringLiteral("Show Size In :"), page);
  auto* unitRow = new QHBoxLayout(units);
  // All four buttons get the same parent, which is what makes them exclude one another: Qt lets
  // only one radio button among siblings be checked.
  const auto radio = [units, unitRow](const QString& name, const QString& text) {
    auto* button = new QRadioButton(text, units);
    button->setObjectName(name);
    unitRow->addWidget(button);
    return button;
  };
  RadioButton_SSBytes = radio(QStringLiteral("RadioButton_SSBytes"), QStringLiteral("Bytes"));
  RadioButton_SSKB = radio(QStringLiteral("RadioButton_SSKB"), QStringLiteral("KB"));
  RadioButton_SSMB = radio(QStringLiteral("RadioButton_SSMB"), QStringLiteral("MB"));
  RadioButton_SSGB = radio(QStringLiteral("RadioButton_SSGB"), QStringLiteral("GB"));
  // The figures on screen follow the unit at once, from the bytes they hold.
  for (QRadioButton* button : {RadioButton_SSBytes, RadioButton_SSKB, RadioButton_SSMB, RadioButton_SSGB})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      // A change of unit toggles two buttons, the one going off and the one coming on; only the
      // second counts, so UnitChosen runs once.
      if (on) UnitChosen();
    });
  grid->addWidget(units, 3, 0, 1, 2);

  Edit_RootNodeTitle = LineEdit(page, QStringLiteral("Edit_RootNodeTitle"));
  Edit_RootNodeTitle->setToolTip(QStringLiteral("Title of the node that holds several sized directories"));
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(new QLabel(QStringLiteral("Root Title:"), page));
  titleRow->addWidget(Edit_RootNodeTitle, 1);
  grid->addLayout(titleRow, 3, 2, 1, 2);

  // This also fills StatsBoxes, so it has to come before ShowInputSpec, which sets those boxes.
  grid->addWidget(CreateStatsGroup(), 4, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  // Row 5 is empty and takes the spare height, which keeps the rows above it together at the top.
  grid->setRowStretch(5, 1);

  connect(SpeedButton_Directory, &QToolButton::clicked, this, &TForm_Input_Basic::BrowseDirectory);
  connect(SpeedButton_UpOneDirectory, &QToolButton::clicked, this, &TForm_Input_Basic::GoUpOneDirectory);
  connect(SpeedButton_ExcludedDirs, &QToolButton::clicked, this, &TForm_Input_Basic::EditExcludedDirs);
  connect(SpeedButton_MultipleDirs, &QToolButton::clicked, this, &TForm_Input_Basic::EditMultipleDirs);
  connect(SpeedButton_FTPSites, &QToolButton::clicked, this, &TForm_Input_Basic::FtpSitesWanted);
  // The unit buttons are already connected here, but setting one to the unit the spec holds makes
  // UnitChosen return early, so opening the form does not report a change.
  ShowInputSpec();
}

// Builds the boxes from a table that ties each one to a bool of TInputObject through a pointer to
// member. StatsBoxes keeps those pairs, and showing, collecting and clicking all go through it, so
// a new statistic needs just one more row here.
QWidget* TForm_Input_Basic::CreateStatsGroup() {
  auto* group = new QGroupBox(QStringLiteral("Gather Additional Statistics:"), Page());
  auto* grid = new QGridLayout(group);
  struct TBoxText {
    const char* Name;
    const char* Text;
    bool TInputObject::*Field;
  };
  static const TBoxText boxes[] = {
      {"CheckBox_FileTypeStats", "File &Type Stats", &TInputObject::DoUpdateFileTypeStats},
      {"CheckBox_FileExtentStats", "File &Extent Stats", &TInputObject::DoUpdateFileExtentStats},
      {"CheckBox_FileOwnerStats", "File &Owner Stats", &TInputObject::DoUpdateFileOwnerStats},
      {"CheckBox_Top10SizeStats", "Top 10 Size Stats", &TInputObject::DoUpdateTop10SizeStats},
      {"CheckBox_Top10OldDateStats", "Top 10 Old Date Stats", &TInputObject::DoUpdateTop10OldDateStats},
      {"CheckBox_FileAccessStats", "File &Permission Stats", &TInputObject::DoUpdateFileAccessStats},
      {"CheckBox_FileNameSizeStats", "File &Name Size Stats", &TInputObject::DoUpdateFileNameSizeStats},
      {"CheckBox_ActivityStats", "&Activity Stats", &TInputObject::DoUpdateActivityStats},
  };
  int i = 0;
  for (const TBoxText& text : boxes) {
    auto* box = new QCheckBox(QString::fromLatin1(text.Text), group);
    box->setObjectName(QString::fromLatin1(text.Name));
    // Four boxes to a row: the sixth, with i = 5, goes to row 1, column 1.
    grid->addWidget(box, i / 4, i % 4);
    StatsBoxes.push_back({box, text.Field});
    ++i;
  }
  // The signal is clicked and not toggled, so setChecked does not set it off. Loading a spec
  // therefore shows no message and asks for no owner column, and StatsBoxClicked can untick a box
  // without calling itself again. The entry is captured by value, so the handler does not depend
  // on where the list keeps it.
  for (const TStatsBox& entry : StatsBoxes)
    connect(entry.Box, &QCheckBox::clicked, this, [this, entry] { StatsBoxClicked(entry); });
  return group;
}

// Finds the box by the spec field it stands for; null when the field has no box on this form.
QCheckBox* TForm_Input_Basic::StatsBox(bool TInputObject::*field) const {
  for (const TStatsBox& entry : StatsBoxes)
    if (entry.Field == field) return entry.Box;
  return nullptr;
}

// Not a silent query: each refusal also tells the user why, so call it only when an option is
// really being switched on.
bool TForm_Input_Basic::PlatformHasOwners() {
  if (S.Config.IsWinNT) return true;
  S.Prompts.ShowMessage(TMessageKind::Information, kNotOnThisSystem);
  return false;
}

// These boxes write their field at once, without waiting for the next collect.
void TForm_Input_Basic::StatsBoxClicked(const TStatsBox& entry) {
  bool on = entry.Box->isChecked();
  // Owner and permission statistics are the two that depend on the platform.
  const bool needsOwners =
      entry.Field == &TInputObject::DoUpdateFileOwnerStats || entry.Field == &TInputObject::DoUpdateFileAccessStats;
  // Only ticking a box is checked; unticking one goes through without a message on any platform.
  if (on && needsOwners && !PlatformHasOwners()) {
    on = false;
    entry.Box->setChecked(false);
  }
  // Written after the check, so a refused box leaves its field false and the two agree.
  S.Input.*entry.Field = on;
  // Emitted once the field is set, so whoever handles it already finds owner statistics switched
  // on.
  if (on && entry.Field == &TInputObject::DoUpdateFileOwnerStats) emit OwnerColumnWanted();
}

void TForm_Input_Basic::ShowInputSpec() {
  const TInputObject& in = S.Input;
  Edit_DirectoryName->setText(Q(in.Directory));
  Edit_FileSpecs->setText(Q(in.IncFileSpecs));
  Edit_ExcFileSpecs->setText(Q(in.ExcFileSpecs));
  // Joined with the comma that CollectInputSpec splits on and EditExcludedDirs uses; the three
  // have to change together.
  Edit_ExcludedDirs->setText(Q(JoinList(in.ExcludeDirs, ',')));
  switch (in.ShowSizeIn) {
    case TSizeUnit::Bytes: RadioButton_SSBytes->setChecked(true); break;
    case TSizeUnit::KB: RadioButton_SSKB->setChecked(true); break;
    case TSizeUnit::GB: RadioButton_SSGB->setChecked(true); break;
    // Covers MB and any value without a case of its own; ChosenUnit falls back to MB in the same
    // way.
    default: RadioButton_SSMB->setChecked(true); break;
  }
  Edit_RootNodeTitle->setText(Q(in.RootNodeTitle));
  CheckBox_StayOnOneFileSystem->setChecked(in.StayOnOneFileSystem);
  for (const TStatsBox& entry : StatsBoxes) entry.Box->setChecked(in.*entry.Field);
}

// MB is what remains when none of the other three is checked, so the answer is valid even before
// any button has been set.
TSizeUnit TForm_Input_Basic::ChosenUnit() const {
  if (RadioButton_SSBytes->isChecked()) return TSizeUnit::Bytes;
  if (RadioButton_SSKB->isChecked()) return TSizeUnit::KB;
  if (RadioButton_SSGB->isChecked()) return TSizeUnit::GB;
  return TSizeUnit::MB;
}

void TForm_Input_Basic::UnitChosen() {
  const TSizeUnit unit = ChosenUnit();
  // Drops the calls that come from ShowInputSpec setting the button to the unit already in the
  // spec. Without it, showing a spec would emit SizeUnitChanged as if the user had chosen a unit.
  if (unit == S.Input.ShowSizeIn) return;
  // Stored before the signal, so that its receivers read the new unit from the spec.
  S.Input.ShowSizeIn = unit;
  emit SizeUnitChanged();
}

// Overwrites the fields of this form with what the controls show and leaves the rest of the spec
// alone. The texts are taken as typed, with no check that a directory exists or a mask makes
// sense.
void TForm_Input_Basic::CollectInputSpec() {
  TInputObject& in = S.Input;
  in.Directory = Edit_DirectoryName->text().toStdString();
  in.IncFileSpecs = Edit_FileSpecs->text().toStdString();
  in.ExcFileSpecs = Edit_ExcFileSpecs->text().toStdString();
  in.ExcludeDirs = SplitList(Edit_ExcludedDirs->text().toStdString(), ',');
  in.StayOnOneFileSystem = CheckBox_StayOnOneFileSystem->isChecked();
  // No signal is needed here, as UnitChosen reported the change when the button was clicked.
  in.ShowSizeIn = ChosenUnit();
  in.RootNodeTitle = Edit_RootNodeTitle->text().toStdString();
  // Usually changes nothing after a click, but it also picks up boxes that were set by program,
  // which do not reach StatsBoxClicked.
  for (const TStatsBox& entry : StatsBoxes) in.*entry.Field = entry.Box->isChecked();
}

QString TForm_Input_Basic::Directory() const { return Edit_DirectoryName->text(); }
void TForm_Input_Basic::SetDirectory(const QString& directory) { Edit_DirectoryName->setText(directory); }

void TForm_Input_Basic::BrowseDirectory() {
  const QString chosen =
      S.Dialogs.ChooseFolder(this, QStringLiteral("Select Directory to be Sized/Analyzed"), Directory());
  // An empty answer keeps the present text. A chosen folder replaces all of it, including a list
  // of several directories.
  if (!chosen.isEmpty()) SetDirectory(chosen);
}

// Changes only the edit; at the root the text stays the same, so further clicks do no harm.
void TForm_Input_Basic::GoUpOneDirectory() { SetDirectory(Q(UpOneDirectory(Directory().toStdString()))); }

void TForm_Input_Basic::EditExcludedDirs() {
  // Empty parts are dropped, so "tmp,,cache" opens the dialog with two entries.
  const QStringList entries = Edit_ExcludedDirs->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
  TDirectoryListDialog dialog(TDirectoryListKind::ExcludeDirs, entries, S.Prompts, S.Dialogs, this);
  // When the dialog is not accepted, the edit keeps its text exactly as typed, doubled commas
  // included.
  if (!S.Dialogs.RunModal(&dialog)) return;
  // Double quotes are removed from the whole joined text, so an entry typed as "tmp" in quotes is
  // kept without them.
  Edit_ExcludedDirs->setText(dialog.Entries().join(QLatin1Char(',')).remove(QLatin1Char('"')));
}

void TForm_Input_Basic::EditMultipleDirs() {
  // The directory edit holds its list with "|" and not a comma: "/home|/srv" opens as two entries
  // and is joined again the same way.
  const QStringList entries = Directory().split(QLatin1Char('|'), Qt::SkipEmptyParts);
  TDirectoryListDialog dialog(TDirectoryListKind::MultipleDirs, entries, S.Prompts, S.Dialogs, this);
  if (S.Dialogs.RunModal(&dialog)) SetDirectory(dialog.Entries().join(QLatin1Char('|')));
}

}  // namespace orvalis
