/*
 * Starts Chromium as a child process and collects what it prints on stdout, which is the page's
 * DOM, then cleans up and turns the outcome into one error text. The order matters: the temporary
 * profile and the pipe come before the fork, the read loop runs against a deadline, and the child
 * is reaped before its profile is removed. The base64 decoder is independent of this and keeps no
 * state between calls.
 */
#include "app/report/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
constexpr const char* kChromium = "chromium";
constexpr int kVirtualTimeMs = 10000;  // page time the scripts get (no real waiting when idle)

std::vector<std::string> ChromiumArgs(const std::string& profile, const std::string& url) {
  std::vector<std::string> args = {kChromium, "--headless", "--disable-gpu", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + profile,
                                   "--virtual-time-budget=" + std::to_string(kVirtualTimeMs), "--dump-dom", url};
  // Inserted at index 1, because the first argument has to stay the program's name.
  if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  return args;
}
}  // namespace

bool DumpPageDom(const std::string& url, double timeoutSeconds, std::string& dom, std::string& error) {
  // mkdtemp replaces the six X's in this string's own buffer, so afterwards `profile` is the name
  // of the folder it made.
  std::string profile = (std::filesystem::temp_directory_path() / "crumble-chromium-XXXXXX").string();
  if (!mkdtemp(profile.data())) {
    error = std::string("no temporary profile for Chromium: ") + std::strerror(errno);
    return false;
  }
  int out[2];
  // Close-on-exec drops both original descriptors in Chromium. The copy dup2 makes on stdout does
  // not inherit the flag, so that one stays open.
  if (pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("no pipe for Chromium: ") + std::strerror(errno);
    std::filesystem::remove_all(profile);
    return false;
  }
  const std::vector<std::string> args = ChromiumArgs(profile, url);
  // These pointers borrow from `args`, which must stay alive and unchanged until execvp; the list
  // ends with a null pointer, as execvp requires.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // its helper processes go with it on a timeout
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDERR_FILENO);  // its own diagnostics (D-Bus, GPU) say nothing we act on
    }
    execvp(argv[0], argv.data());
    // Reached when execvp fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent, and 127 is the code the parent reads below as "not installed".
    _exit(127);
  }
  // While the parent held this write end, read would not report the end of the output.
  close(out[1]);
  dom.clear();
  bool timedOut = false;
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[65536];
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        timedOut = true;
        break;
      }
      pollfd fd{.fd = out[0], .events = POLLIN, .revents = 0};
      // On EINTR or a poll timeout `revents` is still 0, so the loop goes round and works out the
      // remaining time afresh.
      if (poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
      if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      dom.append(buffer, static_cast<size_t>(n));
    }
    // The negative pid addresses the process group the child made with setpgid, not just the
    // child.
    if (timedOut) kill(-pid, SIGKILL);
  }
  // Closed before waiting, so that a child still writing gets an error instead of blocking on a
  // full pipe.
  close(out[0]);
  int status = 0;
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(profile, ignored);
  if (pid < 0) {
    error = std::string("Chromium could not be started: ") + std::strerror(errno);
  } else if (timedOut) {
    error = "Chromium did not finish the page in " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    error = "Chromium is not installed (Debian: apt-get install chromium)";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "Chromium failed on the page (" +
            (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                 : "exit code " + std::to_string(WEXITSTATUS(status))) + ")";
  } else {
    return true;
  }
  return false;
}

bool DecodeBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  unsigned int buffer = 0;
  int bits = 0;
  bool ended = false;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else if (c == '=') {
      ended = true;
      continue;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      continue;
    } else {
      return false;
    }
    if (ended) return false;  // nothing after the padding
    // Six bits enter per character and a byte leaves once eight are there. "TQ==" gives 19 and 16,
    // twelve bits 010011 010000: the top eight are 77, 'M', and the four left over are dropped.
    // Older bits may shift out of `buffer`, since at most the low fourteen are still needed.
    buffer = (buffer << 6) | static_cast<unsigned int>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return true;
}
