#include "shell/RunSettings.h"

#include <algorithm>

#include "shell/KzAppConfig.h"

namespace orvalis {

TSizingSettings RunSettingsFromConfig(const TKzAppConfig& config, bool batchMode) {
  TSizingSettings settings;
  settings.UseSizeEstimate = config.UseSizeEstimate;
  settings.UseRootNode = config.UseRootNode;
  settings.UseReadAhead = config.UseReadAhead;
  settings.ReadAheadThreads = std::clamp(config.ReadAheadThreads, 1, 64);
  settings.CountEveryHardLink = config.CountEveryHardLink;
  settings.AllowInterruptSizing = config.AllowInterruptSizing;
  settings.MinimizeDuringSizing = config.MinimizeDuringSizing;
  settings.MinimizedPriority = config.MinimizedPriority;
  settings.BatchMode = batchMode;
  settings.PlatformKeepsOwners = config.IsWinNT;
  settings.ApplicationTitle = config.Product.ProductName;
  return settings;
}

}  // namespace orvalis
