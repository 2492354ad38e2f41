/*
 * Dresses the loading screen for the active pack and level. One routine shows the pack's caption
 * and car, then a frame later fills in the level number if a race comes next; a second routine
 * lights the dots meanwhile.
 */
#include "screens/boot/Preloader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/flow/Utilities.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT(Preloader);

namespace {

// Menu scenes show no level number.
constexpr std::array<std::string_view, 5> kMenuScenes{"Levels", "Shop", "Menu", "ShopNew 2", "CarSelect"};

// The game-wide numbering puts the tournament pack 5 after pack 6.
int NumberingPack(int pack) { return pack == 5 ? 6 : pack == 6 ? 5 : pack; }

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Preloader::OnStart() { StartRoutine(Run()); }

engine::Routine Preloader::Run() {
  engine::Log::Info("Preloader Start");
  // The banner answers on the activity's thread: the callback only writes to the log.
  KTR::AdsController::ShowLargeBanner(2, [] { engine::Log::Info("=====>>Preloader _callbackShowLoadingBanner "); });
  // The wait for the next scene runs on game time, and a paused race may have sent us here.
  GameManager::instance().TogglePause(false);
  StartRoutine(StartAnim());
  const ProgressManager::Levels& levels = ProgressManager::levels();
  // Pack and level are copied before the yield below, so the caption and the number come from the
  // same moment.
  const int pack = levels.active_pack;
  const int level = levels.active_level;
  SetPreloader(pack);
  // Hidden until the next scene is known, so the raw '*' is not seen; the early exit below leaves
  // it hidden.
  if (levelLabel) levelLabel->object().SetActive(false);
  co_await engine::NextFrame{};

  const std::string& next = GameManager::instance().nextScene();
  const bool menu = std::find(kMenuScenes.begin(), kMenuScenes.end(), next) != kMenuScenes.end();
  if (menu || level > 9 || !levelLabel) co_return;
  const std::string number = std::to_string(Utilities::LevelNumberGlobal(level, NumberingPack(pack)));
  std::string text = levelLabel->text;
  // The search resumes behind the inserted digits: "* / *" with 12 becomes "12 / 12".
  for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + number.size()))
    text.replace(at, 1, number);
  levelLabel->SetText(std::move(text));
  levelLabel->object().SetActive(true);
}

void Preloader::SetPreloader(int pack) {
  // The order is the pack order: pack 1 takes entry 0, pack 6 entry 5.
  const std::array<engine::Ref<engine::SceneObject>*, 6> captions{&egyptText,        &pompeiText,   &antarcticaText,
                                                                  &transilvaniaText, &nemesisText, &necropolisText};
  // All go dark before the range check, so an unknown pack shows no caption.
  for (auto* caption : captions) SetActive(*caption, false);
  if (pack < 1 || pack > 6) {
    engine::Log::Error("No such pack");
    return;
  }
  SetActive(*captions[pack - 1], true);
  // The car list may be shorter than the captions; such a pack shows its caption alone.
  if (static_cast<size_t>(pack) <= carsSprites.size()) SetActive(carsSprites[pack - 1], true);
}

// Dots light up in list order, 0.3 s apart, and stay lit: the third comes after about 0.6 s.
engine::Routine Preloader::StartAnim() {
  if (PackLabelAnim) PackLabelAnim->Play();
  for (const engine::Ref<engine::SceneObject>& dot : dots) {
    SetActive(dot, true);
    co_await engine::WaitSeconds{0.3f};
  }
}
