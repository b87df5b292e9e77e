/*
 * Reads a dialog's size and position and a header's column widths and order from two ini files,
 * and writes them back under the same keys. The constructor restores at once, so the grid must
 * have its columns by then, and afterwards watches the dialog's events: a hide event leads to
 * Save. With an empty settings folder both directions do nothing.
 */
#include "database/ui/DialogLayout.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

#include "shell/KzIniFile.h"

namespace orvalis {
namespace {

// Column 3 with "Width" gives "Column3.Width". The number is the logical one, which stays with the
// column when the user drags it elsewhere.
std::string ColumnKey(int column, const char* what) { return "Column" + std::to_string(column) + "." + what; }

// A place saved on a screen that is gone (another monitor, another resolution) is not used.
bool OnSomeScreen(const QRect& place) {
  // Any overlap is enough: a dialog that hangs partly off a screen still gets its old position
  // back.
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(place)) return true;
  return false;
}

}  // namespace

TDialogLayout::TDialogLayout(QDialog& dialog, QHeaderView& grid, QString iniDirectory, TDialogLayoutPlace place)
    : QObject(&dialog), Dialog(dialog), Grid(grid), IniDirectory(std::move(iniDirectory)), Place(std::move(place)) {
  Restore();
  Dialog.installEventFilter(this);
}

QString TDialogLayout::FilePath(const QString& name) const { return QDir(IniDirectory).filePath(name); }

bool TDialogLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &Dialog && event->type() == QEvent::Hide) Save();
  return QObject::eventFilter(watched, event);
}

// The two files are independent: without a usable form file the columns are still restored.
void TDialogLayout::Restore() {
  if (IniDirectory.isEmpty()) return;
  const std::string form = Place.Form.toStdString();
  if (QFileInfo::exists(FilePath(kFormStateFile))) {
    TKzIniFile ini(IniDirectory.toStdString());
    if (ini.OpenFile(FilePath(kFormStateFile).toStdString())) {
      TKzIniFile::TWriteBatch batch(ini);
      const QRect place(
          ini.ReadIntKey(form, "Left", INT32_MIN, Dialog.x()), ini.ReadIntKey(form, "Top", INT32_MIN, Dialog.y()),
          ini.ReadIntKey(form, "Width", -1, Dialog.width()), ini.ReadIntKey(form, "Height", -1, Dialog.height()));
      // A size out of range discards the position too: 150 x 600 leaves the dialog as it was
      // built. A good size is applied even when its position is on no screen.
      if (place.width() >= 200 && place.height() >= 150 && place.width() < 10000 && place.height() < 10000) {
        Dialog.resize(place.size());
        if (OnSomeScreen(place)) Dialog.move(place.topLeft());
      }
    }
  }
  if (!QFileInfo::exists(FilePath(Place.File))) return;
  TKzIniFile ini(IniDirectory.toStdString());
  if (!ini.OpenFile(FilePath(Place.File).toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  const std::string section = Place.Section.toStdString();
  // Moving sections changes visual positions, not the count or the logical numbers. With saved
  // indexes 2, 0, 1 for columns 0, 1, 2 the order goes 0 1 2, then 1 0 2, then 1 2 0.
  const int columns = Grid.count();
  for (int c = 0; c < columns; ++c) {
    const int width = ini.ReadIntKey(section, ColumnKey(c, "Width"), -1, Grid.sectionSize(c));
    if (width > 0 && width < 4000) Grid.resizeSection(c, width);
  }
  // Placed left to right, so each column's saved position is free when it is its turn.
  for (int position = 0; position < columns; ++position)
    for (int c = 0; c < columns; ++c)
      if (ini.ReadIntKey(section, ColumnKey(c, "Index"), -1, Grid.visualIndex(c)) == position)
        Grid.moveSection(Grid.visualIndex(c), position);
}

void TDialogLayout::Save() const {
  if (IniDirectory.isEmpty()) return;
  const std::string form = Place.Form.toStdString();
  {
    // The enclosing block ends this file's batch and object before the second file is opened.
    TKzIniFile ini(IniDirectory.toStdString());
    if (ini.OpenFile(FilePath(kFormStateFile).toStdString())) {
      TKzIniFile::TWriteBatch batch(ini);
      // The frame's corner, as move() takes it back.
      ini.WriteIntKey(form, "Left", Dialog.pos().x());
      ini.WriteIntKey(form, "Top", Dialog.pos().y());
      // Width and height exclude the window frame, the same measure resize() takes in Restore.
      ini.WriteIntKey(form, "Width", Dialog.width());
      ini.WriteIntKey(form, "Height", Dialog.height());
    }
  }
  TKzIniFile ini(IniDirectory.toStdString());
  if (!ini.OpenFile(FilePath(Place.File).toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  const std::string section = Place.Section.toStdString();
  for (int c = 0; c < Grid.count(); ++c) {
    ini.WriteIntKey(section, ColumnKey(c, "Width"), Grid.sectionSize(c));
    ini.WriteIntKey(section, ColumnKey(c, "Index"), Grid.visualIndex(c));
  }
}

}  // namespace orvalis
