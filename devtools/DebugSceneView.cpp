/*
 * Runs the versions screen from wiring its controls to loading tables. OnStart begins Start, which
 * connects the controls and awaits SetUp under the busy overlay; SetUp creates config_, waits for
 * its Init and has BuildRows clone a row per table. A row's button comes back to Load through the
 * action given to the row, and Load keeps the overlay up until the update reports. LoadAll uses
 * that same overlay as its sign that a row has finished.
 */
#include "devtools/DebugSceneView.h"

#include <utility>

#include "core/settings/ConfigSettings.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(DebugSceneView);

void DebugSceneView::OnStart() { StartRoutine(Start()); }

engine::Routine DebugSceneView::Start() {
  // The switch takes on the stored setting without raising its change event, since nobody has
  // changed anything yet.
  if (toggle) toggle->SetIsOnWithoutNotify(ConfigSettings::Instance().useCache);
  // The listeners capture a reference they test before use, so a press that comes after the view
  // has gone does nothing.
  engine::Ref<DebugSceneView> self(this);
  if (backButton)
    backButton->onClick.AddListener([self] {
      if (self && self->model) self->world().Destroy(self->model->object());
    });
  if (loadAllButton)
    loadAllButton->onClick.AddListener([self] {
      if (self) self->StartRoutine(self->LoadAll());
    });
  if (toggle) toggle->onValueChanged.AddListener([](bool on) { ConfigSettings::Instance().useCache = on; });
  if (clearButton)
    clearButton->onClick.AddListener([self] {
      if (self) self->Clear();
    });
  ShowLoader(true);
  co_await engine::EndOfFrame{};
  co_await SetUp();
  ShowLoader(false);
}

engine::Routine DebugSceneView::SetUp() {
  co_await engine::EndOfFrame{};
  config_ = std::make_unique<DebugConfig>();
  co_await config_->Init(nullptr);
  co_await engine::EndOfFrame{};
  BuildRows(config_->GetAvailableConfigs());
}

void DebugSceneView::BuildRows(const std::vector<DebugConfig::ConfigPair>& pairs) {
  if (!configNodeView) return;
  if (rectScroll) {
    engine::Vector2 size = rectScroll->sizeDelta();
    // The content keeps its width and grows with the list: ten rows make it 470 units high.
    rectScroll->SetSizeDelta({size.x, kRowHeight * static_cast<float>(pairs.size())});
  }
  engine::SceneObject& templateRow = configNodeView->object();
  engine::Transform* parent = templateRow.transform().parent();
  engine::Ref<DebugSceneView> self(this);
  DebugSceneConfigNode::LoadAction load = [self](const std::string& name, std::function<void(bool)> done) {
    if (self) self->Load(name, std::move(done));
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    const DebugConfig::ConfigPair& pair = pairs[i];
    engine::SceneObject* row = world().Clone(templateRow, parent);
    if (!row) continue;
    row->transform().SetLocalScale(templateRow.transform().localScale());
    engine::Vector3 position = templateRow.transform().localPosition();
    // Row 0 sits exactly where the template is, and row 2 is 94 units below it.
    position.y -= kRowHeight * static_cast<float>(i);
    row->transform().SetLocalPosition(position);
    row->SetActive(true);
    auto* node = row->GetComponent<DebugSceneConfigNode>();
    if (!node) continue;
    const std::string cacheDate = pair.local.cached ? pair.local.ToString() : std::string();
    // The server date is passed on only when it is strictly newer. With equal dates it is empty,
    // which leaves the row's button grey and disabled.
    const std::string serverDate = pair.server > pair.local ? pair.server.ToString() : std::string();
    node->Init(load, pair.name, cacheDate, serverDate);
    // The cache holds a copy newer than the server's: nothing to load.
    if (pair.server < pair.local && node->loadButton) node->loadButton->onClick.RemoveAllListeners();
    allNodes_.emplace_back(node);
  }
  templateRow.SetActive(false);
}

void DebugSceneView::Load(const std::string& name, std::function<void(bool)> done) {
  if (!config_) return;
  ShowLoader(true);
  engine::Ref<DebugSceneView> self(this);
  // The overlay comes down before the row hears the result, and it does so for a failed load too.
  StartRoutine(config_->UpdateFile(name, [self, done = std::move(done)](bool loaded) {
    if (self) self->ShowLoader(false);
    if (done) done(loaded);
  }));
}

engine::Routine DebugSceneView::LoadAll() {
  // The loop suspends between rows, so it walks a copy that stays valid if allNodes_ changes
  // meanwhile.
  const std::vector<engine::Ref<DebugSceneConfigNode>> rows = allNodes_;
  for (const engine::Ref<DebugSceneConfigNode>& row : rows) {
    // Every row's button is pressed, a greyed one too: a cached table as new as the server's is
    // fetched again. A row older than its cached copy has no listener, so nothing happens there.
    if (!row || !row->loadButton) continue;
    // The press reaches Load, which raises the overlay, and the wait below lasts until the
    // update's callback lowers it. The tables are therefore fetched one after another.
    row->loadButton->onClick.Invoke();
    engine::Ref<DebugSceneView> self(this);
    engine::WaitWhile busy{[self] { return self && self->loaderShown(); }};
    co_await std::move(busy);
  }
  ShowLoader(false);
}

void DebugSceneView::Clear() {
  ShowLoader(true);
  DebugConfig::ClearCache();
  // Loading the active scene again builds the rows afresh from the emptied cache, so the overlay
  // is not lowered here.
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

void DebugSceneView::ShowLoader(bool shown) {
  if (loader) loader->SetActive(shown);
}

bool DebugSceneView::loaderShown() const { return loader && loader->activeSelf(); }
