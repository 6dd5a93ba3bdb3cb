#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr float kTau = 6.2831853f;
constexpr int kMaxSampleRate = 192000;

enum class Wave { Pulse, Square, Triangle, Sine };

float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// One cycle of a waveform at `phase` in [0, 1), without a DC offset.
float Oscillate(Wave wave, float phase) {
  switch (wave) {
    case Wave::Pulse: return phase < 0.25f ? 0.75f : -0.25f;  // 25 % duty, the chiptune lead
    case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Sine: return std::sin(kTau * phase);
  }
  return 0.0f;
}

// Small deterministic noise source, so every run makes the same clips.
class Noise {
 public:
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFF) / 32767.5f - 1.0f;
  }

 private:
  uint32_t state_ = 0x9E3779B9u;
};

// A mono mix being built, in seconds and floats.
class Track {
 public:
  Track(int rate, float seconds) : rate_(rate), samples_(static_cast<size_t>(seconds * rate), 0.0f) {}

  int rate() const { return rate_; }
  size_t size() const { return samples_.size(); }
  float& at(size_t i) { return samples_[i]; }

  // A note of fixed pitch: a 4 ms attack, an exponential decay with time constant `decay`,
  // and a 12 ms release at its end so it never clicks.
  void Note(float start, float length, float hz, float amplitude, Wave wave, float decay) {
    const size_t first = static_cast<size_t>(start * rate_);
    const size_t count = static_cast<size_t>(length * rate_);
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      const float t = static_cast<float>(i) / rate_;
      const float phase = std::fmod(hz * t, 1.0f);
      samples_[first + i] += amplitude * Shape(t, length, decay) * Oscillate(wave, phase);
    }
  }

  // A tone whose pitch glides exponentially from `fromHz` to `toHz` over the whole track.
  void Glide(float fromHz, float toHz, float amplitude, Wave wave, float decay) {
    const float length = static_cast<float>(samples_.size()) / rate_;
    float phase = 0.0f;
    for (size_t i = 0; i < samples_.size(); ++i) {
      const float t = static_cast<float>(i) / rate_;
      const float hz = fromHz * std::pow(toHz / fromHz, t / length);
      samples_[i] += amplitude * Shape(t, length, decay) * Oscillate(wave, phase);
      phase = std::fmod(phase + hz / rate_, 1.0f);
    }
  }

  // Noise held for a few samples at a time (a gritty, crunchy texture), decaying.
  void Grit(float start, float length, float amplitude, float decay, Noise& noise) {
    const size_t first = static_cast<size_t>(start * rate_);
    const size_t count = static_cast<size_t>(length * rate_);
    float held = 0.0f;
    size_t holdLeft = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      if (holdLeft == 0) {
        held = noise.Next();
        holdLeft = 2 + static_cast<size_t>((noise.Next() + 1.0f) * 3.0f);
      }
      --holdLeft;
      const float t = static_cast<float>(i) / rate_;
      samples_[first + i] += amplitude * Shape(t, length, decay) * held;
    }
  }

  // One-pole low-pass: takes the edge off square waves and noise.
  void LowPass(float cutoffHz) {
    const float a = 1.0f - std::exp(-kTau * cutoffHz / rate_);
    float y = 0.0f;
    for (float& s : samples_) s = y += a * (s - y);
  }

  // Scales the mix so its loudest sample is `peak` (of full scale) and converts it.
  std::vector<int16_t> ToPcm(float peak) const {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    std::vector<int16_t> pcm(samples_.size());
    std::transform(samples_.begin(), samples_.end(), pcm.begin(), [gain](float s) {
      return static_cast<int16_t>(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
  }

 private:
  static float Shape(float t, float length, float decay) {
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::clamp((length - t) / 0.012f, 0.0f, 1.0f);
    return attack * std::exp(-t / decay) * release;
  }

  int rate_;
  std::vector<float> samples_;
};

// Four seconds at 120 beats a minute over C, Am, F, G: a triangle bass, a pulse arpeggio, a
// square lead and a soft off-beat hat. Every note ends before the loop point, so it loops
// seamlessly.
std::vector<int16_t> Music(int rate) {
  constexpr float kEighth = 0.25f;
  constexpr int kRoots[4] = {48, 45, 41, 43};  // C3 A2 F2 G2
  constexpr int kArpeggio[4][4] = {{72, 76, 79, 76}, {69, 72, 76, 72}, {65, 69, 72, 69}, {67, 71, 74, 71}};
  constexpr int kLead[8] = {76, 79, 76, 72, 77, 76, 74, 71};
  Track track(rate, 16 * kEighth);
  Noise noise;
  for (int chord = 0; chord < 4; ++chord) {
    const float bar = chord * 4 * kEighth;
    track.Note(bar, 2 * kEighth, MidiHz(kRoots[chord]), 0.34f, Wave::Triangle, 0.5f);
    track.Note(bar + 2 * kEighth, 2 * kEighth, MidiHz(kRoots[chord] + 7), 0.30f, Wave::Triangle, 0.5f);
    for (int step = 0; step < 4; ++step) {
      const float at = bar + step * kEighth;
      track.Note(at, kEighth, MidiHz(kArpeggio[chord][step]), 0.07f, Wave::Pulse, 0.12f);
      if (step % 2 == 1) track.Grit(at, 0.04f, 0.035f, 0.01f, noise);
    }
    for (int half = 0; half < 2; ++half) {
      const float at = bar + half * 2 * kEighth;
      track.Note(at, 2 * kEighth, MidiHz(kLead[chord * 2 + half]), 0.09f, Wave::Square, 0.3f);
    }
  }
  track.LowPass(4000.0f);
  return track.ToPcm(0.5f);
}

std::vector<int16_t> Jump(int rate) {
  Track track(rate, 0.16f);
  track.Glide(320.0f, 960.0f, 1.0f, Wave::Square, 0.08f);
  track.LowPass(3500.0f);
  return track.ToPcm(0.5f);
}

std::vector<int16_t> Coin(int rate) {
  Track track(rate, 0.42f);
  track.Note(0.0f, 0.075f, MidiHz(83), 1.0f, Wave::Square, 0.2f);     // B5
  track.Note(0.075f, 0.345f, MidiHz(88), 1.0f, Wave::Square, 0.12f);  // E6
  track.LowPass(6000.0f);
  return track.ToPcm(0.45f);
}

// A purchase: a quick rising major arpeggio that rings out on its top note.
std::vector<int16_t> Purchase(int rate) {
  Track track(rate, 0.5f);
  track.Note(0.0f, 0.06f, MidiHz(76), 0.8f, Wave::Pulse, 0.1f);    // E5
  track.Note(0.055f, 0.06f, MidiHz(79), 0.8f, Wave::Pulse, 0.1f);  // G5
  track.Note(0.11f, 0.39f, MidiHz(84), 1.0f, Wave::Square, 0.14f);  // C6
  track.Note(0.11f, 0.39f, MidiHz(91), 0.35f, Wave::Triangle, 0.1f);  // G6 over it, the shine
  track.LowPass(5500.0f);
  return track.ToPcm(0.45f);
}

std::vector<int16_t> Tile(int rate) {
  Track track(rate, 0.24f);
  Noise noise;
  track.Grit(0.0f, 0.24f, 1.0f, 0.06f, noise);
  track.Grit(0.05f, 0.12f, 0.5f, 0.03f, noise);  // a second crack as the tile gives way
  track.Grit(0.11f, 0.12f, 0.35f, 0.03f, noise);
  track.LowPass(2500.0f);
  return track.ToPcm(0.55f);
}

std::vector<int16_t> Bump(int rate) {
  Track track(rate, 0.28f);
  Noise noise;
  track.Glide(130.0f, 45.0f, 1.0f, Wave::Sine, 0.09f);
  track.Grit(0.0f, 0.015f, 0.3f, 0.005f, noise);  // the soft knock at the start
  track.LowPass(900.0f);
  return track.ToPcm(0.7f);
}
}  // namespace

std::vector<int16_t> SynthesizeClip(std::string_view name, int sampleRate) {
  if (sampleRate <= 0 || sampleRate > kMaxSampleRate) return {};
  if (name == "music") return Music(sampleRate);
  if (name == "jump") return Jump(sampleRate);
  if (name == "coin") return Coin(sampleRate);
  if (name == "tile") return Tile(sampleRate);
  if (name == "bump") return Bump(sampleRate);
  if (name == "purchase") return Purchase(sampleRate);
  return {};
}
