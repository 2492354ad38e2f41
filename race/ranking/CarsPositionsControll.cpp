/*
 * Turns the x positions of cars into slider values. Prepare waits until the markers and the
 * player's car exist, then clones one slider per opponent and one for the ghost; OnFrame feeds
 * each slider from its car. CarsList and ThumbsList run in parallel, so entry i of one belongs to
 * entry i of the other, and additions and removals must touch both.
 */
#include "race/ranking/CarsPositionsControll.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "race/RaceManager.h"
#include "race/ranking/CarsPositionsEnemyHolder.h"

ENGINE_REGISTER_COMPONENT(CarsPositionsControll);

float CarsPositionsControll::RawVal(const engine::Transform* t) const {
  if (!t) return 0;
  // Markers at one x leave no length to measure: the bar stays at the start.
  if (endPos == startPos) return 0;
  // With the markers at 100 and 300, a car at 150 gives 50 / 200 = 0.25; one at 350 gives 1.25,
  // which is held at 1. The same division also works for a track that runs towards smaller x.
  return std::clamp((t->position().x - startPos) / (endPos - startPos), 0.0f, 1.0f);
}

void CarsPositionsControll::OnStart() { StartRoutine(Prepare()); }

engine::Routine CarsPositionsControll::Prepare() {
  if (!rm) {
    rm = RaceManager::instance();
    co_await engine::NextFrame{};
  }
  engine::SceneObject* start = nullptr;
  while (!(start = world().FindWithTag("Start"))) co_await engine::NextFrame{};
  while (!RaceManager::instance() || !RaceManager::instance()->finish) co_await engine::NextFrame{};
  startPos = start->transform().position().x;
  endPos = RaceManager::instance()->finish->position().x;
  while (!rm || !rm->car) {
    if (!rm) rm = RaceManager::instance();
    co_await engine::NextFrame{};
  }
  // OnFrame does nothing while _car is empty, so setting it after startPos and endPos keeps the
  // bar from being measured against their default values.
  _car = &rm->car->transform();
  if (engine::Slider* templ = _enemySlider.get()) {
    for (const auto& t : rm->carTransforms) {
      // The ranking's list also holds the player's car and the finish marker, neither of which
      // gets an opponent's thumb.
      if (!t || t == _car || t == rm->finish) continue;
      engine::Transform* parent = templ->transform().parent();
      engine::SceneObject* copy = world().Clone(templ->object(), parent);
      copy->transform().SetLocalPosition(templ->transform().localPosition());
      copy->transform().SetLocalScale({1, 1, 1});
      CarsList.push_back({t, t->object().GetComponent<Car2DAIController>()});
      // A copy without a slider still adds an empty entry, which keeps the indices of the two
      // lists aligned; OnFrame checks for it.
      ThumbsList.emplace_back(copy->GetComponentInChildren<engine::Slider>(true));
    }
  }
  _ghost = rm->ghost;
  if (_ghost) AddGhost(_ghost.get());
  if (_enemySlider) _enemySlider->object().SetActive(false);
}

// The ghost's bar is cloned from the player's slider, not from the opponents' one, and its living
// look is drawn at half opacity. It joins the lists with no controller, so OnFrame never takes it
// for destroyed.
void CarsPositionsControll::AddGhost(engine::Transform* t) {
  engine::Slider* bar = _progressSlider.get();
  if (!bar) return;
  engine::SceneObject* copy = world().Clone(bar->object(), bar->transform().parent());
  if (auto* holder = copy->GetComponent<CarsPositionsEnemyHolder>(); holder && holder->ObjAlive)
    if (auto* image = holder->ObjAlive->GetComponent<engine::UiImage>()) image->color = {1, 1, 1, 0.5f};
  copy->transform().SetLocalPosition(bar->transform().localPosition());
  copy->transform().SetLocalScale({1, 1, 1});
  copy->transform().SetAsFirstSibling();
  CarsList.push_back({t, nullptr});
  ThumbsList.emplace_back(copy->GetComponentInChildren<engine::Slider>(true));
  if (engine::Transform* pbr = copy->transform().Find("pbr")) pbr->object().SetActive(false);
}

void CarsPositionsControll::OnFrame() {
  if (!_car || !_progressSlider) return;
  _progressSlider->SetValue(RawVal(_car.get()));
  for (size_t i = 0; i < CarsList.size() && i < ThumbsList.size();) {
    Car& entry = CarsList[i];
    // A destroyed opponent's controller is switched off; the ghost has none.
    if (!entry.aicont || entry.aicont->enabled()) {
      if (ThumbsList[i] && entry.transform) ThumbsList[i]->SetValue(RawVal(entry.transform.get()));
      ++i;
      continue;
    }
    if (ThumbsList[i])
      if (auto* holder = ThumbsList[i]->GetComponent<CarsPositionsEnemyHolder>()) holder->SetDead();
    // Only the references go; the thumb's object remains with its last value. The index is not
    // advanced, because the next pair has moved into this slot.
    CarsList.erase(CarsList.begin() + static_cast<long>(i));
    ThumbsList.erase(ThumbsList.begin() + static_cast<long>(i));
  }
}
