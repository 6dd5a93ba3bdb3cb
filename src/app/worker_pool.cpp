/*
 * Forks worker processes and feeds each of them one task number at a time over a pipe.
 * RunWorkerPool sets the signal handling and runs a Pool, whose loop dispatches tasks and then, in
 * Wait, polls for answers, deaths and timeouts. The callbacks done, failed and tick run in the
 * calling process, while work runs in the child. An idle worker ends when the write end of its
 * task pipe closes, so no other process may keep a copy of that end; a busy one is ended by
 * SIGKILL.
 */
#include "app/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/write_all.h"

namespace {
using Clock = std::chrono::steady_clock;
// Longest single poll, so a task past its limit, or a Ctrl-C that lands just before poll, is
// noticed after about 200 ms at most.
constexpr int kTickMs = 200;

volatile sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

struct Worker {
  pid_t pid = -1;
  int toWorker = -1;    // task numbers, one a line
  int fromWorker = -1;  // answers, one a line
  std::string received;
  int task = 0;         // the task it holds; 0: idle
  Clock::time_point started;
};

// One line from `fd`; false at end of file.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  while (true) {
    // Reading byte by byte takes nothing beyond the newline, so no buffer has to survive between
    // calls. Text cut off by end of file is not reported as a line.
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line += c;
  }
}

// The worker's side: tasks in, answers out, until the pool closes its end.
[[noreturn]] void WorkerMain(int tasks, int answers, const std::function<std::string(int)>& work) {
  std::string line;
  while (ReadLine(tasks, line)) {
    const int task = std::atoi(line.c_str());
    if (!WriteAll(answers, work(task) + "\n")) break;
  }
  _exit(0);  // no exit handlers: they belong to the process that forked this one
}

std::string ExitText(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    return "was killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
  }
  if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status)) + " before it answered";
  return "stopped";
}

class Pool {
 public:
  Pool(int count, const WorkerPoolOptions& options, const WorkerPoolCallbacks& callbacks)
      : count_(count), options_(options), callbacks_(callbacks) {}

  WorkerPoolResult Run() {
    // No more workers than tasks, yet at least one: 8 asked for 3 tasks gives 3, and 0 asked gives
    // 1.
    const int workers = std::max(1, std::min(options_.workers, count_));
    for (int i = 0; i < workers; ++i) {
      if (!Spawn()) break;
    }
    while (result_.error.empty() && !g_interrupted && (next_ <= count_ || Busy())) {
      if (workers_.empty() && !Spawn()) break;
      for (Worker& w : workers_) Dispatch(w);
      Wait();
      if (callbacks_.tick) callbacks_.tick();
    }
    result_.interrupted = g_interrupted != 0;
    StopAll();
    return result_;
  }

 private:
  bool Busy() const {
    for (const Worker& w : workers_) {
      if (w.task) return true;
    }
    return false;
  }

  bool Spawn() {
    int down[2], up[2];
    if (pipe2(down, O_CLOEXEC) != 0) {
      result_.error = std::string("no pipe for a worker: ") + std::strerror(errno);
      return false;
    }
    if (pipe2(up, O_CLOEXEC) != 0) {
      result_.error = std::string("no pipe for a worker: ") + std::strerror(errno);
      close(down[0]);
      close(down[1]);
      return false;
    }
    std::fflush(stdout);  // nothing buffered may be written twice
    std::fflush(stderr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
      result_.error = std::string("no worker process: ") + std::strerror(errno);
      for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
      return false;
    }
    if (pid == 0) {
      signal(SIGINT, SIG_IGN);  // Ctrl-C is the pool's to handle
      signal(SIGPIPE, SIG_DFL);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // If the parent died between fork and prctl, no death signal will come; the changed parent
      // pid reveals it.
      if (getppid() != parent) _exit(1);
      // fork copies the pipe ends of earlier workers. A copy of toWorker kept here would hide end
      // of file from that worker, and Reap could wait for it forever.
      for (const Worker& other : workers_) {
        close(other.toWorker);
        close(other.fromWorker);
      }
      close(down[1]);
      close(up[0]);
      // stdout is the pool's: the answers are printed there, in order.
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDOUT_FILENO);
      WorkerMain(down[0], up[1], callbacks_.work);
    }
    close(down[0]);
    close(up[1]);
    workers_.push_back({.pid = pid, .toWorker = down[1], .fromWorker = up[0]});
    return true;
  }

  void Dispatch(Worker& w) {
    if (w.task || next_ > count_ || w.toWorker < 0) return;
    w.task = next_++;
    w.started = Clock::now();
    // A worker that died already is noticed when its answers end.
    WriteAll(w.toWorker, std::to_string(w.task) + "\n");
  }

  void Wait() {
    std::vector<pollfd> fds;
    for (const Worker& w : workers_) fds.push_back({.fd = w.fromWorker, .events = POLLIN, .revents = 0});
    poll(fds.data(), fds.size(), kTickMs);  // EINTR (Ctrl-C) just ends the wait
    const Clock::time_point now = Clock::now();
    std::vector<Worker> kept;
    // fds[i] matches workers_[i] only while workers_ keeps its order, so survivors are gathered in
    // kept and replacements are spawned after the loop.
    for (size_t i = 0; i < fds.size(); ++i) {
      Worker& w = workers_[i];
      bool gone = false;
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) gone = !Receive(w);
      // Receive may have handed out a new task after now was taken; held is then slightly negative
      // and cannot trip the limit.
      const double held = std::chrono::duration<double>(now - w.started).count();
      if (gone) {
        const int status = Reap(w);
        // An idle worker that ends, as it does after its task pipe is closed, costs no task.
        if (w.task) Fail(w, "its worker " + ExitText(status));
      } else if (w.task && held > options_.taskTimeoutSeconds) {
        kill(w.pid, SIGKILL);
        Reap(w);
        Fail(w, "no answer after " + std::to_string(static_cast<long long>(std::ceil(options_.taskTimeoutSeconds))) +
                    " s; its worker was stopped");
        gone = true;
      }
      if (!gone) kept.push_back(std::move(w));
    }
    const size_t lost = workers_.size() - kept.size();
    workers_ = std::move(kept);
    // Replacements for the workers that were lost, while there are tasks for them.
    for (size_t i = 0; i < lost && next_ <= count_; ++i) {
      if (!Spawn()) break;
    }
  }

  // Reads what the worker sent; false when it has closed its end (it is gone).
  bool Receive(Worker& w) {
    char buffer[65536];
    ssize_t n;
    do {
      n = read(w.fromWorker, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    w.received.append(buffer, static_cast<size_t>(n));
    // One read may bring part of an answer or several; an unfinished rest stays in received. A
    // newline inside an answer would split it: if the worker holds task 4 and sends "a", newline,
    // "b", newline, then 4 gets "a" and the task dispatched next, say 5, gets "b".
    for (size_t end; (end = w.received.find('\n')) != std::string::npos;) {
      const std::string answer = w.received.substr(0, end);
      w.received.erase(0, end + 1);
      const int task = w.task;
      w.task = 0;
      if (task) callbacks_.done(task, answer);
      if (next_ > count_ && w.toWorker >= 0) {
        close(w.toWorker);  // nothing left for it: it ends when it reads the end
        w.toWorker = -1;
      }
      Dispatch(w);
    }
    return true;
  }

  void Fail(Worker& w, const std::string& problem) {
    ++result_.failed;
    callbacks_.failed(w.task, problem);
    w.task = 0;
  }

  int Reap(Worker& w) {
    if (w.toWorker >= 0) close(w.toWorker);
    close(w.fromWorker);
    w.toWorker = w.fromWorker = -1;
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  // Closing the pipe in Reap ends an idle worker, but a busy one would be waited for until its
  // task finished, hence the kill. A task still held here gets neither done nor failed.
  void StopAll() {
    for (Worker& w : workers_) {
      if (w.task || g_interrupted) kill(w.pid, SIGKILL);
      Reap(w);
    }
    workers_.clear();
  }

  int count_;
  WorkerPoolOptions options_;
  // Held by reference: the caller's callbacks must outlive the Pool.
  const WorkerPoolCallbacks& callbacks_;
  std::vector<Worker> workers_;
  int next_ = 1;
  WorkerPoolResult result_;
};
}  // namespace

WorkerPoolResult RunWorkerPool(int count, const WorkerPoolOptions& options, const WorkerPoolCallbacks& callbacks) {
  // The flag outlives a run, so without this an earlier Ctrl-C would stop the new run at once.
  g_interrupted = 0;
  struct sigaction interrupt {}, previousInterrupt {}, ignore {}, previousPipe {};
  interrupt.sa_handler = OnInterrupt;  // no SA_RESTART: the wait ends at once
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, &previousInterrupt);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // With SIGPIPE ignored, writing to a dead worker in Dispatch fails instead of killing this
  // process.
  sigaction(SIGPIPE, &ignore, &previousPipe);
  WorkerPoolResult result = Pool(count, options, callbacks).Run();
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);
  return result;
}
