// The settings of a Sizing run as the configuration gives them; one place for the window and
// for batch mode.
#pragma once

#include "sizing/SizingRun.h"

namespace orvalis {

class TKzAppConfig;

TSizingSettings RunSettingsFromConfig(const TKzAppConfig& config, bool batchMode);

}  // namespace orvalis
