/*
 * Starts a Python child process with pipes on its stdin and stdout, and learns the FTP port from
 * the first line the child prints. The constructor blocks until that line arrives, so `port` and
 * `Url` are usable as soon as the object exists. The write end of the stdin pipe stays open for
 * the object's lifetime, and closing it tells the child to stop.
 */
#pragma once
// The Debian FTP server (python3-pyftpdlib, tests/fixtures/net/ftp_server.py) on 127.0.0.1,
// serving a temporary folder to one account. It ends with the object, or by itself when the test
// program dies (its input closes).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

extern char** environ;

namespace testing_support {

class LocalFtpServer {
 public:
  explicit LocalFtpServer(std::string user = "tester", std::string password = "pa55")
      : user(std::move(user)), password(std::move(password)) {
    // The pid separates test processes and the counter separates servers within one: process 1234
    // gets "...-1234-0", then "...-1234-1".
    static std::atomic<int> count{0};
    folder = std::filesystem::temp_directory_path() /
             ("gravelrush-ftp-" + std::to_string(getpid()) + "-" + std::to_string(count++));
    std::filesystem::create_directories(folder);
    int out[2], in[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(in), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::string script = std::string(GRAVELRUSH_TEST_FIXTURES) + "/net/ftp_server.py";
    std::string dir = folder.string();
    // `this->` matters here: the parameters of the same names were moved from in the initializer
    // list.
    const char* argv[] = {"/usr/bin/python3", script.c_str(), dir.c_str(), this->user.c_str(), this->password.c_str(),
                          nullptr};
    started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that dies early gives end of file
    // below, leaving `port` at 0, instead of a read that never returns.
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    std::string line;
    char c;
    while (started_ && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port = line.empty() ? 0 : std::stoi(line);
  }

  ~LocalFtpServer() {
    close(stdin_);  // the server ends itself when its input closes
    if (started_) waitpid(pid_, nullptr, 0);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  LocalFtpServer(const LocalFtpServer&) = delete;
  LocalFtpServer& operator=(const LocalFtpServer&) = delete;

  std::string Url(const std::string& path) const { return "ftp://127.0.0.1:" + std::to_string(port) + path; }
  /// Serves a copy of the files of `from`.
  void Serve(const std::filesystem::path& from) const {
    // Takes only the top level of `from`; copy_file throws if the name is already in the folder.
    for (const auto& file : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(file.path(), folder / file.path().filename());
  }

  std::string user;
  std::string password;
  std::filesystem::path folder;
  int port = 0;

 private:
  pid_t pid_ = 0;
  bool started_ = false;
  int stdin_ = -1;
};

}  // namespace testing_support
