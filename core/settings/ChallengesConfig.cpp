/*
 * Ties the challenge settings to their asset name; the type selects the kept instance.
 */
#include "core/settings/ChallengesConfig.h"

#include "core/settings/SettingsAsset.h"

ChallengesConfig& ChallengesConfig::instance() { return SettingsAsset::Kept<ChallengesConfig>("ChallengesConfig"); }

void ChallengesConfig::Reset() { SettingsAsset::Forget<ChallengesConfig>(); }
