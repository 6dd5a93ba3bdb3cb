/*
 * Gathers the typed constants into one list of plain declarations and looks entries up by file and
 * key. Each typed constant turns into a TunableDecl through its conversion operator as the list is
 * built. A new constant must also be added here, or FindTunable returns null for it.
 */
#include "content/tunable_keys.h"

#include <algorithm>

const std::vector<TunableDecl>& TunableDecls() {
  using namespace tunable;
  // Built once, on the first call, and not changed afterwards, so references and pointers into it
  // stay valid for callers.
  static const std::vector<TunableDecl> decls = {
      player::kSpeed,
      player::kJumpForce,
      player::kDragSpeed,
      player::kDragJumpForce,
      player::kBodyMass,
      player::kBodyDrag,
      player::kBodyCapsuleRadius,
      player::kBodyCapsuleHeight,
      player::kBodyFootLift,
      player::kBunnyRayForward,
      player::kBunnyRayHeight,
      player::kFrontForward,
      player::kFrontHeight,
      player::kGroundCheckHalfHeight,
      player::kGroundCheckWidth,
      player::kLabelHeight,
      player::kCameraFollowSpeed,
      player::kCameraOffsetX,
      player::kCameraOffsetY,
      player::kCameraOffsetZ,
      player::kCameraKeepWidthAspect,
      bots::kSpeed,
      bots::kBodyMass,
      bots::kBodyCapsuleRadius,
      bots::kBodyCapsuleHeight,
      bots::kBodyFootLift,
      bots::kFrontForward,
      bots::kFrontHeight,
      bots::kFootForward,
      bots::kFootHeight,
      bots::kLabelHeight,
      floor::kCoinCount,
      match::kLightPitch,
      match::kLightYaw,
      match::kLightIntensity,
      match::kMusicLoop,
      match::kAutopilotDirections,
      match::kAutopilotLookAhead,
      match::kAutopilotProbes,
      match::kAutopilotProbeDepth,
      match::kAutopilotFallDepth,
      match::kAutopilotWallProbe,
      match::kAutopilotKeepHeading,
      match::kAutopilotTurnRate,
      match::kAutopilotRunSpeed,
      match::kAutopilotDragPixels,
      menu::kBunnySkinPrices,
      menu::kCatSkinPrices,
      menu::kBearSkinPrices,
      menu::kFacePrices,
  };
  return decls;
}

// Both parts must match, because files share key names: "speed" is in "player" and "bots", so
// asking for "bots" passes over the player entry and finds the one with default 3.
const TunableDecl* FindTunable(std::string_view file, std::string_view key) {
  const auto& decls = TunableDecls();
  const auto it = std::find_if(decls.begin(), decls.end(),
                               [&](const TunableDecl& d) { return d.file == file && d.key == key; });
  return it == decls.end() ? nullptr : &*it;
}
