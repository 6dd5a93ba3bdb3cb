#include "app/game_session.h"

#include "match/game_controller.h"
#include "platform/sdk/ad_sdk.h"

GameSession::GameSession(const GameSessionOptions& options) : engine_(EngineOptions{.seed = options.seed}) {
  GameController::ResetStatics();
  AdSdk::Install(nullptr);
  engine_.SetInputSource(&input_);
  engine_.SetSceneBuilder(GameSceneBuilder(options.scene));
  engine_.LoadScene(0);
}

GameController* GameSession::controller() {
  GameObject* holder = GameObject::Find("GameController");
  return holder ? holder->GetComponent<GameController>() : nullptr;
}
