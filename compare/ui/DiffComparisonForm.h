// "Comparison Preferences": the colours and boldness of each row status and of the rows at or
// above the percentage threshold. Nothing reaches the configuration before "&Accept".
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "shell/KzAppConfig.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orvalis {

class TDiffIcons;

class TForm_DiffComparison final : public QDialog {
  Q_OBJECT

 public:
  // Rows: increase, decrease, new directory, removed directory, no difference, % difference.
  static constexpr int kRows = static_cast<int>(kDiffStyleCount);

  TForm_DiffComparison(TKzAppConfig& config, const TDiffIcons& icons, QWidget* parent = nullptr);

  // Asks for a colour starting at the given one; empty when cancelled. Tests answer it.
  std::function<std::optional<QColor>(const QColor& start)> PickColor;

  std::array<QPushButton*, kRows> Shape_Back{};
  std::array<QPushButton*, kRows> Shape_Font{};
  std::array<QCheckBox*, kRows> CheckBox_Bold{};
  QSpinBox* SpinEdit_Threshold = nullptr;
  QLineEdit* Edit_ByteThreshold = nullptr;
  QCheckBox* CheckBox_IncNewRemove = nullptr;
  QCheckBox* CheckBox_Use = nullptr;
  QPushButton* BitBtn_Accept = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;

  // The colour a shape shows now.
  static QColor ShapeColor(const QPushButton* shape);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowConfiguration();
  void PickFor(QPushButton* shape);
  void Accept();

  TKzAppConfig& Config;
};

}  // namespace orvalis
