// A full disk under a session that saves: the write that fails ends the session with exit 1 and
// a message naming the cause, and the store holds what it held before the session. The disk is a
// small tmpfs mounted in a namespace of the test's own (skipped where the system allows none).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scenarios/crumble_process.h"

namespace {
namespace fs = std::filesystem;

struct FullDiskCase {
  const char* name;
  const char* command;  // after `crumble`; the buying script follows a `run`
  int freeKib;          // room left on the disk when it starts
};

TEST(FullDiskTest, AFailedSaveEndsAHeadlessSessionWithTheCauseAndTheStoreAsItWas) {
  if (RunShell("unshare -rm true").exitCode != 0) GTEST_SKIP() << "no mount namespace for a small disk";
  const fs::path root = fs::path(testing::TempDir()) / ("full_disk_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "disk");
  const std::string script = (root / "buy.txt").string();
  std::ofstream(script) << "press ShopButton\npress AnimalSelect1\npress SkinsTab\npress SkinBuy1\ndump\n";
  const std::string crumble = CRUMBLE_BINARY;
  const FullDiskCase cases[] = {
      {"a purchase", "run --persist --seed 1", 40},
      {"a purchase, less room", "run --persist --seed 1", 12},
      {"matches", "simulate --persist --matches 2 --seed 1", 40},
      {"matches, less room", "simulate --persist --matches 2 --seed 1", 12},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string command = c.command + (std::string(c.command).rfind("run", 0) == 0 ? " " + script : "");
    // In the namespace: a 512 KiB disk with a store of 5000 coins, filled up to `freeKib`; the
    // session; then the filler goes and the store is listed.
    const std::string inside =
        "mount -t tmpfs -o size=512k tmpfs \"$0\" && C=" + crumble + " && D=\"$0/d\" && "
        "$C prefs set Coin int 5000 --data-dir $D >/dev/null && $C prefs list --data-dir $D >\"$0/../before\" && "
        "avail=$(df -k \"$0\" | awk 'NR==2{print $4}') && "
        "dd if=/dev/zero of=\"$0/fill\" bs=1k count=$((avail - " + std::to_string(c.freeKib) + ")) 2>/dev/null; "
        "$C " + command + " --data-dir $D >\"$0/../out\" 2>\"$0/../err\"; echo $? >\"$0/../rc\"; "
        "rm \"$0/fill\"; $C prefs list --data-dir $D >\"$0/../after\"";
    ASSERT_EQ(RunShell("unshare -rm sh -c '" + [&] {
                std::string quoted;
                for (char ch : inside) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
                return quoted;
              }() + "' " + (root / "disk").string()).exitCode, 0);
    auto read = [&](const char* name) {
      std::ifstream file(root / name);
      std::stringstream text;
      text << file.rdbuf();
      return text.str();
    };
    EXPECT_EQ(read("rc"), "1\n") << read("err");
    EXPECT_NE(read("err").find("no space left on the device"), std::string::npos) << read("err");
    EXPECT_EQ(read("out").find("\"Selected\""), std::string::npos) << "a purchase shown as done";
    EXPECT_EQ(read("after"), read("before"));
    EXPECT_NE(read("before").find("Coin int 5000"), std::string::npos) << read("before");
  }
  fs::remove_all(root);
}
}  // namespace
