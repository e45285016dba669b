// The surface built-ins: creation, freeing, resizing, the queries and the render-target
// built-ins, on a real device.

#include "runner/draw/surface_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/debug_messages.h"
#include "tests/fixtures/runner/draw/surface_test_support.h"
#include "runner/draw/surface_draw_builtins.h"
#include "runner/graphics/graphics_device.h"
#include "runner/value/objects/function_registry.h"

namespace bw {
namespace {

using surface_test::Call;
using surface_test::CallResult;
using surface_test::Num;
using surface_test::Str;
using surface_test::Surf;
using surface_test::SurfacePixel;
using surface_test::SurfaceTest;

// A reference keeps the handle type in its high 32 bits and the surface's index in its low 32, so
// the narrowing cast drops the type and leaves the id that the Surface_ functions take. It means
// nothing for a value of another kind, so the kind has to be checked first.
int32_t RefIndex(const RValue& v) { return static_cast<int32_t>(v.i64); }

// A new surface through surface_create; -1 (with a failed expectation) when refused.
int32_t Create(int32_t w, int32_t h, int32_t format = 6) {
  // The format is passed even when the caller leaves it out. The default of 6 is the one
  // surface_create itself picks when given two arguments.
  const CallResult r = Call(F_SurfaceCreate, {Num(w), Num(h), Num(format)});
  EXPECT_EQ(r.error, "");
  // A refused creation leaves the result undefined, so the kind is tested before i64 is read. The
  // -1 then fails the caller's own check that the id is at least 0.
  if (r.value.Kind() != KIND_REF) return -1;
  // The value is made unsigned before the shift so that a set top bit cannot fill the upper half
  // with ones and spoil the comparison.
  EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(r.value.i64) >> 32), kHandleSurface);
  return RefIndex(r.value);
}

// Adds an empty debugger queue to the device fixture. Several tests compare the whole queue with
// an exact list, so one message left over from earlier work would fail them.
class SurfaceBuiltins : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    Base_DebugClearQueuedMessages();
  }
};

TEST_F(SurfaceBuiltins, CreateRefusesBadSizesAndFormats) {
  const std::string size =
      "Can't create a surface with either a width or height with a value less than or equal to "
      "zero";
  // The arguments are a list, not fixed fields, so that a row can leave out the format: the size
  // rows pass two numbers and the format rows three.
  struct Case {
    std::vector<double> args;
    std::string error;
  };
  const Case cases[] = {
      {{0, 10}, size},
      {{10, -1}, size},
      {{10, 10, 7}, "Surface can't be created with format 7\n"},
      {{10, 10, 8}, "Surface can't be created with format 8\n"},  // depth textures are internal
      {{10, 10, 16}, "Surface can't be created with format 16\n"},
  };
  // The count is taken before the refusals and compared after them, which shows that a refused
  // creation leaves no half-made entry in the surface table.
  const int32_t before = Graphics_SurfaceCount();
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    const CallResult r = Call(F_SurfaceCreate, args);
    EXPECT_EQ(r.error, c.error) << c.args[0] << "x" << c.args[1];
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED);
  }
  EXPECT_EQ(Graphics_SurfaceCount(), before);
  // Creation is announced to the debugger when it succeeds, so five refusals must leave the queue
  // empty. This also lets the exact comparison further down expect a single message.
  EXPECT_TRUE(Base_DebugQueuedMessages().empty());

  // Two arguments make rgba8unorm; the debugger hears of it.
  const CallResult made = Call(F_SurfaceCreate, {Num(5), Num(3)});
  // An assertion, not an expectation: the id taken from this value feeds all the queries that
  // follow.
  ASSERT_EQ(made.value.Kind(), KIND_REF);
  const int32_t id = RefIndex(made.value);
  EXPECT_EQ(Surface_GetFormat(id), 6);
  EXPECT_EQ(Surface_GetWidth(id), 5);
  EXPECT_EQ(Surface_GetHeight(id), 3);
  EXPECT_EQ(Base_DebugQueuedMessages(),
            std::vector<std::string>{"Create 5x3 surface (id " + std::to_string(id) + ")"});

  // These arguments are well formed, so the error comes from the function itself: it refuses the
  // call whatever the size.
  const CallResult ext = Call(F_SurfaceCreateExt, {Str("name"), Num(4), Num(4)});
  EXPECT_EQ(ext.error, "surface_create_ext() not supported");
}

// Freed ids are not handed out again. If a is 5, b is 6, and after a is freed the next surface is
// 7. A script that still holds the old reference therefore finds no surface, instead of a newer
// one that took its place.
TEST_F(SurfaceBuiltins, IdsOnlyMoveForward) {
  const int32_t a = Create(2, 2), b = Create(2, 2);
  ASSERT_GE(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(Call(F_SurfaceFree, {Surf(a)}).error, "");
  EXPECT_FALSE(Surface_Exists(a));
  EXPECT_EQ(Create(2, 2), b + 1);
}

TEST_F(SurfaceBuiltins, ResizeRemakesAsRgba8AndRefusesWhatItMust) {
  // Made in a format other than 6 so that the change of format on resizing can be seen; a surface
  // that began as format 6 would hide it.
  const int32_t s = Create(4, 4, 10);  // r32float
  ASSERT_GE(s, 0);
  // Drops the message that creation queued, so that the list checked below holds the resize
  // message alone.
  Base_DebugClearQueuedMessages();
  const CallResult ok = Call(F_SurfaceResize, {Surf(s), Num(8), Num(6)});
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.real(), 1.0);
  EXPECT_EQ(Surface_GetFormat(s), 6);
  EXPECT_EQ(Call(F_SurfaceGetWidth, {Surf(s)}).real(), 8.0);
  EXPECT_EQ(Call(F_SurfaceGetHeight, {Surf(s)}).real(), 6.0);
  EXPECT_EQ(Base_DebugQueuedMessages(),
            std::vector<std::string>{"Resize surface to 8x6 (id " + std::to_string(s) + ")"});

  struct Case {
    const char* what;
    int32_t id, w, h;
    std::string error;
  };
  // Each row has one thing wrong. The first two name a surface that exists, so the size must be
  // the cause; the last asks for a valid 4 x 4, so the id must be.
  const Case cases[] = {
      {"too wide", s, 8193, 10, "Invalid surface dimensions"},
      {"no height", s, 10, 0, "Invalid surface dimensions"},
      {"absent", 999, 4, 4, "Surface does not exist"},
  };
  for (const Case& c : cases) {
    const CallResult r = Call(F_SurfaceResize, {Surf(c.id), Num(c.w), Num(c.h)});
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED) << c.what;
  }
  // The refused calls must not have touched the surface: it keeps the width of 8 from the resize
  // that worked.
  EXPECT_EQ(Surface_GetWidth(s), 8);

  // Resizing is refused while the surface is on the target stack. It has to be popped again before
  // the next part, or that same refusal would hide how the application surface behaves.
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  EXPECT_EQ(Call(F_SurfaceResize, {Surf(s), Num(2), Num(2)}).error,
            "Surface in use via surface_set_target(). It can not be resized until it has been "
            "removed from the surface stack.");
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Surface_GetWidth(s), 8);

  // The application surface is resized by room drawing at its next frame.
  ApplicationSurfaceState& app = Graphics_SurfaceApplication();
  // Taking the id of s makes it the application surface, with a tracked size equal to its real 8 x
  // 6. The resize then answers 1 but merely records 20 x 10 as pending, so the width is still 8
  // afterwards.
  app.id = s;
  app.trackedWidth = 8;
  app.trackedHeight = 6;
  EXPECT_EQ(Call(F_SurfaceResize, {Surf(s), Num(20), Num(10)}).real(), 1.0);
  EXPECT_TRUE(app.resizePending);
  EXPECT_EQ(app.pendingWidth, 20);
  EXPECT_EQ(app.pendingHeight, 10);
  EXPECT_EQ(Surface_GetWidth(s), 8);
  // Nor can a script free it.
  EXPECT_EQ(Call(F_SurfaceFree, {Surf(s)}).error, "");
  // The free call reported no error, yet the surface is still there: for the application surface
  // the request is dropped silently.
  EXPECT_TRUE(Surface_Exists(s));
  // The state is reached by reference and outlives this test, so it is put back to its defaults;
  // otherwise s would go on counting as the application surface.
  app = ApplicationSurfaceState{};
}

TEST_F(SurfaceBuiltins, FreeWaitsUntilTheSurfaceLeavesTheStack) {
  const int32_t s = Create(4, 4);
  ASSERT_EQ(Call(F_SurfaceSetTarget, {Surf(s)}).real(), 1.0);
  // With the creation message gone, the list checked at the end must hold exactly one free
  // message. That also shows that the refused attempt queued nothing.
  Base_DebugClearQueuedMessages();
  EXPECT_EQ(Call(F_SurfaceFree, {Surf(s)}).error,
            "Surface in use via surface_set_target(). It can not be freed until it has been "
            "removed from the surface stack.");
  EXPECT_TRUE(Surface_Exists(s));
  EXPECT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceFree, {Surf(s)}).error, "");
  EXPECT_FALSE(Surface_Exists(s));
  EXPECT_EQ(Base_DebugQueuedMessages(),
            std::vector<std::string>{"Free surface (id " + std::to_string(s) + ")"});
  // An id of -1 is accepted quietly, so a script may free a variable that never received a
  // surface.
  EXPECT_EQ(Call(F_SurfaceFree, {Num(-1)}).error, "");
}

TEST_F(SurfaceBuiltins, QueriesAnswerForPresentAndAbsentSurfaces) {
  const int32_t s = Create(3, 2, 10);
  EXPECT_EQ(Call(F_SurfaceExists, {Surf(s)}).real(), 1.0);
  // Asking whether a surface exists is harmless for any of these: a negative number, an unused id,
  // a text and undefined all answer 0 without an error.
  for (RValue v : {Num(-1), Num(999), Str("text"), testing_io::Undef()}) {
    const CallResult r = Call(F_SurfaceExists, {v});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.real(), 0.0);
  }
  // The answers for an absent surface differ by query: -1 for width and height, but 0 for the
  // format. Callers cannot test all of them in the same way.
  EXPECT_EQ(Call(F_SurfaceGetWidth, {Surf(999)}).real(), -1.0);
  EXPECT_EQ(Call(F_SurfaceGetHeight, {Surf(999)}).real(), -1.0);
  EXPECT_EQ(Call(F_SurfaceGetFormat, {Surf(s)}).real(), 10.0);
  EXPECT_EQ(Call(F_SurfaceGetFormat, {Surf(999)}).real(), 0.0);

  // Textures come back as 64-bit integers, not as references. Since -1 stands for no texture, 0 is
  // a valid answer and the checks accept it.
  const CallResult texture = Call(F_SurfaceGetTexture, {Surf(s)});
  EXPECT_EQ(texture.value.Kind(), KIND_INT64);
  EXPECT_EQ(texture.value.i64, Surface_GetTexture(s));
  EXPECT_GE(texture.value.i64, 0);
  const CallResult depth = Call(F_SurfaceGetTextureDepth, {Surf(s)});
  EXPECT_EQ(depth.value.Kind(), KIND_INT64);
  EXPECT_GE(depth.value.i64, 0);
  EXPECT_EQ(Call(F_SurfaceGetTexture, {Surf(999)}).value.i64, -1);

  const CallResult has = Call(F_SurfaceHasDepth, {Surf(s)});
  EXPECT_EQ(has.value.Kind(), KIND_BOOL);
  EXPECT_EQ(has.real(), 1.0);
  // Unlike the size and format queries, this one raises an error for an absent surface, as false
  // would read as a surface without a depth buffer.
  EXPECT_EQ(Call(F_SurfaceHasDepth, {Surf(999)}).error,
            "surface_has_depth() - surface does not exist!");

  // Without depth buffers from now on: surfaces made later have none.
  EXPECT_EQ(Call(F_SurfaceGetDepthDisable, {}).real(), 0.0);
  // The switch counts at the moment a surface is made. The surface made next has no depth buffer
  // and answers -1 for its depth texture, while s, made earlier, keeps its own.
  Call(F_SurfaceDepthDisable, {Num(1)});
  EXPECT_EQ(Call(F_SurfaceGetDepthDisable, {}).real(), 1.0);
  const int32_t flat = Create(2, 2);
  EXPECT_EQ(Call(F_SurfaceHasDepth, {Surf(flat)}).real(), 0.0);
  EXPECT_EQ(Call(F_SurfaceGetTextureDepth, {Surf(flat)}).value.i64, -1);
  EXPECT_TRUE(Surface_HasDepth(s));

  const std::pair<int32_t, double> formats[] = {{6, 1},  {7, 0},  {8, 0},  {9, 1},
                                                {11, 1}, {15, 1}, {16, 0}, {-1, 0}};
  for (const auto& [format, supported] : formats)
    EXPECT_EQ(Call(F_SurfaceFormatIsSupported, {Num(format)}).real(), supported) << format;
}

TEST_F(SurfaceBuiltins, TargetBuiltinsPushPopAndAnswer) {
  // Each set pushes an entry, even when it repeats the one before. As surface/depth pairs the
  // stack grows to a/a, a/a, a/b. The first reset brings the depth back to a, the second still
  // leaves a as the target, the third leaves none (-1), and a fourth is an error.
  const int32_t a = Create(4, 4), b = Create(4, 4);
  EXPECT_EQ(Call(F_SurfaceGetTarget, {}).real(), -1.0);
  EXPECT_EQ(Call(F_SurfaceSetTarget, {Surf(a)}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceSetTarget, {Surf(a)}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTarget, {}).real(), a);
  EXPECT_EQ(Call(F_SurfaceGetTargetDepth, {}).real(), a);
  // Another surface's depth buffer.
  EXPECT_EQ(Call(F_SurfaceSetTarget, {Surf(a), Surf(b)}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTargetDepth, {}).real(), b);
  EXPECT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTargetDepth, {}).real(), a);
  EXPECT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTarget, {}).real(), a);
  EXPECT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTarget, {}).real(), -1.0);
  EXPECT_EQ(Call(F_SurfaceResetTarget, {}).error,
            "Unbalanced surface stack. you are trying to pop a surface that has not been set.");

  ::testing::internal::CaptureStderr();
  // A stage out of range is no script error: the call answers 0 and the reason goes to the
  // console, which is why stderr is captured around it.
  const CallResult stage5 = Call(F_SurfaceSetTargetExt, {Num(5), Surf(b)});
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(stage5.real(), 0.0);
  EXPECT_NE(console.find("surface_set_target failing as stage not valid 5 0"), std::string::npos)
      << console;
  // Stage 2 is accepted and can be read back by its own number, while stage 4, where nothing was
  // set, answers -1.
  EXPECT_EQ(Call(F_SurfaceSetTargetExt, {Num(2), Surf(b)}).real(), 1.0);
  EXPECT_EQ(Call(F_SurfaceGetTargetExt, {Num(2)}).real(), b);
  EXPECT_EQ(Call(F_SurfaceGetTargetExt, {Num(4)}).real(), -1.0);

  EXPECT_TRUE(Direct_surface_set_target(a, -1));
  EXPECT_EQ(Surface_GetTargetDepth(), a);
  EXPECT_TRUE(Surface_PopTarget());
}

// Dropping the device's resources takes every surface with it (the stack let go of them);
// scripts then see them gone and make new ones, which draw as before.
TEST_F(SurfaceBuiltins, SurfacesLostWithTheDeviceAreMadeAgain) {
  const int32_t s = Create(4, 4);
  // There is deliberately no pop after this push. The display is reset while s is still the
  // target, so the stack depth of 0 below shows that the reset emptied the stack.
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  ASSERT_TRUE(GR_ResetDisplay());
  EXPECT_EQ(Call(F_SurfaceExists, {Surf(s)}).real(), 0.0);
  EXPECT_EQ(Surface_GetTarget(), -1);
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);

  const int32_t again = Create(4, 4);
  // Numbering goes on across the reset, so a reference to the lost surface cannot come to mean the
  // new one.
  EXPECT_GT(again, s);
  ASSERT_EQ(Call(F_SurfaceSetTarget, {Surf(again)}).real(), 1.0);
  Graphics::Clear(0xff00ff00u, 1, 0, 1);
  ASSERT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  EXPECT_EQ(SurfacePixel(again, 3, 3), 0xff00ff00u);
}

// Draws reach the surface that is the target: when targets take turns, when one is set again
// as it was, and when a surface is made after another was freed (the device may give the new one
// the freed one's names while a framebuffer still holds them).
TEST_F(SurfaceBuiltins, DrawsReachTheTargetWhenTargetsTakeTurnsOrOneIsMadeAfterAFree) {
  const int32_t a = Create(4, 4), b = Create(4, 4);
  // Each call sets, clears and resets, so the stack is level again between calls. A failed
  // assertion in here leaves the lambda alone, not the whole test.
  auto clearInto = [](int32_t surface, uint32_t colour) {
    ASSERT_EQ(Call(F_SurfaceSetTarget, {Surf(surface)}).real(), 1.0);
    Graphics::Clear(colour, 1, 0, 1);
    ASSERT_EQ(Call(F_SurfaceResetTarget, {}).real(), 1.0);
  };
  clearInto(a, 0xff0000ffu);
  clearInto(b, 0xff00ff00u);
  // The order a, b, a, a covers both a return to an earlier target and the same target twice
  // running. The last colour written must win in a, and b must keep its single one.
  clearInto(a, 0xffff0000u);
  clearInto(a, 0xff00ffffu);
  EXPECT_EQ(SurfacePixel(a, 1, 1), 0xff00ffffu);
  EXPECT_EQ(SurfacePixel(b, 1, 1), 0xff00ff00u);
  ASSERT_EQ(Call(F_SurfaceFree, {Surf(a)}).error, "");
  // Made straight after the free and in the same size, which gives the device the best chance of
  // reusing names. A stale framebuffer would then send the clear elsewhere, so both c and b are
  // read after it.
  const int32_t c = Create(4, 4);
  clearInto(c, 0xffffffffu);
  EXPECT_EQ(SurfacePixel(c, 2, 2), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(b, 2, 2), 0xff00ff00u);
  // The reverse check: drawing into b again must leave c white.
  clearInto(b, 0xff000000u);
  EXPECT_EQ(SurfacePixel(c, 3, 3), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(b, 3, 3), 0xff000000u);
}

// Without a device: formats the platform cannot render are refused by name, and no surface can
// become the target.
using SurfaceBuiltinsHeadless = code_test::CodeTest;

TEST_F(SurfaceBuiltinsHeadless, UnsupportedFormatsAndTargetsAreRefused) {
  ASSERT_FALSE(Graphics_DeviceExists());
  // Format 11 is a known format that the device tests report as supported, so it gets a different
  // message from format 7, which is refused as such.
  EXPECT_EQ(Call(F_SurfaceCreate, {Num(4), Num(4), Num(11)}).error,
            "Platform doesn't support surface created with format 11\n");
  EXPECT_EQ(Call(F_SurfaceFormatIsSupported, {Num(11)}).real(), 0.0);
  // Made directly in the table, which works without a device. The refusal below is then due to the
  // missing graphics and not to a missing surface.
  const int32_t s = Surface_Create(4, 4, -1, 6);
  ASSERT_GE(s, 0);
  ::testing::internal::CaptureStderr();
  const CallResult set = Call(F_SurfaceSetTarget, {Surf(s)});
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(set.real(), 0.0);
  EXPECT_NE(console.find("surface_set_target failing as graphics are not valid 0"),
            std::string::npos)
      << console;
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
  Surface_FreeAll();
}

// The names and registered argument counts of both surface families, each bound to a routine.
TEST_F(SurfaceBuiltinsHeadless, FamiliesRegisterTheirNamesAndCounts) {
  Draw_SurfaceBuiltinsRegister();
  Draw_SurfaceDrawBuiltinsRegister();
  // A count of -1 marks a variable number of arguments: surface_create is called with two or
  // three, surface_set_target with one or two.
  const std::pair<const char*, int> names[] = {
      {"surface_create", -1},           {"surface_create_ext", 3},
      {"surface_free", 1},              {"surface_exists", 1},
      {"surface_resize", 3},            {"surface_get_width", 1},
      {"surface_get_height", 1},        {"surface_get_format", 1},
      {"surface_get_texture", 1},       {"surface_get_texture_depth", 1},
      {"surface_format_is_supported", 1}, {"surface_depth_disable", 1},
      {"surface_get_depth_disable", 0}, {"surface_has_depth", 1},
      {"surface_set_target", -1},       {"surface_set_target_ext", 2},
      {"surface_reset_target", 0},      {"surface_get_target", 0},
      {"surface_get_target_depth", 0},  {"surface_get_target_ext", 1},
      {"draw_surface", 3},              {"draw_surface_ext", 8},
      {"draw_surface_general", 15},     {"draw_surface_part", 7},
      {"draw_surface_part_ext", 11},    {"draw_surface_stretched", 5},
      {"draw_surface_stretched_ext", 7}, {"draw_surface_tiled", 3},
      {"draw_surface_tiled_ext", 7},    {"surface_copy", 4},
      {"surface_copy_part", 8},         {"surface_getpixel", 3},
      {"surface_getpixel_ext", 3},      {"surface_save", 2},
      {"surface_save_part", 6},         {"screen_save", 1},
      {"screen_save_part", 5},
  };
  for (const auto& [name, count] : names) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    const char* registered = nullptr;
    BuiltinRoutine routine = nullptr;
    // Starts at -99 because -1 is a genuine count here. Were the value left unset, it would match
    // no row.
    int argc = -99;
    Function_GetInfo(id, &registered, &routine, &argc);
    EXPECT_EQ(argc, count) << name;
    EXPECT_NE(routine, nullptr) << name;
  }
}

}  // namespace
}  // namespace bw
