/*
 * Builds the full set of bots as the game does, runs one frame and checks that each one is
 * complete: tag, body, probes, model and name label. The player's name has to be in the
 * preferences before BuildBots runs, since the bots' names are compared with it. The checks on
 * parts that later lines dereference are ASSERTs, so a missing part ends the test instead of
 * crashing it.
 */
#include "content/bots_content.h"

#include <gtest/gtest.h>

#include <set>

#include "bots/bot.h"
#include "content/game_statics.h"
#include "match/game_controller.h"
#include "match/name_tag.h"
#include "platform/anim/animator.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"

namespace {
TEST(BotsContentTest, EightNamedBotsReadyToPlay) {
  ResetGameStatics();
  PlayerPrefs::SetString("PlayerName", "Player1234");
  Engine engine{EngineOptions{.seed = 4, .physics = CreateBulletWorld}};
  GameObject* player = engine.CreateGameObject("Player");
  const std::vector<GameObject*> bots = BuildBots(engine, MatchUi{}, player);
  // The frame lets the components start; the check on activeCharacter below reads the state after
  // it.
  engine.Frame(1 / 60.0f);

  ASSERT_EQ(bots.size(), static_cast<size_t>(kBotCount));
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bot").size(), static_cast<size_t>(kBotCount));
  // The player's name is in the set from the start, so a bot that took it fails the insert just as
  // two bots with one name do.
  std::set<std::string> names{"Player1234"};
  for (GameObject* object : bots) {
    SCOPED_TRACE(object->name());
    EXPECT_TRUE(names.insert(object->name()).second) << "a name of its own";
    EXPECT_EQ(object->tag(), "Bot");
    const auto* body = object->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Masked, so further constraints are allowed as long as every bit of kFreezeRotation is set.
    EXPECT_EQ(body->constraints() & kFreezeRotation, kFreezeRotation);
    EXPECT_NE(object->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_NE(object->GetComponent<Animator>(), nullptr);
    const auto* bot = object->GetComponent<Bot>();
    ASSERT_NE(bot, nullptr);
    EXPECT_GT(bot->speed, 0.0f);
    EXPECT_EQ(bot->player.get(), player);
    ASSERT_TRUE(bot->BotRay && bot->frontRay);
    EXPECT_GT(bot->frontRay->transform().localPosition().z, 0.0f) << "the front probes look ahead";
    EXPECT_NE(bot->activeCharacter(), nullptr) << "dressed as an animal";
    // The animal models are reached by index through child 0, so the name tag must not come before
    // the holder.
    EXPECT_EQ(object->GetChild(0)->childCount(), 3u) << "the model holder first";

    NameTag* tag = object->GetComponentInChildren<NameTag>();
    ASSERT_NE(tag, nullptr);
    EXPECT_GT(tag->transform().localPosition().y, 1.0f) << "above the head";
    const GameObject* label = tag->gameObject()->GetChild(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<UIRect>(), nullptr) << "a world-space label";
    ASSERT_NE(label->GetComponent<Text>(), nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, object->name());
  }
}
}  // namespace
