#pragma once
// A writer in a child process, killed at a moment the test picks: it reports each value it has
// made durable as an int32 through a pipe, the test reads those reports and then kills it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

class KilledWriter {
 public:
  // Starts `write(ackFd)` in a child; it must never return (it runs until killed).
  explicit KilledWriter(const std::function<void(int ackFd)>& write) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      write(fds[1]);
      _exit(5);
    }
    close(fds[1]);
    acks_ = fds[0];
  }
  ~KilledWriter() {
    if (pid_ > 0) Kill();
    if (acks_ >= 0) close(acks_);
  }
  KilledWriter(const KilledWriter&) = delete;
  KilledWriter& operator=(const KilledWriter&) = delete;

  bool started() const { return pid_ > 0 && acks_ >= 0; }
  // The next report, waiting for it; false when the writer ended without one.
  bool NextAck(int32_t& value) { return read(acks_, &value, sizeof value) == sizeof value; }
  // SIGKILLs the writer and reaps it; true when the signal ended it (not an exit of its own).
  // `last` becomes the last report it made; it stays as it was when none came since the last read.
  bool Kill(int32_t& last) {
    const bool killed = Kill();
    int32_t value = 0;
    while (NextAck(value)) last = value;
    return killed;
  }

 private:
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status);
  }

  pid_t pid_ = -1;
  int acks_ = -1;
};
