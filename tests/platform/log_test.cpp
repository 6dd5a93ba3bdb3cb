// The log's outputs: levels filter, and a line repeated frame after frame is written once with
// its count, while a capture still sees every line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogTest, RepeatedLinesAreCountedInTheFileButCapturedInFull) {
  const std::string path = testing::TempDir() + "crumble_log_test.log";
  std::remove(path.c_str());
  const LogLevel stderrLevel = Log::stderrLevel();
  Log::SetStderrLevel(LogLevel::Error);  // keep the test's own output quiet
  ASSERT_TRUE(Log::OpenFile(path, LogLevel::Info));
  LogCapture capture;
  for (int i = 0; i < 5; ++i) Debug::LogWarning("Jumped");
  Debug::LogVerbose("below the file's level");
  Debug::Log("Level: 3");
  Debug::LogWarning("Jumped");
  Debug::LogWarning("Jumped");
  Log::CloseFile();
  Log::SetStderrLevel(stderrLevel);

  EXPECT_EQ(ReadFile(path),
            "[warning] Jumped\n"
            "[warning] (last line repeated 4 more times)\n"
            "[info] Level: 3\n"
            "[warning] Jumped\n"
            "[warning] (last line repeated 1 more time)\n");
  EXPECT_EQ(capture.Count("Jumped"), 7u);
  EXPECT_TRUE(capture.Contains("below the file's level"));
}

}  // namespace

namespace {
// stderr is for what a player must act on: the game's diagnostics ("Jumped", "Hit Ray", bot
// lines) stay in the file and the capture unless asked for; the engine's warnings show.
TEST(LogTest, TheGamesDiagnosticsReachStderrOnlyWhenAskedFor) {
  const LogLevel stderrLevel = Log::stderrLevel();
  Log::SetStderrLevel(LogLevel::Warning);
  LogCapture capture;
  testing::internal::CaptureStderr();
  Debug::LogError("Hit Ray");
  Debug::LogWarning("Jumped");
  Log::Write(LogLevel::Warning, "Audio: no sound device");
  Log::Write(LogLevel::Info, "vsync is not available");
  Log::SetStderrGameLines(true);
  Debug::LogWarning("Jumped once more");
  Log::SetStderrGameLines(false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] Audio: no sound device\n[warning] Jumped once more\n");
  Log::SetStderrLevel(stderrLevel);
  EXPECT_EQ(capture.lines().size(), 5u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Error) << "the game's levels are kept";
}
}  // namespace

namespace {
// A line joined in place for play is its pieces in order; one longer than its room is cut there
// (the room is never written past).
TEST(LogTest, AJoinedLineIsItsPiecesInOrderCutAtItsRoom) {
  EXPECT_EQ(std::string_view(JoinedLine("Bot3", " ", std::string("Hard"), " ", std::string_view("12.5"))),
            "Bot3 Hard 12.5");
  EXPECT_EQ(std::string_view(JoinedLine()), "");
  const std::string longPiece(JoinedLine::kRoom, 'x');
  const JoinedLine cut("ab", longPiece, "never");
  EXPECT_EQ(std::string_view(cut), "ab" + longPiece.substr(0, JoinedLine::kRoom - 2));
}
}  // namespace
