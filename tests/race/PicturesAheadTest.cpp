// The pictures that show at once in a race (the race display's, the effects waiting in the pool,
// and the backdrop, made late in the set-up) decode on the background threads when the race is
// built or set up, not in the frame that first shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "app/GameIdentity.h"
#include "engine/app/Application.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "race/RaceManager.h"
#include "tests/race/TrackRace.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ProgressFixture.h"

namespace {

class PicturesAheadTest : public testing_support::ProgressTest {
 protected:
  PicturesAheadTest() {
    engine::Log::SetEcho(false);
    engine::Sprites::Reset();  // no picture decoded by an earlier test
  }
  ~PicturesAheadTest() override {
    ConfigSettings::Instance().useCache = false;
    engine::Log::SetEcho(true);
  }

  /// The test level's race built in a world drawn every frame (or only when asked); its first
  /// frame, which sets it up, runs unless `firstFrame` is false.
  void SetUpRace(engine::RenderSystem::Drawing drawing, bool firstFrame = true) {
    auto& render = world().AddSystem<engine::RenderSystem>(std::make_unique<engine::NullBackend>(1280, 720));
    render.SetDrawing(drawing);
    ASSERT_NE(testing_support::TrackRace::LoadAgainst(world(), "1_1,2_1,3_1"), nullptr);
    if (firstFrame) world().RunFrame(1.0f / 60);
  }
};

// The backdrop of the race's location (pack 1): its four layers, the largest picture first.
constexpr const char* kBackdrop[] = {"parallax/world_1_4", "parallax/world_1_3", "parallax/world_1_2",
                                     "parallax/world_1_1"};

// Shown later in a race: a beaten opponent's face on the race display, the countdown's last
// number, and the skull of a kill's effect (a copy in the pool).
constexpr const char* kShownLater[] = {"hud/thumb_dead", "hud/count_1", "objects/skull"};

TEST_F(PicturesAheadTest, PicturesThatShowAtOnceAreDecodingWhenTheRaceIsSetUp) {
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame);
  for (const char* name : kShownLater) {
    const engine::Sprite* sprite = engine::Sprites::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->prefetched()) << name;
  }
}

TEST_F(PicturesAheadTest, AHeadlessRunDecodesNothingAhead) {
  SetUpRace(engine::RenderSystem::Drawing::WhenAsked, false);
  for (const char* name : kBackdrop) EXPECT_FALSE(engine::Sprites::Find(name)->prefetched()) << name;
  world().RunFrame(1.0f / 60);
  for (const char* name : kShownLater) EXPECT_FALSE(engine::Sprites::Find(name)->prefetched()) << name;
  // Nor the player's car, dressed in that frame's set-up.
  RaceManager* race = RaceManager::instance();
  ASSERT_TRUE(race && race->carController);
  for (const auto* part : race->carController->object().GetComponentsInChildren<engine::CollectionSprite>()) {
    const engine::Sprite* sprite = part->sprite();
    if (!sprite) continue;
    EXPECT_FALSE(sprite->prefetched()) << sprite->name();
  }
}

// A window holds back the work that can wait until its first picture: the pictures shown later are
// not decoded before it (the first frame has the cores), those the first frame draws are; once the
// hold goes the threads decode the rest, and they are the pictures, not placeholders.
TEST_F(PicturesAheadTest, PicturesShownLaterDecodeAfterTheWindowsFirstPicture) {
  struct Hold {
    Hold() { engine::BackgroundWork::HoldJobsThatCanWait(); }
    ~Hold() { Release(); }
    void Release() {
      if (held) engine::BackgroundWork::ReleaseJobsThatCanWait();
      held = false;
    }
    bool held = true;
  } hold;
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame);
  // Idle threads would have taken them by now, were they not held.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const char* name : kShownLater) {
    const engine::Sprite* sprite = engine::Sprites::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->prefetched()) << name;
    EXPECT_FALSE(sprite->ready()) << name;
  }
  for (const char* name : kBackdrop) EXPECT_TRUE(engine::Sprites::Find(name)->ready()) << name << ", drawn at once";
  hold.Release();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allReady = [] {
    return std::all_of(std::begin(kShownLater), std::end(kShownLater),
                       [](const char* name) { return engine::Sprites::Find(name)->ready(); });
  };
  while (!allReady() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(allReady());
  for (const char* name : kShownLater) {
    const auto& texture = engine::Sprites::Find(name)->texture();
    auto direct = engine::Texture::LoadPng(engine::Content::root() / "sprites" / (std::string(name) + ".png"));
    ASSERT_NE(direct, nullptr) << name;
    ASSERT_EQ(texture->width(), direct->width()) << name;
    ASSERT_EQ(texture->height(), direct->height()) << name;
    EXPECT_TRUE(std::equal(texture->rows(), texture->rows() + direct->width() * direct->height(), direct->rows()))
        << name;
  }
}

// The backdrop is made late in the race's set-up and its farthest layer is the largest picture of
// the race: it decodes from the moment the race is built, before the first frame, and that frame
// draws the decoded picture (taken from the background job, not a placeholder).
TEST_F(PicturesAheadTest, TheBackdropDecodesFromTheMomentTheRaceIsBuilt) {
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame, false);
  for (const char* name : kBackdrop) {
    const engine::Sprite* sprite = engine::Sprites::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->prefetched()) << name;
  }
  world().RunFrame(1.0f / 60);
  const engine::Sprite* sky = engine::Sprites::Find(kBackdrop[0]);
  EXPECT_FALSE(sky->prefetched()) << "the first frame drew it";
  const auto& texture = sky->texture();
  EXPECT_NE(texture, engine::Sprites::PlaceholderTexture());
  auto direct = engine::Texture::LoadPng(engine::Content::root() / "sprites" / (std::string(kBackdrop[0]) + ".png"));
  ASSERT_NE(direct, nullptr);
  ASSERT_EQ(texture->width(), direct->width());
  ASSERT_EQ(texture->height(), direct->height());
  EXPECT_TRUE(std::equal(texture->rows(), texture->rows() + direct->width() * direct->height(), direct->rows()));
}

/// In the first frame's late turn, after the race's set-up and before anything is drawn: which of
/// the player's car's shown pictures were not asked for yet.
class CarPicturesBeforeTheDraw final : public engine::Component {
 public:
  void OnLateFrame() override {
    if (looked) return;
    looked = true;
    for (const Car2DController* car : world().FindObjectsOfType<Car2DController>()) {
      if (car->object().name().find("Player") == std::string::npos) continue;
      for (const engine::CollectionSprite* part : car->object().GetComponentsInChildren<engine::CollectionSprite>()) {
        const engine::Sprite* sprite = part->enabled() ? part->sprite() : nullptr;
        if (!sprite) continue;
        ++shown;
        if (!sprite->prefetched() && !sprite->ready()) notAsked.push_back(sprite->name());
      }
    }
  }
  int LateFramePriority() const override { return 1 << 20; }
  bool looked = false;
  int shown = 0;
  std::vector<std::string> notAsked;
};

// The player's car is dressed from the saves in the race's set-up: the pictures it shows are
// decoding from there, not first asked for by the draw of the frame that shows them.
TEST_F(PicturesAheadTest, TheCarsPicturesAreDecodingBeforeTheFirstDraw) {
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame, false);
  auto* probe = world().CreateObject("probe").AddComponent<CarPicturesBeforeTheDraw>();
  world().RunFrame(1.0f / 60);
  ASSERT_TRUE(probe->looked);
  EXPECT_GE(probe->shown, 6) << "the car's body, wheels, engine and the rest";
  std::string names;
  for (const std::string& name : probe->notAsked) names += " " + name;
  EXPECT_TRUE(probe->notAsked.empty()) << "asked for first by the draw:" << names;
}

// The ghost of an earlier run is set up as the player's car is, then hidden until the countdown
// ends: its pictures wait with the rest of what is shown later, behind the first picture's.
TEST_F(PicturesAheadTest, TheGhostsPicturesWaitUntilItShows) {
  struct Hold {
    Hold() { engine::BackgroundWork::HoldJobsThatCanWait(); }
    ~Hold() { engine::BackgroundWork::ReleaseJobsThatCanWait(); }
  } hold;
  ProgressManager::settings().isGhost = true;
  store().SetString("1_1_1", "0 0 0|");  // a run of car 1 on this level: the ghost is car 1
  SetUpRace(engine::RenderSystem::Drawing::EveryFrame);
  RaceManager* race = RaceManager::instance();
  ASSERT_TRUE(race && race->ghostController && race->carController);
  ASSERT_FALSE(race->ghostController->object().activeSelf());
  std::set<const engine::Sprite*> players;
  for (const auto* part : race->carController->object().GetComponentsInChildren<engine::CollectionSprite>())
    players.insert(part->sprite());
  std::vector<const engine::Sprite*> ghosts;
  for (const auto* part : race->ghostController->object().GetComponentsInChildren<engine::CollectionSprite>(true))
    if (part->enabled() && part->sprite() && !players.count(part->sprite())) ghosts.push_back(part->sprite());
  ASSERT_GE(ghosts.size(), 3u) << "car 1's own pictures";
  // Idle threads would have taken them by now, were they wanted soon.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string decoded;
  for (const engine::Sprite* sprite : ghosts)
    if (sprite->ready()) decoded += " " + sprite->collection() + "/" + sprite->name();
  EXPECT_TRUE(decoded.empty()) << "decoded before the first picture:" << decoded;
}

// A headless run draws only when asked from before its first scene is built: launched straight
// into a race, it decodes no backdrop ahead.
TEST(PicturesAheadLaunchTest, AHeadlessLaunchIntoARaceDecodesNoBackdropAhead) {
  engine::Log::SetEcho(false);
  engine::Sprites::Reset();
  testing_support::StorageSwap storage;
  engine::AppOptions options;
  options.headless = true;
  options.frames = 1;
  options.scene = "1_1";
  options.dataDir = storage.dataDir().string();
  std::vector<std::string> prefetched;
  const auto before = [&](engine::World&) {
    for (const char* name : kBackdrop)
      if (engine::Sprites::Find(name)->prefetched()) prefetched.push_back(name);
  };
  EXPECT_EQ(engine::Application::Run(kGravelrush, options, before), 0);
  engine::Log::SetEcho(true);
  EXPECT_TRUE(prefetched.empty()) << prefetched.front();
}

}  // namespace
