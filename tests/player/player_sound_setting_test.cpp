// The stored sound setting as either build of the player starts: "Sound" 1 mutes both effect
// sources; any other value unmutes the tile source and leaves the effects source as it was.
#include "player_fixture.h"

namespace {

struct SoundCase {
  int stored;            // "Sound"; -1 leaves it unwritten
  bool effectsMutedBefore, tileMutedBefore;
  bool effectsMuted, tileMuted;
};
const SoundCase kSounds[] = {
    {-1, false, true, false, false},
    {1, false, false, true, true},
    {0, true, true, true, false},
    {2, false, true, false, false},
};

class PlayerSoundSettingTest : public PlayerFixture, public ::testing::WithParamInterface<PlayerBuild> {};

TEST_P(PlayerSoundSettingTest, AppliesTheStoredSettingAtStart) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.stored);
    ClearScene();
    PrefsStore::Install(nullptr);
    if (c.stored >= 0) PlayerPrefs::SetInt("Sound", c.stored);
    MakePlayer(GetParam(), vec3::kZero);
    Holder().aSource->SetMute(c.effectsMutedBefore);  // as the scene left them
    Holder().aSourceHex->SetMute(c.tileMutedBefore);
    Frames(1);
    EXPECT_EQ(Holder().aSource->mute(), c.effectsMuted);
    EXPECT_EQ(Holder().aSourceHex->mute(), c.tileMuted);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, PlayerSoundSettingTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         BuildName);

}  // namespace
