// The command-line flag table: what it accepts, what it refuses and with which words, and the
// usage every command prints for --help.
#include <gtest/gtest.h>

#include <sstream>

#include "app/flags.h"
#include "scenarios/crumble_process.h"

namespace {

// Each flag writes straight into one of these fields, so a Parsed must outlive the table built on
// it. The level is optional because 0 is a valid level: only an empty value tells that the flag
// was not given.
struct Parsed {
  bool on = false;
  std::optional<int> level;
  float rate = 60.0f;
  int pick = 0;
  int width = 0, height = 0;
  std::string out;
  std::vector<std::string> positional;
};

// Binds one flag of each kind to the fields of `p`. The rate's last argument shuts out its lower
// bound, so 0 is refused, and the message then says "above 0, at most 100".
FlagTable TestFlags(Parsed& p) {
  return FlagTable("crumble test [OPTIONS]", {
                                                 Flag::Switch("--on", "a switch", p.on),
                                                 Flag::Number("--level", "N", "a level", p.level, 0, 7),
                                                 Flag::Number("--rate", "F", "a rate", p.rate, 0.0f, 100.0f, true),
                                                 Flag::Choice("--pick", "a choice", p.pick, {{"one", 1}, {"two", 2}}),
                                                 Flag::Size("--size", "a size", p.width, p.height, 16, 64),
                                                 Flag::Text("--out", "FILE", "a file", p.out),
                                             });
}

TEST(FlagTableTest, ParsesAndRefusesWithOneWordingForEveryKind) {
  using Outcome = FlagTable::Outcome;
  // The word after a flag that needs a value is taken as that value even if it starts with a dash,
  // so "--level -1" fails on its range and not as an unknown option. An empty value, as in
  // "--out=", counts as missing. Once "--help" is met, the "--bogus" after it is not reported.
  struct Case {
    std::vector<std::string> args;
    Outcome outcome;
    std::string error;  // the whole message, for Error
  } cases[] = {
      {{"--on", "--level", "3", "--rate=2.5", "--pick", "two", "--size", "20x30", "--out", "f.png"}, Outcome::Run, ""},
      {{"--bogus"}, Outcome::Error, "unknown option \"--bogus\""},
      {{"-x"}, Outcome::Error, "unknown option \"-x\""},
      {{"--level"}, Outcome::Error, "--level needs a value"},
      {{"--out="}, Outcome::Error, "--out needs a value"},
      {{"--level", "8"}, Outcome::Error, "--level takes a whole number from 0 to 7, not \"8\""},
      {{"--level", "-1"}, Outcome::Error, "--level takes a whole number from 0 to 7, not \"-1\""},
      {{"--level", "3x"}, Outcome::Error, "--level takes a whole number from 0 to 7, not \"3x\""},
      {{"--rate", "0"}, Outcome::Error, "--rate takes a number above 0, at most 100, not \"0\""},
      {{"--rate", "nan"}, Outcome::Error, "--rate takes a number above 0, at most 100, not \"nan\""},
      {{"--pick", "three"}, Outcome::Error, "--pick takes one or two, not \"three\""},
      {{"--size", "8x30"}, Outcome::Error, "--size takes WxH with sides from 16 to 64, not \"8x30\""},
      {{"--on=yes"}, Outcome::Error, "--on takes no value"},
      {{"--level", "2", "--help", "--bogus"}, Outcome::Help, ""},
      {{"-h"}, Outcome::Help, ""},
      {{"word"}, Outcome::Run, ""},
      {{"--", "--on", "-5"}, Outcome::Run, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    Parsed p;
    std::string error;
    // Run and Help rows expect an empty message, so the next check also catches text left by a
    // parse that did not fail.
    EXPECT_EQ(TestFlags(p).Parse(c.args, &p.positional, error), c.outcome) << shown << error;
    EXPECT_EQ(error, c.error) << shown;
  }

  // The first row sets every flag, so it is parsed again to look at the stored values. It is
  // picked by index and has to stay first.
  Parsed all;
  std::string error;
  ASSERT_EQ(TestFlags(all).Parse(cases[0].args, &all.positional, error), Outcome::Run);
  EXPECT_TRUE(all.on);
  EXPECT_EQ(all.level, 3);
  EXPECT_EQ(all.rate, 2.5f);
  EXPECT_EQ(all.pick, 2);
  // Checks both sides in one number: 20 * 1000 + 30 = 20030, while swapped sides would give 30020.
  EXPECT_EQ(all.width * 1000 + all.height, 20030);
  EXPECT_EQ(all.out, "f.png");
  EXPECT_TRUE(all.positional.empty());

  // After `--` every word is positional, even one that looks like a flag; "-5" is a value anyway.
  Parsed after;
  // The `--` itself is dropped from the words, and the "--level" behind it asks for no value.
  ASSERT_EQ(TestFlags(after).Parse({"-5", "--", "--on", "--level"}, &after.positional, error), Outcome::Run);
  EXPECT_FALSE(after.on);
  EXPECT_EQ(after.positional, (std::vector<std::string>{"-5", "--on", "--level"}));

  // A command that takes no positional words refuses them.
  Parsed none;
  // The null list is what makes a positional word an error; "--on" before it still parses.
  EXPECT_EQ(TestFlags(none).Parse({"--on", "stray"}, nullptr, error), Outcome::Error);
  EXPECT_EQ(error, "unexpected \"stray\"");
}

TEST(FlagTableTest, TheUsageListsEveryFlagWithItsValue) {
  Parsed p;
  const std::string usage = TestFlags(p).Usage();
  // A backward search from position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(usage.rfind("usage: crumble test [OPTIONS]\n", 0), 0u) << usage;
  // The value column follows from the flag's kind: a choice joins its names with "|", a size shows
  // WxH. The help row comes from the table itself, as TestFlags declares no such flag.
  for (const char* row : {"  --on                     a switch\n", "  --level N                a level\n",
                          "  --pick one|two           a choice\n", "  --size WxH               a size\n",
                          "  --help, -h               this text\n"}) {
    EXPECT_NE(usage.find(row), std::string::npos) << row << usage;
  }
}

// A row's help starts at column 27 and is filled to 80 columns; a left side that leaves no room
// puts its help on the next line.
TEST(FlagTableTest, UsageRowsAlignAndFitEightyColumns) {
  EXPECT_EQ(UsageRow("--x", "short"), "  --x                      short\n");
  // With its indent the left side is 32 characters long, past column 27, so the help drops to its
  // own line.
  EXPECT_EQ(UsageRow("report FILE.jsonl... --out DIR", "charts"),
            "  report FILE.jsonl... --out DIR\n                           charts\n");
  // The a's end at column 67; a space and the 20 b's would bring the row to 88, so it has to break
  // there.
  const std::string wrapped = UsageRow("--long", std::string(40, 'a') + "\n" + std::string(20, 'b') + " c");
  EXPECT_EQ(wrapped, "  --long                   " + std::string(40, 'a') + "\n" + std::string(27, ' ') +
                         std::string(20, 'b') + " c\n");
}

// Every command prints its own usage for --help, wherever --help stands, and exits 0 with
// nothing on stderr; a bad flag is refused by every command in the same words.
TEST(CommandLineTest, EveryCommandHasItsOwnHelpAndTheSameErrors) {
  for (const char* name : {"play", "simulate", "screenshot", "prefs", "run"}) {
    const std::string command = name;
    for (const std::string& args : {command + " --help", command + " -h", "--help " + command}) {
      const RunResult help = RunCrumble(args);
      EXPECT_EQ(help.exitCode, 0) << args << help.err;
      EXPECT_EQ(help.out.rfind("usage: crumble " + command, 0), 0u) << args << "\n" << help.out;
      EXPECT_EQ(help.err, "") << args;
    }
    const RunResult bad = RunCrumble(command + " --bogus");
    EXPECT_EQ(bad.exitCode, 2) << command;
    // Only the start is compared: the command's name, the message, a blank line, then that
    // command's own usage.
    EXPECT_EQ(bad.err.rfind("crumble " + command + ": unknown option \"--bogus\"\n\nusage: crumble " + command, 0), 0u)
        << bad.err;
  }
  const RunResult top = RunCrumble("--help");
  EXPECT_EQ(top.exitCode, 0);
  // Every usage text reads in an 80-column terminal.
  for (const char* args : {"--help", "play --help", "simulate --help", "screenshot --help", "prefs --help", "run --help",
                           "replay --help", "report --help"}) {
    std::istringstream lines(RunCrumble(args).out);
    // getline strips the newline, so the limit of 80 applies to the visible text alone.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << args << ": " << line;
  }
  EXPECT_EQ(top.out.rfind("usage: crumble [COMMAND]", 0), 0u) << top.out;
  for (const char* flag : {"--data-dir DIR", "--config FILE", "--seed S", "--log-level", "--version"}) {
    EXPECT_NE(top.out.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
