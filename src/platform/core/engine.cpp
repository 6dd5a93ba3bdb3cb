/*
 * Owns the scene tree and drives it. A frame polls input, runs queued starts, steps physics, ticks
 * behaviours and resumes routines, and only then deletes what was destroyed and carries out a
 * requested scene load. Hooks may create, destroy or start things in the middle of a pass, so the
 * passes over behaviours and routines go by index up to a count taken beforehand, and a dead
 * behaviour leaves a null slot until the end of the frame. Queues of pending work hold handles,
 * which give null once their target is gone.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/null_physics_world.h"

namespace {
Engine* g_current = nullptr;
// Frame times summed in floats fall a hair short of round waits (0.1 + 0.1 + 0.1 < 0.3).
constexpr float kWaitTolerance = 1e-6f;
}  // namespace

// Engines nest: the previous current one is remembered and put back by the destructor, so they
// have to be destroyed in reverse order of creation.
Engine::Engine(EngineOptions options)
    : options_(options), previous_(g_current), random_(options.seed.value_or(ClockSeed())) {
  g_current = this;
  if (options_.physics) physics_ = options_.physics();
  // Covers both no factory and a factory that returns null, so the fixed step can call the world
  // without a check.
  if (!physics_) physics_ = std::make_unique<NullPhysicsWorld>();
}

Engine::~Engine() {
  // Routines go first, while the objects their code may refer to still exist.
  routines_.clear();
  // Unload everything, kept objects included, while the physics world still exists.
  for (const auto& root : roots_) {
    if (!root->destroyPending_) Destroy(root.get());
  }
  FlushDestroyed();
  roots_.clear();
  physics_.reset();
  g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine exists");
  // Still stops the caller where NDEBUG has removed the assert.
  if (!g_current) throw std::logic_error("no engine exists");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::ReportHookFailure(const Component& component, const char* hook, const char* what) {
  const GameObject* owner = component.gameObject();
  Log::Write(LogLevel::Error, Str(owner ? owner->name() : std::string("?"), ".", hook, ": ", what));
}

// ---------------------------------------------------------------- scene

void Engine::LoadScene(int sceneIndex) {
  if (inFrame_) {
    // Loading now would delete objects whose hooks are still running. A later request in the same
    // frame replaces this one.
    pendingLoad_ = sceneIndex;
  } else {
    CarryOutSceneLoad(sceneIndex);
  }
}

void Engine::CarryOutSceneLoad(int sceneIndex) {
  for (const auto& root : roots_) {
    if (!root->keptOnLoad_) Destroy(root.get());
  }
  FlushDestroyed();
  index_.DropEmptyBuckets();
  if (!builder_) {
    Log::Write(LogLevel::Error, "no scene builder is set; the scene stays empty");
  } else {
    // While this is set, Spawn holds back the creation hooks of its copies; the passes below run
    // them once the whole scene stands.
    building_ = true;
    builder_(*this, sceneIndex);
    building_ = false;
  }
  ++sceneLoads_;
  MakeRoomForPlay();
  // Creation hooks of the new scene, then it enters play (kept objects are already in).
  for (size_t i = 0; i < roots_.size(); ++i) AwakeSubtree(*roots_[i]);
  // A pass of its own, so that the built objects enter play only after the creation pass has gone
  // over the roots. It goes by index because hooks may add roots.
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i]->activeSelf_) roots_[i]->PropagateActive(true);
  }
}

// The lists a frame fills get room for the whole scene: every object destroyed, every
// behaviour started and a routine for each object at once, so that play allocates nothing.
void Engine::MakeRoomForPlay() {
  size_t objects = 0;
  ForEachObject([&objects](GameObject&) { ++objects; });
  pendingDestroy_.reserve(objects);
  routines_.reserve(objects);
  pendingStart_.reserve(behaviours_.size());
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(this, std::move(name)));
  GameObject* raw = object.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  raw->siblingOrder_ = index_.NextSiblingOrder();
  index_.Add(*raw);
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  return raw;
}

// Copies depth first: the object, its components, then its children. Tag, active state and
// transform are set before the components are attached, so these arrive on an object that is
// already in place.
GameObject* Engine::Copy(const GameObject& original, GameObject* parent) {
  GameObject* copy = CreateGameObject(original.name_, parent);
  index_.Retag(*copy, original.tag_);
  copy->activeSelf_ = original.activeSelf_;
  // CreateGameObject worked this out from the parent alone, before the copy took over the
  // original's own active flag.
  copy->RefreshActiveInHierarchy();
  copy->transform_.SetLocalPosition(original.transform_.localPosition());
  copy->transform_.SetLocalRotation(original.transform_.localRotation());
  copy->transform_.SetLocalScale(original.transform_.localScale());
  for (const auto& c : original.components_) {
    // AddComponent leaves the cloner null for a class that has no copy constructor; the copy then
    // goes without that component.
    if (!c->cloner_) {
      Log::Write(LogLevel::Warning, Str("a component on ", original.name_, " cannot be copied"));
      continue;
    }
    copy->Attach(c->cloner_(*c), c->type_, c->cloner_);
  }
  for (const auto& child : original.children_) Copy(*child, copy);
  return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
  return Spawn(original, parent, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation) {
  const Pose pose{position, rotation};
  return Spawn(original, nullptr, &pose);
}

GameObject* Engine::Spawn(const GameObject& original, GameObject* parent, const Pose* pose) {
  // Kept so that a spawn during scene building does not end the building state; its hooks then
  // wait for the scene load.
  const bool wasBuilding = building_;
  building_ = true;  // hold the creation hooks until the whole copy exists
  GameObject* copy = Copy(original, parent);
  // Only the top object is renamed: "Ball" becomes "Ball(Clone)" while its children keep their
  // names.
  index_.Rename(*copy, copy->name_ + "(Clone)");
  // Placed before the hooks below, so Awake already sees the final position.
  if (pose) copy->transform_.SetPositionAndRotation(pose->position, pose->rotation);
  building_ = wasBuilding;
  if (!building_ && copy->activeInHierarchy()) {
    AwakeSubtree(*copy);
    copy->PropagateActive(true);
  }
  return copy;
}

// Marks the whole subtree at once, which stops its ticks, but queues only the top object for
// deletion at the next flush. Repeated calls do nothing.
void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  MarkDestroyPending(*object);
  pendingDestroy_.push_back(object);
}

void Engine::Destroy(Component* component) {
  // A component may be queued twice; the second handle gives null after the first has deleted it.
  if (component) pendingDestroyComponents_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  // The flag goes on the root because a scene load looks at roots only, so the whole tree around
  // the object is kept.
  if (object) object->root()->keptOnLoad_ = true;
}

void Engine::AwakeSubtree(GameObject& object) {
  // An inactive branch is skipped whole, and its components stay uncreated.
  if (!object.activeSelf_) return;
  // By index, since Awake may add components to this same object and move the vector's storage.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->created_) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (size_t i = 0; i < object.children_.size(); ++i) AwakeSubtree(*object.children_[i]);
}

namespace {
void VisitAll(const std::vector<std::unique_ptr<GameObject>>& list,
              const std::function<void(GameObject&)>& fn) {
  for (size_t i = 0; i < list.size(); ++i) {
    fn(*list[i]);
    VisitAll(list[i]->children(), fn);
  }
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const { return index_.FirstNamed(name); }

GameObject* Engine::FindWithTag(std::string_view tag) const { return index_.FirstTagged(tag); }

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  return index_.AllTagged(tag);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const { VisitAll(roots_, fn); }

// ---------------------------------------------------------------- frame

void Engine::Frame(float realSeconds) {
  // Until this is cleared, LoadScene only notes the request. That includes calls from the hooks of
  // a scene loaded at the end of this frame, which wait for the end of the next.
  inFrame_ = true;
  // Time
  unscaledDeltaTime_ = realSeconds > 0.0f ? realSeconds : 0.0f;
  // At a time scale of 0 the game time stands still while the unscaled time runs on.
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;
  // Input
  input_.BeginFrame();
  if (inputSource_) inputSource_->Poll(input_);
  // Start hooks, fixed steps, frame ticks, routines
  RunStarts();
  RunFixedSteps();
  RunUpdates();
  RunRoutines();
  // End of frame
  EndOfFrame();
  inFrame_ = false;
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
  behaviour->engine_ = this;
  behaviour->listIndex_ = behaviours_.size();
  behaviours_.push_back(behaviour);
}

void Engine::UnregisterBehaviour(Behaviour* behaviour) {
  // The slot is blanked, not erased, so a pass under way keeps its place and the other stored
  // indexes stay right.
  behaviours_[behaviour->listIndex_] = nullptr;
  ++behavioursGone_;
}

void Engine::CompactBehaviours() {
  if (behavioursGone_ == 0) return;
  std::erase(behaviours_, nullptr);
  // Erasing shifts the later entries: in [A, null, C], C moves from 2 to 1, and a stale index
  // would blank the wrong slot on its destruction.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
  behavioursGone_ = 0;
}

void Engine::QueueStart(Behaviour* behaviour) { pendingStart_.push_back(behaviour); }

void Engine::RunStarts() {
  std::vector<Handle<Behaviour>> queue;
  // Swapped out, so that a behaviour queued by a Start hook lands in the other list and waits for
  // the next frame.
  queue.swap(pendingStart_);
  for (const auto& handle : queue) {
    Behaviour* b = handle.get();
    // One that was switched off and on before its start is queued twice, and the started flag
    // drops the second entry. One that is disabled now is dropped too and queues again when it
    // next enters the scene.
    if (!b || b->started_ || !b->isActiveAndEnabled() || b->gameObject()->destroyPending_) continue;
    // Set before the hook, so a Start that throws is not run again.
    b->started_ = true;
    Guard(*b, "Start", [b] { b->Start(); });
  }
  // The queue gets its room back unless a start has queued more meanwhile.
  queue.clear();
  if (pendingStart_.empty()) pendingStart_.swap(queue);
}

void Engine::RunFixedSteps() {
  if (timeScale_ <= 0.0f) return;
  // Time left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
  // steps and leaves about 0.01.
  fixedAccumulator_ += deltaTime_;
  const double step = options_.fixedDeltaTime;
  int steps = 0;
  // The small allowance counts a sum that rounding left just short of a full step as that step.
  while (fixedAccumulator_ + 1e-9 >= step) {
    if (steps == options_.maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;  // too far behind: drop the rest rather than spiral
      break;
    }
    inFixedStep_ = true;
    physics_->Step(options_.fixedDeltaTime);
    inFixedStep_ = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
}

void Engine::RunUpdates() {
  // Behaviours added during the pass sit past `count` and tick from the next frame.
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // Checked at each turn, since an earlier Update in this pass may have disabled or destroyed
    // this behaviour.
    if (!b || !b->started_ || !b->isActiveAndEnabled() || b->gameObject()->destroyPending_) continue;
    Guard(*b, "Update", [b] { b->Update(); });
  }
}

void Engine::StartRoutine(Behaviour* owner, Routine routine) {
  routines_.push_back({owner, std::move(routine), frameCount_});
}

void Engine::StopRoutines(const Behaviour* owner) {
  // Entries are only marked, because a routine may stop itself or others while RunRoutines walks
  // the list; that pass erases them at its end.
  for (auto& entry : routines_) {
    if (entry.owner.get() == owner) entry.stopped = true;
  }
}

void Engine::RunRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Routine& routine = routines_[i].routine;
    Behaviour* owner = routines_[i].owner.get();
    if (routine.done() || routines_[i].stopped) continue;
    // Deactivating the object ends its routines for good, while disabling just the behaviour lets
    // them run on.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      routines_[i].stopped = true;
      continue;
    }
    if (routines_[i].startFrame == frameCount_) continue;  // waits count from the next frame
    auto& promise = routine.promise();
    bool ready = false;
    switch (promise.kind) {
      case Routine::WaitKind::Scaled:
        // Scaled waits stand still while the time scale is 0; realtime ones go on counting.
        promise.remaining -= deltaTime_;
        ready = promise.remaining <= kWaitTolerance;
        break;
      case Routine::WaitKind::Realtime:
        promise.remaining -= unscaledDeltaTime_;
        ready = promise.remaining <= kWaitTolerance;
        break;
      case Routine::WaitKind::NextFrame:
      case Routine::WaitKind::None:
        ready = true;
        break;
    }
    if (!ready) continue;
    // Cleared before resuming, so that the next wait the routine sets is not overwritten.
    promise.kind = Routine::WaitKind::None;
    routine.Resume();  // may start routines: `routines_` can grow, so nothing is held by reference
    auto& resumed = routines_[i].routine;
    if (!resumed.done() || routines_[i].stopped) continue;
    // An exception that ended the routine is kept in its promise and logged here under the owner's
    // name, so the other routines still get their turn.
    if (auto error = resumed.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        ReportHookFailure(*owner, "routine", e.what());
      } catch (...) {
        ReportHookFailure(*owner, "routine", "unknown failure");
      }
    }
  }
  // Erased only after the loop, since removing entries earlier would shift the indexes it uses.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped || e.routine.done(); });
}

void Engine::EndOfFrame() {
  // Destroyed objects go before the load, and compaction comes after both, so the null slots left
  // by either are cleared in the same frame.
  FlushDestroyed();
  if (pendingLoad_) {
    const int index = *pendingLoad_;
    // Reset before the load, so that a request made by the new scene's hooks is kept.
    pendingLoad_.reset();
    CarryOutSceneLoad(index);
  }
  CompactBehaviours();
  lists_.SweepIfMostlyGone();
}

void Engine::FlushDestroyed() {
  // Repeats because destruction hooks may destroy more; the swaps below let them queue into a list
  // that is not being walked.
  while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Handle<Component>> components;
    components.swap(pendingDestroyComponents_);
    for (const auto& handle : components) {
      Component* c = handle.get();
      if (!c) continue;
      GameObject* owner = c->owner_;
      // OnDisable comes before OnDestroy, and the erase below then frees the component. One that
      // was never created gets no OnDestroy.
      c->LeaveScene();
      if (c->created_) c->OnBeforeDestroy();
      std::erase_if(owner->components_, [c](const auto& p) { return p.get() == c; });
    }
    std::vector<Handle<GameObject>> objects;
    objects.swap(pendingDestroy_);
    for (const auto& handle : objects) {
      // Null when a parent deleted earlier in this batch has taken the child with it.
      if (GameObject* o = handle.get()) DeleteObject(o);
    }
    // The lists get their room back unless a hook has queued more meanwhile, so destroying
    // again next frame allocates nothing.
    components.clear();
    objects.clear();
    if (pendingDestroyComponents_.empty()) pendingDestroyComponents_.swap(components);
    if (pendingDestroy_.empty()) pendingDestroy_.swap(objects);
  }
}

void Engine::MarkDestroyPending(GameObject& object) {
  object.destroyPending_ = true;
  for (const auto& child : object.children_) MarkDestroyPending(*child);
}

void Engine::LeaveSubtree(GameObject& object) {
  // Children leave before the components of their parent.
  for (const auto& child : object.children_) LeaveSubtree(*child);
  for (const auto& c : object.components_) c->LeaveScene();
}

void Engine::RunDestroyHooks(GameObject& object) {
  for (const auto& child : object.children_) RunDestroyHooks(*child);
  for (const auto& c : object.components_) {
    if (c->created_) c->OnBeforeDestroy();
  }
}

void Engine::DeleteObject(GameObject* object) {
  // Leave the scene (disable hooks), then destruction hooks, children first, then free.
  LeaveSubtree(*object);
  // A second walk, so the components of the whole subtree have left the scene before the first
  // OnDestroy runs.
  RunDestroyHooks(*object);
  auto& list = object->parent_ ? object->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
  if (it == list.end()) return;
  // Moved out of the list before it is freed, so destructors run when the list no longer holds the
  // object and its erase is complete.
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  doomed.reset();
}

// ---------------------------------------------------------------- messages

void Engine::SendApplicationPause(bool paused) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // Unlike the overlay pass, this one also reaches behaviours that have not started yet.
    if (!b || !b->isActiveAndEnabled()) continue;
    Guard(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
}

void Engine::SendMouseDown(GameObject* object) {
  if (!object || !object->activeInHierarchy()) return;
  // By index, as a hook may add components to the object that was clicked.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (!c->Is<Behaviour>()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (b->isActiveAndEnabled()) Guard(*b, "OnMouseDown", [b] { b->OnMouseDown(); });
  }
}

void Engine::DrawGUI() {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // The overlay may be drawn before a new behaviour has had its Start, so such a one is left
    // out.
    if (!b || !b->started_ || !b->isActiveAndEnabled()) continue;
    Guard(*b, "OnGUI", [b] { b->OnGUI(); });
  }
}
