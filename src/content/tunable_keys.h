#pragma once
// Every key of the tunables files under assets/tunables/, in one place: one constant per key,
// with the file it lives in, its default and its bounds. The scene reads through the constants
// (`t.Get(tunable::player::kSpeed)`), so a misspelt key does not compile and each default lives
// here only; the loader checks every file against the same declarations.
#include <cstdint>
#include <string_view>
#include <vector>

#include "menu/catalogue.h"

enum class TunableType { Float, Int, Bool, IntList };

// One declared key, as the loader and the command line see it. For a list the bounds hold for
// every entry and the default is the empty list.
struct TunableDecl {
  std::string_view file;  // "player" for assets/tunables/player.toml
  std::string_view key;   // "body.mass" for `mass` in [body]
  TunableType type = TunableType::Float;
  double defaultValue = 0.0;
  double min = 0.0;
  double max = 0.0;
};

struct FloatTunable {
  std::string_view file, key;
  float defaultValue, min, max;
  constexpr operator TunableDecl() const { return {file, key, TunableType::Float, defaultValue, min, max}; }
};
struct IntTunable {
  std::string_view file, key;
  int defaultValue, min, max;
  constexpr operator TunableDecl() const { return {file, key, TunableType::Int, double(defaultValue), double(min), double(max)}; }
};
struct BoolTunable {
  std::string_view file, key;
  bool defaultValue;
  constexpr operator TunableDecl() const { return {file, key, TunableType::Bool, defaultValue ? 1.0 : 0.0, 0.0, 1.0}; }
};
struct IntListTunable {
  std::string_view file, key;
  int min, max;
  constexpr operator TunableDecl() const { return {file, key, TunableType::IntList, 0.0, double(min), double(max)}; }
};

// Every declared key, grouped by file in the order below.
const std::vector<TunableDecl>& TunableDecls();
// The declaration of `key` in `file`, or null.
const TunableDecl* FindTunable(std::string_view file, std::string_view key);

namespace tunable {

// The player's character, its shared assets and the match camera.
namespace player {
inline constexpr FloatTunable kSpeed{"player", "speed", 4.0f, 0.0f, 50.0f};
inline constexpr FloatTunable kJumpForce{"player", "jump_force", 200.0f, 0.0f, 2000.0f};
inline constexpr FloatTunable kDragSpeed{"player", "drag.speed", 4.0f, 0.0f, 50.0f};
inline constexpr FloatTunable kDragJumpForce{"player", "drag.jump_force", 220.0f, 0.0f, 2000.0f};
inline constexpr FloatTunable kBodyMass{"player", "body.mass", 1.5f, 0.01f, 100.0f};
inline constexpr FloatTunable kBodyDrag{"player", "body.drag", 0.0f, 0.0f, 50.0f};
inline constexpr FloatTunable kBodyCapsuleRadius{"player", "body.capsule_radius", 0.35f, 0.05f, 2.0f};
inline constexpr FloatTunable kBodyCapsuleHeight{"player", "body.capsule_height", 1.3f, 0.1f, 5.0f};
inline constexpr FloatTunable kBodyFootLift{"player", "body.foot_lift", 0.95f, 0.0f, 5.0f};
inline constexpr FloatTunable kBunnyRayForward{"player", "probes.bunny_ray_forward", 0.0f, -1.0f, 3.0f};
inline constexpr FloatTunable kBunnyRayHeight{"player", "probes.bunny_ray_height", 0.3f, -1.0f, 3.0f};
inline constexpr FloatTunable kFrontForward{"player", "probes.front_forward", 0.6f, 0.0f, 3.0f};
inline constexpr FloatTunable kFrontHeight{"player", "probes.front_height", -0.3f, -3.0f, 3.0f};
inline constexpr FloatTunable kGroundCheckHalfHeight{"player", "ground_check.half_height", 1.05f, 0.05f, 5.0f};
inline constexpr FloatTunable kGroundCheckWidth{"player", "ground_check.width", 0.1f, 0.01f, 2.0f};
inline constexpr FloatTunable kLabelHeight{"player", "label.height", 1.0f, 0.0f, 5.0f};
inline constexpr FloatTunable kCameraFollowSpeed{"player", "camera.follow_speed", 5.0f, 0.0f, 100.0f};
inline constexpr FloatTunable kCameraOffsetX{"player", "camera.offset_x", 0.0f, -50.0f, 50.0f};
inline constexpr FloatTunable kCameraOffsetY{"player", "camera.offset_y", 4.5f, -50.0f, 50.0f};
inline constexpr FloatTunable kCameraOffsetZ{"player", "camera.offset_z", -7.5f, -50.0f, 50.0f};
inline constexpr FloatTunable kCameraKeepWidthAspect{"player", "camera.keep_width_aspect", 1.0f, 0.0f, 4.0f};
}  // namespace player

// The eight computer-controlled characters.
namespace bots {
inline constexpr FloatTunable kSpeed{"bots", "speed", 3.0f, 0.0f, 20.0f};
inline constexpr FloatTunable kBodyMass{"bots", "body.mass", 1.0f, 0.01f, 100.0f};
inline constexpr FloatTunable kBodyCapsuleRadius{"bots", "body.capsule_radius", 0.35f, 0.05f, 2.0f};
inline constexpr FloatTunable kBodyCapsuleHeight{"bots", "body.capsule_height", 1.3f, 0.1f, 5.0f};
inline constexpr FloatTunable kBodyFootLift{"bots", "body.foot_lift", 0.15f, 0.0f, 1.0f};
inline constexpr FloatTunable kFrontForward{"bots", "probes.front_forward", 0.8f, 0.0f, 3.0f};
inline constexpr FloatTunable kFrontHeight{"bots", "probes.front_height", 0.4f, -1.0f, 3.0f};
inline constexpr FloatTunable kFootForward{"bots", "probes.foot_forward", 0.0f, -1.0f, 3.0f};
inline constexpr FloatTunable kFootHeight{"bots", "probes.foot_height", 0.3f, -1.0f, 3.0f};
inline constexpr FloatTunable kLabelHeight{"bots", "label.height", 1.9f, 0.0f, 5.0f};
}  // namespace bots

// The floor's coins.
namespace floor {
inline constexpr IntTunable kCoinCount{"floor", "coinCount", 40, 0, 10000};
}  // namespace floor

// The match scene: light, music, and the autopilot that plays the player headless.
namespace match {
inline constexpr FloatTunable kLightPitch{"match", "light.pitch", 50.0f, -90.0f, 90.0f};
inline constexpr FloatTunable kLightYaw{"match", "light.yaw", -30.0f, -360.0f, 360.0f};
inline constexpr FloatTunable kLightIntensity{"match", "light.intensity", 1.0f, 0.0f, 4.0f};
inline constexpr BoolTunable kMusicLoop{"match", "music.loop", true};
inline constexpr IntTunable kAutopilotDirections{"match", "autopilot.directions", 16, 4, 64};
inline constexpr FloatTunable kAutopilotLookAhead{"match", "autopilot.look_ahead", 0.8f, 0.2f, 10.0f};
inline constexpr IntTunable kAutopilotProbes{"match", "autopilot.probes", 8, 1, 20};
inline constexpr FloatTunable kAutopilotProbeDepth{"match", "autopilot.probe_depth", 2.0f, 0.5f, 10.0f};
inline constexpr FloatTunable kAutopilotFallDepth{"match", "autopilot.fall_depth", 20.0f, 0.5f, 100.0f};
inline constexpr FloatTunable kAutopilotWallProbe{"match", "autopilot.wall_probe", 1.2f, 0.1f, 10.0f};
inline constexpr FloatTunable kAutopilotKeepHeading{"match", "autopilot.keep_heading", 1.5f, 0.0f, 10.0f};
inline constexpr FloatTunable kAutopilotTurnRate{"match", "autopilot.turn_rate", 3.0f, 0.5f, 60.0f};
inline constexpr FloatTunable kAutopilotRunSpeed{"match", "autopilot.run_speed", 4.0f, 0.5f, 50.0f};
inline constexpr FloatTunable kAutopilotDragPixels{"match", "autopilot.drag_pixels", 3.0f, 0.5f, 50.0f};
}  // namespace match

// The menu and the shop: the shop's own prices of the first items, by item index, each from 0
// to the highest price a catalogue may hold.
namespace menu {
inline constexpr IntListTunable kBunnySkinPrices{"menu", "skins.bunny_prices", 0, int(kMaxPrice)};
inline constexpr IntListTunable kCatSkinPrices{"menu", "skins.cat_prices", 0, int(kMaxPrice)};
inline constexpr IntListTunable kBearSkinPrices{"menu", "skins.bear_prices", 0, int(kMaxPrice)};
inline constexpr IntListTunable kFacePrices{"menu", "faces.prices", 0, int(kMaxPrice)};
}  // namespace menu

}  // namespace tunable
