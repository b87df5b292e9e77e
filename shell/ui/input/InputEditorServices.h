// What the input editors work on, and the system dialogs they open, which tests answer
// themselves.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace orvalis {

class TInputObject;
class TKzAppConfig;
class TUserPrompts;

struct TInputDialogs {
  // (parent, caption, start folder) -> chosen folder, empty when cancelled.
  std::function<QString(QWidget*, const QString&, const QString&)> ChooseFolder;
  // (parent, current colour) -> the new colour, nothing when cancelled.
  std::function<std::optional<QColor>(QWidget*, const QColor&)> ChooseColor;
  // Runs a modal dialog and answers whether it was accepted.
  std::function<bool(QDialog*)> RunModal;

  static TInputDialogs System();
};

struct TInputEditorServices {
  TInputObject& Input;
  TKzAppConfig& Config;
  TUserPrompts& Prompts;
  TInputDialogs& Dialogs;
};

}  // namespace orvalis
