// Finds by name and tag answer from an index; they must give what a walk of the scene gives
// (first active object in depth-first order) through renames, retags, activation, moves,
// copies and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace {

// The walk the index stands in for: active objects only, depth first, in child order.
void Walk(const std::vector<std::unique_ptr<GameObject>>& list, std::vector<GameObject*>& out) {
  for (const auto& o : list) {
    if (!o->activeSelf()) continue;
    out.push_back(o.get());
    Walk(o->children(), out);
  }
}

class SceneIndexTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{.seed = 1}};
  const std::vector<std::string> keys{"A", "B", "C", "Player", "Hex", "Ex", "Untagged", "A(Clone)"};

  std::vector<GameObject*> Walked() const {
    std::vector<GameObject*> all;
    Walk(engine.roots(), all);
    return all;
  }

  // Every find agrees with the walk, for every key in play.
  void ExpectFindsMatchTheWalk(const std::string& when) {
    const std::vector<GameObject*> all = Walked();
    for (const std::string& key : keys) {
      GameObject* named = nullptr;
      GameObject* tagged = nullptr;
      std::vector<GameObject*> allTagged;
      for (GameObject* o : all) {
        if (!named && o->name() == key) named = o;
        if (o->tag() == key) {
          if (!tagged) tagged = o;
          allTagged.push_back(o);
        }
      }
      EXPECT_EQ(engine.Find(key), named) << when << ", name " << key;
      EXPECT_EQ(engine.FindWithTag(key), tagged) << when << ", tag " << key;
      EXPECT_EQ(engine.FindGameObjectsWithTag(key), allTagged) << when << ", all tagged " << key;
    }
  }
};

TEST_F(SceneIndexTest, NamesakesAnswerInSceneOrderThroughRenamesRetagsAndMoves) {
  GameObject* level = engine.CreateGameObject("Level");
  GameObject* floor = engine.CreateGameObject("Floor", level);
  GameObject* first = engine.CreateGameObject("A", floor);
  GameObject* second = engine.CreateGameObject("A");  // a later root: after the whole level
  GameObject* inner = engine.CreateGameObject("A", first);
  EXPECT_EQ(engine.Find("A"), first);

  first->SetName("B");
  EXPECT_EQ(engine.Find("A"), inner) << "the child now comes first";
  EXPECT_EQ(engine.Find("B"), first);
  inner->SetName("C");
  EXPECT_EQ(engine.Find("A"), second);

  first->SetTag("Hex");
  second->SetTag("Hex");
  EXPECT_EQ(engine.FindGameObjectsWithTag("Hex"), (std::vector<GameObject*>{first, second}));
  first->SetTag("Ex");  // a touched tile
  EXPECT_EQ(engine.FindWithTag("Hex"), second);
  EXPECT_EQ(engine.FindWithTag("Ex"), first);

  // Moved under a new parent, an object goes after that parent's other children.
  second->SetParent(floor);
  first->SetTag("Hex");
  EXPECT_EQ(engine.FindGameObjectsWithTag("Hex"), (std::vector<GameObject*>{first, second}));
  first->SetParent(nullptr);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Hex"), (std::vector<GameObject*>{second, first}));
  ExpectFindsMatchTheWalk("after the moves");
}

TEST_F(SceneIndexTest, InactiveObjectsAndTheirChildrenAreSkippedUntilActivated) {
  GameObject* parent = engine.CreateGameObject("B");
  GameObject* child = engine.CreateGameObject("A", parent);
  GameObject* later = engine.CreateGameObject("A");
  child->SetTag("Player");
  parent->SetActive(false);
  EXPECT_EQ(engine.Find("A"), later);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
  EXPECT_TRUE(engine.FindGameObjectsWithTag("Player").empty());
  child->SetName("C");  // renamed while hidden
  parent->SetActive(true);
  EXPECT_EQ(engine.Find("C"), child);
  EXPECT_EQ(engine.Find("A"), later);
  EXPECT_EQ(engine.FindWithTag("Player"), child);
}

TEST_F(SceneIndexTest, AnObjectDestroyedThisFrameIsFoundUntilTheFrameEnds) {
  GameObject* doomed = engine.CreateGameObject("Player");
  engine.CreateGameObject("A", doomed)->SetTag("Hex");
  engine.Destroy(doomed);
  GameObject* successor = engine.CreateGameObject("Player");
  EXPECT_EQ(engine.Find("Player"), doomed);
  EXPECT_NE(engine.FindWithTag("Hex"), nullptr);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.Find("Player"), successor);
  EXPECT_EQ(engine.FindWithTag("Hex"), nullptr);
  EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(SceneIndexTest, CopiesAreIndexedUnderTheirCloneNameAndTheOriginalsTag) {
  GameObject* original = engine.CreateGameObject("A");
  original->SetTag("Hex");
  engine.CreateGameObject("B", original)->SetTag("Hex");
  GameObject* copy = engine.Instantiate(*original);
  EXPECT_EQ(engine.Find("A(Clone)"), copy);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Hex").size(), 4u);
  ExpectFindsMatchTheWalk("after a copy");
}

// Many mixed changes, checked against the walk after each one: swaps inside the buckets,
// renames back and forth and objects leaving must never leave the index out of step.
TEST_F(SceneIndexTest, RandomChangesKeepEveryFindInStepWithTheWalk) {
  Random random(7);
  std::vector<Handle<GameObject>> objects;
  const std::vector<std::string> names{"A", "B", "C", "Player"};
  const std::vector<std::string> tags{"Hex", "Ex", "Untagged", "Player"};
  auto pick = [&random](const auto& list) { return list[random.Range(0, static_cast<int>(list.size()))]; };
  auto anyLive = [&]() -> GameObject* {
    std::erase_if(objects, [](const Handle<GameObject>& h) { return !h; });
    return objects.empty() ? nullptr : pick(objects).get();
  };
  for (int step = 0; step < 400; ++step) {
    GameObject* target = anyLive();
    const int action = target ? random.Range(0, 8) : 0;
    switch (action) {
      case 0:
      case 1: {
        GameObject* parent = random.Range(0, 3) == 0 ? nullptr : target;
        GameObject* created = engine.CreateGameObject(pick(names), parent);
        created->SetTag(pick(tags));
        objects.emplace_back(created);
        break;
      }
      case 2: target->SetName(pick(names)); break;
      case 3: target->SetTag(pick(tags)); break;
      case 4: target->SetActive(!target->activeSelf()); break;
      case 5: target->SetParent(random.Range(0, 2) == 0 ? nullptr : anyLive()); break;
      case 6: engine.Destroy(target); break;
      case 7:
        if (random.Range(0, 4) == 0) engine.Frame(1.0f / 60.0f);  // carries out the destroys
        else objects.emplace_back(engine.Instantiate(*target, target->parent()));
        break;
    }
    ExpectFindsMatchTheWalk("step " + std::to_string(step));
    if (HasFailure()) return;
  }
}

}  // namespace
