#pragma once
// The name above a character's head. When the scene starts, the first name tag to start names
// the bots (a line at an even position of the bot-name list, or a made-up "Player" + number
// name; two bots may share one); every tag then shows its own character's name on its label, and
// keeps the label facing one fixed direction.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

enum class StoreReset;  // content/game_statics.h

class NameTag final : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  std::string nameList;    // the text of the bot-name list, one name per line
  Handle<Text> playerText;  // shows the stored player name (unwired: nothing to show)

  // Uniform integer draw over [low, high), the engine's by default.
  using Draw = std::function<int(int low, int high)>;
  // The list split at every line feed (n line feeds give n + 1 lines), a carriage return
  // before a line feed dropped.
  static std::vector<std::string> SplitLines(const std::string& text);
  // One bot's name: a line at an even position of `lines`, or for an odd draw (or a blank
  // line) "Player" + a number from 1000 to 9998 that is drawn once more if it gives `playerName`.
  static std::string DrawBotName(const std::vector<std::string>& lines, const std::string& playerName,
                                 const Draw& draw);

 private:
  // Warns about a list without names or with blank lines (bots that draw one get made-up names).
  void CheckLines() const;
  void NameBots();
  void ShowOwnName();

  std::string text;
  std::vector<std::string> lines;
  std::vector<Handle<GameObject>> bots;

  // The tag that named this scene's bots; gone with the scene, so the next scene names anew.
  static inline Handle<NameTag> namer;
  friend void ResetGameStatics(StoreReset);
};
