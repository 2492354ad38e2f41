#include "devtools/DebugSceneConfigNode.h"

#include <utility>

#include "engine/core/Registry.h"
#include "engine/ui/UiImage.h"

ENGINE_REGISTER_COMPONENT(DebugSceneConfigNode);

void DebugSceneConfigNode::Init(LoadAction onUpdate, std::string name, std::string cacheDate, std::string serverDate) {
  _name = std::move(name);
  _cacheDate = std::move(cacheDate);
  _serverDate = std::move(serverDate);
  load = std::move(onUpdate);
  if (nameText) nameText->SetText(_name);
  if (cacheDateText) cacheDateText->SetText(_cacheDate);
  SetButton(_serverDate);
  if (loadButton) {
    engine::Ref<DebugSceneConfigNode> self(this);
    loadButton->onClick.AddListener([self] {
      if (self) self->OnLoad();
    });
  }
}

void DebugSceneConfigNode::OnLoad() {
  if (!load || loading_) return;
  loading_ = true;
  engine::Ref<DebugSceneConfigNode> self(this);
  // The row shows the new copy only once it is written: a failed load keeps the old date and the
  // button, so it can be tried again.
  load(_name, [self](bool loaded) {
    if (!self) return;
    self->loading_ = false;
    if (!loaded) return;
    // A row without a server date (Load all presses those too) fetched a copy no newer than the
    // one it shows: it keeps its cache date rather than looking uncached.
    if (!self->_serverDate.empty()) self->_cacheDate = self->_serverDate;
    if (self->cacheDateText) self->cacheDateText->SetText(self->_cacheDate);
    self->SetButton({});
  });
}

void DebugSceneConfigNode::SetButton(const std::string& text) {
  if (loadButtonText) loadButtonText->SetText(text);
  if (!loadButton) return;
  loadButton->interactable = !text.empty();
  if (auto* image = loadButton->object().GetComponent<engine::UiImage>())
    image->sprite = text.empty() ? kGrey : kGreen;
}
