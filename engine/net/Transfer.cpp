/*
 * Runs transfers on one network thread and hands each result to the holder of its Transfer. Start
 * puts the Request into a shared State and queues it; the Worker's Run loop picks it up, Begin
 * sets up a curl handle for it, and End turns the outcome into a Response that State::Finish
 * publishes. Cancelling only sets a flag and wakes the thread, which then finishes the transfer
 * with an error. The response may be read without a lock once done is true, because it does not
 * change after that.
 */
#include "engine/net/Transfer.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <strings.h>
#include <map>
#include <mutex>
#include <thread>

namespace engine::net {

// Shared by the Transfer and the network thread, so either may let go first and the request body
// stays in place while curl reads it.
struct Transfer::State {
  explicit State(Request r) : request(std::move(r)) {}
  Request request;
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  Response response;  // written once by the network thread, before `done`

  // Setting done under the mutex keeps a waiter from missing the notification between its check
  // and its sleep. The release store pairs with the acquire load in Transfer::done, so whoever
  // sees true also sees the whole response.
  void Finish(Response result) {
    {
      std::lock_guard lock(mutex);
      response = std::move(result);
      done.store(true, std::memory_order_release);
    }
    finished.notify_all();
  }
};

namespace {

// True between the Worker's construction and its destruction. It lets Cancel leave the Worker
// alone when none was ever made or when it is being torn down at exit.
std::atomic<bool> g_workerAlive{false};

// The libcurl calls the network thread makes.
#define GRAVELRUSH_CURL_CALLS(X)                                                                        \
  X(global_init) X(multi_init) X(multi_cleanup) X(multi_wakeup) X(multi_add_handle) X(multi_remove_handle) \
  X(multi_perform) X(multi_info_read) X(multi_poll) X(easy_init) X(easy_setopt) X(easy_getinfo)          \
  X(easy_cleanup) X(easy_strerror) X(slist_append) X(slist_free_all)

/// libcurl, loaded when the first transfer starts rather than linked: only the developer tools
/// transfer anything, and linking it brought some two dozen libraries (its TLS, LDAP, SSH and
/// Kerberos stack) into every launch of the game, each to be found and relocated before the first
/// picture.
struct Curl {
// decltype takes the function's type from the curl header without using the function, so no link
// dependency arises.
#define GRAVELRUSH_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  GRAVELRUSH_CURL_CALLS(GRAVELRUSH_CURL_POINTER)
#undef GRAVELRUSH_CURL_POINTER
  /// Why the library could not be used; empty when every call above is there.
  std::string error;

  static const Curl& Get() {
    // Loaded once, even with several threads calling; a failed load is remembered too and not
    // tried again.
    static const Curl curl = Load();
    return curl;
  }

 private:
  static Curl Load() {
    static constexpr const char* kLibrary = "libcurl.so.4";
    Curl c;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept open for the process' life
    if (!library) {
      const char* why = dlerror();
      c.error = std::string("the network library ") + kLibrary + " cannot be loaded (" + (why ? why : "not found") +
                "); scripts/install-deps installs it";
      return c;
    }
// Only the first missing function is named, as later ones find the error already filled.
#define GRAVELRUSH_CURL_FIND(name)                                                                   \
  c.name = reinterpret_cast<decltype(c.name)>(dlsym(library, "curl_" #name));                        \
  if (!c.name && c.error.empty()) c.error = std::string("the network library ") + kLibrary + " has no curl_" #name;
    GRAVELRUSH_CURL_CALLS(GRAVELRUSH_CURL_FIND)
#undef GRAVELRUSH_CURL_FIND
    return c;
  }
};
#undef GRAVELRUSH_CURL_CALLS

/// One thread drives every transfer through a curl multi handle, so a slow server never holds up
/// another request and the main thread only ever reads finished responses.
class Worker {
 public:
  // Made by the first Start that finds libcurl usable. The Curl table is complete before the
  // Worker is, so it is also destroyed after it.
  static Worker& Instance() {
    static Worker worker;
    return worker;
  }

  void Add(std::shared_ptr<Transfer::State> state) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(state));
    }
    Wake();
  }

  // Ends the wait in Run early. A wakeup sent while the thread is not waiting makes its next
  // multi_poll return at once, so it is not lost.
  void Wake() { curl_.multi_wakeup(multi_); }

 private:
  // What curl works on during one transfer. curl keeps raw pointers to this object and its error
  // buffer, so it lives on the heap and must not move until End cleans up the handle.
  struct Active {
    std::shared_ptr<Transfer::State> state;
    curl_slist* headers = nullptr;
    size_t uploaded = 0;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  Worker() {
    curl_.global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_.multi_init();
    g_workerAlive = true;
    // Started last, because Run uses multi_ right away.
    thread_ = std::thread([this] { Run(); });
  }

  // The join has to come before multi_cleanup: Run first ends the open transfers as cancelled,
  // which also releases their waiters.
  ~Worker() {
    g_workerAlive = false;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    Wake();
    thread_.join();
    curl_.multi_cleanup(multi_);
  }

  // Collects the body up to maxBytes, where 0 means no limit. With a limit of 100 and 90 bytes
  // held, a block of 10 still fits and one of 11 stops the transfer. The body never exceeds the
  // limit, so the subtraction cannot wrap. tooLarge tells End the real reason, as curl itself
  // reports a write error.
  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    const size_t most = active->state->request.maxBytes;
    if (most > 0 && size * count > most - active->body.size()) {
      active->tooLarge = true;
      return 0;  // curl stops the transfer
    }
    active->body.append(data, size * count);
    return size * count;
  }

  // Hands out the upload in pieces: a body of 20000 bytes and a buffer of 16384 give 16384, then
  // 3616, then 0, which curl takes as the end.
  static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    const std::string& body = active->state->request.body;
    size_t n = std::min(size * count, body.size() - active->uploaded);
    std::memcpy(buffer, body.data() + active->uploaded, n);
    active->uploaded += n;
    return n;
  }

  void Begin(std::shared_ptr<Transfer::State> state) {
    CURL* easy = curl_.easy_init();
    if (!easy) {
      Response failed;
      failed.error = "the network library could not start a transfer";
      state->Finish(std::move(failed));
      return;
    }
    auto active = std::make_unique<Active>();
    active->state = std::move(state);
    const Request& r = active->state->request;
    curl_.easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Keeps curl from using signals for its timeouts, which do not go well with several threads.
    curl_.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    // Narrower than the line above: a redirect may not lead to FTP.
    curl_.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // curl wants whole milliseconds: 30 seconds become 30000.
    curl_.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
    curl_.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000));
    curl_.easy_setopt(easy, CURLOPT_ERRORBUFFER, active->error);
    curl_.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
    curl_.easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    // A size the server announces up front stops the transfer before it starts.
    if (r.maxBytes > 0) curl_.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    if (!r.username.empty()) {
      curl_.easy_setopt(easy, CURLOPT_USERNAME, r.username.c_str());
      curl_.easy_setopt(easy, CURLOPT_PASSWORD, r.password.c_str());
    }
    for (const std::string& line : r.headers) active->headers = curl_.slist_append(active->headers, line.c_str());
    if (active->headers) curl_.easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);
    switch (r.method) {
      case Method::Get:
        break;
      case Method::Post:
        // The explicit size lets the body hold zero bytes. curl does not copy POSTFIELDS, so it
        // reads from the request kept in State.
        curl_.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_.easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        break;
      case Method::Upload:
        curl_.easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_.easy_setopt(easy, CURLOPT_READFUNCTION, &Worker::OnRead);
        curl_.easy_setopt(easy, CURLOPT_READDATA, active.get());
        curl_.easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        break;
      case Method::List:
        curl_.easy_setopt(easy, CURLOPT_DIRLISTONLY, 1L);
        break;
      case Method::FileTime:
        // Asks for the headers alone (a HEAD request over HTTP); End reads the time from the
        // handle.
        curl_.easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_.easy_setopt(easy, CURLOPT_FILETIME, 1L);
        break;
    }
    curl_.multi_add_handle(multi_, easy);
    active_.emplace(easy, std::move(active));
  }

  // Runs on the network thread, for finished and for cancelled transfers; easy must be in active_.
  // The order of the tests decides which error is reported: a cancel comes before all others, and
  // the size limit before the curl error it causes.
  void End(CURL* easy, CURLcode code) {
    auto it = active_.find(easy);
    Active& active = *it->second;
    Response result;
    long status = 0;
    curl_.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    const char* scheme = nullptr;
    curl_.easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    // Four letters match both http and https. FTP reply codes are not judged as HTTP statuses.
    bool http = scheme && strncasecmp(scheme, "http", 4) == 0;
    if (active.state->cancelled) {
      result.error = "cancelled";
    } else if (active.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "the answer is larger than the limit of " + std::to_string(active.state->request.maxBytes) + " bytes";
      active.body.clear();
    } else if (code != CURLE_OK) {
      result.error = active.error[0] ? active.error : curl_.easy_strerror(code);
    } else if (http && status >= 400) {
      result.error = "HTTP " + std::to_string(status);
    } else if (active.state->request.method == Method::FileTime) {
      curl_off_t time = -1;
      curl_.easy_getinfo(easy, CURLINFO_FILETIME_T, &time);
      if (time < 0)
        result.error = "the server gave no modification time";
      else
        result.fileTime = DateTime::FromUnixSeconds(static_cast<double>(time));
    }
    // An error does not empty the body, except when the limit was passed: an HTTP 404 still
    // delivers the page the server sent.
    result.ok = result.error.empty();
    // Without a body curl writes the FTP server's header lines; they are no content.
    if (active.state->request.method != Method::FileTime) result.body = std::move(active.body);
    // The handle leaves the multi handle before it is cleaned up, and headers and Active go only
    // when curl no longer uses them. The state is moved out first because erase destroys its
    // Active.
    curl_.multi_remove_handle(multi_, easy);
    curl_.slist_free_all(active.headers);
    curl_.easy_cleanup(easy);
    auto state = std::move(active.state);
    active_.erase(it);
    state->Finish(std::move(result));
  }

  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<Transfer::State>> incoming;
      bool stop;
      {
        std::lock_guard lock(mutex_);
        incoming.swap(incoming_);
        stop = stop_;
      }
      for (auto& state : incoming) {
        // Requests that arrive during shutdown still go through Begin and End, so that their
        // waiters get an answer.
        if (stop) state->cancelled = true;
        Begin(std::move(state));
      }
      // Gathered first, because End erases from active_ and would upset the loop over it.
      std::vector<CURL*> cancelled;
      for (auto& [easy, active] : active_)
        if (stop || active->state->cancelled) cancelled.push_back(easy);
      for (CURL* easy : cancelled) {
        active_.at(easy)->state->cancelled = true;
        End(easy, CURLE_ABORTED_BY_CALLBACK);
      }
      if (stop) return;

      int running = 0;
      curl_.multi_perform(multi_, &running);
      int queued = 0;
      // The message is not valid after End removes its handle, so End gets both values as copies.
      while (CURLMsg* message = curl_.multi_info_read(multi_, &queued))
        if (message->msg == CURLMSG_DONE) End(message->easy_handle, message->data.result);
      // Waits up to a second for network activity or a Wake.
      curl_.multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  const Curl& curl_ = Curl::Get();
  std::mutex mutex_;
  std::vector<std::shared_ptr<Transfer::State>> incoming_;
  bool stop_ = false;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Active>> active_;  // the network thread's own
  std::thread thread_;
};

}  // namespace

// Splits at newlines, drops a trailing carriage return and skips empty lines: "a\r\n\nb" gives "a"
// and "b".
std::vector<std::string> Response::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

Transfer::Transfer(std::shared_ptr<State> state) : state_(std::move(state)) {}

// Dropping the last holder of an unfinished transfer cancels it, without waiting for the network
// thread.
Transfer::~Transfer() {
  if (!done()) Cancel();
}

bool Transfer::done() const { return state_->done.load(std::memory_order_acquire); }

// Until done, callers get a shared empty response and never the one still being written.
const Response& Transfer::response() const {
  static const Response pending;
  return done() ? state_->response : pending;
}

// Returns at once; done turns true later, when the network thread has called Finish.
void Transfer::Cancel() {
  if (done()) return;
  state_->cancelled = true;
  if (g_workerAlive) Worker::Instance().Wake();
}

// Returns true at once if the transfer is already done, and false when the time runs out first.
bool Transfer::Wait(double seconds) const {
  std::unique_lock lock(state_->mutex);
  return state_->finished.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done(); });
}

std::shared_ptr<Transfer> Start(Request request) {
  // Checked before the Worker is touched, as its constructor calls through the curl pointers.
  if (const std::string& missing = Curl::Get().error; !missing.empty()) return Failed(missing);
  auto state = std::make_shared<Transfer::State>(std::move(request));
  Worker::Instance().Add(state);
  return std::make_shared<Transfer>(std::move(state));
}

// Gives a Transfer that is done from the start, without needing libcurl or the network thread.
std::shared_ptr<Transfer> Failed(std::string error) {
  auto state = std::make_shared<Transfer::State>(Request(""));
  Response response;
  response.error = std::move(error);
  state->Finish(std::move(response));
  return std::make_shared<Transfer>(std::move(state));
}

}  // namespace engine::net
