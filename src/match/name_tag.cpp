#include "match/name_tag.h"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "match/stored_keys.h"

namespace {
bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string MadeUpName(const std::string& playerName, const NameTag::Draw& draw) {
  std::string name = "Player" + std::to_string(draw(1000, 9999));
  // Never the player's own name, unless the second draw repeats it.
  if (name == playerName) name = "Player" + std::to_string(draw(1000, 9999));
  return name;
}
}  // namespace

std::vector<std::string> NameTag::SplitLines(const std::string& text) {
  // Every line feed ends a line, so a final one leaves an empty last line (it gets a made-up
  // name when drawn). A carriage return before it would end up in the bot's name and the log.
  std::vector<std::string> out;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find('\n', begin);
    std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    if (end == std::string::npos) return out;
    begin = end + 1;
  }
}

std::string NameTag::DrawBotName(const std::vector<std::string>& lines, const std::string& playerName,
                                 const Draw& draw) {
  const int count = static_cast<int>(lines.size());
  const int a = draw(0, count);
  if (a % 2 != 0 || a < 0 || a >= count || IsBlank(lines[static_cast<size_t>(a)])) {
    return MadeUpName(playerName, draw);
  }
  return lines[static_cast<size_t>(a)];
}

void NameTag::Start() {
  text = nameList;
  lines = SplitLines(text);
  bots.clear();
  for (GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) bots.push_back(bot);
  if (!namer) {
    namer = this;
    NameBots();
  }
  // With no bot in the scene the label keeps its own text.
  if (!bots.empty()) ShowOwnName();
  if (playerText) playerText->text = Stored::PlayerName.Get();
}

void NameTag::Update() {
  // The label faces one way whatever its character's turn: the same rotation every frame,
  // worked out once.
  static const Quaternion facing = EulerRotation({0.0f, 180.0f, 0.0f});
  transform().SetRotation(facing);
}

void NameTag::CheckLines() const {
  const auto blanks = std::count_if(lines.begin(), lines.end(), IsBlank);
  if (blanks == static_cast<long>(lines.size())) {
    Log::Write(LogLevel::Warning,
               Str(gameObject()->root()->name(), ": the bot-name list holds no names; every bot gets a made-up name"));
    return;
  }
  // The empty line after a final line feed is how text files end, not a slip worth a warning.
  const auto stray = blanks - (lines.back().empty() ? 1 : 0);
  if (stray > 0) {
    Log::Write(LogLevel::Warning, Str(gameObject()->root()->name(), ": the bot-name list has ", stray,
                          " blank lines; bots that draw one get a made-up name"));
  }
}

void NameTag::NameBots() {
  CheckLines();
  const std::string playerName = Stored::PlayerName.Get();
  const Draw draw = [](int low, int high) { return Random::RangeInt(low, high); };
  // Two bots may draw the same name; the standings and the log tell them apart by place.
  for (const auto& bot : bots) {
    if (bot) bot->SetName(DrawBotName(lines, playerName, draw));
  }
}

void NameTag::ShowOwnName() {
  GameObject* labelObject = gameObject()->GetChild(0);
  Text* label = labelObject ? labelObject->GetComponent<Text>() : nullptr;
  if (label) label->text = gameObject()->root()->name();
}
