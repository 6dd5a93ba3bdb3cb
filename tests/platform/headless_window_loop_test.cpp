// The window loop on the null display: a recording's frames run without a window, the window's
// own keys (full screen, screenshot, debug rays, statistics) do nothing harmful, and a loop with
// no recording to play or no pause menu refuses to start instead of running on nothing.
#include <gtest/gtest.h>

#include "menu/pause_menu.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/window/window_loop.h"

namespace {

TEST(HeadlessWindowLoopTest, PlaysTheRecordedFramesAndTheWindowKeysShowNothing) {
  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  int played = 0;
  PauseMenu menu;
  WindowLoopOptions options{.menu = &menu};
  options.playFrame = [&played](WindowFrameInput& frame, ScriptedInput&) {
    if (played == 3) return false;
    frame = WindowFrameInput{.size = Vector2(1280.0f, 720.0f)};
    frame.events.keysDown = {KeyCode::F11, KeyCode::F12, KeyCode::F3, KeyCode::F2};
    ++played;
    return true;
  };
  WindowLoopReport report;
  std::string error;
  ASSERT_TRUE(RunHeadlessWindowLoop(engine, input, options, report, error)) << error;
  EXPECT_EQ(report.frames, 3);
  EXPECT_EQ(engine.frameCount(), 3u);
  EXPECT_EQ(report.screenshots, 0);
  EXPECT_EQ(report.maxDrawCalls, 0);
}

TEST(HeadlessWindowLoopTest, WithoutARecordingToPlayOrAMenuItRunsNoFrame) {
  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
  PauseMenu menu;
  WindowLoopOptions noRecording{.menu = &menu};
  WindowLoopOptions noMenu{.playFrame = [](WindowFrameInput&, ScriptedInput&) { return true; }};
  for (const WindowLoopOptions* options : {&noRecording, &noMenu}) {
    WindowLoopReport report;
    std::string error;
    EXPECT_FALSE(RunHeadlessWindowLoop(engine, input, *options, report, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(report.frames, 0);
  }
  EXPECT_EQ(engine.frameCount(), 0u);
}

}  // namespace
