// The input editors on their own: a configuration under a temporary home, the input specs,
// and the five editors on a host widget; dialogs are answered by the test.
#pragma once

#include <QWidget>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/input/InputEditors.h"
#include "tests/support/TestSupport.h"
#include "xmlio/InputSpecFile.h"

namespace orvalis {

struct TEditorFixture {
  test::TTempDir Home;
  TRecordingPrompts Prompts;
  TLogToFile Log{Home.Path()};
  std::unique_ptr<TKzAppConfig> Config;
  TInputObject Input;
  QWidget Host;
  TInputEditors* Editors = nullptr;  // owned by Host

  TEditorFixture() {
    Config = std::make_unique<TKzAppConfig>(TAppPaths::UnderHome(Home.Path(), Home.Path()), Log, Prompts);
    Input.SetPrompts(&Prompts);
    Editors = new TInputEditors(Input, *Config, Prompts, &Host);
    // No system dialog may open in a test.
    Editors->Dialogs().ChooseFolder = [](QWidget*, const QString&, const QString&) { return QString(); };
    Editors->Dialogs().ChooseColor = [](QWidget*, const QColor&) { return std::optional<QColor>(); };
    Editors->Dialogs().RunModal = [](QDialog*) { return false; };
  }

  // The input specs as their file holds them.
  std::string SavedText() const {
    const std::string file = Home / "spec.INP";
    SaveInputXML(Input, file);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

}  // namespace orvalis
