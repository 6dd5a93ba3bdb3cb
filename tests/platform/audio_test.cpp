// Sound: the synthesized clips and the SDL2_mixer device, run on SDL's dummy driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/clip_synth.h"
#include "platform/audio/mixer_library.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/sdl_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Checks the synthesized clips as plain samples, then plays them through the mixer device on SDL's
// dummy driver, which needs no sound hardware. The driver comes from an environment variable that
// SDL reads when audio is opened, so the fixture sets it before a test calls Open(). An open
// device is the active backend and gives playing sources their channels; without it a silent
// backend stands in. Tests judge playback by channel numbers, channel volumes and captured log
// lines. The last test loads the mixer library directly, without the fixture.
TEST(ClipSynthTest, EveryClipIsAudibleShortAndNeverClips) {
  struct Case {
    std::string_view name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {{"music", 2.0, 8.0}, {"jump", 0.05, 0.5}, {"coin", 0.1, 0.8},
                        {"tile", 0.05, 0.6}, {"bump", 0.05, 0.6}, {"purchase", 0.2, 0.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const auto pcm = SynthesizeClip(c.name, 44100);
    // One sample per tick, so length is count over rate: 22050 samples last half a second.
    const double seconds = pcm.size() / 44100.0;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    int peak = 0;
    // Taken as int so that -32768 becomes 32768, which an int16_t cannot hold, and then fails the
    // headroom check below.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 4);  // clearly audible
    EXPECT_LT(peak, 32767);      // headroom: never at full scale
    // Starts and ends at rest: no click when it starts, stops or loops round.
    EXPECT_LT(std::abs(pcm.front()), 200);
    EXPECT_LT(std::abs(pcm.back()), 200);
    EXPECT_EQ(pcm, SynthesizeClip(c.name, 44100));  // the same on every run
  }
  // An unknown name, a zero rate and a negative rate all give an empty clip instead of an error.
  EXPECT_TRUE(SynthesizeClip("laser", 44100).empty());
  EXPECT_TRUE(SynthesizeClip("jump", 0).empty());
  EXPECT_TRUE(SynthesizeClip("jump", -44100).empty());
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // that follows.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = old;
    UseDriver("dummy");
  }
  void TearDown() override {
    // Shuts the device down while the test's driver is still set, before the environment is put
    // back.
    audio.reset();
    if (savedDriver_) {
      setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  static void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  // Makes a source that is ready but not yet playing, so a test can set mute or volumes before
  // Play(). The engine owns the object; callers hold a plain pointer.
  AudioSource* Source(const std::string& clip, bool loop = false) {
    auto* s = engine.CreateGameObject(clip + "Source")->AddComponent<AudioSource>();
    s->SetClip(std::make_shared<AudioClip>(AudioClip{clip}));
    s->SetLoop(loop);
    return s;
  }
  // Waits (real time, as the device plays) until `done` holds; false if it never does.
  template <class F>
  static bool WaitFor(F done, double seconds = 3.0) {
    // The steady clock does not jump when the system time is changed, so the limit stays true.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tried before the deadline, so it is tested at least once however short the
    // limit.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  Engine engine{EngineOptions{.seed = 1}};
  std::unique_ptr<SdlAudio> audio = std::make_unique<SdlAudio>();

 private:
  // Empty means the variable was not set at all, which TearDown restores by unsetting it, not by
  // setting an empty value.
  std::optional<std::string> savedDriver_;
};

TEST_F(SdlAudioTest, OpensAndPlaysEveryClipOnItsOwnChannel) {
  LogCapture log;
  ASSERT_TRUE(audio->Open());
  EXPECT_EQ(&AudioBackend::active(), audio.get());
  std::vector<int> channels;
  for (std::string_view name : kSynthesizedClips) {
    AudioSource* s = Source(std::string(name));
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << name;
    // 128 is SDL_mixer's full channel volume.
    EXPECT_EQ(audio->ChannelVolume(*s), 128) << name;
    channels.push_back(s->channel());
  }
  std::sort(channels.begin(), channels.end());
  // Sorting puts equal channels side by side, and std::unique returns the end only if it found no
  // such pair.
  EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end());
  EXPECT_TRUE(log.lines().empty());

  audio->Close();
  EXPECT_NE(dynamic_cast<NullAudio*>(&AudioBackend::active()), nullptr) << "silent again";
  AudioSource* after = Source("jump");
  after->Play();  // silent from here on, and still safe
  EXPECT_FALSE(after->isPlaying());
}

TEST_F(SdlAudioTest, MutedSourcesRunAtVolumeZeroAndGlobalMuteSilencesAll) {
  ASSERT_TRUE(audio->Open());
  AudioSource* music = Source("music", true);
  AudioSource* effects = Source("coin", true);
  music->SetMute(true);  // muted before it has a channel
  music->Play();
  effects->Play();
  EXPECT_TRUE(music->isPlaying());  // muted music keeps running, unheard
  EXPECT_EQ(audio->ChannelVolume(*music), 0);
  EXPECT_EQ(audio->ChannelVolume(*effects), 128);

  effects->SetMute(true);
  EXPECT_EQ(audio->ChannelVolume(*effects), 0);
  music->SetMute(false);
  EXPECT_EQ(audio->ChannelVolume(*music), 128);

  audio->SetGlobalMute(true);
  EXPECT_EQ(audio->ChannelVolume(*music), 0);
  // The global mute works on the channels and leaves each source's own flag as it was, which is
  // why lifting it brings back the music but not the muted effects.
  EXPECT_FALSE(music->mute());
  AudioSource* late = Source("jump");
  late->Play();  // a clip started while globally muted is silent too
  EXPECT_EQ(audio->ChannelVolume(*late), 0);
  audio->SetGlobalMute(false);
  EXPECT_EQ(audio->ChannelVolume(*music), 128);
  EXPECT_EQ(audio->ChannelVolume(*effects), 0);  // its own mute still holds
}

TEST_F(SdlAudioTest, ThePlayersVolumesScaleTheMusicAndTheEffectsApart) {
  ASSERT_TRUE(audio->Open());
  AudioSource* music = Source("music", true);
  // Looped like the music, so the two volumes cannot be told apart by looping.
  AudioSource* coin = Source("coin", true);
  music->Play();
  audio->SetVolumes(0.5f, 0.25f);  // applies to what already plays
  coin->Play();                    // and to what starts later
  // Half of 128 is 64 for the music, and a quarter is 32 for the coin.
  EXPECT_EQ(audio->ChannelVolume(*music), 64);
  EXPECT_EQ(audio->ChannelVolume(*coin), 32);
  audio->SetVolumes(0.0f, 1.0f);
  EXPECT_EQ(audio->ChannelVolume(*music), 0);
  EXPECT_TRUE(music->isPlaying()) << "silenced, not stopped";
  EXPECT_EQ(audio->ChannelVolume(*coin), 128);
  audio->SetVolumes(std::nanf(""), 7.0f);  // nonsense reads as full volume
  EXPECT_EQ(audio->ChannelVolume(*music), 128);
  EXPECT_EQ(audio->ChannelVolume(*coin), 128);
}

TEST_F(SdlAudioTest, LoopingSourceOutlastsItsClipAndStopEndsIt) {
  ASSERT_TRUE(audio->Open());
  AudioSource* once = Source("jump");
  // The same clip as the one-shot, so the end of that one proves that the loop has outlived its
  // first pass.
  AudioSource* looping = Source("jump", true);
  AudioSource* music = Source("music", true);
  once->Play();
  looping->Play();
  music->Play();
  ASSERT_TRUE(WaitFor([&] { return !once->isPlaying(); })) << "the device never played the clip through";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // past a whole further jump clip
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
}

TEST_F(SdlAudioTest, UnknownClipWarnsOnceAndChannelsOfDestroyedSourcesAreReused) {
  ASSERT_TRUE(audio->Open());
  LogCapture log;
  // Set to loop, so it would still be playing if it had been given a channel; the second Play()
  // must not repeat the warning.
  AudioSource* odd = Source("laser", true);
  odd->Play();
  odd->Play();
  EXPECT_FALSE(odd->isPlaying());
  EXPECT_EQ(log.Count("laser"), 1u);

  for (int i = 0; i < 100; ++i) {  // far more sources over time than channels at once
    AudioSource* s = Source("tile");
    s->Play();
    ASSERT_GE(s->channel(), 0);
    ASSERT_LT(s->channel(), 8);
    Destroy(s->gameObject());
    // The frame completes the removal, so the source's channel can be taken by the next one;
    // without reuse the channels 0 to 7 would run out.
    engine.Frame(1.0f / 60.0f);
  }
}

TEST_F(SdlAudioTest, WithoutADeviceOpenFailsWithOneWarningAndSourcesStillWork) {
  // Replaces the dummy driver chosen in SetUp, and must come before Open().
  UseDriver("nonexistent");
  LogCapture log;
  EXPECT_FALSE(audio->Open());
  EXPECT_FALSE(audio->isOpen());
  // An ASSERT, since the next line indexes the first entry.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(dynamic_cast<NullAudio*>(&AudioBackend::active()), nullptr) << "still silent";

  AudioSource* music = Source("music", true);
  music->Play();
  music->SetMute(true);
  // With no device a looping source still counts as playing until it is stopped, so game code need
  // not ask whether sound works.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->playCount(), 1);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  audio->SetGlobalMute(true);  // harmless without a device
  audio->Close();
}

#ifndef __EMSCRIPTEN__  // the browser build links the mixer
TEST(MixerLibraryTest, AMissingLibraryOrOneWithoutTheMixerIsRefusedWithItsName) {
  struct Case {
    const char* file;
    std::string said;
  };
  // Two ways to fail: a file that cannot be loaded, and a real library that loads but lacks the
  // mixer's functions. Each message must name the file.
  const Case cases[] = {{"libcrumble-no-such-mixer.so.0", "cannot load libcrumble-no-such-mixer.so.0"},
                        {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudioDevice"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_EQ(MixerLibrary::Load(c.file, error), nullptr);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
  std::string error;
  const MixerLibrary* mixer = MixerLibrary::Get(error);
  ASSERT_NE(mixer, nullptr) << error;
  // The same pointer both times shows that the second call reuses the loaded library.
  EXPECT_EQ(MixerLibrary::Get(error), mixer) << "loaded once";
}
#endif

}  // namespace
