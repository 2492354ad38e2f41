/*
 * Looks up the two backdrop tints for a pack and level in a settings asset that is kept after its
 * first use, until Reset forgets it.
 */
#include "race/terrain/CollorForParallax.h"

#include "core/settings/SettingsAsset.h"

CollorForParallax& CollorForParallax::instance() { return SettingsAsset::Kept<CollorForParallax>(AssetName); }

void CollorForParallax::Reset() { SettingsAsset::Forget<CollorForParallax>(); }

// Packs count from 1, so pack 3 reads Location[2]. The challenge flag is tested first and wins
// over the level: level 9 in a challenge takes the challenge pair, not the boss pair. On false,
// top and bottom are left untouched.
bool CollorForParallax::Pick(int pack, int level, bool challenge, engine::Color& top, engine::Color& bottom) const {
  if (pack < 1 || static_cast<size_t>(pack) > Location.size()) return false;
  const Currency& c = Location[static_cast<size_t>(pack) - 1];
  if (challenge) {
    top = c.ColorChal1Top;
    bottom = c.ColorChal2Botom;
  } else if (level < 9) {
    top = c.ColorLvl1Top;
    bottom = c.ColorLvl2Botom;
  } else if (level == 9) {
    top = c.ColorBoss1Top;
    bottom = c.ColorBoss2Botom;
  } else {
    top = c.ColorArena1Top;
    bottom = c.ColorArena2Botom;
  }
  return true;
}
