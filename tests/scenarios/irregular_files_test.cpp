// Every file the game opens, replaced by a FIFO, a directory, a dangling symbolic link or a
// socket: no command waits on it, and what is refused is named. A command that cannot do without
// the file fails; one that can goes on without it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

enum class Kind { Fifo, Directory, DanglingLink, Socket };

void Make(Kind kind, const fs::path& path) {
  fs::create_directories(path.parent_path());
  switch (kind) {
    case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case Kind::Directory: fs::create_directory(path); break;
    case Kind::DanglingLink: fs::create_symlink(path.parent_path() / "nowhere" / "gone", path); break;
    case Kind::Socket: {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.string().size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      close(fd);  // the socket file stays
      break;
    }
  }
}

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Fifo: return "a FIFO";
    case Kind::Directory: return "a directory";
    case Kind::DanglingLink: return "a dangling link";
    default: return "a socket";
  }
}

struct OpenedFile {
  const char* file;     // where it lies, under the test's folder
  const char* command;  // after `crumble`; DIR is the test's folder
  bool needed;          // the command cannot do without it: it fails
  bool renamedOver = false;  // written beside and renamed into place: a link there is replaced
};

TEST(SpecialFilesTest, NoFileTheGameOpensCanHoldItUpAndEachRefusalIsNamed) {
  const fs::path root = fs::path("/tmp") / ("crumble_special_" + std::to_string(getpid()));
  const std::string script = "dump\n";
  // A short match for the report to read (it counts as stuck, but its line is whole).
  const RunResult simulated = RunCrumble("simulate --matches 1 --max-seconds 5 --json");
  ASSERT_NE(simulated.out.find("\"match\":1"), std::string::npos) << simulated.err;
  const OpenedFile files[] = {
      {"data/crumble.log", "prefs list --data-dir DIR/data", false},
      {"data/crumble.log", "run DIR/script.txt --persist --data-dir DIR/data", false},
      {"data/ads.jsonl", "run DIR/script.txt --persist --data-dir DIR/data", false},
      {"data/analytics.jsonl", "simulate --persist --matches 1 --max-seconds 5 --data-dir DIR/data", false},
      {"data/prefs.db", "prefs list --data-dir DIR/data", true},
      {"data/prefs.db-wal", "prefs list --data-dir DIR/data", true},
      {"data/prefs.db-shm", "prefs list --data-dir DIR/data", true},
      {"config.toml", "prefs list --config DIR/config.toml --data-dir DIR/data", true},
      {"config.toml", "simulate --matches 1 --max-seconds 5 --config DIR/config.toml", true},
      {"script.txt", "run DIR/script.txt", true},
      {"recording.jsonl", "replay DIR/recording.jsonl", true},
      {"recording.jsonl", "play --frames 3 --record DIR/recording.jsonl --data-dir DIR/data", true},
      {"matches.jsonl", "report DIR/matches.jsonl --out DIR/report --no-png", true},
      {"report/report.html", "report DIR/matches.jsonl --out DIR/report --no-png", true, true},
      {"report/report.html.partial", "report DIR/matches.jsonl --out DIR/report --no-png", true},
      {"shot.png", "screenshot --view menu --size 320x320 --out DIR/shot.png", true},
      {"xdg/crumble/settings.conf", "play --frames 3 --data-dir DIR/data", false},
  };
  for (const OpenedFile& f : files) {
    for (const Kind kind : {Kind::Fifo, Kind::Directory, Kind::DanglingLink, Kind::Socket}) {
      SCOPED_TRACE(std::string(f.file) + " as " + Name(kind) + ": crumble " + f.command);
      fs::remove_all(root);
      fs::create_directories(root / "data");
      if (std::string(f.file) != "script.txt") std::ofstream(root / "script.txt") << script;
      if (std::string(f.file) != "matches.jsonl") std::ofstream(root / "matches.jsonl") << simulated.out;
      Make(kind, root / f.file);
      std::string command = f.command;
      for (size_t at; (at = command.find("DIR")) != std::string::npos;) command.replace(at, 3, root.string());
      // `timeout` ends a command that waits after all: its exit code 124 fails the case.
      const RunResult run = RunShell("XDG_CONFIG_HOME=" + (root / "xdg").string() +
                                     " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 " +
                                     CRUMBLE_BINARY + " " + command + " </dev/null >/dev/null");
      EXPECT_NE(run.exitCode, 124) << "it waited";
      if (f.needed && !(f.renamedOver && kind == Kind::DanglingLink)) EXPECT_NE(run.exitCode, 0) << run.err;
      if (kind != Kind::DanglingLink) {
        EXPECT_NE(run.err.find((root / f.file).string() + " is " + Name(kind)), std::string::npos) << run.err;
      }
      EXPECT_TRUE(fs::exists(fs::symlink_status(root / f.file))) << "it was removed";
    }
  }
  fs::remove_all(root);
}
}  // namespace
