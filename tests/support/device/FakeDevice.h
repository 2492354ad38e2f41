/*
 * Stands in for the platform device by turning each request into a change of a public field.
 * Setters such as OpenUrl and Quit only store what they were given, and getters answer from those
 * same fields, so a test can read a request back or set an answer such as networkReachable
 * beforehand.
 */
#pragma once
// The device for tests: it opens nothing and remembers what it was asked.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/Device.h"

namespace testing_support {

class FakeDevice final : public engine::Device {
 public:
  std::string AppId() const override { return appId; }
  void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
  void SetKeepScreenAwake(bool awake) override { keepAwake = awake; }
  bool KeepScreenAwake() const override { return keepAwake; }
  void Quit() override { quit = true; }
  bool QuitRequested() const override { return quit; }
  void SetAdConsentMetadata(std::string_view category, std::string_view key, std::string_view value) override {
    // Setting the same category and key again replaces the earlier value.
    consent[{std::string(category), std::string(key)}] = std::string(value);
  }
  std::optional<std::string> AdConsentMetadata(std::string_view category, std::string_view key) const override {
    auto it = consent.find({std::string(category), std::string(key)});
    // A pair never set gives nullopt, which differs from one set to an empty string.
    if (it == consent.end()) return std::nullopt;
    return it->second;
  }

  bool NetworkReachable() const override { return networkReachable; }

  std::string appId = "com.gravelrush.test";
  bool networkReachable = true;
  std::vector<std::string> openedUrls;
  bool keepAwake = false;
  bool quit = false;
  std::map<std::pair<std::string, std::string>, std::string> consent;
};

}  // namespace testing_support
