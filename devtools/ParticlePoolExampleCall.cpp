/*
 * Stocks the example pool at scene start and offers two buttons, one placing a particle at the
 * origin and one throwing it as debris.
 */
#include "devtools/ParticlePoolExampleCall.h"

#include <algorithm>
#include <cmath>

#include "core/SingleInstance.h"
#include "devtools/ParticlePoolExample.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(ParticlePoolExampleCall);

void ParticlePoolExampleCall::OnStart() { ParticlePoolExample::instance().Init(); }

void ParticlePoolExampleCall::OnGui() {
  if (engine::Gui::Button({0, 0, 100, 75}, "Animate"))
    ParticlePoolExample::instance().spawnAtPoint("ParticlePoolExampleParticle", {0, 0, 0});
  // At 90 degrees the force of 5 starts as (-5, 5) before its random stretch; the piece is put
  // away after 2 seconds.
  if (engine::Gui::Button({0, 100, 100, 75}, "Animate"))
    ParticlePoolExample::instance().Scrup(ParticlePoolExample::Scrups::scrup1, {0, 0}, 90, 5, 2, true, 0.1f);
}
