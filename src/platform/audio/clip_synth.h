#pragma once
// The game's sounds, made in code rather than loaded from files: a short chiptune loop
// ("music"), a rising blip ("jump"), a bright two-tone chime ("coin"), a crunchy burst for a
// breaking tile ("tile"), a low thud ("bump") and a rising ring for a purchase in the shop
// ("purchase"). Mono, signed 16-bit, the same on every run.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr std::array<std::string_view, 6> kSynthesizedClips{"music", "jump", "coin", "tile", "bump", "purchase"};

// The samples of the clip named `name` at `sampleRate` samples per second; empty for a name
// that is not one of kSynthesizedClips or a rate that is not positive.
std::vector<int16_t> SynthesizeClip(std::string_view name, int sampleRate);
