/*
 * Edits the highlighting styles and thresholds of the comparison in a modal-style dialog that
 * works on its widgets, not on the configuration. ShowConfiguration copies the configuration into
 * the widgets, on construction and again at each show event. PickFor changes only the colour held
 * by one button. Accept copies the widgets back, saves the settings and closes the dialog. The row
 * number ties everything together: labels, statuses, buttons, check boxes and the configuration's
 * styles must keep the same order.
 */
#include "compare/ui/DiffComparisonForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "compare/ui/DiffIcons.h"
#include "shell/KzAppConfig.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

constexpr const char* kLabels[TForm_DiffComparison::kRows] = {
    "Directory Increase:", "Directory Decrease:", "New Directory:",
    "Removed Directory:",  "No Difference:",      "% Difference:"};
// In the order of the labels above. The last label, the percentage row, stands for a threshold and
// not for a status, so it has no entry here.
constexpr TDiffStatus kStatuses[5] = {TDiffStatus::Increase, TDiffStatus::Decrease, TDiffStatus::NewDirectory,
                                      TDiffStatus::RemovedDirectory, TDiffStatus::NoChange};

// The colour is kept as a property of the button and the style sheet only shows it. Both must be
// set together, because ShapeColor reads the property back when the dialog is accepted.
void SetShapeColor(QPushButton* shape, const QColor& color) {
  shape->setProperty("shapeColor", color);
  shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(color.name()));
}

}  // namespace

TForm_DiffComparison::TForm_DiffComparison(TKzAppConfig& config, const TDiffIcons& icons, QWidget* parent)
    : QDialog(parent), Config(config) {
  setWindowTitle(QStringLiteral("Comparison Preferences"));
  // A replaceable function, so that a colour can be supplied without opening the dialog.
  // QColorDialog reports a cancel as an invalid colour, which becomes an empty result here.
  PickColor = [this](const QColor& start) -> std::optional<QColor> {
    const QColor picked = QColorDialog::getColor(start, this);
    return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
  };
  auto* pages = new QTabWidget(this);
  auto* colors = new QWidget(pages);
  pages->addTab(colors, QStringLiteral("Colors"));
  auto* grid = new QGridLayout(colors);
  int column = 1;
  for (const char* caption : {"Icon", "Background Color", "Font Color", "Font Bold"})
    grid->addWidget(new QLabel(QString::fromLatin1(caption), colors), 0, column++);
  for (int row = 0; row < kRows; ++row) {
    const int line = row + 1;
    grid->addWidget(new QLabel(QString::fromLatin1(kLabels[row]), colors), line, 0);
    // Guards the status table, which is one shorter than the rows.
    if (row < 5) {
      auto* icon = new QLabel(colors);
      icon->setPixmap(icons.Of(kStatuses[row]).pixmap(16, 16));
      grid->addWidget(icon, line, 1);
    }
    for (auto* shapes : {&Shape_Back, &Shape_Font}) {
      QPushButton* shape = (*shapes)[static_cast<size_t>(row)] = new QPushButton(colors);
      shape->setFixedSize(40, 18);
      // The button pointer is captured by value, so each connection keeps its own button after the
      // loop has moved on.
      connect(shape, &QPushButton::clicked, this, [this, shape] { PickFor(shape); });
      grid->addWidget(shape, line, shapes == &Shape_Back ? 2 : 3);
    }
    CheckBox_Bold[static_cast<size_t>(row)] = new QCheckBox(colors);
    grid->addWidget(CheckBox_Bold[static_cast<size_t>(row)], line, 4);
  }
  auto* threshold = new QHBoxLayout;
  threshold->addWidget(new QLabel(QStringLiteral("Threshold %"), colors));
  SpinEdit_Threshold = new QSpinBox(colors);
  SpinEdit_Threshold->setRange(0, 1000000);
  threshold->addWidget(SpinEdit_Threshold);
  threshold->addWidget(new QLabel(QStringLiteral("and at least"), colors));
  Edit_ByteThreshold = new QLineEdit(colors);
  // Eighteen digits at most: 999999999999999999 still fits a signed 64-bit number, whose limit is
  // about 9.22 times 10 to the 18th, so Accept can convert the text without overflow.
  Edit_ByteThreshold->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,18}")), Edit_ByteThreshold));
  Edit_ByteThreshold->setMaximumWidth(130);
  Edit_ByteThreshold->setToolTip(
      QStringLiteral("Rows whose size changed by fewer bytes are not highlighted, nor "
                     "listed among the top growers of a batch comparison"));
  threshold->addWidget(Edit_ByteThreshold);
  threshold->addWidget(new QLabel(QStringLiteral("bytes"), colors));
  CheckBox_IncNewRemove = new QCheckBox(QStringLiteral("Include New/Remove"), colors);
  threshold->addWidget(CheckBox_IncNewRemove);
  CheckBox_Use = new QCheckBox(QStringLiteral("Use"), colors);
  threshold->addWidget(CheckBox_Use);
  grid->addLayout(threshold, kRows + 1, 0, 1, 5);

  BitBtn_Accept = new QPushButton(QStringLiteral("&Accept"), this);
  BitBtn_Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  connect(BitBtn_Accept, &QPushButton::clicked, this, &TForm_DiffComparison::Accept);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn_Accept);
  buttons->addWidget(BitBtn_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);
  // Must come after all the widgets exist, as it writes to each of them.
  ShowConfiguration();
}

QColor TForm_DiffComparison::ShapeColor(const QPushButton* shape) {
  return shape->property("shapeColor").value<QColor>();
}

// Loading again on show discards colours and values left in the widgets by an earlier cancelled
// use of the same dialog object.
void TForm_DiffComparison::showEvent(QShowEvent* event) {
  ShowConfiguration();
  QDialog::showEvent(event);
}

void TForm_DiffComparison::ShowConfiguration() {
  for (size_t row = 0; row < kRows; ++row) {
    SetShapeColor(Shape_Back[row], ToQColor(Config.DiffStyles[row].BackColor));
    SetShapeColor(Shape_Font[row], ToQColor(Config.DiffStyles[row].FontColor));
    CheckBox_Bold[row]->setChecked(Config.DiffStyles[row].FontBold);
  }
  // The spin box limits the value to its range of 0 to 1000000, so a stored number beyond it is
  // shown, and on Accept stored, as the nearest limit.
  SpinEdit_Threshold->setValue(Config.DiffPerDiffThreshold);
  Edit_ByteThreshold->setText(QString::number(Config.DiffByteThresholdValue()));
  CheckBox_IncNewRemove->setChecked(Config.DiffPerDiffIncNewRemove);
  CheckBox_Use->setChecked(Config.DiffPerDiffUse);
}

// The pick only changes the shape: Cancel leaves the configuration as it was.
void TForm_DiffComparison::PickFor(QPushButton* shape) {
  // An empty answer means the choice was cancelled, and the button keeps its colour.
  if (const auto picked = PickColor(ShapeColor(shape))) SetShapeColor(shape, *picked);
}

// Not QDialog::accept, which only closes the dialog with its accepted result; that is called last,
// once the settings have been saved.
void TForm_DiffComparison::Accept() {
  for (size_t row = 0; row < kRows; ++row) {
    Config.DiffStyles[row].BackColor = FromQColor(ShapeColor(Shape_Back[row]));
    Config.DiffStyles[row].FontColor = FromQColor(ShapeColor(Shape_Font[row]));
    Config.DiffStyles[row].FontBold = CheckBox_Bold[row]->isChecked();
  }
  Config.DiffPerDiffThreshold = SpinEdit_Threshold->value();
  // The configuration keeps this threshold as text. Going through a number turns an empty field
  // into 0 and drops leading zeros, so 007 is stored as 7.
  Config.DiffByteThreshold = QString::number(Edit_ByteThreshold->text().toLongLong()).toStdString();
  Config.DiffPerDiffIncNewRemove = CheckBox_IncNewRemove->isChecked();
  Config.DiffPerDiffUse = CheckBox_Use->isChecked();
  Config.SaveSettings();
  accept();
}

}  // namespace orvalis
