#pragma once
// The statics the game keeps across scene loads (the match state, the standings, the drag-steered
// player's coin counts, the bot namer, the ad manager's instance and placements) start as they do
// in a new process. The session calls this before its first scene, and so does every test
// fixture; a static added anywhere in the game is reset here.
void ResetGameStatics();
