/*
 * Asks for the name of a new database and closes as accepted only when the name is not in the
 * alias list and passes the validity check. A refused name brings a message and leaves the dialog
 * open with the text still there to correct. The alias list is only read here; adding the name is
 * left to the caller.
 */
#include "database/ui/DatabaseNamePrompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "database/KzADSConfig.h"
#include "engine/UserPrompts.h"

namespace orvalis {

TForm_DatabaseNamePrompt::TForm_DatabaseNamePrompt(const TKzADSConfig& aliases, TUserPrompts& prompts, QWidget* parent)
    : QDialog(parent), Aliases(aliases), Prompts(prompts) {
  setWindowTitle(QStringLiteral("Enter Name of New Database"));
  auto* form = new QFormLayout(this);
  Edit_DatabaseName = new QLineEdit(this);
  form->addRow(QStringLiteral("Database Name :"), Edit_DatabaseName);
  auto* buttons = new QHBoxLayout;
  // This local button hides QDialog::accept within the constructor.
  auto* accept = new QPushButton(QStringLiteral("&Accept"), this);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  accept->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(accept);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  connect(accept, &QPushButton::clicked, this, &TForm_DatabaseNamePrompt::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Accept checks this same trimmed text, so "  Sales " is checked and handed out as "Sales".
QString TForm_DatabaseNamePrompt::Name() const { return Edit_DatabaseName->text().trimmed(); }

void TForm_DatabaseNamePrompt::Accept() {
  const std::string name = Name().toStdString();
  // IndexOf gives a position, and 0 is a valid one, hence the comparison with >= 0.
  if (Aliases.IndexOf(name) >= 0) {
    Prompts.ShowMessage(TMessageKind::Warning, "New Database Name already exists.  Cannot Add!");
    return;
  }
  // The name becomes a file name: no folders, no way out of the data folder.
  if (!TKzADSConfig::IsValidName(name)) {
    Prompts.ShowMessage(TMessageKind::Warning,
                        "A database name cannot be empty or hold \"/\", \"..\", \"=\", \";\", \"[\" or \"]\".");
    return;
  }
  accept();
}

}  // namespace orvalis
