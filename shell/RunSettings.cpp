#include "shell/RunSettings.h"

#include <algorithm>

#include "platform/ProcessorCount.h"
#include "shell/KzAppConfig.h"

namespace orvalis {

TSizingSettings RunSettingsFromConfig(const TKzAppConfig& config, bool batchMode) {
  TSizingSettings settings;
  settings.UseSizeEstimate = config.UseSizeEstimate;
  settings.UseRootNode = config.UseRootNode;
  settings.UseReadAhead = config.UseReadAhead;
  // 0 (the default) or less: as many as the processors make worth it.
  settings.ReadAheadThreads =
      config.ReadAheadThreads > 0 ? std::min(config.ReadAheadThreads, 64) : ReadersForProcessors(UsableProcessors());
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
