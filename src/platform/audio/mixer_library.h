#pragma once
// SDL2_mixer's functions, found when the sound device first opens. On the desktop the library is
// loaded then (dlopen), not linked: it brings some thirty shared libraries of its own (codecs,
// synthesizers, sound servers) that a headless run, a screenshot or a muted game never needs,
// and binding them at start-up costs more than anything else the process does before its first
// frame. The browser build links it, as it links everything.
#include <SDL_mixer.h>

#include <memory>
#include <string>

struct MixerLibrary {
  int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunkSize, const char* device,
                         int allowedChanges);
  void (*CloseAudio)();
  Mix_Chunk* (*QuickLoadRaw)(Uint8* samples, Uint32 bytes);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*AllocateChannels)(int channels);
  int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
  int (*HaltChannel)(int channel);
  int (*Volume)(int channel, int volume);
  int (*Playing)(int channel);

  // The library, loaded on the first call and kept for the process (each later call gives the
  // same answer); nullptr with the reason in `error` when it cannot be loaded or lacks one of
  // the functions.
  static const MixerLibrary* Get(std::string& error);
  // The same from the shared library `file` (a test names one that is missing or is not the mixer).
  static std::unique_ptr<MixerLibrary> Load(const char* file, std::string& error);
};
