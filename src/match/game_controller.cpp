/*
 * Runs a match from stored settings and a few polled values. Start picks the level, resets shared
 * match state and places the characters; Update then steps the clock and the countdown and answers
 * static flags. Counter sets the countdown going, and its "1" step calls StartTheGame.
 * NextLevelOkay stores the following level and reloads the scene through Restart, so the next
 * Start picks the new level up from storage.
 */
#include "match/game_controller.h"

#include "match/ad_requests.h"
#include "match/match_events.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_transaction.h"

namespace {
constexpr int kNameCost = 500;  // coins a new player name costs
}  // namespace

int GameController::StoredLevel() {
  const int level = Stored::Level.Get();
  // Clamping leaves a valid number unchanged, so 7 is returned as it is, while 8 or -1 goes on to
  // the warning and becomes 0.
  if (ClampLevel(level) == level) return level;
  Debug::LogWarning(Str("GameController: stored Level ", level, " names no level (0-", kLevelCount - 1,
                        "); playing level 0"));
  return 0;
}

void GameController::Start() {
  gm = GameObject::Find(SceneName::GameManager);
  // Has to come before the label is filled below, so that a first launch already has a name to
  // show.
  if (Stored::GetName.Get() != 1) SetRandomPlayerName();

  aSource = GetComponent<AudioSource>();
  if (aSource && !musics.empty()) {
    aSource->SetClip(musics[0]);
    aSource->Play();
  }
  if (panel) panelAnim = panel->GetComponent<Animator>();
  ShowStoredPlayerName("");

  const int sound = Stored::Sound.Get();
  if (soundObj) {
    if (auto* icon = soundObj->GetComponent<Image>()) icon->sprite = soundSprites[sound != 0 ? 1 : 0];
  }
  if (sound == 1 && aSource) aSource->SetMute(true);
  if (aSourceHex) aSourceHex->SetMute(true);

  // The statics outlive a scene reload, so what the last match left in them is cleared before any
  // character is placed.
  stats.clear();
  stats.reserve(kCharacterCount);
  Standings::MakeRoomForEliminations(kCharacterCount);
  Standings::matchCoins = 0;
  MatchEvents::Clear();

  // A stored level that names no level is played as level 0; "Completed" still follows the
  // stored value, as it would if that level existed.
  const int stored = Stored::Level.Get();
  currentLevel_ = StoredLevel();
  if (levels) {
    for (size_t i = 0; i < levels->childCount(); ++i) {
      levels->GetChild(i)->SetActive(static_cast<int>(i) == currentLevel_);
    }
  }
  // 7 is the last level number, so loading it is enough to switch the rotation from counting up to
  // random draws.
  if (stored > 6) Stored::Completed.Set(1);

  SpawnCharacters();
}

void GameController::Update() {
  const float dt = Time::deltaTime();
  if (gameStarted) timer += dt;
  if (NextlevelIsOkay) {
    // Lowered before the handler runs, so one raised flag advances one level.
    NextlevelIsOkay = false;
    NextLevelOkay();
  }
  if (CoinIsChanged) {
    CoinIsChanged = false;
    Standings::SetText(CoinText, std::to_string(Stored::Coin.Get()));
  }
  if (counterControl_) counter_ += dt;
  RunCountdown();

  // Checked on every frame because the balance can change at any time: 499 coins turn the button
  // off, 500 leave it alone.
  if (Stored::Coin.Get() < kNameCost && setPlayerNameButton) {
    if (auto* button = setPlayerNameButton->GetComponent<Button>()) button->interactable = false;
  }
}

// One row of the countdown per frame, on the counter's value after this frame's step. A long
// frame may skip a row; the match only starts if some frame lands in [3, 4). "GO!" stays up for
// its whole second: the panel goes at 5 s (hiding it in the frame that writes "GO!" would mean
// nobody ever sees it).
void GameController::RunCountdown() {
  auto show = [this](const char* text) {
    Standings::SetText(counterText, text);
    Standings::SetText(counterText2, text);
  };
  if (counter_ >= 1.0f && counter_ < 2.0f) {
    show("3");
  } else if (counter_ >= 2.0f && counter_ < 3.0f) {
    show("2");
  } else if (counter_ >= 3.0f && counter_ < 4.0f) {
    show("1");
    // Reached on every frame of this second, so StartTheGame must stay harmless when repeated.
    StartTheGame();
  } else if (counter_ >= 4.0f && counter_ < 5.0f) {
    show("GO!");
  } else if (counter_ >= 5.0f && start_ && !goShown_) {
    // Makes hiding the panel a one-time step, although the counter stays above 5 on the frames
    // that follow.
    goShown_ = true;
    if (startPanel) startPanel->SetActive(false);
  }
  if (counter_ > 5.0f && counter_ < 5.1f && !start_) {
    if (startPanel) startPanel->SetActive(false);
    counterControl_ = false;
  }
}

// "READY?" stays up until the counter reaches 1, as RunCountdown writes nothing before that.
void GameController::Counter() {
  counterControl_ = true;
  Standings::SetText(counterText, "READY?");
  Standings::SetText(counterText2, "READY?");
  timer = 0.0f;
}

void GameController::StartTheGame() {
  start_ = true;
  gameStarted = true;
  if (Stored::Sound.Get() == 0 && aSource) aSource->Stop();
}

void GameController::Restart() {
  stats.clear();
  Standings::eliminations.clear();
  // Refilled here because Start clears the lists but leaves this count alone.
  statsCounter = kCharacterCount;
  SceneManager::LoadScene(0);
}

// Before completion 3 leads to 4. Afterwards 3 leads to any other level from 0 to 7, redrawn while
// it comes out as 3, so `draw` must be able to yield a second value or the loop would not end.
// Start sets "Completed" on level 7, which keeps the counting branch from stepping past the last
// level.
int GameController::NextLevelAfter(int stored, bool completed, const std::function<int(int, int)>& draw) {
  if (!completed) return stored + 1;
  int next;
  do {
    next = draw(0, kLevelCount);
  } while (next == stored);
  return next;
}

void GameController::NextLevelOkay() {
  const int stored = StoredLevel();
  const bool completed = Stored::Completed.Get() == 1;
  if (!completed) currentLevel_ = stored;
  // Stored ahead of the reload, since the new scene's Start chooses its level from this value.
  Stored::Level.Set(NextLevelAfter(stored, completed, Random::RangeInt));
  Restart();
  Debug::Log(std::to_string(Stored::Level.Get()));
}

// Looks the ad manager up on each request; without the object or its component the request is
// dropped.
void GameController::AskForAd(const AdPlacement& placement) {
  GameObject* holder = GameObject::Find(SceneName::MAXMANAGER);
  if (auto* ads = holder ? holder->GetComponent<AdRequests>() : nullptr) ads->Ask(placement);
}

void GameController::NextLevel() { AskForAd(ad_placement::NoThanks); }
void GameController::RewardAd() { AskForAd(ad_placement::DoubleCoins); }
void GameController::Gift() { AskForAd(ad_placement::Gift); }

void GameController::Play() { Stored::Level.Set(0); }

// Flips the stored panel state; any value other than 1 counts as closed, so the first press opens
// the panel and stores 1.
void GameController::Settings() {
  const int a = Stored::Settings.Get();
  if (panelAnim) panelAnim->SetBool("on-off", a != 1);
  Stored::Settings.Set(a != 1 ? 1 : 0);
}

// A stored 0 means audible and 1 muted. The icon is chosen from the old value, so pressing at 0
// shows sprite 1, stores 1 and mutes, which matches the icon Start picks for a stored 1.
void GameController::Sound() {
  const int a = Stored::Sound.Get();
  if (soundObj) {
    if (auto* icon = soundObj->GetComponent<Image>()) icon->sprite = soundSprites[a == 0 ? 1 : 0];
  }
  Stored::Sound.Set(a == 0 ? 1 : 0);
  MuteAll(Stored::Sound.Get() == 1);
}

void GameController::MuteAll(bool mute) {
  if (aSource) aSource->SetMute(mute);
  if (aSourceHex) aSourceHex->SetMute(mute);
  // The player's effect and tile sources, which "GameManager" holds as its children.
  if (!gm) return;
  for (AudioSource* source : gm->GetComponentsInChildren<AudioSource>(true)) source->SetMute(mute);
}

void GameController::SetRandomPlayerName() {
  // The upper bound is left out, so names run from Player1000 to Player9998.
  const int n = Random::RangeInt(1000, 9999);
  Stored::GetName.Set(1);
  Stored::PlayerName.Set("Player" + std::to_string(n));
  ShowStoredPlayerName("");
}

void GameController::SetPlayerName() {
  if (!playerNameText || playerNameText->text.empty()) return;
  PrefsTransaction change;  // the name and its price, stored as one; unstored, nothing shows
  Stored::PlayerName.Set(playerNameText->text);
  // Add hands back the new balance, so 620 coins give 120, and the label below needs no second
  // read.
  const int balance = Stored::Coin.Add(-kNameCost);
  if (!change.Commit()) return;
  ShowStoredPlayerName("Player");
  Standings::SetText(CoinText, std::to_string(balance));
}

void GameController::ShowStoredPlayerName(const std::string& fallback) {
  Standings::SetText(playerNameLabel, Stored::PlayerName.GetOr(fallback));
}

// Only the points are shuffled; characters keep their order and take the point at their own index.
// The shorter list ends the pairing, and an empty handle on either side leaves that character
// where it stands.
void GameController::SpawnCharacters() {
  if (spawnShuffle) {
    Shuffle(spawnPoints, *spawnShuffle);
  } else {
    Debug::LogWarning("GameController: no spawn shuffle wired; characters take the spawn points in order");
  }
  for (size_t i = 0; i < spawnPoints.size() && i < characters.size(); ++i) {
    GameObject* character = characters[i].get();
    GameObject* point = spawnPoints[i].get();
    if (character && point) character->transform().SetPosition(point->transform().position());
  }
}
