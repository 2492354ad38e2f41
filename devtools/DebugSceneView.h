#pragma once
// The configuration versions screen ("ConfigVersions"): one row per data table that the server
// holds newer than the cache, or that the cache holds; Load all, the cache switch, Clear and Back.
// The rows are copies of a template row, 47 units apart down the list.
#include <memory>
#include <string>
#include <vector>

#include "devtools/DebugConfig.h"
#include "devtools/DebugSceneConfigNode.h"
#include "devtools/DebugSceneModel.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

class DebugSceneView final : public engine::Component {
 public:
  engine::Ref<DebugSceneModel> model;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> loadAllButton;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Button> clearButton;
  /// The busy overlay.
  engine::Ref<engine::SceneObject> loader;
  engine::Ref<DebugSceneConfigNode> configNodeView;
  /// The list's content rectangle.
  engine::Ref<engine::RectTransform> rectScroll;

  template <class V>
  void Fields(V& v) {
    v("model", model);
    v("backButton", backButton);
    v("loadAllButton", loadAllButton);
    v("toggle", toggle);
    v("clearButton", clearButton);
    v("loader", loader);
    v("configNodeView", configNodeView);
    v("rectScroll", rectScroll);
  }

  void OnStart() override;

  /// The rows made, in list order.
  const std::vector<engine::Ref<DebugSceneConfigNode>>& allNodes() const { return allNodes_; }
  DebugConfig* config() const { return config_.get(); }

  static constexpr float kRowHeight = 47;

 private:
  engine::Routine Start();
  engine::Routine SetUp();
  engine::Routine LoadAll();
  void BuildRows(const std::vector<DebugConfig::ConfigPair>& pairs);
  void Load(const std::string& name, std::function<void(bool)> done);
  void Clear();
  void ShowLoader(bool shown);
  bool loaderShown() const;

  std::unique_ptr<DebugConfig> config_;
  std::vector<engine::Ref<DebugSceneConfigNode>> allNodes_;
};
