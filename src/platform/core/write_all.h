#pragma once
// Writes all of `text` to the file descriptor `fd`, going on after interruptions and short
// writes; false on the first failure (errno says why).
#include <unistd.h>

#include <cerrno>
#include <string>

inline bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
