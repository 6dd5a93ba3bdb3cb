// Transforms: world and local poses through parents, the move and turn operations, Euler angles.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace {

// Checks world and local poses on small object trees built in a fresh engine for each test.
// Positions and directions are compared component by component within a tolerance, while the Euler
// round trip compares the rotations that the angles make. The last part puts a counting component
// into a tree in several ways, then writes to the top and to a side branch and looks at how far
// its count has moved.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
  GameObject* parent = engine.CreateGameObject("P");
  GameObject* child = engine.CreateGameObject("C", parent);
  // The local position is set before the parent moves, so the child's world position has to follow
  // from the parent's later pose: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and shifts
  // up by 2.
  child->transform().SetLocalPosition({1, 0, 0});
  parent->transform().SetPosition({0, 2, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  // +90 degrees about y turns +x onto -z.
  ExpectNear(child->transform().position(), {0, 2, -2});
  // A world write is turned back through the parent: the offset from the parent is (0, -2, 0), the
  // turn about y leaves it as it is, and the scale of 2 halves it to a local y of -1.
  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().localPosition(), {0, -1, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  GameObject* a = engine.CreateGameObject("A");
  GameObject* b = engine.CreateGameObject("B");
  a->transform().SetPosition({3, 0, 0});
  b->transform().SetPosition({1, 1, 1});
  // The local position is worked out anew so that the world one stays put: (1, 1, 1) less the
  // parent's (3, 0, 0) is (-2, 1, 1).
  b->SetParent(a);
  ExpectNear(b->transform().position(), {1, 1, 1});
  ExpectNear(b->transform().localPosition(), {-2, 1, 1});
  EXPECT_EQ(a->GetChild(0), b);
  // A parented object leaves the root list, so A alone remains there.
  EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(TransformTest, TranslateInOwnOrWorldAxes) {
  GameObject* o = engine.CreateGameObject("O");
  o->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o->transform().forward(), {1, 0, 0});
  // Without a Space argument the move runs along the object's own axes, so 2 along its z, which
  // now points down +x, lands at (2, 0, 0).
  o->transform().Translate({0, 0, 2});
  ExpectNear(o->transform().position(), {2, 0, 0});
  o->transform().Translate({0, 0, 2}, Space::World);
  ExpectNear(o->transform().position(), {2, 0, 2});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  GameObject* o = engine.CreateGameObject("O");
  o->transform().SetPosition({1, 1, 1});
  o->transform().LookAt({1, 1, -4});
  ExpectNear(o->transform().forward(), {0, 0, -1});
  ExpectNear(o->transform().up(), {0, 1, 0});
}

struct EulerCase {
  Vector3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, AnglesReadBackAsWritten) {
  const Vector3 in = GetParam().degrees;
  const Vector3 out = EulerAngles(EulerRotation(in));
  const Quaternion a = EulerRotation(in), b = EulerRotation(out);
  // A quaternion and its negative are the same rotation, hence the absolute value. The angles
  // themselves are not compared, because different triples can name one rotation, as 300 and -60
  // about y do.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << in.x << "," << in.y << "," << in.z;
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 180, 0}}, EulerCase{{30, 45, 60}},
                                           EulerCase{{-20, 300, 10}}, EulerCase{{89, 0, 0}},
                                           EulerCase{{0, 0, 270}}));

TEST_F(TransformTest, RotateAboutWorldYTurnsClockwiseSeenFromAbove) {
  GameObject* o = engine.CreateGameObject("O");
  o->transform().Rotate({0, 90, 0}, Space::World);
  ExpectNear(o->transform().forward(), {1, 0, 0});
  ExpectNear(o->transform().eulerAngles(), {0, 90, 0}, 1e-3f);
}

// Hears every write to its object's transform or to one above it.
class PoseHearer final : public Component {
 public:
  int heard = 0;

 protected:
  void OnTransformChanged() override { ++heard; }
  bool HearsTransform() const override { return true; }
};

// However a hearer comes to sit deep in a tree (added last, moved in, copied), a write at the top
// reaches it, and one to a branch beside it does not.
struct HearerCase {
  // Becomes part of the test's name through the generator below, so it must be unique and hold
  // only letters, digits and underscores.
  const char* name;
  // Builds root > a > b with a hearer somewhere under root; returns the hearer.
  std::function<PoseHearer*(Engine&, GameObject& root)> build;
};

// Takes WithParamInterface rather than TestWithParam, which would bring in a second testing::Test
// base beside the fixture's.
class TransformHearerTest : public TransformTest, public ::testing::WithParamInterface<HearerCase> {};

TEST_P(TransformHearerTest, AWriteAboveReachesAHearerDeepInTheTree) {
  GameObject* root = engine.CreateGameObject("Root");
  GameObject* beside = engine.CreateGameObject("Beside", root);
  engine.CreateGameObject("Leaf", beside);
  PoseHearer* hearer = GetParam().build(engine, *root);
  ASSERT_NE(hearer, nullptr);
  ASSERT_TRUE(hearer->gameObject() == root || hearer->gameObject()->IsChildOf(root));
  // Building the tree may already have been heard, as when a branch is moved, so only the steps
  // from this count on matter.
  const int before = hearer->heard;
  root->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(hearer->heard, before + 1);
  beside->transform().SetPosition({0, 1, 0});
  EXPECT_EQ(hearer->heard, before + 1);
  root->transform().Rotate({0, 30, 0});
  EXPECT_EQ(hearer->heard, before + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TransformHearerTest,
    ::testing::Values(
        HearerCase{"AddedToAGrandchild",
                   [](Engine& e, GameObject& root) {
                     GameObject* b = e.CreateGameObject("B", e.CreateGameObject("A", &root));
                     return b->AddComponent<PoseHearer>();
                   }},
        HearerCase{"BranchMovedUnderTheTree",
                   [](Engine& e, GameObject& root) {
                     // The hearer is added while A is still a root of its own; it comes under the
                     // tree only when the whole branch moves.
                     GameObject* a = e.CreateGameObject("A");
                     GameObject* b = e.CreateGameObject("B", a);
                     auto* hearer = b->AddComponent<PoseHearer>();
                     a->SetParent(e.CreateGameObject("Mid", &root));
                     return hearer;
                   }},
        HearerCase{"CopiedInto",
                   [](Engine& e, GameObject& root) {
                     GameObject* a = e.CreateGameObject("A");
                     e.CreateGameObject("B", a)->AddComponent<PoseHearer>();
                     // The original A and its hearer stay outside the tree; the hearer returned
                     // belongs to the copy of B, the first child of the copied A.
                     GameObject* copy = e.Instantiate(*a, &root);
                     return copy->GetChild(0)->GetComponent<PoseHearer>();
                   }},
        HearerCase{"OnTheTopItself",
                   [](Engine&, GameObject& root) { return root.AddComponent<PoseHearer>(); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
