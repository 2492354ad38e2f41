// The garage's widgets in the real scene "ShopNew 2": the hanging car, the panels, the Play
// buttons, the tutorial, the decals without a picture.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cars/player/Car2DController.h"
#include "cars/skin/NEWCar2DSkinerModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "garage/shopwindow/ShopWindowView.h"
#include "garage/upgrades/UIShopView.h"
#include "tests/garage/GarageFixture.h"

namespace {

// Opens the real garage scene for each check. A test sets the progress first and calls Open
// afterwards, because the view reads it when it starts.
class UIShopViewTest : public garage_testing::GarageTest {
 protected:
  UIShopViewTest() { Fuel(); }

  /// Loads the garage; its view starts in the next frame with these hooks.
  UIShopView& Open(engine::Vector2 screen = {1280, 720}) {
    EXPECT_TRUE(world().LoadSceneNow("ShopNew 2"));
    UIShopView* view = world().FindObjectOfType<UIShopView>();
    EXPECT_NE(view, nullptr);
    // Both hooks must be set before the frame below, which starts the view. The screen size is
    // captured by value because the hook outlives this call.
    view->screenSize = [screen] { return screen; };
    // A fixed 1.0 makes the kick repeatable, and the counter tells whether a kick drew random
    // numbers at all.
    view->random01 = [this] {
      ++draws;
      return 1.0f;
    };
    RunFrames(1);
    return *view;
  }
  // A missing object counts as not shown, so the helper can be called on an unset reference.
  static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }
  static bool Shown(const engine::Ref<engine::Button>& button) { return button && button->object().activeSelf(); }
  static engine::Rigidbody2D& Body(UIShopView& view) { return *view.Controller->GetComponent<engine::Rigidbody2D>(); }

  int draws = 0;
};

// 1280 by 800 is 1.6, above 1.5, and keeps the full scale of 1.5; 1024 by 768 is about 1.33 and
// gets 1.5 * 0.85 = 1.275.
TEST_F(UIShopViewTest, TheCarIsSmallerOnScreensNarrowerThanThreeToTwo) {
  EXPECT_FLOAT_EQ(Open({1280, 800}).Controller->transform().localScale().x, 1.5f);
  ResetWorld();
  EXPECT_FLOAT_EQ(Open({1024, 768}).Controller->transform().localScale().x, 1.5f * 0.85f);
}

TEST_F(UIShopViewTest, TheCarHangsStillUntilAPurchaseKicksItUp) {
  ProgressManager::game().currency = 1000;
  UIShopView& view = Open();
  engine::Rigidbody2D& body = Body(view);
  for (const auto& joint : view.Joints) EXPECT_EQ(joint->connectedBody(), &body);
  // Lets the car settle on its joints, so the position read below is its resting place.
  RunFrames(120);
  EXPECT_EQ(draws, 0) << "the first refresh does not kick";
  for (const auto& effect : view.UpgradeEffect) EXPECT_FALSE(effect->isPlaying());
  const engine::Vector3 hanging = body.transform().position();
  // The 1.5 is the car's scale at Open's default 1280 by 720, so each wheel should sit about 1.59
  // from the body, give or take 0.3.
  for (const auto& wheel : view.Controller->WheelsRigitbodies())
    EXPECT_NEAR((wheel->transform().position() - hanging).xy().Length(), 1.5f * 1.06f, 0.3f) << "the wheels stay on";

  ASSERT_TRUE(view.EngineUpgrade());
  // One purchase takes two random draws.
  EXPECT_EQ(draws, 2);
  for (const auto& effect : view.UpgradeEffect) EXPECT_TRUE(effect->isPlaying());
  float highest = hanging.y;
  // The car falls back after the kick, so the peak is gathered frame by frame; the last frame
  // alone could miss it.
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    highest = std::max(highest, body.transform().position().y);
    EXPECT_FLOAT_EQ(body.transform().position().x, hanging.x) << "the brake holds it sideways";
  }
  EXPECT_GT(highest, hanging.y + 0.2f);
}

TEST_F(UIShopViewTest, PlayButtonsFollowThePackAndTheChosenLevel) {
  struct Case {
    int pack;
    bool selected;
    bool race, raceAd, levels;
  };
  // Without a chosen level the Levels button shows for either pack. With one, pack 1 gets the
  // plain race button and pack 5 the one with an ad, so a single button is up in each case.
  for (const Case& c : {Case{1, true, true, false, false}, Case{5, true, false, true, false},
                        Case{1, false, false, false, true}, Case{5, false, false, false, true}}) {
    ResetWorld();
    ProgressManager::levels().active_pack = static_cast<uint8_t>(c.pack);
    ProgressManager::game().activeLevelSelected = c.selected;
    UIShopView& view = Open();
    EXPECT_EQ(Shown(view.Race), c.race) << c.pack << " " << c.selected;
    EXPECT_EQ(Shown(view.RACEAD), c.raceAd) << c.pack << " " << c.selected;
    EXPECT_EQ(Shown(view.Levels), c.levels) << c.pack << " " << c.selected;
  }
}

TEST_F(UIShopViewTest, TheTutorialShowsFromAHundredCoinsUntilItsButtonIsTapped) {
  // One coin below the limit. This first opening must not mark the tutorial as done, or the second
  // one at 100 coins would show nothing.
  ProgressManager::game().currency = 99;
  EXPECT_FALSE(Shown(Open().TutorialGO));
  ResetWorld();
  ProgressManager::game().currency = 100;
  UIShopView& view = Open();
  ASSERT_TRUE(Shown(view.TutorialGO));
  view.TutorialGO->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(Shown(view.TutorialGO));
  EXPECT_EQ(ProgressManager::tutorial().p_tutorShop, 1);
  EXPECT_EQ(ProgressManager::game().currency, 100) << "the tap only closes it";
}

TEST_F(UIShopViewTest, APanelShowsItsLevelsAndTheNextPriceOrTheTop) {
  ProgressManager::game().currency = 2000;
  // Engine level 3 leaves a next price, entry 4 of the table, while armor level 5 is already the
  // top, so the two panels show both states.
  ProgressManager::cars()[0].engineActLev = 3;
  ProgressManager::cars()[0].armorActLev = 5;
  UIShopView& view = Open();
  // Counts the lit level marks; each shown point adds 1.
  auto points = [](const UIShopView::Upgrade& panel) {
    int shown = 0;
    for (const auto& point : panel.Points) shown += Shown(point);
    return shown;
  };
  EXPECT_EQ(points(view.Engine), 3);
  EXPECT_TRUE(Shown(view.Engine.PricePanel));
  EXPECT_FALSE(Shown(view.Engine.UpgradetPanel));
  EXPECT_EQ(view.Engine.Price->text, std::to_string(view.CarInfo.PriceData.Engine[4]));
  EXPECT_TRUE(Shown(view.Engine.ActiveBtn));
  EXPECT_NE(Shown(view.Engine.ActiveBtn), Shown(view.Engine.DisActiveBtn));
  EXPECT_EQ(points(view.Armor), 5);
  EXPECT_FALSE(Shown(view.Armor.PricePanel));
  // At the top the price gives way to the upgraded panel, and the buy button turns to its inactive
  // form.
  EXPECT_TRUE(Shown(view.Armor.UpgradetPanel));
  EXPECT_TRUE(Shown(view.Armor.DisActiveBtn));

  // The panels' buttons buy: the engine's next level, paid from the coins.
  const int price = view.CarInfo.PriceData.Engine[4];
  // The price was read before the click, since afterwards the panel is about level 5.
  view.Engine.Upg->Click();
  EXPECT_EQ(ProgressManager::cars()[0].engineActLev, 4);
  EXPECT_EQ(ProgressManager::game().currency, 2000 - price);
  // No frame is run after the click, so the panel has to refresh within the purchase itself.
  EXPECT_EQ(points(view.Engine), 4);
}

TEST_F(UIShopViewTest, AnOwnedRamShowsItsMarkAndADecalWithoutAPictureForTheCarStaysBlocked) {
  ProgressManager::game().currency = 5000;
  // Ram 0 is owned and the other three are not, which gives one ram of each state to compare.
  ProgressManager::cars()[0].ramSkiner = {1, -1, -1, -1};
  UIShopView& view = Open();
  EXPECT_TRUE(Shown(view.Rams[0].Activated));
  EXPECT_FALSE(Shown(view.Rams[0].PricePanel));
  EXPECT_TRUE(Shown(view.Rams[1].Avalible));
  // The pictures are indexed by car, and car 0 is the active one here.
  EXPECT_TRUE(view.Rams[1].Cars[0]->object().activeSelf());
  EXPECT_FALSE(view.Rams[1].Cars[1]->object().activeSelf()) << "only the active car's picture";
  for (const auto& decal : view.Decals) EXPECT_FALSE(decal.Blocked);

  // The 5000 coins set at the start carry over the reset and are checked again at the end.
  ResetWorld();
  ProgressManager::game().activeCar = 2;
  UIShopView& alien = Open();
  for (auto& decal : alien.Decals) {
    EXPECT_TRUE(decal.Blocked);
    EXPECT_FALSE(Shown(decal.PricePanel));
    EXPECT_TRUE(decal.Cars[0]->object().activeSelf());
    // Car 2 has no decal pictures of its own, so car 0's picture stands in, tinted with the
    // unavailable colour.
    EXPECT_EQ(decal.Cars[0]->color, alien.NotAvalible);
    decal.Buy->Click();
  }
  EXPECT_EQ(ProgressManager::game().currency, 5000) << "a blocked decal cannot be bought";
  EXPECT_FALSE(ProgressManager::cars()[2].boughtDecals[0]);
}

// The hanging car wears its saved parts whichever car it is, the fully built cars 2 and 3 too,
// and every part it wears has its picture; a purchase dresses it again.
TEST_F(UIShopViewTest, TheCarWearsItsSavedPartsWhicheverCarItIs) {
  for (int car : {0, 2, 3}) {
    SCOPED_TRACE("car " + std::to_string(car));
    ResetWorld();
    ProgressManager::game().activeCar = car;
    ProgressManager::game().currency = 5000;
    using Record = ProgressManager::CarUpgrades;
    Record& record = ProgressManager::cars()[car];
    // Pairs a field with its level. For wheels, absorbers and weapon it is the fitted field that
    // is set, since that one decides what the car wears.
    const std::pair<int Record::*, int> levels[] = {{&Record::armorActLev, 3},  {&Record::activeWheel, 2},
                                                    {&Record::nitroActLev, 4},  {&Record::engineActLev, 1},
                                                    {&Record::activeAbsorber, 5}, {&Record::activeWeapon, 2}};
    for (auto [level, value] : levels) record.*level = value;
    record.ramSkiner = {1, -1, 1, -1};
    UIShopView& view = Open();
    ASSERT_TRUE(view.Controller);
    NEWCar2DSkinerModule& skin = view.Controller->SkinerModule();
    // A failed ASSERT inside the lambda returns from the lambda alone; the test goes on with the
    // next part.
    const auto wears = [](const NEWCar2DSkinerModule::SpriteRef& part, const std::string& name) {
      ASSERT_TRUE(part);
      EXPECT_EQ(part->spriteName(), name);
      EXPECT_NE(part->sprite(), nullptr) << name << " has its picture";
    };
    // The fitted level is part of the sprite name: armor 3 gives "body3.0" and wheel 2 gives
    // "wheel2.0".
    wears(skin.BodySkin.BodySprites, "body3.0");
    for (const auto& wheel : skin.WheelSkin.WheelsSprites) wears(wheel, "wheel2.0");
    wears(skin.TurboSkin.TurboSprite, "turbo4");
    wears(skin.AbsorsesSkin.AbsorsesSprites, "absorber5");
    wears(skin.RocketSkin.WeaponSprite, "weapon2");
    // Engines are separate sprites switched on and off, not one sprite renamed: at level 1 just
    // index 1 is enabled.
    for (size_t k = 0; k < skin.engineSkin.EngineSprites.size(); ++k)
      EXPECT_EQ(skin.engineSkin.EngineSprites[k]->enabled(), k == 1) << "engine " << k;
    // Rams 0 and 2 are owned, so the even indexes are on, with the names "ram010" and "ram210".
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(skin.TuningSkin.TuningSprites[i]->enabled(), i % 2 == 0) << "ram " << i;
      if (i % 2 == 0) wears(skin.TuningSkin.TuningSprites[i], "ram" + std::to_string(i) + "10");
    }

    // Moves the engine from level 1 to 2. The skin reference taken earlier is still used, so the
    // same car must be dressed again.
    ASSERT_TRUE(view.EngineUpgrade());
    EXPECT_TRUE(skin.engineSkin.EngineSprites[2]->enabled());
    EXPECT_FALSE(skin.engineSkin.EngineSprites[1]->enabled());
  }
}

// The coins-and-fuel window's controller is the garage's own: made on the first opening (a second
// press while its scene loads opens it once) and reused by every later one.
TEST_F(UIShopViewTest, TheCoinsAndFuelWindowIsMadeOnceAndReused) {
  UIShopView& view = Open();
  EXPECT_EQ(view._shopWindowModel, nullptr) << "nothing is made before the window is wanted";
  // Both clicks come before any frame runs, so the second finds the window still on its way.
  view.AddCoinsButton->Click();
  view.AddCoinsButton->Click();
  RunFrames(4);
  ASSERT_TRUE(view.shopWindow().Ready(view._shopWindowModel));
  EXPECT_EQ(world().FindObjectsOfType<ShopWindowView>(true).size(), 1u);
  ShopWindowView& window = *view.shopWindow().view();
  EXPECT_TRUE(window.MainPanel()->activeSelf());
  EXPECT_TRUE(window.isCoins);

  // The address is kept to prove at the end that the later opening did not build a second model.
  const ShopWindowModel* made = view._shopWindowModel.get();
  window.HideMainPanel();
  view.ShowBuyCanvasWindow(false);
  EXPECT_TRUE(window.MainPanel()->activeSelf()) << "at once, over the kept controller";
  EXPECT_FALSE(window.isCoins);
  // Gives a second window, had one been requested, time to appear before the count.
  RunFrames(2);
  EXPECT_EQ(view._shopWindowModel.get(), made);
  EXPECT_EQ(world().FindObjectsOfType<ShopWindowView>(true).size(), 1u);
}

}  // namespace
