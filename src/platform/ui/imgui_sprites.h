#pragma once
// The UI's sprites, drawn from their names with ImGui shapes: "panel" (a rounded card),
// "button" (a rounded key with a lip), "round" (a round key), "coin", "frame" (an outlined
// window), "burst" (rays of light round the centre), "sound_on" / "sound_off" (a speaker, with
// waves or crossed out); an empty or unknown name fills the rectangle with the colour.
#include <string>

#include <imgui.h>

#include "platform/core/math.h"

// A colour as ImGui packs it.
ImU32 ToImColor(const Color& c);

void DrawSprite(ImDrawList* list, const std::string& sprite, const ImVec2& min, const ImVec2& max, const Color& color,
                float scale);
