// The folders the program keeps its data in (Data, InputSpecs, OutputResults, Reports), made at
// start-up so that the file dialogs open inside them.
#pragma once

#include <string>
#include <vector>

namespace orvalis {

class TKzAppConfig;

// Makes the configured data folders that are missing; returns those that could not be made.
std::vector<std::string> CreateDataFolders(const TKzAppConfig& config);

}  // namespace orvalis
