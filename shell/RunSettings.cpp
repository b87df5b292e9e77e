/*
 * Copies the sizing options from the configuration into a TSizingSettings; batchMode comes from
 * the caller, since the same configuration serves both the window and batch runs.
 */
#include "shell/RunSettings.h"

#include "shell/KzAppConfig.h"

namespace orvalis {

TSizingSettings RunSettingsFromConfig(const TKzAppConfig& config, bool batchMode) {
  // Fields not set below keep the defaults of TSizingSettings.
  TSizingSettings settings;
  settings.UseSizeEstimate = config.UseSizeEstimate;
  settings.UseRootNode = config.UseRootNode;
  settings.UseReadAhead = config.UseReadAhead;
  settings.CountEveryHardLink = config.CountEveryHardLink;
  settings.AllowInterruptSizing = config.AllowInterruptSizing;
  settings.MinimizeDuringSizing = config.MinimizeDuringSizing;
  settings.BatchMode = batchMode;
  settings.PlatformKeepsOwners = config.IsWinNT;
  settings.ApplicationTitle = config.Product.ProductName;
  return settings;
}

}  // namespace orvalis
