// "Enter Name of New Database": a name that is not in the alias list yet and is a plain name.
#pragma once

#include <QDialog>

class QLineEdit;

namespace orvalis {

class TKzADSConfig;
class TUserPrompts;

class TForm_DatabaseNamePrompt final : public QDialog {
  Q_OBJECT

 public:
  TForm_DatabaseNamePrompt(const TKzADSConfig& aliases, TUserPrompts& prompts, QWidget* parent = nullptr);
  QString Name() const;
  void Accept();

  QLineEdit* Edit_DatabaseName = nullptr;

 private:
  const TKzADSConfig& Aliases;
  TUserPrompts& Prompts;
};

}  // namespace orvalis
