/*
 * Destroys a single object and checks that its handle is empty after one frame.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

TEST(EngineSmoke, CreatesAndDestroys) {
  Engine engine;
  GameObject* o = engine.CreateGameObject("A");
  Handle<GameObject> h = o;
  EXPECT_TRUE(h);
  engine.Destroy(o);
  engine.Frame(0.016f);
  EXPECT_FALSE(h);
}
