/*
 * Runs DownloadManager against a local HTTP server and checks what its callback receives. Each
 * test routes its answers, then the shared fixture method starts the request, waits for it to end
 * and runs frames so that the component can act on the result. An optional left empty means that
 * the callback did not run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/settings/DownloadManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

class DownloadManagerTest : public testing_support::EngineTest {
 protected:
  /// Starts a download of the path and runs frames until its routine has seen the end.
  std::optional<std::string> Download(const std::string& path) {
    std::optional<std::string> got;
    DownloadManager::InitWithUrl(server_.Url(path), [&](const std::string& text) { got = text; });
    manager_ = world().Find("_DownloadManager")->GetComponent<DownloadManager>();
    EXPECT_TRUE(manager_->www->Wait(20));
    RunFrames(2);
    return got;
  }

  testing_support::LocalHttpServer server_;
  // Look the component up again after a download instead of using this pointer: a successful one
  // removes the component from its object.
  DownloadManager* manager_ = nullptr;
};

TEST_F(DownloadManagerTest, ADownloadIsHandedOverAsTextAndTheComponentRemovesItself) {
  server_.Route("/DebugVersions.txt", 200, "LevelData 3\nShopPricesCar0 7\n");
  EXPECT_EQ(Download("/DebugVersions.txt"), "LevelData 3\nShopPricesCar0 7\n");
  engine::SceneObject* object = world().Find("_DownloadManager");
  ASSERT_NE(object, nullptr) << "the object stays with its scene";
  EXPECT_EQ(object->GetComponent<DownloadManager>(), nullptr);
}

TEST_F(DownloadManagerTest, NothingDownloadedOrAnErrorPageIsLoggedAndNotHandedOver) {
  server_.Route("/empty", 200, "");
  EXPECT_EQ(Download("/empty"), std::nullopt);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "DownloadManager: nothing was downloaded"));
  EXPECT_NE(world().Find("_DownloadManager")->GetComponent<DownloadManager>(), nullptr) << "it stays";

  // The component of the empty download is still there, so a new world is needed for the lookup by
  // name to find the second one.
  ResetWorld();
  log().Clear();
  EXPECT_EQ(Download("/missing"), std::nullopt) << "the server's 404 page is no download";
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "HTTP 404"));
}

}  // namespace
