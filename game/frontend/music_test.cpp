// The song table and the music scripts over the music controller's own events: songs start with
// their intro and loop their main part, repeats and fades are dropped while one is chosen or runs,
// fades end on their step count and chain to the next song, gains are clamped and mutes wait for
// the next step.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::music_test {

constexpr int oMusic = 233;

BW_VAR(State);
BW_VAR(Fade);
BW_VAR(SongPlaying_Index);
BW_VAR(SongPlaying_Gain);
BW_VAR(SongPlaying_Inst);
BW_VAR(Intro);
BW_VAR(Main);
BW_BUILTIN_VAR(alarm);

class Music : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Music"}));
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"audio_play_sound", "audio_stop_sound", "audio_sound_gain", "audio_is_playing"}));
    test::Recorder().answers["audio_play_sound"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, ++sounds_); };
    test::Recorder().answers["audio_is_playing"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, playing_); };
    AddObject(oMusic, "oMusic");
    music_ = Spawn(oMusic);
    ASSERT_EQ(RunEvent("bws_Object_oMusic_Create_0", music_), "");
    ASSERT_EQ(CallReporting("Music_InitData"), "");
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
  }
  void Step() { ASSERT_EQ(RunEvent("bws_Object_oMusic_Step_0", music_), ""); }
  // The alarm's countdown belongs to the runner: the test fires it.
  void FireAlarm() {
    ASSERT_GT(Var(music_, alarm)[0].Real(), 0);
    Var(music_, alarm)[0] = -1;
    ASSERT_EQ(RunEvent("bws_Object_oMusic_Alarm_0", music_), "");
  }
  // A song chosen and started, at full gain.
  void Playing(int song) {
    CallScript("Music_Play", {song});
    FireAlarm();
    test::Recorder().calls.clear();
  }
  double Gain() { return Var(music_, SongPlaying_Gain).Real(); }
  CInstance* music_ = nullptr;
  int sounds_ = 0;
  bool playing_ = true;
};

TEST_F(Music, TheSongTableGivesEachSongItsPartsAndEachLevelItsSong) {
  const Value songs = Global("Music_SongAsset");
  const struct {
    int song, intro, main;
  } cases[] = {{0, -4, -4}, {1, 24, 25}, {6, 31, 33}, {8, -4, 35}, {11, -4, 32}, {17, -4, 32}, {20, -4, 1}, {21, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    EXPECT_EQ(Field(songs[c.song], Intro).Real(), c.intro);
    EXPECT_EQ(Field(songs[c.song], Main).Real(), c.main);
  }
  const int levels[14] = {1, 2, 2, 2, 3, 3, 7, 4, 3, 3, 12, 4, 5, 20};
  for (int level = 0; level < 14; ++level) EXPECT_EQ(Global("Music_LevelSongIndex")[level].Real(), levels[level]) << level;
  // A second build makes fresh records with the same parts.
  const Value first = songs[1];
  ASSERT_EQ(CallReporting("Music_InitData"), "");
  Field(first, Main) = 99;
  EXPECT_EQ(Field(Global("Music_SongAsset")[1], Main).Real(), 25);
}

// The sounds the songs name, as the game's manifest makes them: every song's main part a tune of
// a minute or more in the music group, its intro a short lead-in there too; the title's tunes and
// the credits' music long enough to play under their screens (the title's second part from step
// 565 to its credits at step 1500 and on), and the rain a loop of seconds, not a blip.
TEST_F(Music, EverySongTheTableNamesIsAMinuteOfTuneInTheMusicGroup) {
  std::map<int, std::pair<int, double>> sounds;  // index -> group, seconds
  json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sounds.json").c_str());
  json_object* entries = nullptr;
  ASSERT_TRUE(root != nullptr && json_object_object_get_ex(root, "entries", &entries));
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object *e = json_object_array_get_idx(entries, i), *v = nullptr;
    std::pair<int, double> sound{1, 0.15};  // the manifest's fill
    if (json_object_object_get_ex(e, "group", &v)) sound.first = json_object_get_int(v);
    if (json_object_object_get_ex(e, "seconds", &v)) sound.second = json_object_get_double(v);
    if (json_object_object_get_ex(e, "index", &v)) sounds[json_object_get_int(v)] = sound;
  }
  json_object_put(root);
  constexpr int kMusicGroup = 2;
  const Value songs = Global("Music_SongAsset");
  for (int song = 1; song < 22; ++song) {
    SCOPED_TRACE("song " + std::to_string(song));
    const int main = Field(songs[song], Main).Int(), intro = Field(songs[song], Intro).Int();
    ASSERT_EQ(sounds.count(main), 1u);
    EXPECT_EQ(sounds[main].first, kMusicGroup);
    EXPECT_GE(sounds[main].second, 60.0);
    if (intro == -4) continue;
    ASSERT_EQ(sounds.count(intro), 1u);
    EXPECT_EQ(sounds[intro].first, kMusicGroup);
    EXPECT_LT(sounds[intro].second, sounds[main].second);
  }
  const struct {
    int sound;
    double seconds;
    int group;
  } screens[] = {{26, 6.0, kMusicGroup}, {27, 60.0, kMusicGroup}, {38, 60.0, kMusicGroup}, {18, 60.0, kMusicGroup},
                 {138, 8.0, 1}};
  for (const auto& c : screens) {
    ASSERT_EQ(sounds.count(c.sound), 1u) << c.sound;
    EXPECT_EQ(sounds[c.sound].first, c.group) << c.sound;
    EXPECT_GE(sounds[c.sound].second, c.seconds) << c.sound;
  }
}

TEST_F(Music, ASongPlaysItsIntroOnceThenLoopsItsMainPart) {
  Var(music_, SongPlaying_Gain) = 0.25;
  CallScript("Music_Play", {1});
  EXPECT_EQ(Var(music_, State).Real(), 2);
  EXPECT_EQ(Var(music_, alarm)[0].Real(), 1) << "the default delay";
  FireAlarm();
  EXPECT_EQ(test::Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(24, 1, 0)"});
  EXPECT_EQ(Gain(), 1) << "a new song starts at full gain";
  EXPECT_EQ(Var(music_, State).Real(), 1);
  Step();
  EXPECT_EQ(test::Recorder().Of("audio_play_sound").size(), 1u) << "the intro still plays";
  playing_ = false;
  Step();
  EXPECT_EQ(test::Recorder().Of("audio_play_sound").back(), "audio_play_sound(25, 1, 1)");
  // A song without an intro loops its main part from the start; song 0 starts nothing.
  CallScript("Music_Play", {8, 10});
  EXPECT_EQ(Var(music_, alarm)[0].Real(), 10);
  FireAlarm();
  EXPECT_EQ(test::Recorder().Of("audio_play_sound").back(), "audio_play_sound(35, 1, 1)");
  CallScript("Music_Play", {0});
  FireAlarm();
  EXPECT_EQ(test::Recorder().Of("audio_play_sound").size(), 3u);
  EXPECT_EQ(Var(music_, State).Real(), 0);
}

TEST_F(Music, TheSongAlreadyChosenIsNotChosenAgainEvenAfterAStop) {
  CallScript("Music_Play", {5, 10});
  CallScript("Music_Play", {5});
  EXPECT_EQ(Var(music_, alarm)[0].Real(), 10) << "the first delay stands";
  FireAlarm();
  CallScript("Music_Stop");
  EXPECT_EQ(Var(music_, State).Real(), 0);
  EXPECT_EQ(Var(music_, SongPlaying_Inst).Real(), -4);
  CallScript("Music_Play", {5});
  EXPECT_EQ(Var(music_, State).Real(), 0) << "still the chosen song";
  Var(music_, SongPlaying_Index) = -1;
  CallScript("Music_Play", {5});
  EXPECT_EQ(Var(music_, State).Real(), 2);
}

TEST_F(Music, FadesMoveTheGainOverTheirStepsThenStopOrChainOrKeepPlaying) {
  const struct {
    std::vector<Value> args;
    double from;
    int steps;
    double gain;
    int state, song;
  } cases[] = {
      {{}, 1, 70, 0, 0, 2},          // to silence: the music stops
      {{0, 90, 11}, 1, 90, 0, 2, 11},  // then the next song is chosen, 10 steps later
      {{1, 6}, 0.25, 6, 1, 1, 2},      // up again: the song plays on
      {{0.5, 4, 2}, 1, 4, 0.5, 1, 2},  // the next song is the one chosen: no restart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    Var(music_, SongPlaying_Index) = -1;
    Playing(2);
    Var(music_, SongPlaying_Gain) = c.from;
    CallScript("Music_Fade", c.args);
    CallScript("Music_Fade", {1, 2, 7});  // dropped while the first runs
    for (int i = 0; i < c.steps - 1; ++i) Step();
    EXPECT_TRUE(Var(music_, Fade).Truthy()) << "one step left";
    Step();
    EXPECT_FALSE(Var(music_, Fade).Truthy());
    EXPECT_NEAR(Gain(), c.gain, 1e-9);
    EXPECT_EQ(Var(music_, State).Real(), c.state);
    EXPECT_EQ(Var(music_, SongPlaying_Index).Real(), c.song);
    if (c.song == 11) { EXPECT_EQ(Var(music_, alarm)[0].Real(), 10); }
  }
}

TEST_F(Music, AChosenSongFreezesAFadeUntilItStarts) {
  Playing(2);
  CallScript("Music_Fade", {0, 10});
  Step();
  CallScript("Music_Play", {3});
  const double held = Gain();
  Step();
  EXPECT_EQ(Gain(), held);
  FireAlarm();
  EXPECT_FALSE(Var(music_, Fade).Truthy()) << "cancelled when the new song starts";
  EXPECT_EQ(Gain(), 1);
}

TEST_F(Music, GainsAreClampedAndMutesApplyOnTheNextStep) {
  playing_ = false;
  CallScript("_Music_SetGain", {0.5});
  EXPECT_EQ(Gain(), 0.5);
  EXPECT_TRUE(test::Recorder().Of("audio_sound_gain").empty()) << "nothing plays: no sound to change";
  playing_ = true;
  Playing(2);
  for (auto [asked, kept] : {std::pair{1.7, 1.0}, {-0.2, 0.0}, {0.4, 0.4}}) {
    CallScript("_Music_SetGain", {asked});
    EXPECT_EQ(Gain(), kept) << asked;
  }
  test::Recorder().calls.clear();
  CallScript("Music_Mute", {true});
  EXPECT_TRUE(test::Recorder().Of("audio_sound_gain").empty());
  Step();
  EXPECT_EQ(test::Recorder().Of("audio_sound_gain"), std::vector<std::string>{"audio_sound_gain(1, 0, 0)"});
  CallScript("Music_Mute", {false});
  Step();
  EXPECT_EQ(test::Recorder().Of("audio_sound_gain").back(), "audio_sound_gain(1, 1, 500)");
  EXPECT_EQ(Gain(), 1) << "the gain before the mute is not restored";
}

}  // namespace bw::game::music_test
