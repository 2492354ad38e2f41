/*
 * Plays the result as a chain of routines. ShowResultView awaits each star and its count on the
 * total label in turn, so the second star starts only when the first amount is fully added, and
 * then starts the last three counts side by side. SetCoins is the one place that writes the
 * labels' numbers; its scoring sound lasts as long as its count.
 */
#include "screens/widgets/ResultView.h"

#include <algorithm>
#include <string>

#include "core/Saturating.h"
#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/ui/legacy/WindowAnimation.h"

ENGINE_REGISTER_COMPONENT(ResultView);

namespace {

// Gives null for an index past the list's end, so a panel set up with fewer stars, effects or
// labels skips the absent ones.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

}  // namespace

engine::Routine ResultView::ShowResultView(bool first, bool missionWin, int firstPlaceCoins, int missionCoins, int collCoins,
                                           int enemiesCoins) {
  co_await engine::EndOfFrame{};
  object().SetActive(true);
  const engine::Color white = engine::Color::White();
  // A star with no amount is shown plain, without its animation or a count.
  auto plainStar = [this](int star, bool shown) {
    if (engine::SceneObject* o = At(stars, star)) o->SetActive(shown);
    if (engine::legacy::Label* amount = At(starsCoins, star)) amount->object().SetActive(false);
  };
  if (firstPlaceCoins > 0) {
    co_await SetStars(0, firstPlaceCoins);
    co_await SetCoins(0, firstPlaceCoins, total, white);
  } else {
    plainStar(0, first);
  }
  if (missionCoins > 0) {
    co_await SetStars(1, missionCoins);
    // The total goes on from where the first star left it: with 200 and 100 coins it counts from
    // 200 to 300.
    co_await SetCoins(firstPlaceCoins, AddCoins(firstPlaceCoins, missionCoins), total, white);
  } else {
    plainStar(1, missionWin);
  }
  // From here on `stars` is the coins of both stars and hides the member list of that name;
  // plainStar still uses the member.
  const int stars = AddCoins(firstPlaceCoins, missionCoins);
  // Started, not awaited: the three counts run together, and this routine ends before they do.
  StartRoutine(SetCoins(0, collCoins, collectedCoins, white));
  StartRoutine(SetCoins(0, enemiesCoins, headBounty, white));
  StartRoutine(SetCoins(stars, AddCoins(AddCoins(stars, collCoins), enemiesCoins), total, white));
}

engine::Routine ResultView::SetStars(int star, int coins) {
  Audio::PlayAsync("game_finish_stars");
  engine::SceneObject* shown = At(stars, star);
  // Without a star object the amount and the wait are skipped, and the caller goes straight on to
  // the total.
  if (!shown) co_return;
  shown->SetActive(true);
  if (engine::SceneObject* effect = At(particles, star)) effect->SetActive(true);
  RunActor(shown->GetComponent<engine::Animation>(), true);
  engine::legacy::Label* amount = At(starsCoins, star);
  // The amount counts up during the star's wait below rather than before it.
  StartRoutine(SetCoins(0, coins, engine::Ref<engine::legacy::Label>(amount), kStarCoinsColor));
  co_await WaitForRealSeconds(kStarSeconds);
}

// The inner max prevents a division by zero, the outer one a step of 0 that would never end the
// count: with 50 steps, 1000 coins give 20 and 30 coins give 1.
int ResultView::StepFor(int totalValue) const { return std::max(1, totalValue / std::max(1, countSteps)); }

engine::Routine ResultView::SetCoins(int prev, int totalValue, engine::Ref<engine::legacy::Label> coinLabel,
                                     engine::Color labelColor) {
  const int step = StepFor(totalValue);
  const Audio::Id scoring = Audio::Play("game_finish_scoring", 1.0f);
  auto show = [&](int value) {
    if (!coinLabel) return;
    coinLabel->text = std::to_string(value);
    coinLabel->color = labelColor;
  };
  for (int value = prev; value < totalValue; value = AddCoins(value, step)) {
    show(value);
    co_await WaitForRealSeconds(kStepSeconds);
  }
  // Lands on the exact amount when the step does not divide it: 105 coins in steps of 2 show 104
  // and then 105. It also writes the label when there is nothing to count, as with 0 coins.
  show(totalValue);
  Audio::Stop(scoring);
}

void ResultView::RunActor(engine::Animation* animation, bool isForward, const std::function<void()>& callBack) {
  if (!animation) return;
  auto* player = engine::legacy::WindowAnimation::Play(
      *animation, {}, isForward ? engine::legacy::Direction::Forward : engine::legacy::Direction::Reverse);
  if (player && callBack) player->onFinished.Add(callBack);
}

void ResultView::RunActor(const std::vector<engine::Animation*>& animations, bool isForward,
                          const std::function<void()>& callBack) {
  for (engine::Animation* animation : animations) RunActor(animation, isForward, callBack);
}
