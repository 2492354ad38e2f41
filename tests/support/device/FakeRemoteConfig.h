#pragma once
// Remote configuration for tests: a fetch only counts; the test sets the values and completes the
// fetch when it wants to.
#include "engine/device/RemoteConfig.h"

namespace testing_support {

class FakeRemoteConfig final : public engine::RemoteConfig {
 public:
  void Fetch() override { ++fetches; }
  /// Completes a fetch with these values (a JSON object of keys), or as failed without values.
  void CompleteFetch(nlohmann::json values) { Complete(true, std::move(values)); }
  void FailFetch() { Complete(false, {}); }

  int fetches = 0;
};

}  // namespace testing_support
