#pragma once
// The boot sequence: prepares the game's services one step per frame from the moment its object
// starts, then signs the player in to the game services. It runs on the title scene, beside the
// title, and lives as long as that scene.
//
// Frame by frame, from the frame in which the object starts:
//   1. 60 frames a second, pending local notifications cancelled, the saved pack list grown to
//      seven entries when an older save had fewer;
//   2. up to one second of real time for the older ad layer (which never reports ready);
//   3. the analytics session;  4. the game manager's InitAll;
//   5. the fuel keeper, the game services and today's visit for the retention events;
//   6. the sign-in routine, which signs in one frame later.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class PostProcessLoader final : public engine::Component {
 public:
  /// Waits one frame, signs in, then runs the game manager's InitAll and the game services' Init
  /// once more.
  engine::Routine WaitAnConnetToGamecenter();
  /// Asks the platform to sign the local user in to the game services.
  void login();

  void OnStart() override;

 private:
  engine::Routine Boot();
  /// The outcome of the sign-in; the platform may call it after this object is gone.
  static void OnSignedIn(engine::Ref<PostProcessLoader> loader, bool success);
};
