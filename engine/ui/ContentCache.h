#pragma once
// Content files read once per content root and name (internal to engine/ui: clips and animator
// controllers). A file that fails is reported once and then reads as missing.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

template <class T>
class ContentCache {
 public:
  using Parser = std::function<std::shared_ptr<T>(const Json&, const std::string& name, const std::string& file)>;

  /// The object of content/KIND/NAME.json, parsed once; nullptr when it is missing or malformed.
  std::shared_ptr<const T> Get(const std::string& kind, const std::string& name, const Parser& parse) {
    std::lock_guard lock(mutex_);
    std::string key = Content::root().string() + "|" + name;
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    std::string file = kind + "/" + name + ".json";
    try {
      auto text = Content::ReadText(kind, name, ".json");
      if (!text) throw ContentError(file + ": no such file");
      std::shared_ptr<const T> made = parse(SceneBuilder::ParseJson(*text, file), name, file);
      loaded_[key] = made;
      return made;
    } catch (const std::exception& e) {
      Log::Error(e.what());
      loaded_[key] = nullptr;
      return nullptr;
    }
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    loaded_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const T>> loaded_;
};

}  // namespace engine
