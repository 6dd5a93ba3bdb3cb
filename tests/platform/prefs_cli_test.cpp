// The `crumble prefs` command and the common options, run as the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_temp_dir.h"

namespace {
namespace fs = std::filesystem;

// `code` is the exit status, or 128 plus the signal number when the child was killed: a SIGSEGV
// (11) gives 139, which cannot pass for the 0, 1 or 2 the tests expect.
struct Result {
  int code = -1;
  std::string out, err;
};

// Runs crumble with `args`, with the environment changes in `env` (an empty value unsets).
Result Crumble(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
  // Each run gets its own folder for the two output streams. Files rather than pipes let the
  // parent wait without draining anything; a full pipe would block the child and with it the wait.
  TempDir io;
  const pid_t child = fork();
  if (child == 0) {
    // Done after the fork, so the changes reach only the child and the test process keeps its own
    // environment for the next run.
    for (const auto& [name, value] : env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    dup2(open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    dup2(open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    // The pointers borrow from `args`, which stays alive until execv replaces the process. execv
    // takes non-const pointers, hence the casts, and needs the null at the end of the list.
    std::vector<char*> argv{const_cast<char*>(CRUMBLE_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(CRUMBLE_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream flushes inherited
    // from the test process, and 127 differs from each code the tests look for.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The files are read after waitpid, when the child has written all it will. WEXITSTATUS means
  // something only for a child that exited, so the signal case is told apart first.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(io / "out"), ReadFile(io / "err")};
}

// gtest builds a new fixture for each test, so the tests share no store, while the runs inside one
// test share `data_` and see each other's settings only through the disk.
class PrefsCliTest : public ::testing::Test {
 protected:
  // The common option goes before the command: {"get", "Coin"} runs as `crumble --data-dir DIR
  // prefs get Coin`.
  Result Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data_.path(), "prefs"});
    return Crumble(args);
  }
  TempDir data_;
};

// Keys never stored print their default with exit code 0, an empty string as a bare newline. A
// name outside the game's settings is a failure: code 1, nothing on stdout, the quoted name on
// stderr.
TEST_F(PrefsCliTest, GetOnAFreshDataDirPrintsTheGamesDefaults) {
  const std::pair<const char*, const char*> cases[] = {
      {"Level", "0\n"}, {"Difficult", "2\n"}, {"PlayerName", "\n"}, {"Speed", "0\n"},
      {"1Bought3", "0\n"}, {"BoughtFace2", "0\n"},
  };
  for (const auto& [key, printed] : cases) {
    const Result r = Prefs({"get", key});
    EXPECT_EQ(r.code, 0) << key << r.err;
    EXPECT_EQ(r.out, printed) << key;
  }
  const Result unknown = Prefs({"get", "Nope"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("\"Nope\""), std::string::npos) << unknown.err;
}

TEST_F(PrefsCliTest, SetGetListAndReset) {
  EXPECT_EQ(Prefs({"set", "Coin", "int", "42"}).code, 0);
  EXPECT_EQ(Prefs({"get", "Coin"}).out, "42\n");
  EXPECT_EQ(Prefs({"set", "Speed", "float", "0.1"}).code, 0);
  EXPECT_EQ(Prefs({"set", "PlayerName", "string", "Player 1234"}).code, 0);
  EXPECT_EQ(Prefs({"set", "Level", "int", "-2147483648"}).code, 0);
  // The list comes in key order, not in the order of the sets: Speed was stored before PlayerName
  // and prints after it. The float prints as the short 0.1 that was typed, and the lowest int
  // survives the trip.
  EXPECT_EQ(Prefs({"list"}).out, "Coin int 42\nLevel int -2147483648\nPlayerName string Player 1234\nSpeed float 0.1\n");
  EXPECT_EQ(Prefs({"reset"}).code, 0);
  EXPECT_EQ(Prefs({"list"}).out, "");
  // An empty list does not stop `get`: the default comes from the game, not from the store.
  EXPECT_EQ(Prefs({"get", "Difficult"}).out, "2\n");
}

// A set the game would not read back: a known key takes only its own type, and a key the game
// does not use needs --force; the message names the expected type, or the near names.
TEST_F(PrefsCliTest, SetChecksTheKeyTable) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;  // in stderr
  } cases[] = {
      {{"set", "Coin", "float", "3"}, 2, "\"Coin\" is stored as int, not float"},
      {{"set", "PlayerName", "int", "5"}, 2, "\"PlayerName\" is stored as string, not int"},
      {{"set", "Speed", "int", "1"}, 2, "stored as float"},
      {{"set", "1Bought3", "string", "x"}, 2, "stored as int"},
      {{"set", "Coim", "int", "3"}, 2, "not one of the game's settings (did you mean Coin?)"},
      {{"set", "difficult", "int", "1"}, 2, "did you mean Difficult?"},
      {{"set", "Xyzzy", "int", "3"}, 2, "--force stores it anyway"},
      {{"set", "Coin", "float", "3", "--force"}, 2, "stored as int, not float"},
      {{"set", "Xyzzy", "int", "3", "--force"}, 0, ""},
      {{"set", "2Bought11", "int", "1"}, 0, ""},
  };
  for (const auto& c : cases) {
    const Result r = Prefs(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[1];
    // An empty message is found at position 0 of whatever stderr holds, so for the accepted sets
    // the exit code is what counts here.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Just the two accepted sets are there. No refused one left a Coin, PlayerName or Speed behind.
  EXPECT_EQ(Prefs({"list"}).out, "2Bought11 int 1\nXyzzy int 3\n");
}

TEST_F(PrefsCliTest, UsageErrorsExitWithTwoAndLeaveTheStoreAlone) {
  // A known value goes in first, so that a bad command that wrote or cleared something would show
  // in the list at the end.
  ASSERT_EQ(Prefs({"set", "Coin", "int", "7"}).code, 0);
  const std::vector<std::vector<std::string>> cases = {
      {"prefs", "set", "Coin", "int", "abc"},
      {"prefs", "set", "Coin", "int", "42abc"},
      {"prefs", "set", "Coin", "int", "2147483648"},
      {"prefs", "set", "Coin", "int", ""},
      {"prefs", "set", "Speed", "float", "nan"},
      {"prefs", "set", "Coin", "integer", "4"},
      {"prefs", "set", "Coin", "int"},
      {"prefs", "set", "Coin", "int", "4", "5"},
      {"prefs", "get"},
      {"prefs", "list", "extra"},
      {"prefs"},
      {"prefs", "frobnicate"},
      {"bogus-command"},
      {"--bogus", "prefs", "list"},
      {"--seed", "12x", "prefs", "list"},
      {"--log-level", "loud", "prefs", "list"},
      {"prefs", "list", "--data-dir"},
      {"prefs", "get", "Coin", "--force"},
  };
  // Each case is copied because the data directory is put in front of it. `shown` is built before
  // that, which keeps the temporary path out of the failure text.
  for (auto args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    args.insert(args.begin(), {"--data-dir", data_.path()});
    const Result r = Crumble(args);
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_NE(r.err.find("usage: crumble"), std::string::npos) << shown << r.err;
    EXPECT_EQ(r.out, "") << shown;
  }
  EXPECT_EQ(Prefs({"list"}).out, "Coin int 7\n");
}

// Two faults with their own messages: a folder that cannot be made, because a file is in the way
// or /proc takes no new entries, and one that exists but cannot be written. /proc refuses root as
// well, so these cases hold whoever runs the tests.
TEST_F(PrefsCliTest, DataDirectoryFaults) {
  WriteFile(data_ / "file", "in the way");
  struct Case {
    std::string dataDir;
    const char* message;
  } cases[] = {
      {data_ / "file", "cannot create the data directory"},
      {data_ / "file/below", "cannot create the data directory"},
      {"/proc/crumble", "cannot create the data directory"},
      {"/proc", "cannot write to the data directory /proc: its log crumble.log and the stored settings /proc/prefs.db"},
  };
  for (const Case& c : cases) {
    const Result r = Crumble({"--data-dir", c.dataDir, "prefs", "set", "Coin", "int", "1"});
    EXPECT_EQ(r.code, 1) << c.dataDir;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(data_ / "file"), "in the way");

  // A folder named prefs.db leaves the data directory itself usable, so this failure comes from
  // opening the store and has to name that file.
  fs::create_directories(data_ / "busy/prefs.db");
  const Result busy = Crumble({"--data-dir", data_ / "busy", "prefs", "list"});
  EXPECT_EQ(busy.code, 1);
  EXPECT_NE(busy.err.find("prefs.db"), std::string::npos) << busy.err;
}

TEST_F(PrefsCliTest, ADamagedStoreIsReportedKeptAndReplaced) {
  // A SQLite file begins with a fixed text, so a page of zeros is not a database. The command
  // still answers with the default and exits with 0, and the report goes to both stderr and the
  // log.
  WriteFile(data_ / "prefs.db", std::string(4096, '\0'));
  const Result r = Prefs({"get", "Difficult"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_NE(r.err.find("kept as"), std::string::npos) << r.err;
  EXPECT_NE(ReadFile(data_ / "crumble.log").find("kept as"), std::string::npos);
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(data_.path())) {
    // rfind from position 0 can match only at the start of the name, so this counts the files with
    // that prefix.
    aside += entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(PrefsCliTest, ANewerStoreStopsTheGameUntouched) {
  ASSERT_EQ(Prefs({"set", "Coin", "int", "5"}).code, 0);
  std::string bytes = ReadFile(data_ / "prefs.db");
  // SQLite keeps this number big-endian in bytes 60 to 63 of the file header, so byte 63 is the
  // lowest one.
  bytes[63] = 99;  // user_version
  WriteFile(data_ / "prefs.db", bytes);
  const Result r = Prefs({"set", "Coin", "int", "6"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("newer version"), std::string::npos) << r.err;
  // Compared byte for byte: the refused run neither stored the 6 nor rewrote the version.
  EXPECT_EQ(ReadFile(data_ / "prefs.db"), bytes);
}

TEST_F(PrefsCliTest, TheDefaultDataDirFollowsXdgThenHome) {
  const Result xdg = Crumble({"prefs", "set", "Coin", "int", "1"}, {{"XDG_DATA_HOME", data_ / "xdg"}});
  EXPECT_EQ(xdg.code, 0) << xdg.err;
  EXPECT_TRUE(fs::exists(data_ / "xdg/crumble/save/prefs.db"));
  EXPECT_TRUE(fs::exists(data_ / "xdg/crumble/save/crumble.log"));
  // XDG_DATA_HOME has to be unset here, or a value inherited from whoever runs the tests would win
  // over HOME.
  const Result home = Crumble({"prefs", "set", "Coin", "int", "1"}, {{"XDG_DATA_HOME", ""}, {"HOME", data_ / "home"}});
  EXPECT_EQ(home.code, 0) << home.err;
  EXPECT_TRUE(fs::exists(data_ / "home/.local/share/crumble/save/prefs.db"));
}

// A store an earlier version kept in $XDG_DATA_HOME/crumble moves into save/ with its write-ahead
// log, once; a store already in save/ wins and the old files stay where they are.
TEST_F(PrefsCliTest, EarlierSavesMoveIntoTheirOwnFolderOnce) {
  const fs::path old = data_ / "xdg/crumble";
  fs::create_directories(old);
  {
    // A game killed with its last commit still in prefs.db-wal: the files as they lay then.
    auto writer = SqlitePrefsStore::Open(data_ / "writer.db");
    ASSERT_TRUE(writer.store) << writer.error;
    ASSERT_TRUE(writer.store->Set("Coin", PrefValue(1234)));
    // Guards the setup: with an empty log the copies below would not show that the log moves along
    // with the store.
    ASSERT_GT(fs::file_size(data_ / "writer.db-wal"), 0u);
    // Copied while the writer is still open, since closing the last connection makes SQLite fold
    // the log into the database and delete it.
    fs::copy_file(data_ / "writer.db", old / "prefs.db");
    fs::copy_file(data_ / "writer.db-wal", old / "prefs.db-wal");
  }
  const std::map<std::string, std::string> env{{"XDG_DATA_HOME", data_ / "xdg"}};
  const Result moved = Crumble({"prefs", "get", "Coin"}, env);
  EXPECT_EQ(moved.code, 0) << moved.err;
  EXPECT_EQ(moved.out, "1234\n");
  EXPECT_FALSE(fs::exists(old / "prefs.db"));
  EXPECT_FALSE(fs::exists(old / "prefs.db-wal"));
  EXPECT_NE(ReadFile(old / "save/crumble.log").find("moved the saved game"), std::string::npos);

  // Naming the old folder outright puts a new prefs.db with 5 beside save/, which already holds
  // 1234. The next default run must read 1234 and leave the other file alone.
  ASSERT_EQ(Crumble({"--data-dir", old, "prefs", "set", "Coin", "int", "5"}).code, 0);
  const Result kept = Crumble({"prefs", "get", "Coin"}, env);
  EXPECT_EQ(kept.out, "1234\n");
  EXPECT_TRUE(fs::exists(old / "prefs.db"));
}

// Asking for help is no usage error: the text goes to stdout with code 0, where a bad command gets
// its usage on stderr with code 2.
TEST(CrumbleCliTest, HelpAndVersion) {
  const Result help = Crumble({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("prefs set KEY int|float|string VALUE"), std::string::npos);
  const Result version = Crumble({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("crumble ", 0), 0u) << version.out;
}
}  // namespace
