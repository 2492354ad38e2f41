/*
 * Registers a listener with its world's audio system, created if needed, on being enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener);

void AudioListener::OnEnable() { AudioSystem::Of(world()).AddListener(*this); }

}  // namespace engine
