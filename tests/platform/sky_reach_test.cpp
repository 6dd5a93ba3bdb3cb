// How far down the screen the sky can show above the lava's sheets.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_view.h"
#include "platform/render/sky_reach.h"

namespace {

// Checks SkyLowestRow, which gives the lowest screen row, counted from the bottom, where sky may
// still show above flat sheets. Sheet builds a level square at height y, and cameras above, below
// and level with the horizon look at it on a screen 180 rows high. A result of 0 leaves no row
// out.
glm::mat4 Sheet(float y, float width) {
  return glm::scale(glm::translate(glm::mat4(1.0f), Vector3(0.0f, y, 0.0f)), Vector3(width, 1.0f, width));
}

TEST(SkyReachTest, OnlyRowsEverySheetPixelOfWhichIsSureToBeCoveredAreLeftOut) {
  const Vector2 screen(320, 180);
  struct Case {
    const char* view;
    Vector3 eye;
    Vector3 lookAt;
    float width;  // of the sheet
    int lowestAtLeast, lowestAtMost;
  };
  // In the level view the horizon is at row 90 and the sheet ends short of it, so the answer must
  // stay under 90.
  const Case cases[] = {
      {"straight down onto a wide sheet: no sky at all", {0, 20, 0}, {0, 0, 0.01f}, 400, 170, 180},
      {"towards the horizon over a wide sheet: the lower half", {0, 10, 0}, {0, 10, 50}, 400, 60, 89},
      {"from under the lava", {0, -5, 0}, {0, -5, 50}, 400, 0, 0},
      {"down onto a sheet narrower than the view", {0, 20, 0}, {0, 0, 0.01f}, 5, 0, 0},
      {"up, above the horizon", {0, 10, 0}, {0, 60, 20}, 400, 0, 0},
  };
  for (const Case& c : cases) {
    const CameraView camera(c.eye, LookRotation(c.lookAt - c.eye), 60.0f, 0.1f, 500.0f, screen);
    const int lowest = SkyLowestRow(camera, {Sheet(0.0f, c.width)}, 0.22f);
    EXPECT_GE(lowest, c.lowestAtLeast) << c.view;
    EXPECT_LE(lowest, c.lowestAtMost) << c.view;
  }
  // A sheet turned about y is not trusted to cover anything.
  const CameraView down(Vector3(0, 20, 0), LookRotation(Vector3(0, -1, 0.001f)), 60.0f, 0.1f, 500.0f, screen);
  // glm::rotate multiplies on the right, so the turn comes before the scaling; equal widths keep
  // the sheet square.
  EXPECT_EQ(SkyLowestRow(down, {glm::rotate(Sheet(0.0f, 400.0f), 0.3f, Vector3(0, 1, 0))}, 0.22f), 0);
}

}  // namespace
