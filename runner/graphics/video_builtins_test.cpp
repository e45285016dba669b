#include "runner/graphics/video_builtins.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/fixtures/runner/graphics/video_clip_test_support.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/base/frame_timing.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/video_player.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"

namespace bw::video_builtins_test {

class VideoBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_Clear();
    Graphics_VideoBuiltinsRegister();
    Base_FrameSetSpeed(10);
    Base_FrameTiming().fps = 10;
  }
  void TearDown() override {
    Graphics_VideoBuiltinsReset();
    Graphics_VideoDestroy();
    Function_Clear();
    Base_FrameSetSpeed(60);
    if (!clip_.empty()) std::remove(clip_.c_str());
  }
  static testing_io::Called Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::InvokeNamed(name, std::move(args));
  }
  static RValue Text(const std::string& s) {
    RValue v;
    RValue_InitString(&v, s.c_str());
    return v;
  }
  static RValue Num(double d) {
    RValue v;
    RValue_InitReal(&v, d);
    return v;
  }
  // video_draw's [status, surface, surface] as (status, first surface id, second surface id).
  struct Drawn {
    double status;
    int32_t surface, second;
  };
  static Drawn Draw() {
    const testing_io::Called drawn = Call("video_draw");
    EXPECT_EQ(drawn.value.Kind(), KIND_ARRAY);
    if (drawn.value.Kind() != KIND_ARRAY || drawn.value.arr->length != 3) return {-2, -2, -2};
    const RValue* e = drawn.value.arr->elements;
    EXPECT_EQ(e[1].Kind(), KIND_REF);
    EXPECT_EQ(Value_RefTypeCode(e[1].i64), static_cast<uint32_t>(kHandleSurface));
    return {e[0].real, Value_RefIndex(e[1].i64), Value_RefIndex(e[2].i64)};
  }
  std::string clip_;
};

TEST_F(VideoBuiltins, WithoutAPlayerEverythingAnswersNoVideo) {
  const Drawn d = Draw();
  EXPECT_EQ(d.status, -1);
  EXPECT_EQ(d.surface, -1);
  EXPECT_EQ(d.second, -1);
  EXPECT_EQ(Call("video_get_status").real(), 0);
  EXPECT_EQ(Call("video_get_volume").real(), 1);
  EXPECT_EQ(Call("video_get_duration").real(), 0);
  EXPECT_EQ(Call("video_is_looping").real(), 0);
  Call("video_pause");
  Call("video_close");
  EXPECT_EQ(Call("video_get_status").real(), 0) << "the control built-ins are silent without a player";
}

// A clip opened and played through the built-ins: they drive the runner's player, and video_draw
// hands its frames over in a surface of the frame's size, let go once the player closed.
TEST_F(VideoBuiltins, TheBuiltinsDriveThePlayerAndDrawItsFramesIntoASurface) {
  clip_ = testing::TempDir() + "bw_builtins_clip.nut";
  ASSERT_TRUE(video_clip::WriteClip(clip_));
  Call("video_open", {Text(clip_)});
  EXPECT_EQ(Call("video_get_status").real(), 2);
  EXPECT_NEAR(Call("video_get_duration").real(), 600, 100);
  Call("video_enable_loop", {Num(1)});
  EXPECT_EQ(Call("video_is_looping").real(), 1);
  Call("video_enable_loop", {Num(0)});

  Video_Tick();  // one frame's time passes
  Drawn d = Draw();
  EXPECT_EQ(d.status, 0);
  ASSERT_GE(d.surface, 0) << "a frame comes in a surface";
  EXPECT_EQ(d.second, -1);
  EXPECT_EQ(Surface_GetWidth(d.surface), 16);
  EXPECT_EQ(Surface_GetHeight(d.surface), 16);
  const int32_t surface = d.surface;

  // Paused twice and resumed twice: one pause, one resume; a paused player keeps its frame.
  Call("video_pause");
  Call("video_pause");
  EXPECT_EQ(Call("video_get_status").real(), 3);
  d = Draw();
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.surface, surface);
  Call("video_resume");
  Call("video_resume");
  EXPECT_EQ(Call("video_get_status").real(), 2);

  // The close is asked for; the player's tick finishes it, and the next draw lets the surface go.
  Call("video_close");
  EXPECT_EQ(Call("video_get_status").real(), 0);
  Video_Tick();
  d = Draw();
  EXPECT_EQ(d.status, -1);
  EXPECT_EQ(d.surface, -1);
  EXPECT_FALSE(Surface_Exists(surface));
}

}  // namespace bw::video_builtins_test
