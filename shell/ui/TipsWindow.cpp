/*
 * Reads tips from a text file, pages through them in a dialog and writes edited ones back. Open
 * loads the list and picks the starting tip; the buttons then move through ShowTip, which first
 * stores the text of the tip being left. Closing goes through done, which records the position for
 * the next opening and saves the tips if they were changed and editing is allowed. Current and
 * Edited tie these steps together.
 */
#include "shell/ui/TipsWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"

namespace orvalis {
namespace {

const char* const kTipsFileName = "Tips.dat";

}  // namespace

// A file that cannot be opened leaves tips untouched; otherwise the old content is replaced, even
// by nothing.
bool LoadTips(const QString& file, QStringList& tips) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  tips.clear();
  const QString text = QString::fromUtf8(in.readAll());
  // The whitespace between the two line breaks may itself hold line breaks, so several blank lines
  // form one separator: "A\n \n\nB" gives "A" and "B". A single line break stays inside its tip.
  for (const QString& paragraph : text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")))) {
    const QString tip = paragraph.trimmed();
    if (!tip.isEmpty()) tips << tip;
  }
  return !tips.isEmpty();
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
// leaves the earlier file intact. The blank line put between tips is the separator LoadTips splits
// at.
bool SaveTips(const QString& file, const QStringList& tips) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  out.write(tips.join(QStringLiteral("\n\n")).toUtf8() + '\n');
  return out.commit();
}

TForm_Tips::TForm_Tips(TKzAppConfig& config, TUserPrompts& prompts, QWidget* parent)
    : QDialog(parent), Config(config), Prompts(prompts) {
  setWindowTitle(QString::fromStdString(Config.Product.ProductName) + QStringLiteral(" Tips"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Did you know..."), this);
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  heading->setFont(bold);
  TipText = new QPlainTextEdit(this);
  ShowAtStart = new QCheckBox(QStringLiteral("Show tips at start-up"), this);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* previous = buttons->addButton(QStringLiteral("&Previous"), QDialogButtonBox::ActionRole);
  QPushButton* next = buttons->addButton(QStringLiteral("&Next Tip"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  layout->addWidget(heading);
  layout->addWidget(TipText, 1);
  layout->addWidget(ShowAtStart);
  layout->addWidget(buttons);
  resize(420, 260);
  connect(previous, &QPushButton::clicked, this, [this] { ShowTip(Current - 1); });
  connect(next, &QPushButton::clicked, this, [this] { ShowTip(Current + 1); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ShowAtStart, &QCheckBox::toggled, this, [this](bool on) {
    Config.ShowTipsAtStart = on;
    Config.SaveSettings();
  });
  connect(TipText, &QPlainTextEdit::textChanged, this, [this] { Edited = true; });
}

QString TForm_Tips::TipsFile() const {
  const QString edited = QDir(QString::fromStdString(Config.Paths().IniDirectory)).filePath(kTipsFileName);
  if (QFileInfo::exists(edited)) return edited;
  for (const QString& folder :
       {QString::fromStdString(Config.Paths().ShareDirectory), QCoreApplication::applicationDirPath()}) {
    const QString shipped = QDir(folder).filePath(kTipsFileName);
    if (QFileInfo::exists(shipped)) return shipped;
  }
  // With no file found anywhere this path does not exist either, so LoadTips fails and Open shows
  // its warning.
  return edited;
}

void TForm_Tips::Open() {
  if (!LoadTips(TipsFile(), Tips)) {
    Prompts.ShowMessage(TMessageKind::Warning, "Error Loading Tips System...   Please report to the author");
    return;
  }
  TipText->setReadOnly(!Config.AllowTipEdit);
  // Setting the box from the configuration would otherwise fire the toggled handler and save the
  // settings again.
  const QSignalBlocker block(ShowAtStart);
  ShowAtStart->setChecked(Config.ShowTipsAtStart);
  // A fresh installation starts at the first tip; later starts go on after the one seen last.
  ShowTip(Config.IsFirstStart && !OpenedBefore ? 0 : Config.StartTip + 1);
  // During a first start, a second opening must go on from StartTip instead of returning to tip 0.
  OpenedBefore = true;
  show();
  raise();
}

// Has to run before Current changes, or the text would be stored under the wrong tip.
void TForm_Tips::KeepEdit() {
  if (!Edited || Current < 0 || Current >= Tips.size()) return;
  Tips[Current] = TipText->toPlainText().trimmed();
}

void TForm_Tips::ShowTip(int index) {
  KeepEdit();
  const auto count = static_cast<int>(Tips.size());
  // Wraps at both ends, and adding count makes a negative remainder positive: with 5 tips, index
  // -1 gives 4 and index 5 gives 0. The count must not be zero, which Open ensures by stopping
  // when no tips load.
  Current = ((index % count) + count) % count;
  // Keeps the textChanged handler from taking a page turn for an edit by the user.
  const QSignalBlocker block(TipText);
  TipText->setPlainText(Tips[Current]);
}

void TForm_Tips::done(int result) {
  KeepEdit();
  Config.StartTip = Current;
  Config.SaveSettings();
  if (Edited && Config.AllowTipEdit) {
    // Edited tips go among the settings; the shipped file stays as installed.
    const QString target = QDir(QString::fromStdString(Config.Paths().IniDirectory)).filePath(kTipsFileName);
    if (!SaveTips(target, Tips))
      Prompts.ShowMessage(TMessageKind::Warning, "Error Loading Tips System...   Please report to the author");
    Edited = false;
  }
  QDialog::done(result);
}

}  // namespace orvalis
