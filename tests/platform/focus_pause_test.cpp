// The window losing and regaining the focus: the game stands still and falls silent meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/core/engine.h"
#include "platform/window/focus_pause.h"

namespace {
class PauseRecorder : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
  std::vector<bool> heard;
};

class FocusPauseTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{.seed = 1}};
  SdlAudio audio;  // never opened: the mute state is kept all the same
  FocusPause pause{engine, audio};
  PauseRecorder* recorder = engine.CreateGameObject("recorder")->AddComponent<PauseRecorder>();
};

TEST_F(FocusPauseTest, LosingTheFocusStopsTimeAndSoundUntilItComesBack) {
  engine.SetTimeScale(0.5f);
  pause.Set(false);
  pause.Set(false);  // a second report of the same state changes nothing
  EXPECT_EQ(engine.timeScale(), 0.0f);
  EXPECT_TRUE(audio.globalMute());
  engine.Frame(0.1f);
  EXPECT_EQ(engine.deltaTime(), 0.0f);

  pause.Set(true);
  pause.Set(true);
  EXPECT_EQ(engine.timeScale(), 0.5f);
  EXPECT_FALSE(audio.globalMute());
  EXPECT_EQ(recorder->heard, (std::vector<bool>{true, false}));
}

TEST_F(FocusPauseTest, AScaleTheGameSetWhileInTheBackgroundIsKept) {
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
    pause.Set(false);
    engine.SetTimeScale(c.setMeanwhile);
    pause.Set(true);
    EXPECT_EQ(engine.timeScale(), c.expected) << c.what;
  }
}
}  // namespace
