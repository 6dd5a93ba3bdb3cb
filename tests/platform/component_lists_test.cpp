// Components are looked up by class without dynamic_cast, and the engine keeps a list per class
// in scene order; both must answer what a walk of the scene with dynamic_cast answers, through
// base classes, copies, moves, activation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {

// Small scenes are built here and the engine's answers are compared with a reference found the
// slow way. WalkAll flattens the scene, WalkedComponents filters it with dynamic_cast, and Listed
// fetches the engine's own list as Component pointers, so that the two vectors compare directly,
// order included. Single lookups through GetComponent are held to the same standard. Destroy only
// queues its work, so the tests with fixed steps run engine.Frame before they look at the result.
class Probe : public Behaviour {};
class Heard {  // an interface beside Component, as game behaviours implement them
 public:
  virtual ~Heard() = default;
};
// Heard is a second base, so its part of the object may lie at another address than the Component
// part. A lookup by Heard therefore has to convert the pointer, not just reinterpret it.
class LoudProbe final : public Probe, public Heard {};

// Depth first, with a parent before its children and siblings in their stored order; this defines
// scene order for the tests. It appends to out without clearing it.
void WalkAll(const std::vector<std::unique_ptr<GameObject>>& list, std::vector<GameObject*>& out) {
  for (const auto& o : list) {
    out.push_back(o.get());
    WalkAll(o->children(), out);
  }
}

template <class T>
std::vector<Component*> WalkedComponents(const Engine& engine) {
  std::vector<GameObject*> objects;
  WalkAll(engine.roots(), objects);
  std::vector<Component*> found;
  for (GameObject* o : objects) {
    for (const auto& c : o->components()) {
      // The Component pointer is kept, not the cast result, so that lists for different classes
      // have one comparable type.
      if (dynamic_cast<T*>(c.get())) found.push_back(c.get());
    }
  }
  return found;
}

template <class T>
std::vector<Component*> Listed(const Engine& engine) {
  std::vector<Component*> found;
  // The implicit conversion to Component* means T must derive from Component; an interface such as
  // Heard would not compile here.
  for (T* c : engine.Components<T>()) found.push_back(c);
  return found;
}

// The holder carries four components in a fixed order, and several classes match more than one of
// them. Asking for MeshRenderer must give plain at index 1, although skinned at index 2 is one
// too, while asking for SkinnedMeshRenderer must skip plain.
TEST(ComponentLookup, FindsTheFirstComponentOfAClassOrOfOneDerivedFromIt) {
  Engine engine;
  GameObject* holder = engine.CreateGameObject("holder");
  auto* box = holder->AddComponent<BoxCollider>();
  auto* plain = holder->AddComponent<MeshRenderer>(MeshKind::Box, nullptr);
  auto* skinned = holder->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalBody, nullptr);
  auto* loud = holder->AddComponent<LoudProbe>();
  GameObject* copy = engine.Instantiate(*holder);
  GameObject* skinnedOnly = engine.CreateGameObject("skinned only");
  auto* lone = skinnedOnly->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalFace, nullptr);

  // The copy answers with its own components in the same places.
  auto inCopy = [&](const Component* original) -> Component* {
    // A class the holder lacks must be missing from the copy as well, so null maps to null.
    if (!original) return nullptr;
    for (size_t i = 0; i < holder->components().size(); ++i) {
      // Pairs components by index, which holds only while neither object gains or loses one after
      // the copy is made.
      if (holder->components()[i].get() == original) return copy->components()[i].get();
    }
    return nullptr;
  };
  struct Case {
    const char* asked;
    // Each lambda captures nothing, so it converts to this plain function pointer, and its stated
    // return type brings the different classes to one type.
    Component* (*find)(const GameObject&);
    Component* expected;
  };
  const Case cases[] = {
      {"Collider", [](const GameObject& o) -> Component* { return o.GetComponent<Collider>(); }, box},
      {"BoxCollider", [](const GameObject& o) -> Component* { return o.GetComponent<BoxCollider>(); }, box},
      {"SphereCollider", [](const GameObject& o) -> Component* { return o.GetComponent<SphereCollider>(); }, nullptr},
      {"MeshRenderer", [](const GameObject& o) -> Component* { return o.GetComponent<MeshRenderer>(); }, plain},
      {"SkinnedMeshRenderer", [](const GameObject& o) -> Component* { return o.GetComponent<SkinnedMeshRenderer>(); }, skinned},
      {"Behaviour", [](const GameObject& o) -> Component* { return o.GetComponent<Behaviour>(); }, loud},
      {"Probe", [](const GameObject& o) -> Component* { return o.GetComponent<Probe>(); }, loud},
      {"Camera", [](const GameObject& o) -> Component* { return o.GetComponent<Camera>(); }, nullptr},
      {"Component", [](const GameObject& o) -> Component* { return o.GetComponent<Component>(); }, box},
  };
  for (int round = 0; round < 2; ++round) {  // the second time every answer is a remembered one
    for (const Case& c : cases) {
      EXPECT_EQ(c.find(*holder), c.expected) << c.asked << ", round " << round;
      EXPECT_EQ(c.find(*copy), inCopy(c.expected)) << c.asked << " on the copy, round " << round;
    }
    // The same question gave index 1 on the holder and must give index 0 here, so an answer
    // remembered for one object must not be used for another.
    EXPECT_EQ(skinnedOnly->GetComponent<MeshRenderer>(), lone) << "a base class finds a derived one first";
    EXPECT_EQ(skinnedOnly->GetComponent<Collider>(), nullptr);
  }
  Heard* heard = holder->GetComponent<Heard>();
  EXPECT_EQ(heard, static_cast<Heard*>(loud)) << "an interface is found through its cross cast";
  EXPECT_EQ(skinnedOnly->GetComponent<Heard>(), nullptr);
  // The holder has no children, so both results show that the search includes the object it starts
  // from.
  EXPECT_EQ(holder->GetComponentsInChildren<MeshRenderer>(), (std::vector<MeshRenderer*>{plain, skinned}));
}

TEST(ComponentLists, ABaseClassListHoldsEveryDerivedOneInSceneOrder) {
  Engine engine;
  GameObject* level = engine.CreateGameObject("level");
  GameObject* late = engine.CreateGameObject("late");
  late->AddComponent<MeshRenderer>(MeshKind::Box, nullptr);
  EXPECT_EQ(Listed<MeshRenderer>(engine), WalkedComponents<MeshRenderer>(engine)) << "made from the scene";
  // Added after the list exists, under an object that comes first: placed before the later root.
  engine.CreateGameObject("body", level)->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalBody, nullptr);
  // Added after the body's renderer, yet it must be listed before it, because the walk reaches
  // level before its child. The expected order is level, body, late.
  level->AddComponent<MeshRenderer>(MeshKind::HexTile, nullptr);
  EXPECT_EQ(Listed<MeshRenderer>(engine), WalkedComponents<MeshRenderer>(engine));
  EXPECT_EQ(Listed<SkinnedMeshRenderer>(engine), WalkedComponents<SkinnedMeshRenderer>(engine));
  late->SetParent(level);  // now inside the level, after the body
  EXPECT_EQ(Listed<MeshRenderer>(engine), WalkedComponents<MeshRenderer>(engine));
  // Child 0 is the body, since late joined the level after it. It held the only skinned renderer,
  // so that list must end up empty while the base list keeps two entries.
  engine.Destroy(level->GetChild(0));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(Listed<MeshRenderer>(engine), WalkedComponents<MeshRenderer>(engine));
  EXPECT_TRUE(Listed<SkinnedMeshRenderer>(engine).empty());
}

// Each step removes the current winner in a different way: by depth, an inactive parent,
// disabling, then destruction. With equal depths scene order decides, so deeper beats twin because
// holder was created before it.
TEST(ComponentLists, TheMainCameraIsTheDeepestActiveEnabledOneAndTheFirstAmongEquals) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* first = engine.CreateGameObject("first")->AddComponent<Camera>();
  GameObject* holder = engine.CreateGameObject("holder");
  auto* deeper = engine.CreateGameObject("deeper", holder)->AddComponent<Camera>();
  auto* twin = engine.CreateGameObject("twin")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  deeper->depth = 1.0f;
  twin->depth = 1.0f;
  EXPECT_EQ(Camera::main(), deeper);
  holder->SetActive(false);
  EXPECT_EQ(Camera::main(), twin) << "a camera under an inactive parent is not the main one";
  twin->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  engine.Destroy(first->gameObject());
  engine.Frame(1.0f / 60.0f);
  // Two cameras still exist, but one is under an inactive parent and the other is disabled, so
  // neither may be used as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
}

// Many mixed changes, each checked against the walk: the lists, the lookups and the cached
// active-in-hierarchy flag must never fall out of step with the scene.
TEST(ComponentLists, RandomChangesKeepListsLookupsAndActivityInStepWithTheWalk) {
  Engine engine{EngineOptions{.seed = 1}};
  // Fixed seeds make the run repeatable, so the step number in a failure message is enough to find
  // the change that caused it.
  Random random(11);
  std::vector<Handle<GameObject>> objects;
  auto anyLive = [&]() -> GameObject* {
    // Handles of destroyed objects test false and are dropped first, so the pick below cannot
    // return a dead object. The upper bound of Range is exclusive, as the indexing needs.
    std::erase_if(objects, [](const Handle<GameObject>& h) { return !h; });
    return objects.empty() ? nullptr : objects[random.Range(0, static_cast<int>(objects.size()))].get();
  };
  auto addSome = [&random](GameObject* o) {
    switch (random.Range(0, 4)) {
      case 0: o->AddComponent<Probe>(); break;
      case 1: o->AddComponent<LoudProbe>(); break;
      case 2: o->AddComponent<MeshRenderer>(MeshKind::Box, nullptr); break;
      default: o->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalFace, nullptr); break;
    }
  };
  engine.Components<Probe>();  // one list made before the scene, one after it has grown
  for (int step = 0; step < 500; ++step) {
    GameObject* target = anyLive();
    // With nothing alive the only possible action is to create, so the actions below can use
    // target without a null check.
    const int action = target ? random.Range(0, 9) : 0;
    switch (action) {
      case 0:
      case 1: {
        GameObject* created = engine.CreateGameObject("o", random.Range(0, 3) == 0 ? nullptr : target);
        addSome(created);
        objects.emplace_back(created);
        break;
      }
      case 2: addSome(target); break;
      case 3: target->SetActive(!target->activeSelf()); break;
      // Nothing here stops the new parent from being the target itself or one of its descendants,
      // so such requests are part of what is tried.
      case 4: target->SetParent(random.Range(0, 2) == 0 ? nullptr : anyLive()); break;
      // The destroy waits for a later action 8, and the checks at the end of every step also run
      // in between.
      case 5: engine.Destroy(target); break;
      case 6:
        // Taking the front component changes which one is the first match, which a remembered
        // lookup has to notice. The check is needed because front on an empty vector is undefined.
        if (!target->components().empty()) engine.Destroy(target->components().front().get());
        break;
      case 7: objects.emplace_back(engine.Instantiate(*target, target->parent())); break;
      case 8: engine.Frame(1.0f / 60.0f); break;  // carries out the destroys
    }
    // From here on this list has to be kept up by changes, having been built from a scene that
    // already has objects in it.
    if (step == 100) engine.Components<MeshRenderer>();
    std::vector<GameObject*> all;
    WalkAll(engine.roots(), all);
    for (GameObject* o : all) {
      // The parent's own flag can be relied on because the walk puts parents first, so it was
      // already checked in this loop.
      const bool active = o->activeSelf() && (!o->parent() || o->parent()->activeInHierarchy());
      ASSERT_EQ(o->activeInHierarchy(), active) << "step " << step;
      const auto& cs = o->components();
      // The null pointer argument only carries the class to search for and is not dereferenced.
      auto firstOf = [&cs](auto* typed) -> Component* {
        using T = std::remove_pointer_t<decltype(typed)>;
        for (const auto& c : cs) {
          if (dynamic_cast<T*>(c.get())) return c.get();
        }
        return nullptr;
      };
      ASSERT_EQ(o->GetComponent<Probe>(), firstOf(static_cast<Probe*>(nullptr))) << "step " << step;
      ASSERT_EQ(o->GetComponent<MeshRenderer>(), firstOf(static_cast<MeshRenderer*>(nullptr))) << "step " << step;
      ASSERT_EQ(o->GetComponent<LoudProbe>(), firstOf(static_cast<LoudProbe*>(nullptr))) << "step " << step;
    }
    ASSERT_EQ(Listed<Probe>(engine), WalkedComponents<Probe>(engine)) << "step " << step;
    // Asking earlier would build the list too soon and lose the case of one made late.
    if (step >= 100) ASSERT_EQ(Listed<MeshRenderer>(engine), WalkedComponents<MeshRenderer>(engine)) << "step " << step;
  }
}

}  // namespace
