#include "platform/audio/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <type_traits>

namespace {
// The library's name as SDL2_mixer 2.x installs it (its binary interface for the whole series).
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";

#ifdef __EMSCRIPTEN__
const MixerLibrary kLinked = {Mix_OpenAudioDevice, Mix_CloseAudio, Mix_QuickLoad_RAW, Mix_FreeChunk,
                              Mix_AllocateChannels, Mix_PlayChannel, Mix_HaltChannel, Mix_Volume, Mix_Playing};
#endif
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static std::string loadError;
  static const std::unique_ptr<MixerLibrary> library = Load(kMixerFile, loadError);
  if (!library) error = loadError;
  return library.get();
}

#ifdef __EMSCRIPTEN__
std::unique_ptr<MixerLibrary> MixerLibrary::Load(const char*, std::string&) {
  return std::make_unique<MixerLibrary>(kLinked);
}
#else
std::unique_ptr<MixerLibrary> MixerLibrary::Load(const char* file, std::string& error) {
  // Its own symbols stay local; the SDL2 it needs is the copy the game has loaded.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + file + (why ? std::string(" (") + why + ")" : std::string());
    return nullptr;
  }
  auto library = std::make_unique<MixerLibrary>();
  bool complete = true;
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function && complete) error = std::string(file) + " has no " + name;
    complete = complete && function;
  };
  find(library->OpenAudioDevice, "Mix_OpenAudioDevice");
  find(library->CloseAudio, "Mix_CloseAudio");
  find(library->QuickLoadRaw, "Mix_QuickLoad_RAW");
  find(library->FreeChunk, "Mix_FreeChunk");
  find(library->AllocateChannels, "Mix_AllocateChannels");
  find(library->PlayChannel, "Mix_PlayChannel");
  find(library->HaltChannel, "Mix_HaltChannel");
  find(library->Volume, "Mix_Volume");
  find(library->Playing, "Mix_Playing");
  if (!complete) {
    dlclose(handle);
    return nullptr;
  }
  return library;  // the library stays loaded for the process: channels may still be playing
}
#endif
