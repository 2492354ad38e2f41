// The JSON files of the data folder over any text: the first byte picks the file, the rest is its
// text, and the service that reads it at start-up reads it. A file that does not read is taken as
// missing (and moved aside), never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/ConfigSettings.h"
#include "engine/core/Content.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/Device.h"
#include "engine/device/RemoteConfig.h"
#include "engine/store/DataFolder.h"
#include "tests/fuzz/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path folder = MakeScratchFolder();
    // The developer account is read over the game's own settings asset.
    engine::Content::SetRoot(fs::path(GRAVELRUSH_SOURCE_DIR) / "content");
    engine::DataFolder::Install(std::make_shared<engine::DataFolder>(folder));
    return folder;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& root = Root();
  // The folder as a first run finds it, but for this one file.
  for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  static const char* const kFiles[] = {"notifications.json", "remote_config.json", "ad_consent.json", "dev-account.json"};
  const int which = data[0] % 4;
  {
    std::ofstream out(root / kFiles[which], std::ios::binary);
    out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  }
  engine::DataFolder folder(root);
  switch (which) {
    case 0: {
      engine::DesktopNotifications notifications(folder);
      notifications.Pending();
      break;
    }
    case 1: {
      engine::DesktopRemoteConfig config(folder);
      config.Fetch();
      for (const char* key : {"TIME_SHOW_INTERS", "ENABLE_BANNER", "ENABLE_RATE", "REMOTE_LOADINGBANNER_POS"}) {
        config.GetInt(key, 0);
        config.GetBool(key, false);
      }
      break;
    }
    case 2: {
      engine::DesktopDevice::Options options;
      options.folder = folder;
      engine::DesktopDevice device(options);
      device.AdConsentMetadata("gdpr", "consent");
      break;
    }
    default:
      ConfigSettings::Reset();
      ConfigSettings::CreateRequest(engine::net::Method::Get, "LevelData.xml");
      break;
  }
  return 0;
}
