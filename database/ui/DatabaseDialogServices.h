// What every database dialog works with.
#pragma once

#include <QString>
#include <functional>

namespace orvalis {

class TDataModule_Main;
class TKzAppConfig;
class TUserPrompts;

struct TDatabaseDialogServices {
  TDataModule_Main& Module;
  TKzAppConfig& Config;
  TUserPrompts& Prompts;
  // Asks for the name of a new database; empty when cancelled. Tests answer it themselves.
  std::function<QString()> AskNewDatabaseName;
};

}  // namespace orvalis
