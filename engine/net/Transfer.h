#pragma once
// HTTP and FTP requests that never block a frame. `Start` hands the request to the network
// thread and returns at once; the caller polls `done()` once per frame (a routine can wait on it)
// and reads the response on its own thread. Credentials travel with the request and are never
// written to the log or into an error text.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine::net {

enum class Method {
  Get,       ///< HTTP GET, or an FTP download
  Post,      ///< HTTP POST of `body`
  Upload,    ///< FTP (or HTTP PUT) upload of `body` to the URL
  List,      ///< FTP name list of the directory URL (end it with "/"), one name per line
  FileTime,  ///< FTP "MDTM": the file's modification time, nothing downloaded
};

struct Request {
  explicit Request(std::string url_, Method method_ = Method::Get) : url(std::move(url_)), method(method_) {}
  Request& SetBody(std::string body_) { body = std::move(body_); return *this; }
  Request& AddHeader(std::string line) { headers.push_back(std::move(line)); return *this; }
  Request& SetAccount(std::string username_, std::string password_) {
    username = std::move(username_);
    password = std::move(password_);
    return *this;
  }
  Request& SetTimeout(double seconds) { timeoutSeconds = seconds; return *this; }
  Request& SetMaxBytes(size_t bytes) { maxBytes = bytes; return *this; }

  std::string url;
  Method method = Method::Get;
  /// POST body or the uploaded file's content.
  std::string body;
  /// Extra HTTP header lines, "Name: value".
  std::vector<std::string> headers;
  /// The account, when the server wants one. Empty user name: none is sent.
  std::string username;
  std::string password;
  /// Limit for the whole transfer, seconds.
  double timeoutSeconds = 30;
  /// Limit for reaching the server, seconds.
  double connectTimeoutSeconds = 10;
  /// The most bytes of body taken (0: no limit): a transfer that brings more stops at once and
  /// fails, so a server cannot fill the memory.
  size_t maxBytes = 0;
};

struct Response {
  /// The transfer completed and, for HTTP, the status is below 400.
  bool ok = false;
  /// HTTP status or the last FTP reply code; 0 when no server answered.
  int status = 0;
  /// HTTP body, downloaded file or directory listing.
  std::string body;
  /// Why it failed; empty when ok.
  std::string error;
  /// The file's modification time (UTC), for `Method::FileTime`.
  std::optional<DateTime> fileTime;

  /// The body split into lines (CR LF or LF), empty lines dropped: an FTP name list.
  std::vector<std::string> Lines() const;
};

class Transfer {
 public:
  struct State;
  explicit Transfer(std::shared_ptr<State> state);
  /// Dropping a running transfer cancels it.
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// True once the response is complete (also after a failure or a cancel).
  bool done() const;
  /// The response; empty until `done()`.
  const Response& response() const;
  /// Stops the transfer; it ends soon after with the error "cancelled".
  void Cancel();
  /// Blocks up to `seconds` for the end of the transfer; true when it ended. For tools and tests,
  /// never for a frame.
  bool Wait(double seconds) const;

 private:
  std::shared_ptr<State> state_;
};

/// Starts a request on the network thread.
std::shared_ptr<Transfer> Start(Request request);

/// A transfer that is already over with this error (for a request that cannot even start).
std::shared_ptr<Transfer> Failed(std::string error);

}  // namespace engine::net
