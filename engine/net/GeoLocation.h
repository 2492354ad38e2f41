#pragma once
// The IP-geolocation request: one HTTP GET of the service's "/json" endpoint, answered with a JSON
// object (the game reads its "countryCode"). The service's address is a setting, empty by
// default: without one the request fails at once and nothing goes over the network.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/Transfer.h"

namespace engine::net {

class GeoLocationRequest {
 public:
  explicit GeoLocationRequest(std::shared_ptr<Transfer> transfer);

  /// True once the answer is in (or the request failed); poll once per frame.
  bool done() const { return transfer_->done(); }
  /// Blocks up to `seconds` for the answer (tools and tests, never a frame).
  bool Wait(double seconds) const { return transfer_->Wait(seconds); }
  /// The reply is a JSON object. Valid once done.
  bool ok() const;
  /// Why it failed: the transport's error, or a reply that is not a JSON object.
  const std::string& error() const;
  /// The parsed reply; an empty object until done and ok.
  const nlohmann::json& reply() const;

 private:
  void Parse() const;

  std::shared_ptr<Transfer> transfer_;
  mutable bool parsed_ = false;
  mutable nlohmann::json reply_ = nlohmann::json::object();
  mutable std::string error_;
};

/// The service's base address: the one set by `SetGeoLocationAddress`, else the environment's
/// GRAVELRUSH_GEOLOCATION_URL, else empty.
std::string GeoLocationAddress();
/// Sets the address (the app passes its setting here); empty falls back to the environment.
void SetGeoLocationAddress(std::string address);

/// Asks the service at `GeoLocationAddress()` + "/json".
std::shared_ptr<GeoLocationRequest> RequestGeoLocation(double timeoutSeconds = 30);

}  // namespace engine::net
