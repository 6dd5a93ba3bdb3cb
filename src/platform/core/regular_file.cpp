/*
 * Opens a path without waiting, then checks the open descriptor rather than the path, so the file
 * checked is the file used even if the path is replaced in between. ReadRegularFile and
 * AppendRegularFile both go through OpenRegularFile, pass on its error text, and close the
 * descriptor themselves when a later step fails. NotARegularFile only looks at the path and opens
 * nothing.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return nullptr;
}

std::string NotRegular(const std::string& path, mode_t mode) {
  const char* kind = KindOf(mode);
  return path + " is " + (kind ? std::string(kind) + ", not" : std::string("not")) + " a regular file";
}
std::string CannotOpen(const std::string& path, int flags, int why) {
  return path + ((flags & O_ACCMODE) == O_RDONLY ? ": cannot be read (" : ": cannot be written (") + std::strerror(why) + ")";
}
}  // namespace

int OpenRegularFile(const std::string& path, int flags, std::string& error) {
  // O_NOCTTY keeps a terminal from becoming the controlling terminal in the moment before it is
  // refused.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // Saved first, because the stat below can overwrite errno.
    const int why = errno;
    // A FIFO with no reader, a socket or a directory opened for writing fail here: say what it is.
    struct stat info {};
    error = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? NotRegular(path, info.st_mode)
                                                                      : CannotOpen(path, flags, why);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = fstat(fd, &info) == 0 ? NotRegular(path, info.st_mode) : CannotOpen(path, flags, errno);
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::string& error) {
  const int fd = OpenRegularFile(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      contents.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // A read interrupted by a signal (EINTR) is tried again by the loop; on another failure the
      // part already read is discarded.
      error = CannotOpen(path, O_RDONLY, errno);
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return contents;
}

std::optional<std::string> NotARegularFile(const std::string& path) {
  struct stat info {};
  // A failing stat gives nullopt whatever its reason, not only for a missing file.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  return NotRegular(path, info.st_mode);
}

std::FILE* AppendRegularFile(const std::string& path, std::string& error) {
  const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, error);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor, and the caller's fclose closes both.
  std::FILE* file = fdopen(fd, "a");
  if (!file) {
    error = CannotOpen(path, O_WRONLY, errno);
    close(fd);
  }
  return file;
}
