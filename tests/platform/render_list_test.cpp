// What the renderer gathers from a scene: batches, their order, the view's conventions.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"
#include "platform/render/screen_clip.h"

#include <map>

namespace {
// Builds small scenes in an Engine, gathers them with CollectRenderList and checks the batches
// that come back, without drawing a pixel. Tiles made by the fixture start from one shared
// material, so they part into batches only through what a test changes afterwards, such as a clip
// or a blend set-up. A collection shows the scene as it stands at that moment, so changes have to
// come before it. The animal test advances the engine between two collections to compare poses,
// and the last test checks the camera's projection on its own, with no scene.
MaterialRef Opaque() { return std::make_shared<Material>("tile", Color(0.3f, 0.8f, 0.3f, 1.0f)); }

// The blend set-ups a material switches between: factors, depth writes, keywords, queue.
void SetMode(Material& m, int src, int dst, int zWrite, const char* keyword, int queue) {
  m.SetInt("_SrcBlend", src);
  m.SetInt("_DstBlend", dst);
  m.SetInt("_ZWrite", zWrite);
  // All three keywords go off first, so that a material switched from one mode to another keeps
  // none from the mode before; a null keyword leaves all of them off.
  for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) m.DisableKeyword(k);
  if (keyword) m.EnableKeyword(keyword);
  m.SetRenderQueue(queue);
}

// gtest builds a new fixture for each test, so no object or texture slot carries over from one
// test to the next.
class RenderListTest : public ::testing::Test {
 protected:
  GameObject* Tile(const Vector3& at) {
    GameObject* o = engine_.CreateGameObject("tile");
    o->transform().SetPosition(at);
    o->AddComponent<MeshRenderer>(MeshKind::HexTile, shared_);
    return o;
  }
  RenderList Collect() { return CollectRenderList(engine_, Vector2(640, 360), textures_); }

  Engine engine_;
  MaterialRef shared_ = Opaque();
  // Kept for the whole test, so that a layer looked up after a collection can be compared with the
  // one an instance was given.
  TextureSlots textures_;
};

TEST(RenderList, EveryTileOfOneSetUpIsOneBatchWhateverItsNumberAndOwnColour) {
  for (int n : {1, 50, 3000}) {
    Engine engine;
    const MaterialRef shared = Opaque();
    for (int i = 0; i < n; ++i) {
      GameObject* o = engine.CreateGameObject("tile");
      // Rows of 60 by integer division: tile 125 stands at x = 5, z = 2, and 3000 tiles fill 50
      // rows.
      o->transform().SetPosition(Vector3(i % 60, 0, i / 60));
      // Seven different reds go round (tile 10 gets 3/7), so a batch split by colour would show up
      // as more than one.
      o->AddComponent<MeshRenderer>(MeshKind::HexTile, shared)->material().SetColor(Color(i % 7 / 7.0f, 0.5f, 0.5f, 1));
    }
    TextureSlots textures;
    const RenderList list = CollectRenderList(engine, Vector2(640, 360), textures);
    ASSERT_EQ(list.batches.size(), 1u) << n;
    EXPECT_EQ(list.batches[0].kind, BatchKind::Tiles);
    EXPECT_EQ(list.batches[0].instances.size(), static_cast<size_t>(n));
  }
}

// What stands under a ScreenClip batches apart, one batch per rectangle (however many objects
// share it), nearest clip first; a disabled clip cuts nothing.
TEST_F(RenderListTest, ClippedObjectsBatchApartByTheirRectangle) {
  const glm::vec4 list{10, 20, 300, 200}, other{0, 0, 50, 50};
  Tile({0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    GameObject* card = Tile({1.0f + i, 0, 0});
    card->AddComponent<ScreenClip>()->rect = list;
    Tile({1.0f + i, 1, 0})->SetParent(card);  // under the card's clip
  }
  GameObject* lone = Tile({9, 0, 0});
  lone->AddComponent<ScreenClip>()->rect = other;
  GameObject* inner = Tile({9, 1, 0});
  inner->SetParent(lone);
  inner->AddComponent<ScreenClip>()->rect = list;  // the nearest clip is its own
  GameObject* off = Tile({12, 0, 0});
  off->AddComponent<ScreenClip>()->rect = other;
  off->GetComponent<ScreenClip>()->SetEnabled(false);

  // The key is empty for a batch without a clip. A std::map can order optional vectors of floats,
  // which is why the rectangle is copied into one.
  std::map<std::optional<std::vector<float>>, size_t> counts;
  for (const Batch& b : Collect().batches) {
    std::optional<std::vector<float>> key;
    if (b.clip) key = std::vector<float>{b.clip->x, b.clip->y, b.clip->z, b.clip->w};
    // This has to come before the assignment below, since operator[] creates the key and a second
    // batch with the same rectangle would silently replace the first count.
    EXPECT_EQ(counts.count(key), 0u) << "one batch per rectangle";
    counts[key] = b.instances.size();
  }
  EXPECT_EQ(counts[std::nullopt], 2u) << "the unclipped tile and the one whose clip is off";
  // Three cards, their three children and the inner tile with its own clip make 7. A missing batch
  // would read as 0 here, because operator[] adds an absent key with a zero count.
  EXPECT_EQ((counts[std::vector<float>{10, 20, 300, 200}]), 7u);
  EXPECT_EQ((counts[std::vector<float>{0, 0, 50, 50}]), 1u);
}

TEST_F(RenderListTest, BlendedTilesDrawAfterOpaqueOnesFarToNear) {
  GameObject* camera = engine_.CreateGameObject("camera");
  camera->AddComponent<Camera>();
  Tile({0, 0, 5});
  GameObject* nearFade = Tile({0, 0, 3});
  // The near tile is created before the far one, so the order of creation alone would fail the
  // check on the first faded instance.
  GameObject* farFade = Tile({0, 0, 30});
  for (GameObject* o : {nearFade, farFade}) SetMode(o->GetComponent<MeshRenderer>()->material(), 5, 10, 0, "_ALPHABLEND_ON", 3000);
  // Created last but expected in the middle: its queue of 2450 lies between the opaque tile's 2000
  // and the faded tiles' 3000.
  GameObject* cut = Tile({0, 0, 8});
  SetMode(cut->GetComponent<MeshRenderer>()->material(), 1, 0, 1, "_ALPHATEST_ON", 2450);

  const RenderList list = Collect();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].blend.queue, 2000);
  EXPECT_TRUE(list.batches[1].blend.alphaTest);
  const Batch& faded = list.batches[2];
  EXPECT_TRUE(faded.blend.blends());
  EXPECT_FALSE(faded.blend.zWrite);
  ASSERT_EQ(faded.instances.size(), 2u);
  EXPECT_FLOAT_EQ(faded.instances[0].model[3].z, 30.0f);  // the far one first
}

TEST_F(RenderListTest, OpaqueAgainOnAnOpaqueMaterialIsTheSameBatchAsNeverSet) {
  Tile({0, 0, 0});
  // Writes out the opaque factors, depth writes and a queue of -1 by hand. This must come to the
  // same batch key as the untouched tile beside it, or a tile that has faded and come back would
  // cost a batch of its own.
  SetMode(Tile({1, 0, 0})->GetComponent<MeshRenderer>()->material(), 1, 0, 1, nullptr, -1);
  EXPECT_EQ(Collect().batches.size(), 1u);
}

TEST_F(RenderListTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  GameObject* parent = engine_.CreateGameObject("level");
  GameObject* hidden = Tile({0, 0, 0});
  // The tile itself stays active; only its parent is switched off, so the collection has to heed
  // the whole chain above an object.
  hidden->SetParent(parent);
  parent->SetActive(false);
  Tile({1, 0, 0})->GetComponent<MeshRenderer>()->SetEnabled(false);
  Tile({2, 0, 0});
  EXPECT_EQ(Collect().instanceCount(), 1u);
}

TEST_F(RenderListTest, AnimalsBecomeShapesPosedByTheAnimatorAbove) {
  // The animator sits on the parent, while body and face are separate children with renderers of
  // their own, so both must find it by looking upwards.
  GameObject* character = engine_.CreateGameObject("character");
  auto* animator = character->AddComponent<Animator>();
  GameObject* body = engine_.CreateGameObject("body", character);
  auto* skin = body->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalBody, Opaque());
  skin->SetAnimal(0);
  GameObject* face = engine_.CreateGameObject("face", character);
  auto faceMaterial = std::make_shared<Material>("face");
  faceMaterial->SetTexture("face_happy");
  face->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalFace, faceMaterial);

  const RenderList idle = Collect();
  // Two renderers with different materials still give one batch: the face travels as a decal
  // instance among the body's shapes.
  ASSERT_EQ(idle.batches.size(), 1u);
  const auto& shapes = idle.batches[0].instances;
  EXPECT_GT(shapes.size(), 8u);
  const auto decal = std::find_if(shapes.begin(), shapes.end(), [](const Instance& i) { return i.flags == kFlagDecal; });
  ASSERT_NE(decal, shapes.end());
  EXPECT_EQ(decal->layer, static_cast<float>(textures_.LayerOf("face_happy")));

  animator->Play("Walk");
  engine_.Frame(0.1f);
  engine_.Frame(0.02f);
  const RenderList walking = Collect();
  // The same number of shapes is required first, so that instance 0 stands for the same part in
  // both lists.
  ASSERT_EQ(walking.batches[0].instances.size(), shapes.size());
  EXPECT_NE(walking.batches[0].instances[0].model, shapes[0].model);  // the first foot moved
}

TEST(RenderCameraView, PlusXIsOnTheRightAndRaysGoBackThroughTheirPixel) {
  const CameraView view(Vector3(0.0f), kIdentityRotation, 60.0f, 0.1f, 100.0f, Vector2(640, 360));
  // The view is 640 by 360, so its centre is (320, 180); a point moved only along x must keep y at
  // 180.
  const auto right = view.WorldToScreen(Vector3(2, 0, 10));
  const auto up = view.WorldToScreen(Vector3(0, 2, 10));
  ASSERT_TRUE(right && up);
  EXPECT_GT(right->x, 320.0f);
  EXPECT_NEAR(right->y, 180.0f, 0.01f);
  EXPECT_GT(up->y, 180.0f);  // origin bottom left
  EXPECT_FALSE(view.WorldToScreen(Vector3(0, 0, -5)));  // behind

  const CameraView turned(Vector3(3, 4, 5), LookRotation(Vector3(1, -1, 2)), 50.0f, 0.3f, 200.0f, Vector2(800, 600));
  for (const Vector3& p : {Vector3(10, 0, 20), Vector3(0, 1, 30), Vector3(8, -3, 9)}) {
    const auto pixel = turned.WorldToScreen(p);
    ASSERT_TRUE(pixel);
    const ViewRay ray = turned.ScreenPointToRay(*pixel);
    // Measured from the ray's own origin, so the check holds wherever along the line the ray
    // starts. A dot product above 0.99999 allows about a quarter of a degree.
    const Vector3 toPoint = glm::normalize(p - ray.origin);
    EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f);
  }
}
}  // namespace
