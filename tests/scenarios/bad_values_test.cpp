// Bad values in the files the game reads, as the player's terminal sees them: quoted escaped and
// cut, so no escape sequence reaches the terminal and a megabyte line is one short line of
// message; and a broken catalogue named once, at the default log level, with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenarios/crumble_process.h"
#include "scenarios/scratch_assets.h"

namespace {
namespace fs = std::filesystem;

// The game's assets with their catalogues copied, so that a test can break one.
struct Scratch : ScratchAssets {
  explicit Scratch(const std::string& id) : ScratchAssets("bad_values_" + id, "resources") {
    std::ofstream(dir / "script.txt") << "dump\n";
  }
  // `crumble ARGS` on these assets, with settings.conf in the folder's xdg/crumble. A window's GL
  // and sound drivers leave leak reports that point at no module of ours: not checked there.
  RunResult Crumble(const std::string& args, bool window = false) const {
    return RunShell("CRUMBLE_ASSETS=" + (dir / "assets").string() + " XDG_CONFIG_HOME=" + (dir / "xdg").string() +
                    (window ? " ASAN_OPTIONS=detect_leaks=0" : "") +
                    " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + CRUMBLE_BINARY + " " + args + " --data-dir " +
                    (dir / "data").string() + " </dev/null");
  }
  void Write(const fs::path& relative, const std::string& text) const {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative, std::ios::trunc) << text;
  }
};

TEST(BadValuesTest, AValueInAMessageIsQuotedEscapedAndCut) {
  // Sets the terminal's title, clears the screen, then a megabyte more.
  const std::string bad = "\x1b]0;owned\x07\x1b[2J" + std::string(1 << 20, 'x');
  const struct {
    const char* name;
    const char* file;
    const char* from;  // written over with the bad value; empty: the file is the bad line
    std::string line;
    bool window;  // played in a window (settings.conf), else a script is run
  } cases[] = {
      {"a setting's value", "xdg/crumble/settings.conf", "", "music_volume = " + bad + "\n", true},
      {"a setting's name", "xdg/crumble/settings.conf", "", bad + " = 3\n", true},
      {"a colour", "assets/resources/SkinControl.txt", "#F29E47", bad, false},
      {"a record", "assets/resources/FaceControl.txt", "face Happy", bad, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scratch scratch("quoted");
    if (*c.from) {
      ASSERT_GT(scratch.Replace(c.file, c.from, c.line), 0);
    } else {
      scratch.Write(c.file, c.line);
    }
    const RunResult run = scratch.Crumble(
        (c.window ? std::string("play --frames 2") : "run " + (scratch.dir / "script.txt").string()) + " >/dev/null",
        c.window);
    const std::string shown = run.err.substr(0, 2000);
    EXPECT_NE(run.err.find((scratch.dir / c.file).string()), std::string::npos) << shown;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << shown;
    EXPECT_NE(run.err.find("\"\\x1b]0;owned\\x07\\x1b[2Jxx"), std::string::npos) << shown;
    EXPECT_NE(run.err.find("...\" (1048590 bytes)"), std::string::npos) << shown;
    EXPECT_LT(run.err.size(), 1000u) << shown;
  }
}

// A catalogue the shop cannot use closes the shop, and why is said once on stderr at the default
// level, naming the file (and the line, when one line is at fault), however often the game
// looks for the catalogue again.
TEST(BadValuesTest, ABrokenCatalogueIsNamedOnceWithItsFileAndLine) {
  const fs::path file = "assets/resources/SkinControl.txt";
  const struct {
    const char* name;
    const char* from;  // written over with `to`; empty: the catalogue is only its free skin
    const char* to;
  } cases[] = {
      {"a bad price", "0            #F5F0EB", "-1 #F5F0EB"},
      {"fewer skins than the shop", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scratch scratch("catalogue");
    std::string named = (scratch.dir / file).string() + " has 1 skins, fewer than the shop's";
    if (*c.from) {
      const int line = scratch.Replace(file, c.from, c.to);
      ASSERT_GT(line, 0);
      named = (scratch.dir / file).string() + ":" + std::to_string(line) + ": bear price -1";
    } else {
      scratch.Write(file, "class SkinControl\nskin Classic 0 0 0 #F5F0EB #F29E47 #8C5C38 plain\n");
    }
    for (const std::string& command : {"run " + (scratch.dir / "script.txt").string(),
                                       std::string("simulate --matches 2 --jobs 1 --max-seconds 2 --seed 3")}) {
      SCOPED_TRACE(command);
      const RunResult run = scratch.Crumble(command + " >/dev/null");
      size_t count = 0;
      for (size_t at = run.err.find(named); at != std::string::npos; at = run.err.find(named, at + 1)) ++count;
      EXPECT_EQ(count, 1u) << run.err;
      EXPECT_NE(run.err.find("the shop is closed: " + named), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("repeated"), std::string::npos) << run.err;
    }
  }
}
}  // namespace
