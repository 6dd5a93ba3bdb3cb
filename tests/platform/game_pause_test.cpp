// The window losing the focus or the pause menu opening: the game stands still meanwhile (and
// falls silent in the background), and gets back the time scale it had or set meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/core/engine.h"
#include "platform/window/game_pause.h"

namespace {
class PauseRecorder : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  std::vector<bool> heard;
};

class GamePauseTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{.seed = 1}};
  SdlAudio audio;  // never opened: the mute state is kept all the same
  GamePause pause{engine, audio};
  PauseRecorder* recorder = engine.CreateGameObject("recorder")->AddComponent<PauseRecorder>();
};

TEST_F(GamePauseTest, LosingTheFocusStopsTimeAndSoundUntilItComesBack) {
  engine.SetTimeScale(0.5f);
  pause.SetFocused(false);
  pause.SetFocused(false);  // a second report of the same state changes nothing
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(audio.globalMute());
  engine.Frame(0.1f);
  EXPECT_EQ(engine.deltaTime(), 0.0f);

  pause.SetFocused(true);
  pause.SetFocused(true);
  EXPECT_EQ(engine.timeScale(), 0.5f);
  EXPECT_FALSE(audio.globalMute());
  EXPECT_EQ(recorder->heard, (std::vector<bool>{true, false}));
}

TEST_F(GamePauseTest, AScaleTheGameSetWhileInTheBackgroundIsKept) {
  struct Case {
    const char* what;
    float before, setMeanwhile, expected;
  };
  const Case cases[] = {
      {"an advertisement closed meanwhile", 0.0f, 1.0f, 1.0f},
      {"an advertisement still showing", 0.0f, 0.0f, 0.0f},
      {"nothing changed", 1.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    engine.SetTimeScale(c.before);
    pause.SetFocused(false);
    engine.SetTimeScale(c.setMeanwhile);
    pause.SetFocused(true);
    EXPECT_EQ(engine.timeScale(), c.expected) << c.what;
  }
}
}  // namespace

namespace {
TEST_F(GamePauseTest, TheMenuFreezesTheGameAndGivesBackTheScaleThatWasThere) {
  struct Case {
    const char* what;
    float before;        // the scale when the menu opens (0: an advertisement on screen)
    float setMeanwhile;  // what the game sets while the menu is open (-1: nothing)
    float expected;
  };
  const Case cases[] = {
      {"a running match", 1.0f, -1.0f, 1.0f},
      {"an advertisement on screen stays frozen", 0.0f, -1.0f, 0.0f},
      {"an advertisement closed under the menu", 0.0f, 1.0f, 1.0f},
      {"a slowed game", 0.25f, -1.0f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.SetTimeScale(c.before);
    pause.SetMenuOpen(true);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_FALSE(audio.globalMute()) << "the menu keeps the sound (its volumes are set there)";
    if (c.setMeanwhile >= 0.0f) engine.SetTimeScale(c.setMeanwhile);
    pause.Hold();
    EXPECT_EQ(engine.timeScale(), 0.0f) << "nothing runs under the menu";
    engine.Frame(0.1f);
    EXPECT_EQ(engine.deltaTime(), 0.0f);
    pause.SetMenuOpen(false);
    EXPECT_EQ(engine.timeScale(), c.expected);
  }
  EXPECT_TRUE(recorder->heard.empty()) << "the pause hooks are for the focus";
}

TEST_F(GamePauseTest, FocusAndMenuTogetherEndOnlyWhenBothHaveEnded) {
  engine.SetTimeScale(1.0f);
  pause.SetMenuOpen(true);
  pause.SetFocused(false);
  pause.SetMenuOpen(false);  // closed from the dimmed panel's state: still in the background
  EXPECT_EQ(engine.timeScale(), 0.0f);
  pause.SetFocused(true);
  EXPECT_EQ(engine.timeScale(), 1.0f);
  pause.SetFocused(false);
  pause.SetMenuOpen(true);
  pause.SetFocused(true);
  EXPECT_EQ(engine.timeScale(), 0.0f) << "the menu is still open";
  pause.SetMenuOpen(false);
  EXPECT_EQ(engine.timeScale(), 1.0f);
}
}  // namespace
