#pragma once
// How far down the screen the sky can show. The sky is drawn after the opaque surfaces, on the
// pixels nothing covered; its full-screen pass still tests the depth of every pixel, so it is
// kept to the rows above those the lava's sheets are sure to cover.
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/camera_view.h"

// The lowest pixel row (0 the bottom) the sky may show in, for opaque lava sheets drawn before
// it: world matrices of the lava grid (x and z in [-0.5, 0.5] at y 0), upright and unturned,
// their surface waved up or down by at most `wave`. Rows below are covered on every column;
// 0 when that holds for no row.
int SkyLowestRow(const CameraView& camera, const std::vector<glm::mat4>& sheets, float wave);
