#pragma once
// Everything the game keeps outside its scenes starts as it does in a new process:
//   - the statics that outlive a scene load (the match state, the standings, the match's events,
//     the drag-steered player's coin count, the bot namer, the ad manager's instance and
//     placements);
//   - what is made once from the data files (the shop's catalogues and the characters' looks),
//     read again when next asked for;
//   - the services the game reaches from anywhere: the development stand-ins of the ad, analytics
//     and attribution SDKs with the development settings, and the silent sound back end;
//   - the settings store, with StoreReset::Fresh: a new one in memory.
// A GameSession does all but the store when it starts and again when it ends (the store belongs
// to the command, which opens it before the session and reads it after); a test fixture makes
// this one call. A static added anywhere in the game is reset here.
enum class StoreReset { Fresh, Kept };
void ResetGameStatics(StoreReset store = StoreReset::Fresh);
