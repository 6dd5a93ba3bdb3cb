#pragma once
// Every key of the game's stored settings, in one place.
