#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/clip_synth.h"
#include "platform/audio/mixer_library.h"
#include "platform/core/log.h"

namespace {
constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kFirstChannelCount = 16;
constexpr int kMaxChannels = 256;  // far beyond what a scene holds; past it, Play is silent

// A clip in the device's format: interleaved stereo, 16-bit. The chunk points into `pcm`.
struct Clip {
  std::vector<int16_t> pcm;
  Mix_Chunk* chunk = nullptr;
};
// ALSA reports every step of a failed device search on stderr (eight lines on a machine
// without a sound card) before SDL returns; the game says it once in its own words instead.
// SDL loads the same libasound, so the handler set here is the one it uses.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaMessages() {
#ifdef __EMSCRIPTEN__
  return;  // the browser's Web Audio, no ALSA
#endif
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept loaded for SDL
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto* set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsa);
    return true;
  }();
  (void)done;
}
}  // namespace

struct SdlAudio::Device {
  const MixerLibrary& mix;
  std::map<std::string, Clip, std::less<>> clips;
  std::vector<ObjectId> owners;     // the AudioSource that holds each mixer channel
  std::set<std::string> warnedClips;  // unknown clip names, warned about once each
  bool warnedChannels = false;
};

SdlAudio::SdlAudio() = default;
SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::isOpen() const { return device_ != nullptr; }

bool SdlAudio::Open() {
  if (device_) return true;
  std::string error;
  const MixerLibrary* mix = MixerLibrary::Get(error);
  if (!mix) {
    Log::Write(LogLevel::Warning, Str("Audio: no sound mixer (", error, "); the game carries on silent"));
    return false;
  }
  SilenceAlsaMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(LogLevel::Warning, Str("Audio: no sound device (", SDL_GetError(), "); the game carries on silent"));
    return false;
  }
  // No format changes allowed: SDL converts to the device, so the clips are made once, here.
  if (mix->OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, 1024, nullptr, 0) != 0) {
    Log::Write(LogLevel::Warning, Str("Audio: no sound device (", SDL_GetError(), "); the game carries on silent"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  auto device = std::make_unique<Device>(Device{.mix = *mix});
  for (std::string_view name : kSynthesizedClips) {
    const std::vector<int16_t> mono = SynthesizeClip(name, kRate);
    Clip& clip = device->clips[std::string(name)];
    clip.pcm.reserve(mono.size() * kOutputChannels);
    for (int16_t s : mono) clip.pcm.insert(clip.pcm.end(), kOutputChannels, s);
    clip.chunk = mix->QuickLoadRaw(reinterpret_cast<Uint8*>(clip.pcm.data()),
                                   static_cast<Uint32>(clip.pcm.size() * sizeof(int16_t)));
  }
  device->owners.resize(static_cast<size_t>(mix->AllocateChannels(kFirstChannelCount)));
  device_ = std::move(device);
  AudioBackend::SetActive(this);
  return true;
}

void SdlAudio::Close() {
  if (!device_) return;
  if (&AudioBackend::active() == this) AudioBackend::SetActive(nullptr);
  const MixerLibrary& mix = device_->mix;
  mix.HaltChannel(-1);
  for (auto& [name, clip] : device_->clips) {
    if (clip.chunk) mix.FreeChunk(clip.chunk);  // quick-loaded: the samples stay ours
  }
  device_.reset();
  mix.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SetGlobalMute(bool mute) {
  globalMute_ = mute;
  RefreshVolumes();
}

void SdlAudio::SetVolumes(float music, float effects) {
  musicVolume_ = std::isfinite(music) ? std::clamp(music, 0.0f, 1.0f) : 1.0f;
  effectsVolume_ = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 1.0f;
  RefreshVolumes();
}

void SdlAudio::RefreshVolumes() {
  if (!device_) return;
  for (size_t ch = 0; ch < device_->owners.size(); ++ch) {
    if (auto* source = dynamic_cast<AudioSource*>(ObjectRegistry::Resolve(device_->owners[ch]))) {
      device_->mix.Volume(static_cast<int>(ch), VolumeFor(*source));
    }
  }
}

int SdlAudio::ChannelVolume(const AudioSource& source) const {
  const int ch = OwnedChannel(source);
  return ch < 0 ? -1 : device_->mix.Volume(ch, -1);
}

int SdlAudio::OwnedChannel(const AudioSource& source) const {
  if (!device_) return -1;
  const int ch = source.channel();
  if (ch < 0 || ch >= static_cast<int>(device_->owners.size())) return -1;
  return device_->owners[static_cast<size_t>(ch)] == source.id() ? ch : -1;
}

// A channel is free when the source that held it is gone.
int SdlAudio::ClaimChannel(AudioSource& source) {
  if (const int ch = OwnedChannel(source); ch >= 0) return ch;
  auto& owners = device_->owners;
  auto free = std::find_if(owners.begin(), owners.end(),
                           [](const ObjectId& id) { return ObjectRegistry::Resolve(id) == nullptr; });
  if (free == owners.end()) {
    const size_t grown = std::min(owners.size() * 2, static_cast<size_t>(kMaxChannels));
    if (grown == owners.size()) {
      if (!device_->warnedChannels) {
        Log::Write(LogLevel::Warning, "Audio: every mixer channel is taken; more sources stay silent");
      }
      device_->warnedChannels = true;
      return -1;
    }
    const size_t first = owners.size();
    owners.resize(static_cast<size_t>(device_->mix.AllocateChannels(static_cast<int>(grown))));
    if (owners.size() <= first) return -1;
    free = owners.begin() + static_cast<std::ptrdiff_t>(first);
  }
  *free = source.id();
  const int ch = static_cast<int>(free - owners.begin());
  source.SetChannel(ch);
  return ch;
}

int SdlAudio::VolumeFor(const AudioSource& source) const {
  if (globalMute_ || source.mute()) return 0;
  const bool music = source.clip() && source.clip()->name == "music";
  const float player = music ? musicVolume_ : effectsVolume_;
  return static_cast<int>(std::lround(std::clamp(source.volume(), 0.0f, 1.0f) * player * MIX_MAX_VOLUME));
}

void SdlAudio::Play(AudioSource& source) {
  if (!device_ || !source.clip()) return;
  const int ch = ClaimChannel(source);
  if (ch < 0) return;
  const auto clip = device_->clips.find(source.clip()->name);
  if (clip == device_->clips.end() || !clip->second.chunk) {
    device_->mix.HaltChannel(ch);  // playing a clip the device lacks: silence, not the previous clip
    if (device_->warnedClips.insert(source.clip()->name).second) {
      Log::Write(LogLevel::Warning, Str("Audio: no clip named \"", source.clip()->name, "\"; it plays silent"));
    }
    return;
  }
  device_->mix.Volume(ch, VolumeFor(source));
  if (device_->mix.PlayChannel(ch, clip->second.chunk, source.loop() ? -1 : 0) < 0 &&
      device_->warnedClips.insert(source.clip()->name).second) {
    Log::Write(LogLevel::Warning, Str("Audio: cannot play \"", source.clip()->name, "\" (", SDL_GetError(), ")"));
  }
}

void SdlAudio::Stop(AudioSource& source) {
  if (const int ch = OwnedChannel(source); ch >= 0) device_->mix.HaltChannel(ch);
}

void SdlAudio::SetMute(AudioSource& source, bool) {
  if (const int ch = OwnedChannel(source); ch >= 0) device_->mix.Volume(ch, VolumeFor(source));
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
  const int ch = OwnedChannel(source);
  return ch >= 0 && device_->mix.Playing(ch) != 0;
}
