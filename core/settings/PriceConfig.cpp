/*
 * Ties the price settings to the asset "PriceConfigSettings", a longer name than the class.
 */
#include "core/settings/PriceConfig.h"

#include "core/settings/SettingsAsset.h"

PriceConfig& PriceConfig::instance() { return SettingsAsset::Kept<PriceConfig>("PriceConfigSettings"); }

void PriceConfig::Reset() { SettingsAsset::Forget<PriceConfig>(); }
