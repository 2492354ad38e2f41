// The garage's two scenes as the game loads them: each holds its view with every widget its
// code reads, its captions are keys of every language, and docs/garage.md's headless road from the
// car selection through the garage to the race runs on a copy of the garage player's saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/lang/LocalizationObjectReferences.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "core/tables/ShopData.h"
#include "engine/core/Content.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiText.h"
#include "engine/store/SettingsStore.h"
#include "garage/cars/CarSelectView.h"
#include "garage/upgrades/UIShopView.h"
#include "tests/garage/GarageFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalizedTexts.h"

namespace {

/// A caption's dark drop copy ("Shadow" beside its "Text") keeps the words it was made with, so a
/// text the code writes must have none: it would show the old figure behind the new one.
template <class View>
void ExpectNoDropCopyBehindWrittenTexts(View& view, const std::string& scene) {
  const std::vector<engine::UiText*> texts = testing_support::WrittenTexts(view);
  EXPECT_GT(texts.size(), 5u) << scene;
  for (engine::UiText* text : texts) {
    engine::Transform* holder = text->transform().parent();
    if (holder == nullptr) continue;
    for (engine::Transform* sibling : holder->children())
      EXPECT_FALSE(sibling != &text->transform() && sibling->name() == "Shadow" &&
                   sibling->GetComponent<engine::UiText>() != nullptr)
          << scene << ": " << holder->name() << " has a drop copy behind a text its code writes";
  }
}

class GarageScenesTest : public garage_testing::GarageTest {
 protected:
  void Load(const std::string& scene) { ASSERT_TRUE(world().LoadSceneNow(scene)) << scene; }

  /// Every caption key of the loaded scene's lists, checked against each language table.
  void ExpectKeysInEveryLanguage(const std::string& scene) {
    const auto lang = engine::Content::root() / "lang";
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(lang))
      if (entry.path().filename() != "languages.json") codes.push_back(entry.path().stem().string());
    ASSERT_EQ(codes.size(), 13u);
    int keys = 0;
    for (auto* list : world().FindObjectsOfType<LocalizationObjectReferences>(true))
      for (const LocalizationPair& pair : list->Pairs) {
        ++keys;
        EXPECT_TRUE(pair.UITextReference) << scene << ": " << pair.StringKey;
        for (const std::string& code : codes) {
          std::ifstream in(lang / (code + ".json"));
          const auto table = nlohmann::json::parse(in);
          EXPECT_TRUE(table.contains(pair.StringKey)) << scene << ": " << pair.StringKey << " in " << code;
        }
      }
    EXPECT_GT(keys, 10) << scene;
  }
};

TEST_F(GarageScenesTest, TheGarageHoldsItsViewAndEveryWidgetItReads) {
  Load("ShopNew 2");
  UIShopView* view = world().FindObjectOfType<UIShopView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->TutorialGO && view->BackButton && view->AddCoinsButton && view->Race && view->RACEAD &&
              view->Levels && view->coinsLabel && view->infinityFuel && view->FueLabel && view->CarSpawn &&
              view->btnFortune && view->fortuneTimer);
  EXPECT_EQ(view->CarNames.size(), 5u);
  for (const auto* panel : {&view->Engine, &view->Nitro, &view->Armor, &view->Wheels, &view->Rockets, &view->Absorb}) {
    EXPECT_TRUE(panel->Upg && panel->ActiveBtn && panel->DisActiveBtn && panel->PricePanel && panel->UpgradetPanel &&
                panel->Price);
    EXPECT_EQ(panel->Points.size(), 5u);
  }
  EXPECT_EQ(view->Joints.size(), 2u);
  EXPECT_EQ(view->UpgradeEffect.size(), 2u);
  ASSERT_EQ(view->Rams.size(), 4u);
  ASSERT_EQ(view->Decals.size(), 4u);
  for (const auto& ram : view->Rams) EXPECT_EQ(ram.Cars.size(), 5u);
  // Decal pictures exist for cars 0, 1 and 4 only.
  for (const auto& decal : view->Decals) EXPECT_TRUE(decal.Cars[0] && decal.Cars[1] && !decal.Cars[2] && !decal.Cars[3] && decal.Cars[4]);
  // A car whose garage cannot sell a decal has no decal prices: the car selection's upgrade mark
  // would otherwise promise what the garage refuses.
  for (int car = 0; car < 5; ++car) {
    const ShopData prices = Config::Load<ShopData>("ShopPricesCar" + std::to_string(car));
    bool pictured = true;
    for (const auto& decal : view->Decals) pictured = pictured && car < static_cast<int>(decal.Cars.size()) && decal.Cars[car];
    EXPECT_EQ(prices.Decals.empty(), !pictured) << "car " << car;
  }
  ExpectKeysInEveryLanguage("ShopNew 2");
  ExpectNoDropCopyBehindWrittenTexts(*view, "ShopNew 2");
}

TEST_F(GarageScenesTest, TheCarSelectionHoldsItsViewAndEveryWidgetItReads) {
  Load("CarSelect");
  CarSelectView* view = world().FindObjectOfType<CarSelectView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->BackButton && view->AddCoinsButton && view->coinsLabel && view->FueLabel && view->btnFortune &&
              view->fortuneTimer && view->cupsAnimator);
  EXPECT_TRUE(view->LockedWindow.Window && view->LockedWindow.CompleteNemesis && view->LockedWindow.NoEnoughtCups &&
              view->LockedWindow.NemesisProgress && view->LockedWindow.txtLevel);
  ASSERT_EQ(view->CarsViews.size(), 5u);
  for (const auto& panel : view->CarsViews) {
    EXPECT_TRUE(panel.CarSpawnPoint && panel.EngineText && panel.RocketsText && panel.TurboText && panel.HealthText);
    EXPECT_TRUE(panel.Back && panel.CarSellectBtn && panel.CarBuyBtn && panel.ItemHail && panel.CarHail &&
                panel.CoinsCostPanel && panel.StarsCostPanel && panel.CupsCostPanel && panel.glowAnimation &&
                panel.UpgradeAvailable && panel.CarUnlocked);
  }
  ExpectKeysInEveryLanguage("CarSelect");
  ExpectNoDropCopyBehindWrittenTexts(*view, "CarSelect");
}

TEST_F(GarageScenesTest, TheScriptPicksTheFirstCarBuysAnEngineLevelAndStartsTheRace) {
  const auto saves = UseSaves("data/garage-player");
  std::vector<std::string> loaded;
  world().sceneLoaded.Add([&loaded](const std::string& name, engine::LoadSceneMode) { loaded.push_back(name); });
  ASSERT_TRUE(PlayScript("garage.txt"));
  Load("CarSelect");
  RunFrames(900);
  StopScript();

  ASSERT_GE(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], "CarSelect");
  EXPECT_EQ(loaded[1], "ShopNew 2");
  // The race of pack 1 level 2 through the loading screen (the race scene may bring additive
  // scenes of its own after it).
  const std::string race = "1_" + std::to_string(Config::Load<GameData>("LevelData").packs[0].levels[1].baseLevel);
  ASSERT_GE(loaded.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(loaded.begin(), loaded.begin() + 4),
            (std::vector<std::string>{"CarSelect", "ShopNew 2", "Preloader", race}));
  // What the saves say, read afresh.
  engine::SettingsStore::Current().Save();
  OpenSaves(saves);
  EXPECT_EQ(ProgressManager::cars()[0].engineActLev, 1);
  EXPECT_EQ(ProgressManager::game().currency, 3000 - Config::Load<ShopData>("ShopPricesCar0").Engine[1]);
  EXPECT_EQ(ProgressManager::game().energy, 50 - 5);
  EXPECT_EQ(ProgressManager::tutorial().p_tutorShop, 1);
}

}  // namespace
