#pragma once
// The match controller on "GameController": prepares the scene (level, spawn, name, sound), runs
// the start countdown and the match clock, and hands over to the next level when the ad manager
// says so. Its statics are the match state every character reads.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

struct AdPlacement;

class GameController final : public Behaviour {
 public:
  // Characters in a match: the player and eight bots; places count down from here.
  static constexpr int kCharacterCount = 9;

  // Match state every character reads; kept across scene reloads (ResetGameStatics starts it
  // afresh).
  static inline std::vector<Handle<GameObject>> stats;
  static inline int statsCounter = kCharacterCount;
  static inline bool gameStarted = false;
  static inline float timer = 0.0f;
  static inline bool NextlevelIsOkay = false;
  static inline bool CoinIsChanged = false;
  // Number of levels the rotation draws from (level numbers 0..kLevelCount-1).
  static constexpr int kLevelCount = 8;

  // Scene references and values, in the game's order.
  Handle<GameObject> levels;
  Handle<Text> counterText;
  Handle<Text> counterText2;
  Handle<GameObject> startPanel;
  std::vector<Handle<GameObject>> characters;
  std::vector<Handle<GameObject>> spawnPoints;
  Handle<InputField> playerNameText;
  Handle<Text> playerNameLabel;
  Handle<GameObject> setPlayerNameButton;
  Handle<Text> timeText;
  Handle<Text> CoinText;
  std::vector<AudioClipRef> musics;
  Handle<AudioSource> aSourceHex;
  Handle<GameObject> panel;
  std::array<std::string, 2> soundSprites{"sound_on", "sound_off"};
  Handle<GameObject> soundObj;
  // Shuffles the spawn points; owned by whoever builds the scene and outlives it, so the order
  // carries on across reloads. Unwired: the characters keep the spawn points' order.
  SystemRandom* spawnShuffle = nullptr;

  void Start() override;
  void Update() override;

  // Controls bound in the scene.
  void Counter();
  void NextLevel();
  void RewardAd();
  void Gift();
  void Play();
  void Settings();
  void Sound();
  void SetPlayerName();

  void StartTheGame();
  void Restart();
  void NextLevelOkay();
  void SetRandomPlayerName();
  void SpawnCharacters();

  // Shuffles `items` in place with `random`.
  template <class T>
  static void Shuffle(std::vector<T>& items, SystemRandom& random);

  // Run-time state (read by tests and the simulator).
  float counter() const { return counter_; }
  bool counterControl() const { return counterControl_; }
  // The count is on screen and has not reached "GO!" yet.
  bool countingDown() const { return counterControl_ && counter_ < kGoSeconds; }
  static constexpr float kGoSeconds = 4.0f;
  bool started() const { return start_; }
  int currentLevel() const { return currentLevel_; }

  // `level` when it names a level (0..kLevelCount-1), else 0.
  static int ClampLevel(int level) { return level >= 0 && level < kLevelCount ? level : 0; }
  // The stored "Level", clamped; a value that names no level is logged as a warning.
  static int StoredLevel();
  // The level the rotation stores after `stored`: the next one in order until the last level has
  // been played ("Completed"), then one drawn by `draw(0, kLevelCount)` that is not `stored`.
  static int NextLevelAfter(int stored, bool completed, const std::function<int(int, int)>& draw);

 private:
  void RunCountdown();
  void ShowStoredPlayerName(const std::string& fallback);
  void MuteAll(bool mute);
  void AskForAd(const AdPlacement& placement);

  float counter_ = 0.0f;
  bool counterControl_ = false;
  bool start_ = false;
  bool goShown_ = false;  // "GO!" has had its second and the start panel is gone
  Handle<AudioSource> aSource;
  Handle<GameObject> gm;
  int currentLevel_ = 0;
  Handle<Animator> panelAnim;
};

template <class T>
void GameController::Shuffle(std::vector<T>& items, SystemRandom& random) {
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    const double d = random.NextDouble();
    size_t r = i + static_cast<size_t>(d * static_cast<double>(n - i));
    if (r >= n) r = n - 1;  // d < 1 keeps r below n; guard rounding anyway
    std::swap(items[i], items[r]);
  }
}
