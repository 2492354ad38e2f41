/*
 * Draws four columns of buttons and fires pool effects for the pressed ones. OnGui lays the whole
 * panel out afresh on each pass: SetColumn chooses the horizontal place and Button draws at the
 * shared cursor, then moves it down, so the order of calls is the order on screen. The pool is
 * initialised in OnStart.
 */
#include "devtools/test_pool.h"

#include <cmath>
#include <utility>

#include "engine/core/Registry.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(test_pool);

namespace {

using Explosion = Pool::Explosion;
using Scraps = Pool::Scraps;

constexpr std::pair<const char*, Explosion> kAtPoint[] = {
    {"none", Explosion::none}, {"exp1", Explosion::exp1}, {"smoke_03", Explosion::smoke_03},
    {"skull", Explosion::skull}, {"vulcano", Explosion::vulcano}};
// Unlike the kinds above, these are given the transform itself instead of a position read once.
constexpr std::pair<const char*, Explosion> kFollowing[] = {
    {"exp2", Explosion::exp2}, {"exp3", Explosion::exp3}, {"exp4", Explosion::exp4}};
constexpr std::pair<const char*, Scraps> kColumn2[] = {
    {"w1_brick", Scraps::w1_brick}, {"w1_vase1", Scraps::w1_vase1}, {"w1_vase2", Scraps::w1_vase2},
    {"w1_wheel", Scraps::w1_wheel}, {"w2_box1", Scraps::w2_box1},   {"w2_box2", Scraps::w2_box2},
    {"w2_stone", Scraps::w2_stone}};
constexpr std::pair<const char*, Scraps> kColumn3[] = {
    {"w3_barrel_blue", Scraps::w3_barrel_blue}, {"w3_barrel_green", Scraps::w3_barrel_green},
    {"w3_barrel_brown", Scraps::w3_barrel_brown}, {"w3_icicle", Scraps::w3_icicle},
    {"w3_snow", Scraps::w3_snow},               {"w4_coffin1", Scraps::w4_coffin1},
    {"w4_coffin2", Scraps::w4_coffin2},         {"w4_coffin3", Scraps::w4_coffin3},
    {"w4_stone", Scraps::w4_stone}};

// Makes a single piece per call, within 0.3 of the origin on both axes; its callers use repeat
// buttons, so pieces accumulate.
void Flicker(Scraps kind) {
  Pool::Scrap(kind, {GameRandom::Range(-0.3f, 0.3f), GameRandom::Range(-0.3f, 0.3f)}, 0, 1, 0.1f, false, 0);
}

}  // namespace

void test_pool::SetColumn(int value) {
  // Resets the cursor only on a change, so selecting the current column again keeps its place.
  if (value != _column) offset1 = 10;
  _column = value;
}

void test_pool::OnStart() { Pool::Init(); }

engine::Vector3 test_pool::Point() const { return dynamicPoint ? dynamicPoint->position() : engine::Vector3{}; }

bool test_pool::Button(const char* caption, bool repeat) {
  // Columns are 85 apart and buttons 75 wide: column 1 starts at x = 10, column 2 at 95, column 4
  // at 265.
  const engine::Rect place{85.0f * static_cast<float>(_column) - 75, offset1, buttonWidth, buttonHeigh};
  // Button height 35 plus a gap of 10, so rows fall at y = 10, 55, 100.
  offset1 += 45;
  return repeat ? engine::Gui::RepeatButton(place, caption) : engine::Gui::Button(place, caption);
}

void test_pool::OnGui() {
  // Each pass ends in column 4, so column 1 starts again at the top.
  SetColumn(1);
  for (const auto& [caption, kind] : kAtPoint)
    if (Button(caption)) Pool::Animate(kind, Point());
  for (const auto& [caption, kind] : kFollowing)
    if (Button(caption)) Pool::Animate(kind, dynamicPoint.get());
  SetColumn(2);
  // Its result is dropped; it only takes the top row, so w1_brick lands at y = 55.
  Button("none");
  for (const auto& [caption, kind] : kColumn2)
    if (Button(caption)) ObjectDestroy(kind);
  SetColumn(3);
  for (const auto& [caption, kind] : kColumn3)
    if (Button(caption)) ObjectDestroy(kind);
  SetColumn(4);
  // One button feeds two streams, starting 3 to either side of the origin.
  if (Button("scrap1", true)) {
    Pool::ScrapDirt(Scraps::scrap1, {-3, 0}, 10, 1, 2, false, 0.3f);
    Pool::ScrapDirt(Scraps::w4_coffin2, {3, 0}, 10, 4, 2, false, 0.3f);
  }
  if (Button("scrap2")) ObjectDestroy(Scraps::scrap2);
  if (Button("scrap3")) OnCollision();
  if (Button("scrap4", true)) Flicker(Scraps::scrap4);
  if (Button("scrap5")) ObjectDestroy(Scraps::scrap5);
  if (Button("scrap6", true)) Flicker(Scraps::scrap6);
  if (Button("scrap7", true)) Flicker(Scraps::scrap7);
}

void test_pool::ObjectDestroy(Pool::Scraps kind) {
  if (kind == Scraps::none) return;
  for (int k = 0; k < 8; ++k) {
    // The jitter is smaller than half the 22 degree spacing, so neighbouring pieces never swap
    // order; the unjittered angles run from -90 to 64.
    const int r = GameRandom::Range(-9, 9);
    const int s = GameRandom::Range(-1, 2);
    Pool::Scrap(kind, {1, 1}, static_cast<float>(-90 + 22 * k + r), static_cast<float>(5 + s), 2, true, 0.1f);
  }
}

void test_pool::OnCollision() {
  for (int i = 0; i < 14; ++i) {
    const int angle = GameRandom::Range(-30, 30);
    const int force = GameRandom::Range(1, 5);
    const float life = GameRandom::Range(0.01f, 0.6f);
    engine::SceneObject* piece = Pool::Scrap(Scraps::scrap3, {0, 0}, static_cast<float>(angle),
                                             static_cast<float>(force), life, true, 0.5f);
    // No piece came back, so the rest of the burst is given up.
    if (!piece) return;
    // The picture's rotation is a fresh draw around 90, independent of the angle passed to the
    // pool.
    piece->transform().SetRotation(static_cast<float>(GameRandom::Range(-30, 30) + 90));
  }
}
