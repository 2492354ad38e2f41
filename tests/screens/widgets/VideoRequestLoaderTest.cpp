// The rewarded videos' loader "LoaderCanvas" as the scenes hold it: every scene that offers videos
// places it active with its content hidden, and in a fresh scene the first and the second request
// both show it while they run and hide it at the end of each path (watched, closed, no video).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "engine/core/Content.h"
#include "engine/core/Time.h"
#include "screens/widgets/VideoRequestLoader.h"
#include "services/ads/AdvertWrapper.h"
#include "tests/support/AdsFixture.h"

namespace {

// The screens whose buttons ask for rewarded videos: the race (revive, booster, bonus, tournament
// restart), the garage, the car selection and the level map's windows; and the developer scenes
// that open the coins-and-fuel window or the wheel, whose video buttons ask as the game's do.
const std::vector<std::string> kVideoScreens = {"RaceManager", "UIShopView", "CarSelectView", "GalleryCanvasViewWindows",
                                                "ShopCheck", "mockLogicShop"};

bool Holds(const nlohmann::json& node, const std::vector<std::string>& types) {
  for (const auto& c : node.value("components", nlohmann::json::array()))
    for (const std::string& type : types)
      if (c.value("type", "") == type) return true;
  for (const auto& child : node.value("children", nlohmann::json::array()))
    if (Holds(child, types)) return true;
  return false;
}

TEST(LoaderCanvasContent, EverySceneThatOffersVideosPlacesTheLoaderActiveWithItsContentHidden) {
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Content::root() / "scenes")) {
    std::ifstream in(entry.path());
    const auto scene = nlohmann::json::parse(in);
    bool offers = false;
    for (const auto& object : scene["objects"]) offers = offers || Holds(object, kVideoScreens);
    if (!offers) continue;
    ++scenes;
    SCOPED_TRACE(entry.path().filename().string());
    const nlohmann::json* loader = nullptr;
    for (const auto& object : scene["objects"])
      if (object.value("name", "") == "LoaderCanvas") loader = &object;
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->value("active", true)) << "the flow finds it only while it is active";
    EXPECT_TRUE(Holds(*loader, {"VideoRequestLoader"}));
    for (const auto& child : (*loader)["children"]) {
      if (child.value("name", "") == "Content") {
        EXPECT_FALSE(child.value("active", true));
      }
    }
  }
  EXPECT_EQ(scenes, 48 + 3 + 2)
      << "the race levels, the garage, the car selection, the map's windows, ShopCheck and DemoShop";
}

/// Asks in the frame after it is given a request, as a button does from the frame's input.
class Asker final : public engine::Component {
 public:
  std::function<void()> next;
  void OnFrame() override {
    if (!next) return;
    std::function<void()> ask = std::move(next);
    next = nullptr;
    ask();
  }
};

class VideoRequestLoaderTest : public ads_testing::AdsTest {
 protected:
  /// A fresh garage scene over the ad layer; its loader as the scene placed it.
  VideoRequestLoader& Enter() {
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    EXPECT_TRUE(world().LoadSceneNow("ShopNew 2"));
    RunFrames(2);
    VideoRequestLoader* loader = world().FindObjectOfType<VideoRequestLoader>(true);
    EXPECT_NE(loader, nullptr);
    asker = world().CreateObject("Buttons").AddComponent<Asker>();
    return *loader;
  }
  static bool Showing(const VideoRequestLoader& loader) {
    return loader.object().activeInHierarchy() && loader.content && loader.content->activeInHierarchy();
  }
  Asker* asker = nullptr;
};

TEST_F(VideoRequestLoaderTest, NothingShowsBeforeARequestNotEvenWhileTimeStandsStill) {
  VideoRequestLoader& loader = Enter();
  EXPECT_TRUE(loader.object().activeSelf()) << "placed active, so that the flow finds it";
  EXPECT_FALSE(Showing(loader));
  engine::Time::SetTimeScale(0);  // a briefing, a pause, a lesson or a result
  RunFrames(3);
  EXPECT_FALSE(Showing(loader));
}

TEST_F(VideoRequestLoaderTest, TheFirstAndTheSecondRequestShowItWhileTheyRunAndHideItAtTheEndOfEveryPath) {
  enum class Path { Watched, Closed, NoVideo };
  for (Path path : {Path::Watched, Path::Closed, Path::NoVideo}) {
    SCOPED_TRACE(path == Path::Watched ? "watched" : path == Path::Closed ? "closed" : "no video");
    VideoRequestLoader& loader = Enter();
    activity_->SetRewardReady(path != Path::NoVideo);
    const size_t shown = activity_->Count("ShowReward");
    for (int request = 1; request <= 2; ++request) {
      SCOPED_TRACE("request " + std::to_string(request));
      std::vector<bool> answers;
      asker->next = [&answers] {
        GameManager::instance().ShowVeskVideo(false, [&answers](bool earned) { answers.push_back(earned); });
      };
      RunFrames(1);
      EXPECT_TRUE(Showing(loader)) << "in the frame of the tap";
      const double angle = loader.spinner->localRotation();
      if (path == Path::NoVideo) {
        RunFrames(3);
        EXPECT_EQ(answers, std::vector<bool>{false});
      } else {
        RunFrames(request == 1 ? 2 : 1);
        ASSERT_EQ(activity_->Count("ShowReward"), shown + request);
        EXPECT_TRUE(Showing(loader)) << "while the video plays";
        EXPECT_NE(loader.spinner->localRotation(), angle) << "the ring turns on real time";
        FromNative([&] {
          if (path == Path::Watched) activity_->FireRewarded();
          activity_->FireVideoClosed();
        });
        RunFrames(1);
        EXPECT_EQ(answers, std::vector<bool>{path == Path::Watched});
      }
      EXPECT_FALSE(Showing(loader));
      EXPECT_FALSE(loader.object().activeSelf());
      EXPECT_EQ(AdvertWrapper::instance().loader.get(), &loader.object()) << "the scene's loader is the flow's";
      RunFrames(2);
      EXPECT_FALSE(Showing(loader));
    }
  }
}

}  // namespace
