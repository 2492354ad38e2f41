#pragma once
// Fetches a URL as text for developer screens and hands it to a callback. The request runs on
// the network thread; the routine waits for it across frames. After a download the component
// removes itself (its object stays until its scene goes); a download that gives nothing, or a
// failed one, is logged and the callback is not called. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/Transfer.h"

class DownloadManager : public engine::Component {
 public:
  using Action = std::function<void(const std::string&)>;

  /// The running request.
  std::shared_ptr<engine::net::Transfer> www;

  /// Makes a "_DownloadManager" object in the current scene and fetches `url` with it.
  static void InitWithUrl(const std::string& url, Action action);
  void GetUrl(const std::string& url, Action action);

 private:
  engine::Routine DownloadFromURLAndCall(std::string url, Action action);
};
