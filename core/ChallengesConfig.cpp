/*
 * Gives access to the one ChallengesConfig that SettingsAsset keeps, until Reset forgets it.
 */
#include "core/ChallengesConfig.h"

#include "core/SettingsAsset.h"

ChallengesConfig& ChallengesConfig::instance() { return SettingsAsset::Kept<ChallengesConfig>("ChallengesConfig"); }

void ChallengesConfig::Reset() { SettingsAsset::Forget<ChallengesConfig>(); }
