// The main window's commands that load and save input specifications and Sizings as XML files.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace orvalis {

class TErrorLog;
class TForm_Main;
class TKzAppConfig;
class TInputObject;
class TOutputObject;
class TUserPrompts;

struct TFileCommandServices {
  TForm_Main& Main;
  TKzAppConfig& Config;
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  TErrorLog& Log;  // the readers' parser errors
};

class TMainFileCommands final : public QObject {
  Q_OBJECT

 public:
  // Asks for a file: (save, caption, folder, filter) -> chosen path, empty when cancelled.
  using TFileChooser =
      std::function<QString(bool save, const QString& caption, const QString& folder, const QString& filter)>;

  explicit TMainFileCommands(TFileCommandServices services, QObject* parent = nullptr);

  QAction* Action_LoadInputObject = nullptr;
  QAction* Action_SaveInputObject = nullptr;
  QAction* Action_LoadOutputXML = nullptr;
  QAction* Action_SaveOutputXML = nullptr;

  // Tests answer the dialogs themselves.
  void SetFileChooser(TFileChooser chooser) { ChooseFile = std::move(chooser); }

  void LoadInputSpecs();
  void SaveInputSpecs();
  void LoadOutputFromXml();
  void SaveOutputToXml();
  // The tree, views, status panes and caption after a Sizing was loaded into the tree.
  // source: where it came from, for the caption and the status bar ("Results file: ...").
  void ShowRestoredSizing(const QString& source);

 private:
  TFileCommandServices S;
  TFileChooser ChooseFile;
};

}  // namespace orvalis
