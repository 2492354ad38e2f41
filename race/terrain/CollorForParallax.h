#pragma once
// The backdrop tints per pack: the settings asset "CollorForParallax", one entry per pack with the
// upper and lower colours of ordinary, challenge, boss and arena levels.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class CollorForParallax {
 public:
  struct Currency {
    engine::Color ColorLvl1Top;
    engine::Color ColorLvl2Botom;
    engine::Color ColorChal1Top;
    engine::Color ColorChal2Botom;
    engine::Color ColorBoss1Top;
    engine::Color ColorBoss2Botom;
    engine::Color ColorArena1Top;
    engine::Color ColorArena2Botom;

    template <class V>
    void Fields(V& v) {
      v("ColorLvl1Top", ColorLvl1Top);
      v("ColorLvl2Botom", ColorLvl2Botom);
      v("ColorChal1Top", ColorChal1Top);
      v("ColorChal2Botom", ColorChal2Botom);
      v("ColorBoss1Top", ColorBoss1Top);
      v("ColorBoss2Botom", ColorBoss2Botom);
      v("ColorArena1Top", ColorArena1Top);
      v("ColorArena2Botom", ColorArena2Botom);
    }
  };

  /// The name, folder and extension of the asset for the authoring tools.
  static constexpr std::string_view AssetName = "CollorForParallax";
  static constexpr std::string_view AssetFolder = "settings";
  static constexpr std::string_view AssetExtension = ".json";

  /// One entry per pack, pack 1 first.
  std::vector<Currency> Location;

  /// The asset, read once; an empty one when it is missing or does not read.
  static CollorForParallax& instance();
  /// Forgets the kept asset (tests).
  static void Reset();

  /// The upper and lower tint of a pack's level; false (nothing chosen) when the pack has no entry.
  bool Pick(int pack, int level, bool challenge, engine::Color& top, engine::Color& bottom) const;

  template <class V>
  void Fields(V& v) {
    v("Location", Location);
  }
};
