/*
 * Tests the video built-ins by calling them through the function registry under their script
 * names, as a script would. The fixture registers them afresh for each test and clears the player
 * hooks afterwards, while a small fake player keeps its state in a global.
 */
#include "runner/input/video_builtins.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/function_registry.h"
#include "runner/value/script_array.h"

namespace bw::video_builtins_test {

// Global because the hooks are plain function pointers, which a lambda with captures cannot
// become.
int32_t g_state = 0;

class VideoBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_Clear();
    VideoBuiltins_Register();
    g_state = 0;
  }
  void TearDown() override {
    // The hook table outlives a test, so without this reset the fake player would answer in the
    // next one.
    Video_PlayerHooks() = VideoPlayerHooks{};
    Function_Clear();
  }
  static testing_io::Called Call(const char* name, std::vector<RValue> args = {}) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    return testing_io::Invoke(routine, std::move(args));
  }
};

TEST_F(VideoBuiltins, WithoutAPlayerEverythingAnswersNoVideo) {
  const testing_io::Called drawn = Call("video_draw");
  ASSERT_EQ(drawn.value.Kind(), KIND_ARRAY);
  ASSERT_EQ(drawn.value.arr->length, 3);
  EXPECT_EQ(drawn.value.arr->elements[0].real, -1);
  EXPECT_EQ(drawn.value.arr->elements[1].Kind(), KIND_REF);
  EXPECT_EQ(Call("video_get_status").real(), 0);
  EXPECT_EQ(Call("video_get_volume").real(), 1);
  EXPECT_EQ(Call("video_get_duration").real(), 0);
}

TEST_F(VideoBuiltins, PauseResumeAndCloseMoveThePlayersState) {
  VideoPlayerHooks& h = Video_PlayerHooks();
  h.state = [] { return g_state; };
  h.setState = [](int32_t s) { g_state = s; };
  g_state = 2;
  Call("video_pause");
  // The second call finds state 5 and must leave it, which shows that pause is not a toggle.
  Call("video_pause");
  EXPECT_EQ(Call("video_get_status").real(), 3);
  Call("video_resume");
  Call("video_resume");
  EXPECT_EQ(g_state, 2);
  Call("video_close");
  EXPECT_EQ(Call("video_get_status").real(), 0);  // closing, before the player's tick finished it
}

}  // namespace bw::video_builtins_test
