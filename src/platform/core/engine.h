#pragma once
// The engine: owns the scene, runs one frame at a time, and carries the time, random, input,
// physics and scene-load state that game code reaches through the static helpers below.
//
// One frame (Frame) runs these phases, in order: time, input, start hooks, fixed steps with
// contact events, frame ticks, routines, and the end of frame (destruction, pending scene load).
// Drawing is no phase of the engine's: the window loop calls Frame and then draws.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_lists.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_index.h"
#include "platform/core/input_frame.h"

class PhysicsWorld;
// Makes the physics backend's world (see platform/core/physics_world.h).
using PhysicsFactory = std::function<std::unique_ptr<PhysicsWorld>()>;

struct EngineOptions {
  std::optional<uint64_t> seed;  // none: seeded from the clock
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  // The physics backend, chosen by whoever puts the game together. None: a null world in which
  // nothing collides or moves (engine tests that need no physics).
  PhysicsFactory physics;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&, int sceneIndex)>;

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code talks to (the most recently constructed one still alive).
  static Engine& current();
  static bool exists();

  // --- Scene ---
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Builds the scene now (first load) or at the end of the current frame (from game code).
  void LoadScene(int sceneIndex);
  int sceneLoads() const { return sceneLoads_; }
  bool building() const { return building_; }

  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` with all its children and components, under `parent`
  // (nullptr: scene root), keeping the copied local pose.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation);
  // Marks for destruction at the end of the frame (with its children).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Room for `count` objects to take `tag` during play without allocating (scene building).
  void ReserveTag(std::string_view tag, size_t count) { index_.ReserveTag(tag, count); }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Calls `fn` for every object in scene order (depth first), active or not.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Every component that is a T, in scene order, active or not (see component_lists.h). The
  // range holds until the scene next changes.
  template <class T>
  ComponentRange<T> Components() const {
    return lists_.Of<T>();
  }

  // --- Frame ---
  void Frame(float realSeconds);
  void SetInputSource(InputSource* source) { inputSource_ = source; }
  const InputFrame& input() const { return input_; }
  void SendApplicationPause(bool paused);
  // Fires the press hook of every behaviour on `object` (pointer down on its collider).
  void SendMouseDown(GameObject* object);
  void DrawGUI();

  // --- Drawing between frames ---
  // While on, transforms keep the pose they had before the frame that moved them, so that a
  // window drawing between two frames can place them between the two (Transform::DrawnPose).
  void KeepDrawnPoses(bool on) { keepsDrawnPoses_ = on; }
  bool keepsDrawnPoses() const { return keepsDrawnPoses_; }
  // How far the drawing is from the last frame but one (0) to the last (1, the default).
  void SetDrawnBlend(float blend) { drawnBlend_ = blend >= 0.0f ? std::min(blend, 1.0f) : 0.0f; }
  float drawnBlend() const { return drawnBlend_; }

  // --- Time ---
  float deltaTime() const { return inFixedStep_ ? options_.fixedDeltaTime * timeScale_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // The real time between the window's last two drawn frames (what a frame-time overlay shows);
  // the frame's own time where no window draws.
  float drawnDeltaTime() const { return drawnDeltaTime_.value_or(unscaledDeltaTime_); }
  void SetDrawnDeltaTime(std::optional<float> seconds) { drawnDeltaTime_ = seconds; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float fixedDeltaTime() const { return options_.fixedDeltaTime; }
  uint64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Runs one hook of `component`, catching and logging what it throws (the frame goes on).
  template <class F>
  static void Guard(const Component& component, const char* hook, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportHookFailure(component, hook, e.what());
    }
  }
  static void ReportHookFailure(const Component& component, const char* hook, const char* what);

  Random& random() { return random_; }
  const std::optional<uint64_t>& seed() const { return options_.seed; }
  PhysicsWorld& physics() { return *physics_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;

  void RegisterBehaviour(Behaviour* behaviour);
  void UnregisterBehaviour(Behaviour* behaviour);
  void CompactBehaviours();
  void QueueStart(Behaviour* behaviour);
  void StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutines(const Behaviour* owner);
  void AwakeSubtree(GameObject& object);
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunRoutines();
  void EndOfFrame();
  void FlushDestroyed();
  void DeleteObject(GameObject* object);
  static void MarkDestroyPending(GameObject& object);
  static void LeaveSubtree(GameObject& object);
  static void RunDestroyHooks(GameObject& object);
  void CarryOutSceneLoad(int sceneIndex);
  void MakeRoomForPlay();
  GameObject* Copy(const GameObject& original, GameObject* parent);
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  // Copies `original` under `parent`, placed at `pose` in the world when given, and lets the
  // copy enter play once it is whole.
  GameObject* Spawn(const GameObject& original, GameObject* parent, const Pose* pose);

  struct RoutineEntry {
    Handle<Behaviour> owner;
    Routine routine;
    uint64_t startFrame;
    bool stopped = false;  // stopped while it may be running: dropped by the routine phase
  };

  EngineOptions options_;
  Engine* previous_ = nullptr;
  SceneBuilder builder_;
  SceneIndex index_;  // before the objects it lists, so that it outlives them
  mutable ComponentLists lists_{roots_};  // likewise; a list is made when first asked for
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Every behaviour in the order it was added. A destroyed one leaves a null behind, so that a
  // pass over the list can go on by index; the nulls are swept out at the end of the frame.
  std::vector<Behaviour*> behaviours_;
  size_t behavioursGone_ = 0;
  std::vector<Handle<Behaviour>> pendingStart_;
  std::vector<Handle<GameObject>> pendingDestroy_;
  std::vector<Handle<Component>> pendingDestroyComponents_;
  std::vector<RoutineEntry> routines_;
  std::optional<int> pendingLoad_;
  int sceneLoads_ = 0;
  bool building_ = false;
  bool inFrame_ = false;

  InputSource* inputSource_ = nullptr;
  InputFrame input_;

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  bool inFixedStep_ = false;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool keepsDrawnPoses_ = false;
  float drawnBlend_ = 1.0f;
  std::optional<float> drawnDeltaTime_;

  Random random_;
  std::unique_ptr<PhysicsWorld> physics_;
};

// ---- Static helpers in the shape game code uses ----

struct Time {
  static float deltaTime() { return Engine::current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
  static float drawnDeltaTime() { return Engine::current().drawnDeltaTime(); }
  static float timeScale() { return Engine::current().timeScale(); }
  static void SetTimeScale(float s) { Engine::current().SetTimeScale(s); }
  static float time() { return static_cast<float>(Engine::current().time()); }
  // Seconds since the app started, unaffected by the time scale.
  static float realtimeSinceStartup() { return static_cast<float>(Engine::current().unscaledTime()); }
  static uint64_t frameCount() { return Engine::current().frameCount(); }
};

struct Application {
  static int targetFrameRate() { return Engine::current().targetFrameRate(); }
  static void SetTargetFrameRate(int fps) { Engine::current().SetTargetFrameRate(fps); }
};

struct SceneManager {
  static void LoadScene(int index) { Engine::current().LoadScene(index); }
};

inline void Destroy(GameObject* object) { Engine::current().Destroy(object); }
inline void Destroy(Component* component) { Engine::current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::current().DontDestroyOnLoad(object); }
inline GameObject* Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation) {
  return Engine::current().Instantiate(original, position, rotation);
}
