/*
 * Sends the request to the configured address and reads the reply on demand: the first ok(),
 * error() or reply() after the transfer is done runs Parse, which keeps the outcome for later
 * calls.
 */
#include "engine/net/GeoLocation.h"

#include <cstdlib>
#include <mutex>

namespace engine::net {

namespace {

std::mutex g_addressMutex;
std::string g_address;

}  // namespace

GeoLocationRequest::GeoLocationRequest(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}

void GeoLocationRequest::Parse() const {
  if (parsed_ || !done()) return;
  parsed_ = true;
  const Response& response = transfer_->response();
  if (!response.ok) {
    error_ = response.error;
    return;
  }
  // With exceptions off, malformed text gives a discarded value, which fails the object test just
  // as an array or a number does.
  nlohmann::json reply = nlohmann::json::parse(response.body, nullptr, false);
  if (!reply.is_object()) {
    error_ = "the geolocation reply is not a JSON object";
    return;
  }
  reply_ = std::move(reply);
}

bool GeoLocationRequest::ok() const {
  Parse();
  return done() && error_.empty();
}

const std::string& GeoLocationRequest::error() const {
  Parse();
  return error_;
}

const nlohmann::json& GeoLocationRequest::reply() const {
  Parse();
  return reply_;
}

std::string GeoLocationAddress() {
  {
    // The copy is made under the lock, since SetGeoLocationAddress may replace the string from
    // another thread.
    std::lock_guard lock(g_addressMutex);
    if (!g_address.empty()) return g_address;
  }
  const char* env = std::getenv("GRAVELRUSH_GEOLOCATION_URL");
  return env ? env : "";
}

void SetGeoLocationAddress(std::string address) {
  std::lock_guard lock(g_addressMutex);
  g_address = std::move(address);
}

std::shared_ptr<GeoLocationRequest> RequestGeoLocation(double timeoutSeconds) {
  std::string address = GeoLocationAddress();
  if (address.empty())
    return std::make_shared<GeoLocationRequest>(Failed("no IP-geolocation address is set"));
  while (!address.empty() && address.back() == '/') address.pop_back();
  // Trailing slashes are gone by now, so "base" and "base//" both ask for "base/json".
  return std::make_shared<GeoLocationRequest>(Start(Request(address + "/json").SetTimeout(timeoutSeconds)));
}

}  // namespace engine::net
