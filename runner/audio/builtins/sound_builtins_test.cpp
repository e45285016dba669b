// The sound built-ins over the engine interface, with the mixed output read back: off values and
// the guard, the error report, the play request's arguments, levels, panning, pitch, loop
// points, playback-ended events, buffer sounds and play queues.
#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/vxal_core.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/audio/mixer/capture_device.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::sound_builtins_test {

using testing_io::Num;
using testing_io::Undef;

// Drives the sound built-ins by script name and checks three outputs: the returned value or error,
// the samples that Mix renders, and the events and console text left behind. LoadGame installs
// three small sounds with known levels, so expected samples can be worked out by hand; Start then
// brings the engine up, and tests that only need buffers skip LoadGame. Tick lets the engine carry
// out updates between calls and mixes. Ended and TakeEvents remove the events they return, so
// later checks see only newer ones. Mixed output is interleaved: frame n has its left sample at 2n
// and its right at 2n + 1.
class SoundBuiltins : public SoundEngineTest {
 protected:
  // Sound 0: 480 stereo frames at (0.5, -0.25); sound 1: 4800 frames whose left channel climbs
  // by 4 per frame; sound 2: 480 mono frames at 0.5.
  void LoadGame() {
    // Two samples per frame; the right channel keeps its initial zeros.
    std::vector<int16_t> ramp(4800 * 2);
    // The last value is 4 * 4799 = 19196, well inside the int16 range. As each frame has its own
    // level, a mixed sample reveals which source frame was playing.
    for (int i = 0; i < 4800; ++i) ramp[size_t(i) * 2] = int16_t(4 * i);
    std::vector<uint8_t> mono(480 * 2);
    // Samples are little-endian, so setting the odd bytes sets the high byte: 0x4000 is 16384, and
    // 16384 / 32768 = 0.5.
    for (size_t i = 0; i < mono.size(); i += 2) mono[i + 1] = 0x40;  // 16384
    // The sixth field counts 0, 1, 2 in step with the wave list below. The last is the length in
    // seconds at 48000 Hz: 480 / 48000 = 0.01 and 4800 / 48000 = 0.1.
    LoadSoundChunks({{"snd_dc", 101, "", 1.0f, 0, 0, 0.01f},
                     {"snd_ramp", 101, "", 1.0f, 0, 1, 0.1f},
                     {"snd_mono", 101, "", 1.0f, 0, 2, 0.01f}},
                    {"audiogroup_default"},
                    {DcWav(16384, -8192, 480), StereoWav(ramp),
                     WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, 48000, 16)}, {"data", mono}})});
  }
  // The playback-ended events posted so far (group 0's load notice left out).
  std::vector<PostedAudioEvent> Ended() {
    // TakeEvents empties the queue, so events of other subtypes are lost to the rest of the test.
    std::vector<PostedAudioEvent> out;
    for (const PostedAudioEvent& e : TakeEvents())
      if (e.subtype == 80) out.push_back(e);
    return out;
  }
  // Returns the voice handle as a real, and passes on any number of optional arguments.
  double Play(std::vector<RValue> args) { return Call("audio_play_sound", std::move(args)).real(); }
};

TEST_F(SoundBuiltins, OffValuesWhileDisabledAreSilent) {
  // Has to be set before Audio_Init, which then leaves the engine down, so the calls below get
  // their off values.
  Base_Switches().audioDisabled = true;
  Audio_Init();
  EXPECT_FALSE(Audio_IsInitialised());
  struct Case {
    const char* name;
    std::vector<double> args;
    double result;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Some off values differ from what a running engine returns for the same input: lin_to_db(1)
  // would be 0 and db_to_lin(0) would be 1. That shows the guard answered and not the conversion.
  for (const Case& c : {Case{"audio_play_sound", {0, 0, 0}, -1}, Case{"audio_sound_length", {0}, -1},
                        Case{"audio_sound_get_pitch", {0}, 1}, Case{"lin_to_db", {1}, -inf},
                        Case{"db_to_lin", {0}, 0}, Case{"audio_get_type", {0}, -1},
                        Case{"audio_emitter_get_pitch", {0}, 1},
                        Case{"audio_get_master_gain", {0}, 0}}) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    const testing_io::CallResult r = Call(c.name, args);
    EXPECT_EQ(r.real(), c.result) << c.name;
    EXPECT_EQ(r.error, "") << c.name;
  }
  // Read through i32 because these two built-ins store an int32, not a real.
  EXPECT_EQ(Call("audio_emitter_get_listener_mask", {Num(0)}).value.i32, 1);
  EXPECT_EQ(Call("audio_system", {}).value.i32, 1);
  EXPECT_EQ(Call("audio_system_is_initialised", {}).real(), 1);
  EXPECT_EQ(Call("audio_get_name", {Num(0)}).text(), "<undefined>");
  // Audio switched off on purpose is a normal state, so no warning is printed, unlike in the next
  // test.
  EXPECT_EQ(Console(), "");
}

TEST_F(SoundBuiltins, CallsOutsideTheLibrarysLifeWarnWithTheWrappersName) {
  // Called before Start, so the library has never been up; the call must warn and return.
  Audio_SoundStop(400000);
  EXPECT_EQ(Console(), "Warning: Prevented call into an uninitialised vxal from Audio_SoundStop\n");
  LoadGame();
  Start();
  Audio_Quit();
  // Drops whatever starting and quitting printed, so that the comparison below sees one line only.
  Console().clear();
  // The script name is audio_is_playing, but the expected warning names the wrapper behind it,
  // Audio_SoundIsPlaying.
  EXPECT_EQ(Call("audio_is_playing", {Num(0)}).real(), 0);
  EXPECT_EQ(Console(),
            "Warning: Prevented call into an uninitialised vxal from Audio_SoundIsPlaying\n");
}

TEST_F(SoundBuiltins, ResultCodesBecomeConsoleLinesOrRuntimeErrors) {
  // The percent sign would be taken as a conversion if the text were ever used as a format string,
  // so it must come through unchanged.
  const char* text = "a 100% plain text\n";
  const std::string unknown = "Unknown vxal error - please report this as a bug!\n";
  struct Case {
    int32_t code;
    bool throwOn;
    std::string console, error;
  };
  // Codes 0 and 8 stay silent, and 1 and 6 print even with throwing on. Code 5 throws or prints
  // depending on the switch. Code 9 has no known meaning to the reporter, so the stored text gives
  // way to a fixed message.
  for (const Case& c : {Case{0, true, "", ""}, Case{8, true, "", ""},
                        Case{1, true, std::string("Error: ") + text, ""},
                        Case{6, true, std::string("Error: ") + text, ""},
                        Case{5, true, "", text}, Case{5, false, std::string("Error: ") + text, ""},
                        Case{7, true, "", text}, Case{9, true, "", unknown},
                        Case{9, false, "Error: " + unknown, ""}}) {
    VxAL_SetLastError(c.code, "%s", text);
    Audio_SetThrowOnError(c.throwOn);
    Console().clear();
    std::string error;
    try {
      // When the report throws, this comparison is never made and the catch fills error; otherwise
      // error stays empty.
      EXPECT_EQ(Audio_ReportError(c.code, nullptr), c.code);
    } catch (const VxBWSException& e) {
      error = testing_io::ThrownMessage(e.Value());
    }
    EXPECT_EQ(Console(), c.console) << c.code;
    EXPECT_EQ(error, c.error) << c.code;
  }
}

TEST_F(SoundBuiltins, PlayArgumentsSetGainOffsetAndPitch) {
  LoadGame();
  Start();
  struct Case {
    std::vector<RValue> args;
    float gain, pitch, position;
  };
  std::vector<Case> cases;
  // A negative gain is raised to 0 instead of inverting the signal.
  cases.push_back({{Num(1), Num(0), Num(0), Num(-2)}, 0.0f, 1.0f, 0.0f});
  // An undefined gain keeps the default of 1, so a caller can skip it and still give an offset,
  // here 0.05 s or frame 2400.
  cases.push_back({{Num(1), Num(0), Num(0), Undef(), Num(0.05)}, 1.0f, 1.0f, 0.05f});
  // A negative offset starts at the beginning.
  cases.push_back({{Num(1), Num(0), Num(0), Num(0.5), Num(-5)}, 0.5f, 1.0f, 0.0f});
  // With eight arguments the optional ones are ignored: gain 0.5 and pitch 2 are passed, yet the
  // voice has 1 and 1.
  cases.push_back({{Num(1), Num(0), Num(0), Num(0.5), Num(0), Num(2), Num(1), Num(9)}, 1.0f, 1.0f, 0.0f});
  // The offset of -1 again means the beginning, which leaves the way open to set only the pitch.
  cases.push_back({{Num(1), Num(0), Num(0), Num(1), Num(-1), Num(0.5)}, 1.0f, 0.5f, 0.0f});
  for (size_t i = 0; i < cases.size(); ++i) {
    const double voice = Play(cases[i].args);
    // Voice handles start at 400000. The queries below need a real voice, so a failure ends the
    // test here.
    ASSERT_GE(voice, 400000) << i;
    EXPECT_FLOAT_EQ(Call("audio_sound_get_gain", {Num(voice)}).real(), cases[i].gain) << i;
    EXPECT_FLOAT_EQ(Call("audio_sound_get_pitch", {Num(voice)}).real(), cases[i].pitch) << i;
    // The tolerance of 1e-3 s equals 48 frames at 48000 Hz.
    EXPECT_NEAR(Call("audio_sound_get_track_position", {Num(voice)}).real(), cases[i].position, 1e-3) << i;
    Audio_SoundStopAll(true);
  }
  EXPECT_EQ(Call("audio_play_sound", {Num(0), Num(0)}).error,
            "audio_play_sound requires at least 3 arguments");
  EXPECT_EQ(Call("audio_play_sound_at", {Num(0)}).error,
            "audio_play_sound_at requires at least 9 arguments");
  EXPECT_EQ(Call("audio_play_sound_on", {Num(0)}).error,
            "audio_play_sound_on requires at least 4 arguments");
}

TEST_F(SoundBuiltins, MixedLevelsFollowGainsAndMasterGain) {
  LoadGame();
  Start();
  // Gain 0.5 halves the stored levels: 0.5 becomes 0.25 on the left and -0.25 becomes -0.125 on
  // the right.
  Play({Num(0), Num(0), Num(0), Num(0.5)});
  std::vector<float> out = Mix(128);
  // Index 100 is the left sample of frame 50, and index 101 its right sample.
  EXPECT_NEAR(out[100], 0.25, 1e-3);
  EXPECT_NEAR(out[101], -0.125, 1e-3);
  Call("audio_set_master_gain", {Num(0), Num(0.5)});
  EXPECT_EQ(Call("audio_get_master_gain", {Num(0)}).real(), double(0.5f));
  // The getter already shows the new gain, but the mix is checked only after a Tick.
  Tick();
  out = Mix(128);
  // Voice gain and master gain multiply: 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_NEAR(out[100], 0.125, 1e-3);
  Call("audio_set_master_gain", {Num(0), Num(0.1)});
  EXPECT_EQ(Call("audio_get_master_gain", {Num(0)}).real(), double(0.1f)) << "single precision";
}

TEST_F(SoundBuiltins, PositionedMonoSoundsPanToTheirSide) {
  LoadGame();
  Start();
  // Plays the mono sound at the given x and returns the absolute left and right levels of frame
  // 100, at indexes 200 and 201.
  auto levels = [&](double x) {
    const double voice = Call("audio_play_sound_at",
                              {Num(2), Num(x), Num(0), Num(0), Num(1), Num(100), Num(1), Num(0), Num(0)})
                             .real();
    EXPECT_GE(voice, 400000);
    Tick();
    std::vector<float> out = Mix(128);
    Audio_SoundStopAll(true);
    // Mixes 64 more frames and discards them, so that the tail of the stopped voice does not reach
    // the next placement.
    Mix(64);
    return std::pair<float, float>(std::fabs(out[200]), std::fabs(out[201]));
  };
  const auto a = levels(-10);
  const auto b = levels(10);
  // Rules out silence, which the two mirror checks below would accept.
  EXPECT_GT(a.first + a.second, 0.0f);
  // The louder side must change with the sign of x; which side belongs to which sign is left open.
  EXPECT_NE(a.first > a.second, b.first > b.second) << "the two sides mirror";
  // Left at -10 must equal right at 10, and the other way round below, so the panning is symmetric
  // as well as sided.
  EXPECT_NEAR(a.first, b.second, 1e-3);
  EXPECT_NEAR(a.second, b.first, 1e-3);
}

TEST_F(SoundBuiltins, PitchShortensTheSound) {
  LoadGame();
  Start();
  const double voice = Play({Num(0), Num(0), Num(0), Num(1), Num(-1), Num(2)});
  std::vector<float> out = Mix(480);
  // At pitch 2, output frame 200 reads source frame 400, still inside the sound; frame 300 would
  // read 600, past its end at 480.
  EXPECT_NEAR(out[2 * 200], 0.5, 1e-3);
  EXPECT_EQ(out[2 * 300], 0.0f) << "480 frames at pitch 2 last 240";
  // Gives the engine a chance to retire the finished voice before it is asked about.
  Tick();
  EXPECT_EQ(Call("audio_is_playing", {Num(voice)}).real(), 0);
}

TEST_F(SoundBuiltins, LoopPointsWrapTheMix) {
  LoadGame();
  Start();
  // At 48000 Hz the loop runs from frame 0.025 * 48000 = 1200 to frame 0.05 * 48000 = 2400. The
  // points are set on the asset before the play, and the voice follows them.
  Call("audio_sound_loop_start", {Num(1), Num(0.025)});
  Call("audio_sound_loop_end", {Num(1), Num(0.05)});
  // Compared as doubles: loop points keep full precision, unlike gains, which are rounded to
  // float.
  EXPECT_DOUBLE_EQ(Call("audio_sound_get_loop_start", {Num(1)}).real(), 0.025);
  EXPECT_DOUBLE_EQ(Call("audio_sound_get_loop_end", {Num(1)}).real(), 0.05);
  const double voice = Play({Num(1), Num(0), Num(1)});
  EXPECT_EQ(Call("audio_sound_get_loop", {Num(voice)}).real(), 1);
  std::vector<float> out = Mix(3000);
  // The left level of the ramp at a source frame; frame 1000 gives 4000 / 32768, about 0.122.
  auto level = [](int frame) { return 4.0 * frame / 32768.0; };
  EXPECT_NEAR(out[2 * 1000], level(1000), 1e-3);
  // Output frame 2500 lies 100 past the loop end, so it plays source frame 1200 + 100 = 1300,
  // about 0.159. Without the wrap it would be about 0.305.
  EXPECT_NEAR(out[2 * 2500], level(1300), 1e-3) << "frame 2400 goes back to frame 1200";
}

TEST_F(SoundBuiltins, EndedAndStoppedVoicesRaiseOnePlaybackEventEach) {
  LoadGame();
  Start();
  const double first = Play({Num(0), Num(0), Num(0)});
  const double second = Play({Num(0), Num(0), Num(0)});
  // Longer than the 480 frames of the sound, so both voices run out by themselves.
  Mix(1024);
  Tick();
  std::vector<PostedAudioEvent> events = Ended();
  ASSERT_EQ(events.size(), 2u);
  // Both, in the order the library hands them over.
  EXPECT_EQ(events[0].Number("sound_id") + events[1].Number("sound_id"), first + second);
  EXPECT_NE(events[0].Number("sound_id"), events[1].Number("sound_id"));
  for (const PostedAudioEvent& e : events) {
    // Both voices played sound 0, and neither was stopped by a call.
    EXPECT_EQ(e.Number("asset_id"), 0);
    EXPECT_EQ(e.Number("was_stopped"), 0);
  }
  // An ended voice no longer leads to its asset, and the answer is undefined rather than an id
  // that could be taken for sound 0.
  EXPECT_TRUE(Call("audio_sound_get_asset", {Num(first)}).value.Kind() == KIND_UNDEFINED);
  // A looping voice does not run out by itself, so its event can come only from the stop.
  const double looped = Play({Num(0), Num(0), Num(1)});
  Call("audio_stop_sound", {Num(looped)});
  Mix(4800);
  Tick();
  // The second Tick would expose an event that is posted again on each update.
  Tick();
  events = Ended();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Number("sound_id"), looped);
  EXPECT_EQ(events[0].Number("was_stopped"), 1);
}

TEST_F(SoundBuiltins, StructPlaysTakeTheirKeys) {
  LoadGame();
  Start();
  const int32_t emitter = Call("audio_emitter_create", {}).value.i32;
  // Mask 6 has bits 1 and 2 set, which differs from the 1 expected for a play without an emitter.
  Call("audio_emitter_set_listener_mask", {Num(emitter), Num(6)});
  auto make = [](std::initializer_list<std::pair<const char*, double>> keys) {
    auto* o = new VxObjectBase(0, KIND_UNSET);
    // Leaves the object's lifetime to the collector, so the test does not delete it.
    o->RegisterWithCollector();
    for (const auto& [k, v] : keys) o->SetReal(k, v, 0);
    RValue r;
    r.flags = 0;
    r.obj = o;
    r.kind = KIND_OBJECT;
    return r;
  };
  struct Case {
    RValue request;
    uint32_t mask;
    float gain;
  };
  // The first request takes mask 6 from the emitter, the second replaces it with its own 2, and
  // the third has neither and gets 1. Its gain of -3 is raised to 0, as in a plain play.
  for (const Case& c : {Case{make({{"sound", 0}, {"emitter", double(emitter)}}), 6, 1.0f},
                        Case{make({{"sound", 0}, {"emitter", double(emitter)}, {"listener_mask", 2}}), 2, 1.0f},
                        Case{make({{"sound", 0}, {"gain", -3}}), 1, 0.0f}}) {
    const double voice = Call("audio_play_sound_ext", {c.request}).real();
    ASSERT_GE(voice, 400000);
    EXPECT_EQ(uint32_t(Call("audio_sound_get_listener_mask", {Num(voice)}).value.i32), c.mask);
    EXPECT_EQ(Call("audio_sound_get_gain", {Num(voice)}).real(), c.gain);
  }
  // A number in place of the struct is refused with an error.
  EXPECT_EQ(Call("audio_play_sound_ext", {Num(0)}).error,
            "Error: audio_play_sound_ext -> argument must be a struct");
}

TEST_F(SoundBuiltins, SyncGroupsStartTogetherAndPauseTogether) {
  LoadGame();
  Start();
  // The argument 0 is not above 0, so the group is created with its flag false.
  const double group = Call("audio_create_sync_group", {Num(0)}).value.i32;
  ASSERT_GE(group, 0);
  // Adding only queues the sound in the group; playback waits for audio_start_sync_group.
  EXPECT_GE(Call("audio_play_in_sync_group", {Num(group), Num(0)}).value.i32, 0);
  EXPECT_GE(Call("audio_play_in_sync_group", {Num(group), Num(2)}).value.i32, 0);
  Call("audio_start_sync_group", {Num(group)});
  Tick();
  EXPECT_EQ(Call("audio_sync_group_is_playing", {Num(group)}).real(), 1);
  std::vector<float> out = Mix(64);
  // Sound 0 alone reaches 0.5 on the left, so a higher level needs sound 2 to have started in the
  // same frame.
  EXPECT_GT(out[0], 0.5f) << "both tracks sound from the first frame";
  Call("audio_pause_sync_group", {Num(group)});
  Tick();
  EXPECT_EQ(Call("audio_sync_group_is_paused", {Num(group)}).real(), 1);
  // Silence from the first sample on, as the pause took effect before this mix.
  EXPECT_EQ(Mix(64)[0], 0.0f);
  Call("audio_stop_sync_group", {Num(group)});
  Call("audio_destroy_sync_group", {Num(group)});
  Tick();
  // A destroyed group must answer that it is not playing, though its id is still passed in.
  EXPECT_EQ(Call("audio_sync_group_is_playing", {Num(group)}).real(), 0);
}

TEST_F(SoundBuiltins, BufferSoundChecksAndUseCounts) {
  Start();
  std::vector<uint8_t> bytes(400, 0x10);
  const int32_t fixed = Buffer_CreateFromMemory(bytes.data(), 400, false, 0, 1);
  // Differs from the first buffer only in the 1 in place of 0, which makes it the growing kind
  // that buffer sounds refuse.
  const int32_t grow = Buffer_CreateFromMemory(bytes.data(), 400, false, 1, 1);
  struct Case {
    std::vector<double> args;  // buffer, data type, rate, offset, length, channels
    std::string error;
  };
  const double b = fixed;
  // The starting point is buffer b, type 4, rate 8000, offset 0, length 400, channels 0, and each
  // case breaks one value. Limits are probed one step outside: rates 7999 and 48001, offset -1,
  // and length 401 in a buffer of 400 bytes.
  for (const Case& c : {
           Case{{999, 4, 8000, 0, 400, 0}, "audio_create_buffer_sound: invalid buffer id: 999\n"},
           Case{{double(grow), 4, 8000, 0, 400, 0},
                "audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n"},
           Case{{b, 2, 8000, 0, 400, 0},
                "audio_create_buffer_sound: unsupported format (use buffer_u8 or buffer_s16)\n"},
           Case{{b, 4, 7999, 0, 400, 0},
                "audio_create_buffer_sound: unsupported sample rate (use a value between 8kHz and 48kHz)\n"},
           Case{{b, 4, 48001, 0, 400, 0},
                "audio_create_buffer_sound: unsupported sample rate (use a value between 8kHz and 48kHz)\n"},
           Case{{b, 4, 8000, -1, 400, 0}, "audio_create_buffer_sound: offset cannot be a negative value\n"},
           Case{{b, 4, 8000, 0, 401, 0},
                "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length 401"},
           Case{{b, 4, 8000, 0, 400, 3},
                "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
           Case{{b, 4, 8000, 0, 0, 0}, "audio_create_buffer_sound: length must be greater than zero"}}) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    const testing_io::CallResult r = Call("audio_create_buffer_sound", args);
    EXPECT_EQ(r.error, c.error);
  }
  std::vector<int32_t> made;
  // Both ends of the rate range are themselves accepted.
  for (double rate : {8000.0, 48000.0}) {
    const testing_io::CallResult r =
        Call("audio_create_buffer_sound", {Num(b), Num(4), Num(rate), Num(0), Num(400), Num(0)});
    EXPECT_EQ(r.error, "");
    // Ids of buffer sounds start at 100000, apart from the queue ids from 200000 and voices from
    // 400000.
    EXPECT_GE(r.value.i32, 100000);
    made.push_back(r.value.i32);
  }
  // Each sound made from the buffer counts as one user, and the refused attempts above added none.
  EXPECT_EQ(Buffer_Get(fixed)->m_UserCount, 2);
  // With two users left the delete is refused and returns their number; the buffer lives on and is
  // looked up again below.
  EXPECT_EQ(Io_BufferDeleteUnlessInUse(fixed), 2);
  // Each free gives back one use, so the buffer can be released only after this loop.
  for (int32_t id : made) EXPECT_EQ(Call("audio_free_buffer_sound", {Num(id)}).real(), 1);
  EXPECT_EQ(Buffer_Get(fixed)->m_UserCount, 0);
  Buffer_Free(fixed);
  Buffer_Free(grow);
}

TEST_F(SoundBuiltins, FreeingAQueueReportsEveryRegionAtOnce) {
  Start();
  std::vector<uint8_t> bytes(300, 0);
  const int32_t buffer = Buffer_CreateFromMemory(bytes.data(), 300, false, 0, 1);
  const int32_t queue = Call("audio_create_play_queue", {Num(4), Num(48000), Num(0)}).value.i32;
  EXPECT_GE(queue, 200000);
  // The regions start at 0, 100 and 200 and are 100 bytes each, so they fill the 300-byte buffer
  // exactly. Each region counts as a use.
  for (int i = 0; i < 3; ++i)
    EXPECT_GE(Call("audio_queue_sound", {Num(queue), Num(buffer), Num(100 * i), Num(100)}).value.i32, 0);
  EXPECT_EQ(Buffer_Get(buffer)->m_UserCount, 3);
  EXPECT_EQ(Call("audio_free_play_queue", {Num(queue)}).real(), 1);
  // No Tick or Mix comes between the free and this line, so the events must be posted by the free
  // itself.
  const std::vector<PostedAudioEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  for (const PostedAudioEvent& e : events) {
    EXPECT_EQ(e.subtype, 74);
    EXPECT_EQ(e.Number("queue_id"), queue);
    EXPECT_EQ(e.Number("buffer_id"), buffer);
    // Marks a region handed back because its queue went away, not because it was played.
    EXPECT_EQ(e.Number("queue_shutdown"), 1);
  }
  // The uses are given back together with the events, which lets the script free the buffer.
  EXPECT_EQ(Buffer_Get(buffer)->m_UserCount, 0);
  // The channel argument has the same limits as for buffer sounds, but the message carries this
  // built-in's name.
  EXPECT_EQ(Call("audio_create_play_queue", {Num(4), Num(48000), Num(3)}).error,
            "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
  Buffer_Free(buffer);
}

TEST_F(SoundBuiltins, EmittersListenersAndConversions) {
  LoadGame();
  Start();
  const int32_t emitter = Call("audio_emitter_create", {}).value.i32;
  ASSERT_GE(emitter, 0);
  Call("audio_emitter_position", {Num(emitter), Num(3), Num(4), Num(5)});
  // The three coordinates differ, so reading the wrong component would show; 4 is exact in single
  // precision.
  EXPECT_EQ(Call("audio_emitter_get_y", {Num(emitter)}).real(), 4);
  Call("audio_emitter_set_listener_mask", {Num(emitter), Num(6)});
  // A struct play on an emitter: the emitter's mask unless "listener_mask" overrides it; a
  // "position" key beside "emitter" is ignored.
  const double voice = Call("audio_play_sound_on", {Num(emitter), Num(0), Num(1), Num(0)}).real();
  // The play gave no mask, so the voice took the emitter's.
  EXPECT_EQ(Call("audio_sound_get_listener_mask", {Num(voice)}).value.i32, 6);
  Call("audio_emitter_free", {Num(emitter)});
  // The x was 3 before the free. Afterwards the call gives 0 and also reports an error, so the
  // number alone does not tell a script that the emitter is gone.
  const testing_io::CallResult freed = Call("audio_emitter_get_x", {Num(emitter)});
  EXPECT_EQ(freed.real(), 0);
  EXPECT_NE(freed.error, "");
  // Full level and 0 dB correspond to each other in both directions.
  EXPECT_EQ(Call("db_to_lin", {Num(0)}).real(), 1);
  EXPECT_EQ(Call("lin_to_db", {Num(1)}).real(), 0);
  const RValue data = Call("audio_listener_get_data", {Num(0)}).value;
  EXPECT_EQ(data.Kind(), uint32_t(KIND_INT32));
  const RValue info = Call("audio_get_listener_info", {Num(0)}).value;
  EXPECT_EQ(info.Kind(), uint32_t(KIND_REAL));
  double mask = 0;
  // The real holds the id of a map, so it is converted back to an integer before the lookup.
  EXPECT_TRUE(testing_io::MapNumber(int32_t(info.real), "mask", &mask));
  EXPECT_EQ(Call("audio_system_is_available", {}).real(), 1);
}

// Two microphones that always have four samples ready, each at its own level.
struct TestMicrophone : ALCdevice_struct {
  explicit TestMicrophone(int16_t v) : level(v) {}
  int32_t AvailableCaptureSamples() override { return 4; }
  void CaptureSamples(void* destination, int samples) override {
    // Samples are 16-bit, so four of them take 8 bytes, the length expected in the event below.
    auto* out = static_cast<int16_t*>(destination);
    for (int i = 0; i < samples; ++i) out[i] = level;
  }
  int16_t level;
};
const CaptureDeviceMaker kTwoMicrophones = {
    [] { return std::vector<std::string>{"mic A", "mic B"}; },
    [](const char* name) -> ALCdevice_struct* {
      // Any name other than "mic A" opens the microphone with level 200.
      return new TestMicrophone(std::string(name) == "mic A" ? 100 : 200);
    }};

TEST_F(SoundBuiltins, RecordingsArePostedForEveryLiveInputWhateverItsHandle) {
  // Installed before Start so that the engine finds these two inputs and not the machine's own.
  bw::Audio_SetCaptureDeviceMaker(&kTwoMicrophones);
  // A failed ASSERT returns from the test at once, so the cleanup sits in a destructor, which runs
  // on that path too.
  struct SdlAgain {
    ~SdlAgain() {
      if (Audio_IsInitialised()) Audio_Quit();  // the inputs close before their maker goes
      bw::Audio_SetCaptureDeviceMaker(nullptr);
    }
  } sdl_again;
  Start();
  const int32_t a = Call("audio_start_recording", {Num(0)}).value.i32;
  const int32_t b = Call("audio_start_recording", {Num(1)}).value.i32;
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  // Stopping the first leaves the second live on handle 1 with one input active.
  ASSERT_EQ(Call("audio_stop_recording", {Num(a)}).value.i32, 0);
  // Clears what starting and stopping posted, so the count below covers a single Tick.
  DropEvents();
  Tick();
  std::vector<PostedAudioEvent> recorded;
  for (const PostedAudioEvent& e : TakeEvents())
    if (e.subtype == 73) recorded.push_back(e);
  ASSERT_EQ(recorded.size(), 1u) << Console();
  // With one input active on handle 1, a loop from 0 up to the number of active inputs would look
  // at handle 0 only and miss this recording.
  EXPECT_EQ(recorded[0].Number("channel_index"), b);
  // Four samples of two bytes each make 8.
  EXPECT_EQ(recorded[0].Number("data_len"), 8);
}

}  // namespace bw::sound_builtins_test
