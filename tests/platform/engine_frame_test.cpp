// The frame loop: hook order, snapshot semantics, deferred destruction and scene reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Drives an Engine frame by frame and compares the sequence of hooks it calls with the expected
// one. The Recorders write to this one shared list, the fixture empties it before each test, and
// many tests clear it again just before the frame they check, so that setup hooks stay out of the
// comparison. Changes to the scene are made either between frames or from inside a Recorder's
// update, because the engine treats the two differently. The last tests cover lookup, failing
// hooks, scene loading and copying of object trees.
std::vector<std::string> g_events;

// Appends "<name>.<hook>" for every hook it receives.
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The hook is recorded first, so "Update" stays in the list even when the callback throws. The
    // test for empty is needed because calling an empty std::function throws.
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Lets a test act from inside the update pass. Left empty, the Recorder only records.
  std::function<void(Recorder&)> onUpdate;

 private:
  // Reads the object's name at the time of the call, so the owner must still be reachable in
  // OnDestroy.
  void Note(const char* hook) { g_events.push_back(gameObject()->name() + "." + hook); }
};

class EngineFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  Engine engine{EngineOptions{.seed = 1}};
  static constexpr float kDt = 1.0f / 60.0f;

  // On an active object outside a scene build, Awake and OnEnable have already run when this
  // returns. The engine owns the result, so the pointer dangles once a frame has carried out a
  // Destroy.
  Recorder* Spawn(const std::string& name, GameObject* parent = nullptr) {
    return engine.CreateGameObject(name, parent)->AddComponent<Recorder>();
  }
};

TEST_F(EngineFrameTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  Spawn("A");
  // No frame has run yet: these two hooks come from adding the component, while Start waits for a
  // frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(EngineFrameTest, ObjectCreatedDuringTheUpdatePassTicksFromTheNextFrame) {
  Recorder* a = Spawn("A");
  engine.Frame(kDt);
  a->onUpdate = [this](Recorder& self) {
    self.onUpdate = nullptr;
    Spawn("B");
  };
  g_events.clear();
  engine.Frame(kDt);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Update", "B.Awake", "B.OnEnable"}));
  g_events.clear();
  engine.Frame(kDt);
  // B.Start comes before A.Update: pending Starts run ahead of the whole update pass, not just
  // ahead of their own object's update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"B.Start", "A.Update", "B.Update"}));
}

TEST_F(EngineFrameTest, DestroyedDuringThePassIsSkippedAndGoesAtTheEndOfTheFrame) {
  Recorder* a = Spawn("A");
  Recorder* b = Spawn("B");
  engine.Frame(kDt);
  Handle<GameObject> bHandle = b->gameObject();
  Handle<Recorder> bBehaviour = b;
  // The handle is captured by value, so the callback has its own copy to test.
  a->onUpdate = [this, bHandle](Recorder&) {
    engine.Destroy(bHandle.get());
    // Still there until the end of the frame.
    EXPECT_TRUE(bHandle);
    EXPECT_EQ(GameObject::Find("B"), bHandle.get());
  };
  g_events.clear();
  engine.Frame(kDt);
  // There is no B.Update: marking the object is enough to skip it, though its closing hooks wait
  // until the pass is over.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Update", "B.OnDisable", "B.OnDestroy"}));
  EXPECT_FALSE(bHandle);
  EXPECT_FALSE(bBehaviour);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  // A dead handle throws on access instead of reaching freed memory.
  EXPECT_THROW(bHandle->name(), MissingReferenceError);
}

// What one behaviour does to the others during the update pass, and what the pass then does.
TEST_F(EngineFrameTest, ChangesMadeDuringThePassFollowTheOrderRules) {
  struct Case {
    const char* what;
    std::function<void(Engine&, Recorder& b, Recorder& c)> act;  // run from A's update
    // Events of the frame in which act runs, then those of the frame after it, when A no longer
    // acts.
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
  };
  // Note the difference between the two kinds of Destroy: given a component, B still updates in
  // this frame; given its object, B is skipped. Either way OnDisable and OnDestroy come after the
  // last update. SetEnabled and SetActive call OnDisable at once, in the middle of the pass.
  const std::vector<Case> cases{
      {"a later one disabled is skipped", [](Engine&, Recorder& b, Recorder&) { b.SetEnabled(false); },
       {"A.Update", "B.OnDisable", "C.Update"}, {"A.Update", "C.Update"}},
      {"a later object deactivated is skipped",
       [](Engine&, Recorder&, Recorder& c) { c.gameObject()->SetActive(false); },
       {"A.Update", "C.OnDisable", "B.Update"}, {"A.Update", "B.Update"}},
      {"a destroyed component still ticks this frame",
       [](Engine& e, Recorder& b, Recorder&) { e.Destroy(&b); },
       {"A.Update", "B.Update", "C.Update", "B.OnDisable", "B.OnDestroy"}, {"A.Update", "C.Update"}},
      {"a destroyed object is skipped and the rest keep their order",
       [](Engine& e, Recorder& b, Recorder&) { e.Destroy(b.gameObject()); },
       {"A.Update", "C.Update", "B.OnDisable", "B.OnDestroy"}, {"A.Update", "C.Update"}},
      {"one created and one destroyed in the same pass",
       [this](Engine& e, Recorder& b, Recorder&) {
         e.Destroy(b.gameObject());
         // D awakes inside A's update but is not part of the running pass. In the next frame it
         // starts first, yet updates last, after C.
         Spawn("D");
       },
       {"A.Update", "D.Awake", "D.OnEnable", "C.Update", "B.OnDisable", "B.OnDestroy"},
       {"D.Start", "A.Update", "C.Update", "D.Update"}},
  };
  for (const Case& test : cases) {
    // Removes what the previous case left behind; the frame that follows carries out the
    // destruction, so each case begins with A, B and C alone.
    for (const auto& root : engine.roots()) engine.Destroy(root.get());
    engine.Frame(kDt);
    Recorder* a = Spawn("A");
    Recorder* b = Spawn("B");
    Recorder* c = Spawn("C");
    // Uses up the Starts and the first updates, so that the checked frame begins with A.Update.
    engine.Frame(kDt);
    // Captures the loop's locals by reference, which holds because the callback is cleared before
    // the iteration ends.
    a->onUpdate = [&](Recorder&) { test.act(engine, *b, *c); };
    g_events.clear();
    engine.Frame(kDt);
    EXPECT_EQ(g_events, test.thisFrame) << test.what;
    // Without this, act would run again in the next frame, on a B that may already be destroyed.
    a->onUpdate = nullptr;
    g_events.clear();
    engine.Frame(kDt);
    EXPECT_EQ(g_events, test.nextFrame) << test.what;
  }
}

TEST_F(EngineFrameTest, DestroyTakesChildrenAndTheirHandles) {
  GameObject* parent = engine.CreateGameObject("P");
  Recorder* child = Spawn("C", parent);
  Handle<GameObject> childHandle = child->gameObject();
  engine.Destroy(parent);
  engine.Frame(kDt);
  EXPECT_FALSE(childHandle);
  // Only presence matters here, so the list is searched instead of compared whole.
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "C.OnDestroy"), g_events.end());
}

TEST_F(EngineFrameTest, InactiveObjectsWaitForActivationAndAreNotFound) {
  GameObject* parent = engine.CreateGameObject("P");
  // The parent must be inactive before the child is added, or the child would awake at once.
  parent->SetActive(false);
  Recorder* r = Spawn("C", parent);
  r->gameObject()->SetTag("T");
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("T"), nullptr);
  engine.Frame(kDt);
  EXPECT_TRUE(g_events.empty());
  // The delayed Awake and OnEnable run inside this call, without waiting for a frame.
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  EXPECT_EQ(GameObject::Find("C"), r->gameObject());
  parent->SetActive(false);
  EXPECT_EQ(g_events.back(), "C.OnDisable");
}

TEST_F(EngineFrameTest, FindSeesActiveObjectsInSceneOrder) {
  GameObject* a = engine.CreateGameObject("A");
  GameObject* a1 = engine.CreateGameObject("X", a);
  GameObject* b = engine.CreateGameObject("X");
  a1->SetTag("Hex");
  b->SetTag("Hex");
  // Created last but listed second: the order follows the tree, parent's children before the next
  // root, not the time of creation.
  engine.CreateGameObject("Y", a)->SetTag("Hex");
  EXPECT_EQ(GameObject::Find("X"), a1);
  std::vector<std::string> order;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Hex")) order.push_back(o->name());
  EXPECT_EQ(order, (std::vector<std::string>{"X", "Y", "X"}));
  // Deactivating A hides its child X as well, so the search falls through to the root X.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("X"), b);
}

TEST_F(EngineFrameTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
  Recorder* a = Spawn("A");
  Spawn("B");
  engine.Frame(kDt);
  // The log line checked below is made of object name, hook name and the exception's text.
  a->onUpdate = [](Recorder&) { throw std::out_of_range("index 3"); };
  LogCapture log;
  g_events.clear();
  engine.Frame(kDt);
  EXPECT_TRUE(log.Contains("A.Update: index 3"));
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Update", "B.Update"}));
}

// ------------------------------------------------------------------ scene reload

struct KeptCounter {
  // A static belongs to no scene object, so a reload must leave it alone.
  static inline int value = 0;
};

TEST_F(EngineFrameTest, SceneReloadRebuildsAndKeepsWhatAskedToStay) {
  int builds = 0;
  Handle<GameObject> kept;
  engine.SetSceneBuilder([&](Engine& e, int) {
    ++builds;
    e.CreateGameObject("Level")->AddComponent<Recorder>();
    // Empty during the first build only. The manager survives the reload, so the second build
    // finds the handle set and does not make another.
    if (!kept) {
      kept = e.CreateGameObject("Manager");
      e.DontDestroyOnLoad(kept.get());
    }
  });
  engine.LoadScene(0);
  engine.Frame(kDt);
  Handle<GameObject> firstLevel = GameObject::Find("Level");
  KeptCounter::value = 41;

  g_events.clear();
  auto* r = firstLevel->GetComponent<Recorder>();
  // Called from within a frame, the load waits for its end. The callback goes with the old Level,
  // so the rebuilt one does not reload again.
  r->onUpdate = [](Recorder&) { SceneManager::LoadScene(0); };
  engine.Frame(kDt);  // reload carried out at the end of this frame
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(firstLevel);
  EXPECT_TRUE(kept);
  EXPECT_EQ(KeptCounter::value, 41);
  // The old scene is torn down completely before the new one awakes, and the new Level's Start is
  // left for the next frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Level.Update", "Level.OnDisable", "Level.OnDestroy",
                                                "Level.Awake", "Level.OnEnable"}));
  engine.Frame(kDt);
  EXPECT_EQ(g_events.back(), "Level.Update");
  EXPECT_EQ(g_events[g_events.size() - 2], "Level.Start");
}

TEST_F(EngineFrameTest, ComponentsAddedWhileBuildingAwakeOnlyOnceTheSceneIsComplete) {
  engine.SetSceneBuilder([](Engine& e, int) {
    e.CreateGameObject("A")->AddComponent<Recorder>();
    EXPECT_TRUE(g_events.empty());  // nothing awakes mid-build: fields are still being wired
    e.CreateGameObject("B")->AddComponent<Recorder>();
  });
  engine.LoadScene(0);
  // All Awakes come before the first OnEnable. Outside a build, each component gets both hooks as
  // it is added.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"}));
}

// ------------------------------------------------------------------ instantiate

class Spinner : public Behaviour {
 public:
  float speed = 1.0f;
};

TEST_F(EngineFrameTest, InstantiateCopiesTheWholeHierarchy) {
  GameObject* original = engine.CreateGameObject("Coin");
  original->SetTag("Coin");
  original->AddComponent<Spinner>()->speed = 150.0f;
  engine.CreateGameObject("Shine", original)->transform().SetLocalPosition({0, 1, 0});
  GameObject* copy = engine.Instantiate(*original, {5, 0, 0}, kIdentityRotation);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->tag(), "Coin");
  ASSERT_NE(copy->GetComponent<Spinner>(), nullptr);
  EXPECT_NE(copy->GetComponent<Spinner>(), original->GetComponent<Spinner>());
  EXPECT_EQ(copy->GetComponent<Spinner>()->speed, 150.0f);
  ASSERT_EQ(copy->childCount(), 1u);
  // The child keeps its local offset (0, 1, 0) under a copy placed at (5, 0, 0), which gives x = 5
  // and y = 1.
  EXPECT_NEAR(copy->GetChild(0)->transform().position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(copy->GetChild(0)->transform().position().y, 1.0f, 1e-5f);
  // Shine has no children, and asking for one that does not exist gives null.
  EXPECT_EQ(copy->GetChild(0)->GetChild(0), nullptr);
}

}  // namespace
