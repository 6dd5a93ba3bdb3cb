#pragma once
// The ad manager on "MAXMANAGER", the attribution on "TenjinManager", and the menu's gift button
// and the end panel's two controls bound to the ad manager through AddManager.
#include "content/ui_content.h"
#include "platform/core/engine.h"

void BuildAds(Engine& engine, const SceneUi& ui);
