/*
 * Fills the session's input before the main window appears. A specification file is loaded first,
 * with the configured default as fallback, and the command line's own settings are then laid over
 * it. A Sizing asked for at once runs last, on the finished input.
 */
#include "app/InteractiveStart.h"

#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"
#include "engine/HandledException.h"
#include "engine/InputObject.h"
#include "shell/KzAppConfig.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/input/InputBasicForm.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/XmlErrors.h"

namespace orvalis {
namespace {

// True only when the file was read and the window refreshed from the input. Exceptions other than
// TXmlFileError pass on to the caller.
bool LoadSpecification(TForm_Main& window, TInputObject& input, const std::string& file, TUserPrompts& prompts,
                       TErrorLog* log) {
  // With an error code the check does not throw; an unreadable path simply counts as no file.
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
  try {
    LoadFromFile(input, file, prompts, log);
  } catch (const TXmlFileError&) {
    NoteHandledException("Loading the input specification at start");
    return false;  // a file that cannot be opened counts as missing
  }
  window.ShowInputSpec();
  return true;
}

}  // namespace

void PrepareInteractiveSession(TForm_Main& window, const TCommandLine& commandLine, TKzAppConfig& config,
                               TInputObject& input, TUserPrompts& prompts, TErrorLog* log) {
  bool loaded = false;
  if (!commandLine.InputFile.empty())
    loaded = LoadSpecification(window, input, ResolveInputFile(commandLine.InputFile, config.DirectoryInputSpecs),
                               prompts, log);
  if (!loaded) LoadSpecification(window, input, config.DefaultInputSpecs, prompts, log);
  if (commandLine.OneFileSystem) {
    input.StayOnOneFileSystem = true;
    window.ShowInputSpec();
  }
  // Set after loading, which could otherwise replace this directory with the file's.
  if (commandLine.Directory) window.Form_Input_Basic()->SetDirectory(QString::fromStdString(*commandLine.Directory));
  window.BatchMode = false;
  // /RN: the Sizing runs before the window is shown.
  if (commandLine.RunNow) window.RunSizing(false);
}

}  // namespace orvalis
