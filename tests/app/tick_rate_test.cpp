// One recorded session played through the window loop at drawn rates of 30, 60, 144 and 240 Hz
// (a clock the test drives, no waiting) ends in one state: the game advances in its own ticks
// whatever the display does. The session presses PLAY, steers by keys and by a drag, and opens
// and closes the pause menu mid-match; it goes through the recording file and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/game_session.h"
#include "app/match_output.h"
#include "app/recording/recording_file.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "menu/pause_menu.h"
#include "platform/core/physics_world.h"
#include "platform/core/tick_clock.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/window/window_loop.h"

namespace {
namespace fs = std::filesystem;
const Vector2 kScreen(1280.0f, 720.0f);
constexpr uint64_t kSeed = 9;

// Where PLAY is on the menu (bottom-left origin, as the window reports presses).
Vector2 StartButtonCentre() {
  PrefsStore::Install(nullptr);
  GameSession session(GameSessionOptions{.seed = kSeed});
  const ScreenRect r = GameObject::Find(SceneName::StartButton)->GetComponent<UIRect>()->Resolve(kScreen);
  return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
}

// The session as the window would have recorded it, one tick at a time.
class SessionScript {
 public:
  explicit SessionScript(const fs::path& path) {
    std::string error;
    EXPECT_TRUE(writer_.Open(path.string(), RecordingHeader{.seed = kSeed}, error)) << error;
    input_.SetScreenSize(kScreen);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick({});
  }
  void Tick(WindowEvents events) {
    writer_.Tick(WindowFrameInput{.size = kScreen, .events = std::move(events)}, input_);
    InputFrame polled;
    input_.Poll(polled);  // the tick's engine frame takes what came since the last one
  }
  void Click(const Vector2& at) {
    input_.PointerMove(at);
    input_.PointerDown(at);
    Tick(WindowEvents{.pointerDowns = {at}, .mouseUsed = true});
    input_.PointerUp();
    Tick(WindowEvents{.pointerUps = {at}, .mouseUsed = true});
  }
  void HoldKey(KeyCode key, int ticks) {
    input_.KeyDown(key);
    Tick(WindowEvents{.keysDown = {key}});
    Ticks(ticks);
    input_.KeyUp(key);
  }
  void Drag(Vector2 from, const Vector2& step, int ticks) {
    Click(from);  // the press lands on the floor, not a button
    input_.PointerDown(from);
    for (int i = 0; i < ticks; ++i) {
      from += step;
      input_.PointerMove(from);
      Tick(WindowEvents{.mouseUsed = true});
    }
    input_.PointerUp();
  }
  void Finish() {
    std::string error;
    EXPECT_TRUE(writer_.Finish({{"state_hash", ""}}, error)) << error;
  }

 private:
  RecordingWriter writer_;
  ScriptedInput input_;
};

struct Played {
  bool matchStarted = false;
  std::string stateHash;
  int ticks = 0;
  int drawn = 0;
};

Played PlayAt(const Recording& recording, double drawnPerSecond) {
  PrefsStore::Install(nullptr);  // a fresh store each time, as a replay has
  GameSession session(GameSessionOptions{.seed = kSeed});
  // The poses a window draws between ticks are kept as a window keeps them, but at 60 Hz: the
  // game must not move for keeping them.
  session.engine().KeepDrawnPoses(drawnPerSecond != 60.0);
  PauseMenu menu;
  size_t next = 0;
  WindowLoopOptions options{.menu = &menu};
  options.playFrame = PlayTicks(recording, next);
  options.clock = [drawn = 0, drawnPerSecond]() mutable { return drawn++ / drawnPerSecond; };
  WindowLoopReport report;
  std::string error;
  EXPECT_TRUE(RunHeadlessWindowLoop(session.engine(), session.input(), options, report, error)) << error;
  const GameController* controller = GameSession::controller();
  return {controller && controller->started(), HashText(session.engine().physics().StateHash()), report.ticks,
          report.frames};
}

TEST(TickRateTest, OneRecordingEndsInOneStateAtEveryDrawnRate) {
  const fs::path path = fs::path(testing::TempDir()) / ("tick_rate_" + std::to_string(getpid()) + ".jsonl");
  SessionScript script(path);
  script.Ticks(5);
  script.Click(StartButtonCentre());
  script.Ticks(240);  // the countdown
  script.HoldKey(KeyCode::LeftArrow, 90);
  script.HoldKey(KeyCode::UpArrow, 60);
  script.Tick(WindowEvents{.keysDown = {KeyCode::Escape}});  // the pause menu, a while, then away
  script.Ticks(30);
  script.Tick(WindowEvents{.keysDown = {KeyCode::P}});
  script.Drag(kScreen / 2.0f, Vector2(4.0f, 3.0f), 40);
  script.Ticks(120);
  script.Finish();
  Recording recording;
  std::string error;
  ASSERT_TRUE(ReadRecording(path.string(), recording, error)) << error;
  fs::remove(path);

  const Played atSixty = PlayAt(recording, 60.0);
  EXPECT_TRUE(atSixty.matchStarted);
  EXPECT_EQ(atSixty.ticks, static_cast<int>(recording.ticks.size()));
  for (const double rate : {30.0, 144.0, 240.0}) {
    SCOPED_TRACE(rate);
    const Played played = PlayAt(recording, rate);
    EXPECT_EQ(played.stateHash, atSixty.stateHash);
    EXPECT_EQ(played.ticks, atSixty.ticks);
    EXPECT_NEAR(played.drawn, played.ticks * rate / 60.0, rate / 60.0 + 1.0);  // it drew at that rate
  }
}

}  // namespace
