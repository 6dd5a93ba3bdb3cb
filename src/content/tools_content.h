#pragma once
// Developer tools, added to the scene only when the game runs with --dev-tools: a free-fly
// camera that takes over the view, a sun it can turn, and the frame-time overlay.
#include "platform/core/engine.h"

// Call once the rest of the scene is built: the fly camera starts where the scene's camera is,
// and the scene's own directional light becomes the sun (one is made when there is none).
void AddDeveloperTools(Engine& engine);
