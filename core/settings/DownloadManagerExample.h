#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/Transfer.h"

/// A sample for developer screens; it does nothing.
class DownloadManagerExample : public engine::Component {
 public:
  void OnGui() override {}
};
