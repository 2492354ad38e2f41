#pragma once
// Listeners of the log on the main thread (a developer console). Lines written from any thread
// wait in a queue that the frame loop hands over at the start of each frame, so each listener
// sees each line once, in the order the lines were written. Lines written while no listener
// exists are not kept for later ones. Main thread only.
#include <functional>

#include "engine/core/Log.h"

namespace engine::LogListeners {

/// A listener of every line written from now on; its id.
int Add(std::function<void(const LogLine&)> listener);
void Remove(int id);
/// Hands the waiting lines to the listeners, oldest first (the frame loop calls it; a line that a
/// listener writes meanwhile waits for the next call).
void DeliverPending();

}  // namespace engine::LogListeners
