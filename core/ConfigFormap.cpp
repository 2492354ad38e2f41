/*
 * Reaches the ConfigForMap settings through SettingsAsset, which Reset tells to forget them.
 */
#include "core/ConfigFormap.h"

#include "core/SettingsAsset.h"

ConfigFormap& ConfigFormap::instance() { return SettingsAsset::Kept<ConfigFormap>("ConfigForMap"); }

void ConfigFormap::Reset() { SettingsAsset::Forget<ConfigFormap>(); }
