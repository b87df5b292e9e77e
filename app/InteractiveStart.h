// The steps of an interactive start between the main window's creation and the message loop:
// the input specification of /I= (or the default one), the directory of /D=, and /RN.
#pragma once

namespace orvalis {

struct TCommandLine;
class TErrorLog;
class TForm_Main;
class TInputObject;
class TKzAppConfig;
class TUserPrompts;

void PrepareInteractiveSession(TForm_Main& window, const TCommandLine& commandLine, TKzAppConfig& config,
                               TInputObject& input, TUserPrompts& prompts, TErrorLog* log = nullptr);

}  // namespace orvalis
