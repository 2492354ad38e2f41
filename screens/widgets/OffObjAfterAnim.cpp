/*
 * Runs the closing as a routine whose wait is in real time, so a stopped time scale does not hold
 * the window open.
 */
#include "screens/widgets/OffObjAfterAnim.h"

#include "engine/core/Registry.h"
#include "services/ads/AdsController.h"

ENGINE_REGISTER_COMPONENT(OffObjAfterAnim);

void OffObjAfterAnim::Deativator(std::string NameState) { StartRoutine(Deactivate(std::move(NameState))); }

engine::Routine OffObjAfterAnim::Deactivate(std::string NameState) {
  KTR::AdsController::HideBanner();
  // Stays 0 without an animator, so G_O is then switched off with no animation to wait for.
  float length = 0;
  if (anim) {
    anim->CrossFade(NameState, 1);
    length = anim->GetCurrentAnimatorStateInfo(0).length;
  }
  co_await engine::WaitRealSeconds{length};
  if (G_O) G_O->SetActive(false);
}
