// The level map as drawn on a 4:3, a 16:9 and a 21:9 screen in every language: with the map opened
// on any level of any pack, the buttons at its sides and their captions leave every level cell on
// screen (the open pack's and its neighbours', with their marks and the opened level's arrow) and
// the car teasers in view, and where a player first sees a pack, its name board and the
// tournament's planet too; the captions of the wheel's pill and of the video buttons keep inside
// them with a margin; and each challenge card holds the largest reward its kind can pay with a
// margin inside its rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/UiDraw.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Text.h"
#include "map/bonus/DailyBonus.h"
#include "map/challenges/ChallengesController.h"
#include "map/gallery/CellContainer.h"
#include "map/gallery/GalleryCanvasView.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "tests/support/LanguageTables.h"
#include "tests/support/MapFixture.h"

namespace {

using engine::Rect;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"4:3", 960, 720}, {"16:9", 1280, 720}, {"21:9", 1680, 720}};

// The map opens on the active level, which may be any level of any pack.
struct View {
  int pack, level;
};
std::vector<View> EveryLevel() {
  std::vector<View> views;
  for (int pack = 1; pack <= 6; ++pack)
    for (int level = 1; level <= 12; ++level) views.push_back({pack, level});
  return views;
}
// Every level open and not yet won wears its arrow, so with the map on `view` some player also sees
// these: the tournament's first level, not raced yet; the next pack's first level, which a won
// boss (level 9) opens, with the map left on that boss or on an arena after it; and the arenas
// (levels 10 to 12) of the pack and of the packs before it, which a player may leave for later.
std::vector<View> ArrowsBeside(const View& view) {
  constexpr int kOrder[] = {1, 2, 3, 4, 6, 5};  // the packs from the map's left end
  std::vector<View> beside;
  if (view.pack != 5) beside.push_back({5, 1});
  if (view.level >= 9 && view.pack <= 4) beside.push_back({view.pack == 4 ? 6 : view.pack + 1, 1});
  for (int pack : kOrder) {
    for (int level = 10; level <= 12; ++level)
      if (pack != view.pack || level != view.level) beside.push_back({pack, level});
    if (pack == view.pack) break;
  }
  return beside;
}
// Where a player first sees a pack: its first level when it has just opened (the tournament's
// when it opens), and Egypt's middle for a player on their way. The name boards and the planet,
// which scroll by with the landscape, are to be in view there.
bool FirstSight(const View& view) { return view.level == 1 || (view.pack == 1 && view.level == 5); }

// The window layer's captions, by their word keys.
struct Caption {
  const char* path;
  const char* key;
};
constexpr Caption kCaptions[] = {
    {"TopBar/DailyBonus/Label", "DAILY BONUS"}, {"TopBar/Challenges/Label", "CHALLENGES"},
    {"Side/Tournament/Label", "TOURNAMENT"},    {"Side/CarShop/Label", "GARAGE"},
    {"TopBar/Fortune/Timer/Text", "FREE"},      {"Videos/VideoCoins/Caption", "WATCH VIDEO"},
    {"Videos/FuelVideo/VideoFuel/Caption", "WATCH VIDEO"}};
constexpr const char* kPackKeys[] = {"EGYPT", "POMPEI", "ANTARCTICA", "TRANSYLVANIA", "NEMEZIDA", "NECROPOLIS"};

// What stands at the map's sides over the scrolling map.
constexpr const char* kSideParts[] = {
    "Side/Tournament",         "Side/Tournament/Label", "Side/Global/Leaderboard", "Side/Global/Achievements",
    "Side/CarShop",            "TopBar/Fortune/Art/Button", "TopBar/Fortune/Timer", "TopBar/DailyBonus",
    "TopBar/DailyBonus/Label", "TopBar/Challenges",     "TopBar/Challenges/Label", "Videos/VideoCoins",
    "Videos/FuelVideo/VideoFuel", "Side/CarShop/Upgrade"};

// The face of the game's buttons lies this far in from the picture's edges, inside its ink rim
// and the shade below it (tools/gen_sprites.py, button_face), in canvas units.
constexpr float kFaceSide = 8, kFaceTop = 9, kFaceBottom = 11;
// A caption keeps this much of its pill on either side, clear of the pill's round ends.
constexpr float kPillMargin = 10;
// Two things that do not touch leave this many pixels between them.
constexpr float kGap = 2;
// A challenge card's reward row keeps this far in from the card's edges: its rim and some air.
constexpr float kCardMargin = 22;
// The opened level's arrow bobs this far above its place (tools/gen_map.py, map_active_bounce).
constexpr float kArrowBounce = 14;

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}
std::string Show(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + ".." + std::to_string(static_cast<int>(r.xMax())) + " x " +
         std::to_string(static_cast<int>(r.y)) + ".." + std::to_string(static_cast<int>(r.yMax())) + "]";
}

class MapLayoutTest : public map_testing::MapTest {
 protected:
  MapLayoutTest() {
    DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600));
    // Every level won, so that every cell shows its star and cup under it and the leaderboard and
    // achievements buttons show.
    for (int pack = 1; pack <= 6; ++pack)
      for (int level = 1; level <= 12; ++level) Win(pack, level);
    ResetWorld();
    LoadScene("Levels");
    RunFrames(3);
  }

  GalleryCanvasView& grid() { return *world().FindObjectOfType<GalleryCanvasView>(); }
  engine::Transform& windowLayer() { return world().FindObjectOfType<GalleryCanvasViewWindows>()->transform(); }
  engine::Transform& mapContent() { return grid().transform(); }
  // The settings window's gear in the map's lower right corner, on a canvas of its own.
  engine::SceneObject& settingsGear() {
    engine::SceneObject* settings = world().Find("CanvasSettings");
    EXPECT_NE(settings, nullptr);
    return Part(settings->transform(), "Gear");
  }
  engine::SceneObject& Part(engine::Transform& root, const std::string& path) {
    engine::Transform* found = root.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->object();
  }

  /// Lays the window layer out on a screen of this shape with the captions in `words`, and collects
  /// what it draws. The map under it keeps its own place.
  void DrawLayer(const Shape& shape, const testing_support::WordTable& words) {
    engine::RenderSystem::Of(world()).SetBackend(std::make_unique<engine::NullBackend>(shape.width, shape.height));
    RunFrames(1);  // the window layer's height follows the screen's shape
    for (const Caption& caption : kCaptions)
      Part(windowLayer(), caption.path).GetComponent<engine::UiText>()->SetText(words.at(caption.key));
    for (int pack = 1; pack <= 6; ++pack)
      Part(mapContent(), "Sign" + std::to_string(pack) + "/Name")
          .GetComponent<engine::UiText>()
          ->SetText(words.at(kPackKeys[pack - 1]));
    // The garage's mark that an upgrade is affordable, as a player with coins to spare sees it.
    Part(windowLayer(), "Side/CarShop/Upgrade").SetActive(true);
    layerItems_.Clear();
    for (engine::Transform* root : {&windowLayer(), &settingsGear().transform().root()}) {
      engine::Canvas& canvas = *engine::Canvas::Find(*root);
      engine::LayOutCanvas(canvas, ScreenSize(shape));
      engine::CollectCanvas(canvas, layerItems_);
    }
    screenHeight_ = ScreenSize(shape).y;
    screen_ = {0, 0, ScreenSize(shape).x, ScreenSize(shape).y};
  }

  /// Lays the map out on a screen of this shape (the one the last DrawLayer set), opened on `view`
  /// with that level's arrow shown and those of `beside`, and collects what it draws.
  void DrawMap(const Shape& shape, const View& view, const std::vector<View>& beside = {}) {
    engine::Canvas& map = *engine::Canvas::Find(mapContent());
    engine::LayOutCanvas(map, ScreenSize(shape));
    grid().AutoScroll(view.pack, view.level);
    std::vector<CellContainer*> arrows;
    for (const View& shown : beside) arrows.push_back(grid().cell(shown.pack, shown.level));
    arrows.push_back(grid().cell(view.pack, view.level));
    for (CellContainer* cell : arrows) {
      ASSERT_NE(cell, nullptr);
      cell->SetActive(true);
    }
    engine::LayOutCanvas(map, ScreenSize(shape));
    mapItems_.Clear();
    engine::CollectCanvas(map, mapItems_);
    for (CellContainer* cell : arrows) cell->SetActive(false);
  }

  void Draw(const Shape& shape, const View& view, const testing_support::WordTable& words) {
    DrawLayer(shape, words);
    DrawMap(shape, view);
  }

  static engine::Vector2 ScreenSize(const Shape& shape) {
    return {static_cast<float>(shape.width), static_cast<float>(shape.height)};
  }

  /// Where an object of the window layer shows: its picture, or its text's lines.
  std::vector<Rect> Drawn(const engine::SceneObject& object) const {
    std::vector<Rect> found;
    const engine::UiDrawItem* item = layerItems_.Find(object);
    if (!item) return found;
    if (item->kind != engine::UiDrawItem::Kind::Text) return {item->Bounds()};
    const Rect box = item->Bounds();
    engine::TextDraw text;
    text.text = item->text;
    text.font = item->font;
    text.size = std::max(1, item->fontSize);
    text.style = item->fontStyle;
    text.box = {box.x, screenHeight_ - box.yMax(), box.width, box.height};
    text.alignment = item->alignment;
    text.wrap = item->wrap;
    text.lineSpacing = item->lineSpacing;
    for (const engine::TextLine& line : engine::LayoutText(text))
      found.push_back({line.box.x, screenHeight_ - line.box.yMax(), line.box.width, line.box.height});
    return found;
  }
  std::vector<Rect> Drawn(const std::string& path) { return Drawn(Part(windowLayer(), path)); }

  /// What the map draws on screen that must stay in view, named by the map's object it belongs to:
  /// each cell on screen with its marks and arrow (a screen wider than 16:9 shows the ends of the
  /// packs beside), each teaser, and with `boards` each name board and the planet.
  std::vector<std::pair<std::string, Rect>> MapThings(bool boards) {
    std::vector<std::pair<std::string, Rect>> things;
    const engine::Transform* content = &mapContent();
    for (const engine::UiDrawItem& item : mapItems_.items()) {
      if (!item.source || !item.Bounds().Overlaps(screen_)) continue;
      const engine::Transform* t = &item.source->transform();
      while (t->parent() && t->parent() != content) t = t->parent();
      const std::string& top = t->object().name();
      const std::string& name = item.source->name();
      const bool kept = top.rfind("Cell_", 0) == 0 || top.rfind("Teaser", 0) == 0 ||
                        (boards && (top.rfind("Sign", 0) == 0 || name == "Planet"));
      if (!kept || item.kind == engine::UiDrawItem::Kind::Text) continue;
      const bool face = &t->object() == item.source || name == "Locked" || name == "Opened" || name == "Complete";
      Rect bounds = item.Bounds();
      if (name == "Active") bounds = {bounds.x, bounds.y - kArrowBounce, bounds.width, bounds.height + kArrowBounce};
      things.emplace_back(face ? top : top + "/" + name, bounds);
    }
    return things;
  }

  engine::UiDrawList mapItems_, layerItems_;
  float screenHeight_ = 720;
  Rect screen_;
  std::vector<std::pair<std::string, testing_support::WordTable>> languages_ = testing_support::LanguageTables();
};

TEST_F(MapLayoutTest, TheSideButtonsAndTheirCaptionsLeaveTheMapsCellsBoardsAndTeasersInView) {
  ASSERT_EQ(languages_.size(), 13u);
  std::set<std::string> faults;
  for (const Shape& shape : kShapes) {
    // The side buttons stand where they stand over any part of the map; only their captions
    // change with the language.
    std::vector<std::pair<std::string, Rect>> sides;
    for (const auto& [code, words] : languages_) {
      DrawLayer(shape, words);
      for (const char* part : kSideParts)
        for (const Rect& side : Drawn(part)) sides.emplace_back(part, side);
      for (const Rect& gear : Drawn(settingsGear())) sides.emplace_back("the settings gear", gear);
    }
    for (const View& view : EveryLevel()) {
      DrawMap(shape, view, ArrowsBeside(view));
      const std::string where =
          std::string(shape.name) + " map on " + std::to_string(view.pack) + "-" + std::to_string(view.level) + ": ";
      const auto things = MapThings(FirstSight(view));
      for (const auto& [part, side] : sides)
        for (const auto& [thing, rect] : things)
          if (Grown(side, kGap).Overlaps(rect)) faults.insert(where + part + " on " + thing);
    }
  }
  std::string list;
  for (const std::string& line : faults) list += "\n  " + line;
  EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:" << list;
}

TEST_F(MapLayoutTest, TheWheelsPillAndTheVideoButtonsHoldTheirCaptionsWithAMargin) {
  // Each language's words, and the wheel's countdown in place of its "FREE"
  auto cases = languages_;
  cases.emplace_back("countdown", languages_.front().second);
  cases.back().second["FREE"] = "88:88:88";
  std::vector<std::string> faults;
  for (const Shape& shape : kShapes)
    for (const auto& [code, words] : cases) {
      Draw(shape, {1, 5}, words);
      const float scale = engine::Canvas::Find(windowLayer())->scaleFactor();
      const std::string where = std::string(shape.name) + " [" + code + "] ";
      const std::vector<Rect> pill = Drawn("TopBar/Fortune/Timer");
      ASSERT_EQ(pill.size(), 1u);
      const Rect inner{pill[0].x + kPillMargin * scale, pill[0].y, pill[0].width - 2 * kPillMargin * scale,
                       pill[0].height};
      for (const Rect& line : Drawn("TopBar/Fortune/Timer/Text"))
        if (!Inside(line, inner))
          faults.push_back(where + "\"" + words.at("FREE") + "\" " + Show(line) + " not within " + Show(inner));
      for (const char* button : {"Videos/VideoCoins", "Videos/FuelVideo/VideoFuel"}) {
        const Rect b = Drawn(button).at(0);
        const Rect face{b.x + kFaceSide * scale, b.y + kFaceBottom * scale, b.width - 2 * kFaceSide * scale,
                        b.height - (kFaceTop + kFaceBottom) * scale};
        for (const Rect& line : Drawn(std::string(button) + "/Caption")) {
          if (!Inside(line, face))
            faults.push_back(where + button + " caption " + Show(line) + " not within the face " + Show(face));
          for (const char* other : {"Video", "Icon", "Amount"})
            for (const Rect& r : Drawn(std::string(button) + "/" + other))
              if (Grown(line, kGap).Overlaps(r))
                faults.push_back(where + button + " caption " + Show(line) + " on its " + other + " " + Show(r));
        }
      }
    }
  std::string list;
  for (const std::string& line : faults) list += "\n  " + line;
  EXPECT_TRUE(faults.empty()) << faults.size() << " captions out of place:" << list;
}

TEST_F(MapLayoutTest, EachChallengeCardHoldsTheLargestRewardOfItsKindWithAMargin) {
  // The largest amount each kind of card can pay: every reward of every pack's place on the map,
  // as the panel's own computation gives it. (The amount is written in digits alone, the same in
  // every language.)
  using CT = ChallengesController::ChallengsType;
  using RT = ChallengesController::RewardType;
  std::map<CT, int> largest;
  for (int pack = 1; pack <= 6; ++pack) {
    levels().active_pack = pack;
    for (CT kind : {CT::Day, CT::Week, CT::Month})
      for (RT reward : {RT::Coin, RT::Fuel, RT::Spin}) {
        ChallengesController::FORREWARDANDKOLL(kind, ChallengesController::MissionType::Coins, reward, 0);
        ProgressManager::Settings& saved = ProgressManager::settings();
        const int amount = (kind == CT::Day ? saved.dailyChal[0] : kind == CT::Week ? saved.weekChal : saved.monthChal).revard;
        largest[kind] = std::max(largest[kind], amount);
      }
  }
  ASSERT_GE(largest[CT::Month], 10000);

  auto* panel = world().FindObjectOfType<ChallengesController>(true);
  ASSERT_NE(panel, nullptr);
  panel->object().SetActive(true);
  const Shape shape = kShapes[1];
  engine::RenderSystem::Of(world()).SetBackend(std::make_unique<engine::NullBackend>(shape.width, shape.height));
  std::vector<std::string> faults;
  for (ChallengesItem* card : {panel->Day1.get(), panel->Day2.get(), panel->Day3.get(), panel->Week1.get(),
                               panel->Month1.get()}) {
    ASSERT_NE(card, nullptr);
    card->RewardColl->SetText(engine::Text::FormatInt(largest[card->CT]));
    for (auto& icon : card->IcoReward) icon->SetActive(true);  // each has its own width
    engine::Canvas& canvas = *engine::Canvas::Find(panel->transform());
    engine::LayOutCanvas(canvas, ScreenSize(shape));
    layerItems_.Clear();
    engine::CollectCanvas(canvas, layerItems_);
    screenHeight_ = ScreenSize(shape).y;
    const float in = kCardMargin * canvas.scaleFactor();
    const Rect face = Drawn(card->object()).at(0);
    const Rect inner{face.x + in, face.y + in, face.width - 2 * in, face.height - 2 * in};
    std::vector<Rect> row = Drawn(card->RewardColl->object());
    for (auto& icon : card->IcoReward)
      for (const Rect& r : Drawn(*icon)) row.push_back(r);
    for (const Rect& r : row)
      if (!Inside(r, inner))
        faults.push_back(card->object().name() + " \"" + card->RewardColl->text + "\": " + Show(r) +
                         " not within " + Show(inner));
  }
  std::string list;
  for (const std::string& line : faults) list += "\n  " + line;
  EXPECT_TRUE(faults.empty()) << faults.size() << " out of place:" << list;
}

}  // namespace
