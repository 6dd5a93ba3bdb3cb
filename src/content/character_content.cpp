#include "content/character_content.h"

#include <memory>

#include "content/name_tag_content.h"
#include "content/tunables.h"
#include "match/scene_names.h"
#include "platform/ui/world_marker.h"
#include "player/hex_destroyer.h"
#include "match/name_tag.h"
#include "menu/catalogue.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"
#include "player/camera_follow.h"
#include "player/control_player.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "player/player_manager.h"
#include "player/player_move.h"
#include "player/player_skin.h"
#include "player/player_sounds.h"

namespace {

// The colour that marks the player's own animal: its name label and the arrow over it.
constexpr Color kPlayerMarkColor{1.0f, 0.82f, 0.18f, 1.0f};
// The arrow over the player's animal, world units over the character's origin: its tip just
// over the ears, its height, and the player's own name above it (over the label height).
constexpr float kArrowTip = 0.55f;
constexpr float kArrowHeight = 0.45f;
constexpr float kPlayerNameLift = 0.3f;
constexpr const char* kAnimalNames[kAnimalCount] = {"Bunny", "Cat", "Bear"};

// What characters wear when a catalogue cannot be read: each animal's own coat and a smile,
// so a match is still played (the shop is closed then; the menu says why).
constexpr Color kFallbackCoats[kAnimalCount] = {{0.96f, 0.94f, 0.92f, 1}, {0.95f, 0.62f, 0.28f, 1},
                                                {0.55f, 0.36f, 0.22f, 1}};
constexpr const char* kFallbackFace = "happy";

void AddSkin(CharacterLooks& looks, const std::string& name, const std::array<Color, kAnimalCount>& coats,
             const std::string& pattern) {
  looks.skinNames.push_back(name);
  for (int animal = 0; animal < kAnimalCount; ++animal) {
    auto material = std::make_shared<Material>(std::string(kAnimalNames[animal]) + name,
                                               coats[static_cast<size_t>(animal)]);
    if (pattern != "plain") material->SetTexture("skin_" + pattern);
    looks.skins[static_cast<size_t>(animal)].push_back(std::move(material));
  }
}

void AddFace(CharacterLooks& looks, const std::string& name, const std::string& style) {
  looks.faceNames.push_back(name);
  auto material = std::make_shared<Material>("Face_" + name);
  material->SetTexture("face_" + style);
  looks.faces.push_back(std::move(material));
}

// The looks in catalogue order; a catalogue that is missing gives the fallback look alone.
CharacterLooks MakeLooks(const SkinControl* skins, const FaceControl* faces) {
  CharacterLooks looks;
  if (skins) {
    for (const Skin& skin : skins->items) AddSkin(looks, skin.name, skin.colors, skin.pattern);
  } else {
    AddSkin(looks, "Classic", {kFallbackCoats[0], kFallbackCoats[1], kFallbackCoats[2]}, "plain");
  }
  if (faces) {
    for (const Face& face : faces->items) AddFace(looks, face.name, face.style);
  } else {
    AddFace(looks, "Happy", kFallbackFace);
  }
  return looks;
}

std::vector<AudioClipRef> EffectClips() {
  // By effect index: 0 bump into a bot, 1 jump, 2 tile removed, 3 coin.
  std::vector<AudioClipRef> clips;
  for (const char* name : {"bump", "jump", "tile", "coin"}) {
    clips.push_back(std::make_shared<AudioClip>(AudioClip{name}));
  }
  return clips;
}

GameObject* Child(Engine& engine, GameObject* parent, const char* name, const Vector3& localPosition) {
  GameObject* child = engine.CreateGameObject(name, parent);
  child->transform().SetLocalPosition(localPosition);
  return child;
}

struct Body {
  float mass, drag, radius, height, footLift;
};

Body ReadBody(const Tunables& t) {
  return {t.Get(tunable::player::kBodyMass), t.Get(tunable::player::kBodyDrag),
          t.Get(tunable::player::kBodyCapsuleRadius), t.Get(tunable::player::kBodyCapsuleHeight),
          t.Get(tunable::player::kBodyFootLift)};
}

void AddBody(GameObject* character, const Body& b) {
  auto* body = character->AddComponent<Rigidbody>();
  body->SetMass(b.mass);
  body->SetDrag(b.drag);
  body->SetConstraints(kFreezeRotation);
  auto* capsule = character->AddComponent<CapsuleCollider>();
  capsule->SetRadius(b.radius);
  capsule->SetHeight(b.height);
  capsule->SetCenter({0.0f, b.height * 0.5f - b.footLift, 0.0f});
}

PlayerManager* FindHolder(Engine& engine) {
  GameObject* gm = engine.Find(SceneName::GameManager);
  return gm ? gm->GetComponent<PlayerManager>() : nullptr;
}

// The on-screen joystick under the UI's canvas, hidden until the menu shows it as play begins.
Joystick* BuildJoystick(Engine& engine) {
  GameObject* joystick = engine.CreateGameObject("Variable Joystick", engine.Find(SceneName::Canvas));
  auto* rect = joystick->AddComponent<UIRect>();  // drags may start anywhere in the lower half
  rect->anchorMin = Vector2(0.0f, 0.0f);
  rect->anchorMax = Vector2(1.0f, 0.5f);
  rect->offsetMin = rect->offsetMax = Vector2(0.0f);
  auto* stick = joystick->AddComponent<Joystick>();
  joystick->SetActive(false);
  return stick;
}

void AddControllerBuild(Engine& engine, GameObject* player, const Tunables& t, const MatchUi& ui,
                        const Handle<Text>& nameLabel, Joystick* joystick) {
  auto* controller = player->AddComponent<PlayerController>();
  controller->variableJoystick = joystick;
  controller->speed = t.Get(tunable::player::kSpeed);
  controller->jumpForce = t.Get(tunable::player::kJumpForce);
  controller->sounds = EffectClips();
  // The holder's sources, so the match controller's sound switch reaches the player's effects.
  if (const PlayerManager* holder = FindHolder(engine)) {
    controller->aSource = holder->aSource;
    controller->aSourceHex = holder->aSourceHex;
  }
  controller->NameLabel = nameLabel;
  controller->playerAnimator = player->GetComponent<Animator>();
  controller->BunnyRay = Child(engine, player, "BunnyRay",
                               {0.0f, t.Get(tunable::player::kBunnyRayHeight),
                                t.Get(tunable::player::kBunnyRayForward)});
  const CharacterLooks& looks = Looks();
  controller->faces = looks.faces;
  controller->bunnyMats = looks.skins[0];
  controller->catMats = looks.skins[1];
  controller->bearMats = looks.skins[2];
  controller->coinText = ui.coinText;
  controller->endPanel = ui.endPanel;
  controller->statsText = ui.statsText;
  controller->coinSummary.collectedCoinText = ui.collectedCoinText;
  controller->coinSummary.bonusCoinText = ui.bonusCoinText;
  controller->coinSummary.totalCoinText = ui.totalCoinText;
  controller->statText = ui.statText;
}

void AddDragBuild(Engine& engine, GameObject* player, const Tunables& t, const Body& body, const MatchUi& ui,
                  GameObject* nameTag, Joystick* joystick) {
  GameObject* frontRayPoint = Child(engine, player, "FrontRayPoint",
                                    {0.0f, t.Get(tunable::player::kFrontHeight),
                                     t.Get(tunable::player::kFrontForward)});

  // A thin upright box through the capsule's middle: its half height is the ground ray's
  // length, and the part below the feet presses in the tile stood on.
  GameObject* groundCheck = Child(engine, player, "GroundCheck", vec3::kZero);
  auto* groundBox = groundCheck->AddComponent<BoxCollider>();
  const float halfHeight = t.Get(tunable::player::kGroundCheckHalfHeight);
  const float width = t.Get(tunable::player::kGroundCheckWidth);
  groundBox->SetTrigger(true);
  groundBox->SetSize({width, halfHeight * 2.0f, width});
  groundBox->SetCenter({0.0f, body.height * 0.5f - body.footLift, 0.0f});
  groundCheck->AddComponent<ControlPlayer>();

  if (PlayerManager* holder = FindHolder(engine)) {
    holder->joystick = joystick;
    holder->frontRayPoint = frontRayPoint;
    holder->downTrigger = groundCheck;
    holder->coinText = ui.coinText;
  }

  auto* move = player->AddComponent<PlayerMove>();
  move->jumpForce = t.Get(tunable::player::kDragJumpForce);
  move->nameTag = nameTag;
  move->ui = ui;
  player->AddComponent<PlayerSounds>();
  player->AddComponent<PlayerAnimation>();
  player->AddComponent<HexDestroyer>();
}

}  // namespace

namespace {
// The looks and the catalogues they were made from.
struct MadeLooks {
  CharacterLooks looks;
  Handle<SkinControl> skinsFrom;
  Handle<FaceControl> facesFrom;
  bool made = false;
};
MadeLooks& Made() {
  static MadeLooks made;
  return made;
}
}  // namespace

const CharacterLooks& Looks() {
  // Made again only when the catalogues behind it are not the ones it was made from (a
  // catalogue that failed to load and loads now).
  MadeLooks& m = Made();
  SkinControl* skins = SkinControl::Instance();
  FaceControl* faces = FaceControl::Instance();
  if (!m.made || m.skinsFrom != skins || m.facesFrom != faces) {
    m.looks = MakeLooks(skins, faces);
    m.skinsFrom = skins;
    m.facesFrom = faces;
    m.made = true;
  }
  return m.looks;
}

void ForgetLooks() { Made() = MadeLooks{}; }

GameObject* BuildModelHolder(Engine& engine, GameObject* character, float footLift) {
  GameObject* holder = Child(engine, character, "Models", {0.0f, -footLift, 0.0f});
  for (int animal = 0; animal < kAnimalCount; ++animal) {
    GameObject* model = engine.CreateGameObject(kAnimalNames[animal], holder);
    engine.CreateGameObject("Armature", model);
    GameObject* meshes = engine.CreateGameObject("Meshes", model);
    const MaterialRef& skin = Looks().skins[static_cast<size_t>(animal)].at(0);
    auto* body = engine.CreateGameObject("Body", meshes)->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalBody, skin);
    body->SetAnimal(animal);
    auto* face = engine.CreateGameObject("Face", meshes)->AddComponent<SkinnedMeshRenderer>(MeshKind::AnimalFace,
                                                                                           Looks().faces.at(0));
    face->SetAnimal(animal);
  }
  return holder;
}

GameObject* BuildPlayer(Engine& engine, PlayerBuild build, const MatchUi& ui) {
  const Tunables t = Tunables::Load("player");
  const Body body = ReadBody(t);

  GameObject* player = engine.CreateGameObject(SceneName::Player);
  player->SetTag("Player");
  BuildModelHolder(engine, player, body.footLift);
  AddBody(player, body);
  player->AddComponent<Animator>();
  player->AddComponent<PlayerSkin>();

  // The arrow's tip sits just over the head, under where the bots' names are; the player's own
  // name goes over the arrow.
  const float labelHeight = t.Get(tunable::player::kLabelHeight);
  GameObject* nameTag = BuildNameTag(engine, player, labelHeight + kPlayerNameLift, nullptr);
  GameObject* labelObject = nameTag->GetChild(0);
  const Handle<Text> nameLabel = labelObject ? labelObject->GetComponent<Text>() : nullptr;
  if (auto* tag = nameTag->GetComponent<NameTag>()) tag->playerText = nameLabel;
  // The player's own animal stands out at once: its name in gold under a gold arrow.
  if (nameLabel) nameLabel->color = kPlayerMarkColor;
  GameObject* marker = engine.CreateGameObject("PlayerMarker", player);
  marker->transform().SetLocalPosition({0.0f, kArrowTip, 0.0f});
  auto* arrow = marker->AddComponent<WorldMarker>();
  arrow->color = kPlayerMarkColor;
  arrow->height = kArrowHeight;

  if (build == PlayerBuild::Drag) {
    AddDragBuild(engine, player, t, body, ui, nameTag, BuildJoystick(engine));
  } else {
    AddControllerBuild(engine, player, t, ui, nameLabel, BuildJoystick(engine));
  }
  return player;
}

GameObject* BuildGameManager(Engine& engine) {
  const Tunables t = Tunables::Load("player");
  GameObject* gm = engine.CreateGameObject(SceneName::GameManager);
  auto* holder = gm->AddComponent<PlayerManager>();
  holder->speed = t.Get(tunable::player::kDragSpeed);
  const CharacterLooks& looks = Looks();
  holder->faces = looks.faces;
  holder->bunnyMats = looks.skins[0];
  holder->catMats = looks.skins[1];
  holder->bearMats = looks.skins[2];
  holder->playerAvatars = {0, 1, 2};
  holder->sounds = EffectClips();
  holder->aSource = engine.CreateGameObject("EffectsSource", gm)->AddComponent<AudioSource>();
  holder->aSourceHex = engine.CreateGameObject("TileSource", gm)->AddComponent<AudioSource>();
  return gm;
}

GameObject* BuildMatchCamera(Engine& engine, const Vector3& target) {
  const Tunables t = Tunables::Load("player");
  const Vector3 offset(t.Get(tunable::player::kCameraOffsetX), t.Get(tunable::player::kCameraOffsetY),
                       t.Get(tunable::player::kCameraOffsetZ));
  GameObject* camera = engine.CreateGameObject(SceneName::MainCamera);
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->keepWidthAspect = t.Get(tunable::player::kCameraKeepWidthAspect);
  camera->transform().SetPosition(target + offset);
  camera->transform().LookAt(target, vec3::kUp);
  camera->AddComponent<CameraFollow>()->followSpeed = t.Get(tunable::player::kCameraFollowSpeed);
  return camera;
}
