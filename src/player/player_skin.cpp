/*
 * Applies the stored look through AnimalModels and mirrors the result in the three current fields.
 * Start finds the holder and the models before calling SetSkin, which needs both, and picks the
 * avatar last from the animal index SetSkin has just stored.
 */
#include "player/player_skin.h"

#include "match/scene_names.h"
#include "platform/anim/animator.h"
#include "player/player_manager.h"

void PlayerSkin::Start() {
  gm = GameObject::Find(SceneName::GameManager);
  models = AnimalModels::Find(*gameObject());
  SetSkin();  // reads the stored animal into currentCharacterIndex

  const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  auto* animator = GetComponent<Animator>();
  if (!holder || !animator) return;
  const auto index = static_cast<size_t>(currentCharacterIndex);
  // A negative index turns into a huge size_t, so this one check refuses it too and the avatar
  // stays unchanged.
  if (index < holder->playerAvatars.size()) animator->SetAvatar(holder->playerAvatars[index]);
}

void PlayerSkin::SetSkin() {
  static const std::vector<MaterialRef> kNoLooks;
  const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  // Empty lists stand in for a missing holder, so the stored choices are still read.
  const LookLists lists = holder ? LookLists{holder->faces, holder->bunnyMats, holder->catMats, holder->bearMats}
                                 : LookLists{kNoLooks, kNoLooks, kNoLooks, kNoLooks};
  const AppliedLook look = models.ApplyStored(*gameObject(), lists);
  currentCharacterIndex = look.animal;
  currentSkin = look.skin;
  currentFace = look.face;
}
