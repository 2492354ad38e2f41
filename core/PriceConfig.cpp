/*
 * Reaches the PriceConfigSettings asset through SettingsAsset, which Reset tells to forget it.
 */
#include "core/PriceConfig.h"

#include "core/SettingsAsset.h"

PriceConfig& PriceConfig::instance() { return SettingsAsset::Kept<PriceConfig>("PriceConfigSettings"); }

void PriceConfig::Reset() { SettingsAsset::Forget<PriceConfig>(); }
