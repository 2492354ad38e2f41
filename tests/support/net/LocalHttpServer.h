/*
 * Gives tests real loopback sockets. The server's own thread accepts one connection at a time,
 * reads the request, records it and answers from the route table, with 404 for an unknown path.
 * The test thread adds routes and reads the recorded requests meanwhile, so both tables are
 * guarded by one mutex.
 */
#pragma once
// Network stand-ins on 127.0.0.1 for tests: an HTTP server with fixed routes and a port that
// refuses connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

/// Binds a socket to a free port on 127.0.0.1 and returns the port.
inline int BindLoopback(int fd) {
  // sin_port stays 0, which makes the kernel pick a free port; getsockname then reads back which
  // one.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

/// A one-thread HTTP server on 127.0.0.1 that answers fixed routes, records what it was sent, and
/// holds "/hang" open without answering.
class LocalHttpServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::string head;
    std::string body;
  };

  LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = BindLoopback(listener_);
    listen(listener_, 16);
    // Started last, because the thread uses the listening socket at once.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpServer() {
    // The order matters: only after the join is `hanging_` no longer touched by the server thread,
    // so it can be read without the lock.
    stop_ = true;
    thread_.join();
    for (int fd : hanging_) close(fd);
    close(listener_);
  }

  void Route(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    // A second call for the same path replaces the earlier answer, even while the server runs.
    routes_[path] = {status, std::move(body)};
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms timeout lets the loop look at `stop_` again when no client connects.
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd >= 0) Answer(fd);
    }
  }

  void Answer(int fd) {
    std::string data;
    char buffer[4096];
    size_t headEnd;
    // A read may end anywhere, so data is gathered until the blank line; what follows it is
    // already the start of the body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return (void)close(fd);
      data.append(buffer, n);
    }
    Seen seen;
    seen.head = data.substr(0, headEnd);
    seen.method = seen.head.substr(0, seen.head.find(' '));
    size_t pathStart = seen.method.size() + 1;
    // For "GET /a HTTP/1.1" the method has 3 characters, so the path starts at 4 and ends before
    // the space at 6: "/a".
    seen.path = seen.head.substr(pathStart, seen.head.find(' ', pathStart) - pathStart);
    size_t length = 0;
    // Matches this exact spelling, 16 characters long; without the header the length is 0 and no
    // more body is awaited.
    if (size_t at = seen.head.find("Content-Length: "); at != std::string::npos)
      length = std::stoul(seen.head.substr(at + 16));
    seen.body = data.substr(headEnd + 4);
    while (seen.body.size() < length) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.body.append(buffer, n);
    }
    std::pair<int, std::string> answer{404, "not here"};
    {
      std::lock_guard lock(mutex_);
      // Recorded before the reply is sent, so a client that has its answer will find its request
      // in `Requests()`.
      seen_.push_back(seen);
      if (seen.path == "/hang") {
        // The descriptor stays open until the destructor closes it, so the client waits without
        // getting an answer or a disconnect.
        hanging_.push_back(fd);
        return;
      }
      // The answer is copied under the lock so that the write to the client happens without
      // holding it.
      if (auto it = routes_.find(seen.path); it != routes_.end()) answer = it->second;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(answer.first) + " X\r\nContent-Length: " +
                        std::to_string(answer.second.size()) + "\r\nConnection: close\r\n\r\n" + answer.second;
    (void)!write(fd, reply.data(), reply.size());
    close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> routes_;
  std::vector<Seen> seen_;
  std::vector<int> hanging_;
  std::thread thread_;
};

/// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    port = BindLoopback(fd_);
  }
  // Holding the descriptor until here keeps the port reserved, so no other socket can take it and
  // start accepting.
  ~RefusingPort() { close(fd_); }
  int port = 0;

 private:
  int fd_ = -1;
};

}  // namespace testing_support
