// The bots' per-frame decision routines, and which level plays which. Each keeps the bot running
// straight ahead; they only decide whether to turn at random and (the better one) whether to
// jump. A new strategy is one routine here and its rows in the table.
#include "bots/bot.h"

#include <iterator>
#include <string>

#include "platform/core/random.h"

namespace {
bool HitTagged(const RaycastHit& hit, std::initializer_list<const char*> tags) {
  const GameObject* object = hit.gameObject();
  if (!object) return false;
  for (const char* tag : tags) {
    if (object->CompareTag(tag)) return true;
  }
  return false;
}
}  // namespace

struct BotStrategies {
  static void IdiotAI(Bot& bot);
  static void BestAI2(Bot& bot);
};

void BotStrategies::IdiotAI(Bot& bot) {
  bot.Move();
  bot.Ray();
  // Turns away from walls and characters close ahead, and never looks for the floor.
  if (Physics::Raycast(bot.transform().position(), bot.transform().forward(), bot.hit, Bot::kIdiotProbe) &&
      HitTagged(bot.hit, {"Wall", "Player", "Bot"}) && !bot.onAir) {
    bot.Rotate();
  }
}

void BotStrategies::BestAI2(Bot& bot) {
  bot.Move();
  bot.Ray();
  const int a = Random::RangeInt(0, 101);  // drawn every frame, used only over a gap

  const Vector3 front = bot.frontRay ? bot.frontRay->transform().position() : bot.transform().position();
  const Vector3 frontDown = bot.frontRay ? -bot.frontRay->transform().up() : -bot.transform().up();
  const Vector3 frontForward = bot.frontRay ? bot.frontRay->transform().forward() : bot.transform().forward();
  const Vector3 foot = bot.BotRay ? bot.BotRay->transform().position() : bot.transform().position();
  const Vector3 footDown = bot.BotRay ? -bot.BotRay->transform().up() : -bot.transform().up();
  DebugDraw::DrawRay(front, frontDown * Bot::kFloorAheadProbe, colors::kRed);
  DebugDraw::DrawRay(front, frontForward * Bot::kObstacleDebugRay, colors::kYellow);
  DebugDraw::DrawRay(foot, footDown * Bot::kFootProbe, colors::kGreen);

  if (!Physics::Raycast(front, frontDown, bot.hit2, Bot::kFloorAheadProbe)) {
    // No floor ahead: on the ground always turn; in the air keep the heading with the chance
    // the profile's move probability gives.
    if (!bot.onAir || a > bot.moveProbability) bot.Rotate();
  } else if (HitTagged(bot.hit2, {"Player", "Bot"}) && !bot.onAir) {
    bot.Rotate();
  }

  if (Physics::Raycast(front, frontForward, bot.hit3, Bot::kObstacleProbe)) {
    // Something close ahead: hop up if standing on an untouched tile, turn if it is a wall.
    if (Physics::Raycast(foot, footDown, bot.hit4, Bot::kFootProbe) && !bot.onAir && HitTagged(bot.hit4, {"Hex"}))
      bot.Jump();
    if (HitTagged(bot.hit3, {"Wall"})) bot.Rotate();
  }
}

namespace {
// The strategy of each level; a level without a row (none: not drawn yet) plays the last one.
struct StrategyRow {
  InteligenceLevel level;
  void (*strategy)(Bot&);
};
constexpr StrategyRow kStrategies[] = {
    {InteligenceLevel::Idiot, BotStrategies::IdiotAI},   {InteligenceLevel::Normal, BotStrategies::BestAI2},
    {InteligenceLevel::Super, BotStrategies::BestAI2},   {InteligenceLevel::Smart, BotStrategies::BestAI2},
    {InteligenceLevel::Smarter, BotStrategies::BestAI2}, {InteligenceLevel::Genius, BotStrategies::BestAI2},
};
}  // namespace

Bot::Strategy Bot::StrategyFor(InteligenceLevel level) {
  for (const StrategyRow& row : kStrategies) {
    if (row.level == level) return row.strategy;
  }
  return std::end(kStrategies)[-1].strategy;
}
