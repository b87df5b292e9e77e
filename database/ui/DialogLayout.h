// Where a database dialog keeps its place on the screen ("FormState.ini", a section per
// dialog) and its Sizing grid's column widths and order (a section of "FrameSettings.ini", or
// a file of its own), all in the program's settings folder. Restored when made, saved whenever
// the dialog is hidden.
#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QHeaderView;

namespace orvalis {

struct TDialogLayoutPlace {
  QString Form;     // the dialog's section in "FormState.ini"
  QString File;     // "FrameSettings.ini" or "LoadDBGridSettings.ini"
  QString Section;  // "SaveDBGridSettings", "LoadDBGridSettings"
};

class TDialogLayout final : public QObject {
  Q_OBJECT

 public:
  // Restores the layout at once; the dialog owns the keeper.
  TDialogLayout(QDialog& dialog, QHeaderView& grid, QString iniDirectory, TDialogLayoutPlace place);

  void Restore();
  void Save() const;

  static constexpr const char* kFormStateFile = "FormState.ini";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString FilePath(const QString& name) const;

  QDialog& Dialog;
  QHeaderView& Grid;
  QString IniDirectory;
  TDialogLayoutPlace Place;
};

}  // namespace orvalis
