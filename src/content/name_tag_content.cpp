#include "content/name_tag_content.h"

#include <string>

#include "content/assets.h"
#include "match/name_tag.h"
#include "platform/core/log.h"
#include "platform/ui/label_occlusion.h"
#include "platform/ui/ui.h"

namespace {
constexpr const char* kNameListAsset = "bot_names.txt";

// The bot-name list, or nothing (the tags then fall back on built-in names).
std::string ReadNameList() {
  try {
    return ReadAssetText(kNameListAsset);
  } catch (const ContentError& e) {
    Log::Write(LogLevel::Warning, Str(e.what(), "; bots get built-in names"));
    return {};
  }
}
}  // namespace

GameObject* BuildNameTag(Engine& engine, GameObject* character, float height, const Handle<Text>& playerText) {
  GameObject* tagObject = engine.CreateGameObject("NameTag", character);
  tagObject->transform().SetLocalPosition({0.0f, height, 0.0f});
  GameObject* labelObject = engine.CreateGameObject("Label", tagObject);
  auto* label = labelObject->AddComponent<Text>();
  label->text = character->name();
  label->fontSize = 20.0f;
  // Hidden behind tiles and walls; characters in the way do not hide it.
  labelObject->AddComponent<LabelOcclusion>()->passTags = {"Player", "Bot"};
  auto* tag = tagObject->AddComponent<NameTag>();
  static const std::string nameList = ReadNameList();
  tag->nameList = nameList;
  tag->playerText = playerText;
  return tagObject;
}
