#pragma once
// The rewarded-video flow behind every video button of the game: it freezes the game, shows the
// loader, asks the ads facade for a rewarded video and tells the caller whether the reward was
// earned, or runs the caller's no-video action when no video is ready. Each request gets exactly
// one of these answers, on the main thread, after the request has returned.
//
// A request made while another is still running waits for it and then runs its own flow, so a
// double tap never leaves a caller without an answer. A video whose close report has not come
// within kLostCloseSeconds of real time counts as closed then, so one lost report cannot hold
// every later video back; a report that comes after that changes nothing.
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class AdvertWrapper final : public engine::Component {
 public:
  /// Real seconds a shown video may stay open before its close is taken as lost. Longer than any
  /// rewarded video with its end card.
  static constexpr float kLostCloseSeconds = 120;

  /// The live flow object; made on first use on a kept object "AdvertWrapper".
  static AdvertWrapper& instance();

  /// A request is running: the flow object exists and has not answered its latest request yet.
  /// Never makes the flow object.
  static bool IsRequestRunning();

  /// Starts one request and returns at once. `showNoVideo` and `location` are not used.
  void ShowVeskVideo(bool showNoVideo, std::string location, std::function<void(bool)> onVideoSucess,
                     std::function<void()> onNoVideo);

  /// A request is running (its answer has not been given yet).
  bool requestIsInProgress = false;
  /// The loader canvas, found by the name "LoaderCanvas" while it is active.
  engine::Ref<engine::SceneObject> loader;
  /// Whether the current video reported its reward.
  bool isGetReward = false;

 private:
  struct Request {
    std::function<void(bool)> onVideoSucess;
    std::function<void()> onNoVideo;
  };

  void Begin(Request request);
  engine::Routine LoaderRoutine(Request request, float timeout);
  void Ask(Request request);
  /// Closes the video of request `serial` when its close report has not come in time.
  engine::Routine CloseTimeout(Request request, unsigned serial);
  void CloseStep(const Request& request);
  void HideLoader();
  /// The running request has been answered: the next waiting one starts.
  void Answered();

  std::deque<Request> waiting_;
  /// The request whose video is open, counted from 1; 0 when none is.
  unsigned openVideo_ = 0;
  unsigned lastSerial_ = 0;
  engine::RoutineHandle closeTimeout_;
};
