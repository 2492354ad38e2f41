/*
 * Replaces a file in an order that keeps its old content until the new is complete. WriteAll fills
 * a temporary file, which is fsynced, closed and then renamed over the target. A failed step skips
 * the ones after it, and its errno becomes the error text.
 */
#include "engine/store/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part, say 4096 of 10000 bytes, so the next round starts at the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The rename reaches the disk with its folder's entry.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported, since the new file is already in place.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  // The rename would put a file in the place of a device or a folder.
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "it is there and is no regular file";
    return false;
  }
  // The process id separates processes and the counter separates calls within one.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path temporary =
      path.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close and unlink may overwrite errno, so the reason is kept here.
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    error = std::strerror(savedErrno);
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

}  // namespace engine
