#pragma once
// Sends the process's standard error (file descriptor 2, where libraries print too) to a file
// while it lives; Stop() puts the real one back and returns what was printed.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/TempDir.h"

class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    real_ = dup(STDERR_FILENO);
    int file = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
      dup2(file, STDERR_FILENO);
      close(file);
    }
  }
  ~StderrCapture() { Stop(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string Stop() {
    if (real_ >= 0) {
      std::fflush(stderr);
      dup2(real_, STDERR_FILENO);
      close(real_);
      real_ = -1;
    }
    return TempDir::Read(file_);
  }

 private:
  TempDir dir_;
  std::string file_ = (dir_ / "stderr.txt").string();
  int real_ = -1;
};
