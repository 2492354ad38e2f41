/*
 * Passes each click on the object to the audio player.
 */
#include "screens/widgets/PushBtn.h"

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(PushBtn);

void PushBtn::OnClick() { Audio::PlayAsync("btn_push"); }
