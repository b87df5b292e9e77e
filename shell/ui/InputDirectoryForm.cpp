/*
 * Puts one line edit and a browse button in a dock, with the text field as the sole store of the
 * directory. The picker opens at the field's current text and writes its choice back through
 * SetDirectory, so Directory returns the same kind of value whether it was typed or picked.
 */
#include "shell/ui/InputDirectoryForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvalis {

TForm_InputDirectory::TForm_InputDirectory(QWidget* parent) : TForm_BaseInputDock(QStringLiteral("Basic"), parent) {
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Directory:"), body);
  Edit_Directory = new QLineEdit(body);
  Edit_Directory->setObjectName(QStringLiteral("Edit_Directory"));
  Edit_Directory->setToolTip(QStringLiteral("Directories to size, separated by \"|\""));
  label->setBuddy(Edit_Directory);
  Button_BrowseDirectory = new QToolButton(body);
  Button_BrowseDirectory->setText(QStringLiteral("..."));
  Button_BrowseDirectory->setToolTip(QStringLiteral("Choose a directory"));
  row->addWidget(label);
  row->addWidget(Edit_Directory, 1);
  row->addWidget(Button_BrowseDirectory);
  column->addLayout(row);
  column->addStretch(1);
  setWidget(body);
  connect(Button_BrowseDirectory, &QToolButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory to size"), Directory());
    // A cancelled dialog returns an empty string; the text already in the field then stays.
    if (!chosen.isEmpty()) SetDirectory(chosen);
  });
}

QString TForm_InputDirectory::Directory() const { return Edit_Directory->text(); }
void TForm_InputDirectory::SetDirectory(const QString& directory) { Edit_Directory->setText(directory); }
// Disables the browse button alone; the text field can still be edited during a run.
void TForm_InputDirectory::SetSizingInProgress(bool running) { Button_BrowseDirectory->setEnabled(!running); }

}  // namespace orvalis
