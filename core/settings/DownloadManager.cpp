/*
 * Runs a download as a routine on a component: InitWithUrl makes the object, GetUrl starts the
 * routine, and the routine waits for the transfer before calling back.
 */
#include "core/settings/DownloadManager.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(DownloadManager);

void DownloadManager::InitWithUrl(const std::string& url, Action action) {
  engine::SceneObject& object = engine::World::Current().CreateObject("_DownloadManager");
  object.AddComponent<DownloadManager>()->GetUrl(url, std::move(action));
}

void DownloadManager::GetUrl(const std::string& url, Action action) {
  StartRoutine(DownloadFromURLAndCall(url, std::move(action)));
}

// Both parameters are taken by value because the routine outlives the GetUrl call whose references
// it was given.
engine::Routine DownloadManager::DownloadFromURLAndCall(std::string url, Action action) {
  www = engine::net::Start(engine::net::Request(url));
  // The routine holds its own share, so another GetUrl replacing www does not change the response
  // read here.
  std::shared_ptr<engine::net::Transfer> transfer = www;
  engine::WaitUntil finished{[transfer] { return transfer->done(); }};
  co_await std::move(finished);
  const engine::net::Response& response = transfer->response();
  // An error page is no download, whatever its length.
  if (response.ok && !response.body.empty()) {
    if (action) action(response.body);
    world().Destroy(*this);
  } else {
    engine::Log::Error(response.error.empty() ? std::string("DownloadManager: nothing was downloaded")
                                              : response.error);
  }
}
