// The frame-time overlay: smoothing, text and layout.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/gui.h"
#include "tools/fps_display.h"

namespace {

// Runs one overlay component inside a real engine, feeds it frames of chosen length, then reads
// back the label it draws. Tests call Frames first and Drawn after, and the overlay's smoothed
// time carries over between cases in the same test.
class FPSDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels are collected through static GUI calls, so leftovers from an earlier test would upset
    // the count of one in Drawn.
    GUI::TakeLabels();
    engine.SetInputSource(&input);
    engine.CreateGameObject("FPSDisplay")->AddComponent<FPSDisplay>();
  }
  void Frames(int n, float seconds) {
    for (int i = 0; i < n; ++i) engine.Frame(seconds);
  }
  GUILabel Drawn() {
    engine.DrawGUI();
    auto labels = GUI::TakeLabels();
    EXPECT_EQ(labels.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty list must not reach front().
    return labels.empty() ? GUILabel{} : labels.front();
  }

  Engine engine{EngineOptions{.seed = 1}};
  ScriptedInput input;
};

TEST_F(FPSDisplayTest, SettlesOnTheSteadyFrameTimeEvenWhilePaused) {
  struct Case {
    float frameSeconds, timeScale;
    const char* text;
  };
  // The third case repeats the second at time scale 0: an average fed by scaled time would sink
  // towards zero instead of holding 16.7 ms.
  const Case cases[] = {{1.0f / 30.0f, 1.0f, "33.3 ms (30 fps)"},
                        {1.0f / 60.0f, 1.0f, "16.7 ms (60 fps)"},
                        {1.0f / 60.0f, 0.0f, "16.7 ms (60 fps)"},
                        {0.25f, 1.0f, "250.0 ms (4 fps)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine.SetTimeScale(c.timeScale);
    // With a tenth of the gap closed per frame, 0.9^300 leaves nothing visible of the previous
    // case.
    Frames(300, c.frameSeconds);
    EXPECT_EQ(Drawn().text, c.text);
  }
}

TEST_F(FPSDisplayTest, ALongFrameMovesTheShownTimeByATenthOfTheDifference) {
  struct Case {
    float steadySeconds, longSeconds;
    const char* text;
  };
  // From 16.67 ms, a 500 ms frame adds 48.33 ms, giving 65.0 ms; 1 / 0.065 is 15.4, shown as 15.
  const Case cases[] = {{1.0f / 60.0f, 0.5f, "65.0 ms (15 fps)"}, {1.0f / 30.0f, 0.1f, "40.0 ms (25 fps)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Frames(300, c.steadySeconds);
    Frames(1, c.longSeconds);
    EXPECT_EQ(Drawn().text, c.text);
  }
}

TEST_F(FPSDisplayTest, ReadsNoRateBeforeAnyTimeIsMeasuredAndIgnoresNonFiniteFrames) {
  Frames(1, 0.0f);
  EXPECT_EQ(Drawn().text, "0.0 ms (-- fps)");
  Frames(300, 1.0f / 60.0f);
  // An infinite sample let into the running average would never decay out of it.
  Frames(1, std::numeric_limits<float>::infinity());
  EXPECT_EQ(Drawn().text, "16.7 ms (60 fps)");
}

TEST_F(FPSDisplayTest, OneLineAcrossTheTopSizedToTwoPercentOfTheScreenHeight) {
  struct Case {
    float width, height;
    int size;
  };
  // Sizes are cut down, not rounded: 1080 * 0.02 = 21.6 gives 21, and 49 gives 0, where one label
  // is still expected.
  const Case cases[] = {{1080, 1920, 38}, {1280, 720, 14}, {1920, 1080, 21}, {320, 49, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    input.SetScreenSize({c.width, c.height});
    Frames(1, 1.0f / 60.0f);
    const GUILabel label = Drawn();
    EXPECT_EQ(label.style.fontSize, c.size);
    EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(label.style.textColor, (Color{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(label.rect.x, 0.0f);
    EXPECT_EQ(label.rect.y, 0.0f);
    EXPECT_EQ(label.rect.width, c.width);
    EXPECT_EQ(label.rect.height, static_cast<float>(c.size));
  }
}

}  // namespace
