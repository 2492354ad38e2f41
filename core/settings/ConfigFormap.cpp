/*
 * Ties the class to its asset, which is spelled "ConfigForMap", unlike the class.
 */
#include "core/settings/ConfigFormap.h"

#include "core/settings/SettingsAsset.h"

ConfigFormap& ConfigFormap::instance() { return SettingsAsset::Kept<ConfigFormap>("ConfigForMap"); }

void ConfigFormap::Reset() { SettingsAsset::Forget<ConfigFormap>(); }
