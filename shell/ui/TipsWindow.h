// Tips of the day from "Tips.dat": one tip per paragraph (tips are separated by blank lines).
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;

namespace orvalis {

class TKzAppConfig;
class TUserPrompts;

// Reads the tips; false when the file cannot be read or holds none.
bool LoadTips(const QString& file, QStringList& tips);
bool SaveTips(const QString& file, const QStringList& tips);

class TForm_Tips final : public QDialog {
  Q_OBJECT

 public:
  TForm_Tips(TKzAppConfig& config, TUserPrompts& prompts, QWidget* parent = nullptr);

  // Shows the tip after the one shown last; reports a tips file that cannot be read.
  void Open();
  int CurrentTip() const { return Current; }
  // Where the tips are read: an edited copy among the settings first, then the shipped one.
  QString TipsFile() const;

 protected:
  void done(int result) override;

 private:
  void ShowTip(int index);
  void KeepEdit();

  TKzAppConfig& Config;
  TUserPrompts& Prompts;
  QStringList Tips;
  int Current = 0;
  bool Edited = false;
  bool OpenedBefore = false;
  QPlainTextEdit* TipText = nullptr;
  QCheckBox* ShowAtStart = nullptr;
};

}  // namespace orvalis
