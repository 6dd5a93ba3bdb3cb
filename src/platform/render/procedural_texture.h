#pragma once
// Textures painted from their names, since the game ships no image files. "face_<name>" paints
// a face (eyes, mouth, sometimes brows, blush or glasses) on a transparent background; the
// expression follows words in the name ("happy", "angry", "cool", "sleepy", "surprised",
// "wink", "cute", "silly") or, for any other name, is picked from the name so each face looks its own.
// Names with "stripe", "spot" or "check" paint that pattern in white and grey for the colour to tint;
// anything else is plain white.
#include <cstdint>
#include <string>
#include <vector>

// `size` x `size` RGBA pixels, the first row at v = 0 (the bottom of the texture).
std::vector<uint8_t> PaintTexture(const std::string& name, int size);

enum class FaceStyle { Happy, Angry, Cool, Sleepy, Surprised, Wink, Cute, Silly, Count };
// The expression a face name paints.
FaceStyle FaceStyleOf(const std::string& name);
