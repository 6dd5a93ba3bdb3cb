// The desktop settings file: defaults, every kind of bad line named once and replaced by its
// default, the file untouched by reading, and saving that survives a kill at any moment.
#include "platform/prefs/desktop_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "killed_writer.h"
#include "prefs_temp_dir.h"

namespace {
TEST(DesktopSettingsTest, AMissingFileGivesTheDefaultsSilentlyAndIsNotCreated) {
  TempDir dir;
  LogCapture log;
  const DesktopSettingsFile file(dir / "crumble/settings.conf");
  EXPECT_EQ(file.Load(), DesktopSettings{});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "crumble"));
}

TEST(DesktopSettingsTest, AGoodFileIsReadWithCommentsAndSpacing) {
  TempDir dir;
  WriteFile(dir / "s.conf",
            "# mine\n\n  music_volume=0\neffects_volume = 55   # quieter\r\nfullscreen = true\n"
            "window_size = 800x600\nvsync = false\nframe_cap = 60\n");
  LogCapture log;
  const DesktopSettings s = DesktopSettingsFile(dir / "s.conf").Load();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(s, (DesktopSettings{.musicVolume = 0, .effectsVolume = 55, .fullscreen = true, .windowWidth = 800,
                                .windowHeight = 600, .vsync = false, .frameCap = 60}));
}

struct BadLine {
  const char* line;
  const char* named;  // what the warning must name besides the file and line
};

TEST(DesktopSettingsTest, EachBadLineIsNamedOnceAndItsDefaultUsedWhileTheOthersApply) {
  const BadLine cases[] = {
      {"music_volume = loud", "music_volume"},
      {"music_volume = 101", "music_volume"},
      {"music_volume = -1", "music_volume"},
      {"music_volume = 99999999999999999999", "music_volume"},
      {"music_volume = nan", "music_volume"},
      {"music_volume = 50.5", "music_volume"},
      {"music_volume =", "music_volume"},
      {"effects_volume = inf", "effects_volume"},
      {"fullscreen = yes please", "fullscreen"},
      {"window_size = 1280", "window_size"},
      {"window_size = 1280x0", "window_size"},
      {"window_size = 100000x720", "window_size"},
      {"window_size = NaNxNaN", "window_size"},
      {"vsync = 2", "vsync"},
      {"frame_cap = 0", "frame_cap"},
      {"frame_cap = 1e9", "frame_cap"},
      {"volume = 3", "volume"},
      {"music_volume 40", "key = value"},
  };
  for (const BadLine& bad : cases) {
    SCOPED_TRACE(bad.line);
    TempDir dir;
    const std::string path = dir / "settings.conf";
    // The bad line sits on line 2, after a good one; the good line after it still counts.
    const std::string text = std::string("vsync = false\n") + bad.line + "\neffects_volume = 30\n";
    WriteFile(path, text);
    LogCapture log;
    const DesktopSettings s = DesktopSettingsFile(path).Load();
    ASSERT_EQ(log.lines().size(), 1u);
    const LogLine& warning = log.lines().front();
    EXPECT_EQ(warning.level, LogLevel::Warning);
    EXPECT_NE(warning.text.find(path + ":2:"), std::string::npos) << warning.text;
    EXPECT_NE(warning.text.find(bad.named), std::string::npos) << warning.text;
    DesktopSettings expected{.effectsVolume = 30, .vsync = false};
    if (std::string(bad.named) == "vsync") expected.vsync = true;  // the bad line wins over line 1
    EXPECT_EQ(s, expected);
    EXPECT_EQ(ReadFile(path), text) << "reading must leave the player's file as it is";
  }
}

TEST(DesktopSettingsTest, ABadValueAfterAGoodOneForTheSameKeyFallsBackToTheDefault) {
  TempDir dir;
  WriteFile(dir / "s.conf", "music_volume = 10\nmusic_volume = 1000\n");
  LogCapture log;
  EXPECT_EQ(DesktopSettingsFile(dir / "s.conf").Load().musicVolume, DesktopSettings{}.musicVolume);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(DesktopSettingsTest, AnUnreadableFileIsOneWarningAndTheDefaults) {
  TempDir dir;
  std::filesystem::create_directory(dir / "settings.conf");  // a directory where the file should be
  LogCapture log;
  EXPECT_EQ(DesktopSettingsFile(dir / "settings.conf").Load(), DesktopSettings{});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines().front().text.find(dir / "settings.conf is a directory"), std::string::npos)
      << log.lines().front().text;
}

TEST(DesktopSettingsTest, SavingCreatesTheFolderAndReadsBackTheSameSettings) {
  TempDir dir;
  const DesktopSettingsFile file(dir / "config/crumble/settings.conf");
  const DesktopSettings s{.musicVolume = 7, .effectsVolume = 0, .fullscreen = true, .windowWidth = 1920,
                          .windowHeight = 1080, .vsync = false, .frameCap = 144};
  ASSERT_TRUE(file.Save(s));
  LogCapture log;
  EXPECT_EQ(file.Load(), s);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(file.path() + ".tmp"));
}

// The temporary file cannot be made: a folder in its place, or a FIFO, which a plain open would
// wait on for ever.
TEST(DesktopSettingsTest, AFailedSaveWarnsAndKeepsTheOldFile) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    TempDir dir;
    const DesktopSettingsFile file(dir / "settings.conf");
    ASSERT_TRUE(file.Save(DesktopSettings{.musicVolume = 5}));
    const std::string temp = file.path() + ".tmp";
    if (fifo) {
      ASSERT_EQ(mkfifo(temp.c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(temp);
    }
    LogCapture log;
    EXPECT_FALSE(file.Save(DesktopSettings{.musicVolume = 6}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines().front().text.find(temp), std::string::npos) << log.lines().front().text;
    EXPECT_EQ(file.Load().musicVolume, 5);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
  }
}

struct PathCase {
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(DesktopSettingsTest, TheFileLivesInTheXdgConfigFolderElseUnderHome) {
  const PathCase cases[] = {
      {"/x/conf", "/home/p", "/x/conf/crumble/settings.conf"},
      {"relative/conf", "/home/p", "/home/p/.config/crumble/settings.conf"},  // only absolute paths count
      {nullptr, "/home/p", "/home/p/.config/crumble/settings.conf"},
      {nullptr, nullptr, ""},
  };
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdgText = savedXdg ? savedXdg : "";
  for (const PathCase& c : cases) {
    c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(DesktopSettingsFile::DefaultPath(), c.expected);
  }
  setenv("HOME", savedHome.c_str(), 1);
  savedXdg ? setenv("XDG_CONFIG_HOME", savedXdgText.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

// Saves settings whose volume and frame cap go up together, reporting each one saved, until
// killed. A half-written file would break the pairing or fail to read.
[[noreturn]] void RunSaver(const std::string& path, int ackFd) {
  const DesktopSettingsFile file(path);
  for (int32_t value = 1;; value = value % 100 + 1) {
    if (!file.Save(DesktopSettings{.musicVolume = value, .frameCap = 100 + value}) ||
        write(ackFd, &value, sizeof value) != sizeof value) {
      _exit(4);
    }
  }
}

TEST(DesktopSettingsTest, AKillDuringASaveLeavesTheOldFileOrTheNewOneWhole) {
  TempDir dir;
  const std::string path = dir / "settings.conf";
  ASSERT_TRUE(DesktopSettingsFile(path).Save(DesktopSettings{.musicVolume = 0, .frameCap = 100}));
  std::mt19937 gen(16);
  std::uniform_int_distribution<int> saves(1, 6);
  for (int round = 0; round < 25; ++round) {
    KilledWriter saver([&path](int ackFd) { RunSaver(path, ackFd); });
    ASSERT_TRUE(saver.started());
    // Kill the saver right after it reported some saves: it is then inside the next one.
    int32_t acknowledged = 0;
    for (int n = saves(gen); n > 0; --n) ASSERT_TRUE(saver.NextAck(acknowledged));
    ASSERT_TRUE(saver.Kill(acknowledged)) << "the saver stopped on its own";

    SCOPED_TRACE("round " + std::to_string(round) + ", acknowledged " + std::to_string(acknowledged));
    LogCapture log;
    const DesktopSettings s = DesktopSettingsFile(path).Load();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(s.frameCap, 100 + s.musicVolume) << "a mix of two saves";
    // The last reported save, or the one after it that was under way.
    EXPECT_TRUE(s.musicVolume == acknowledged || s.musicVolume == acknowledged % 100 + 1) << s.musicVolume;
  }
}
}  // namespace
