// The drawing family registrar: names and argument counts in the table's order, the "color" twin
// of every "colour" name, and a routine registered with fewer arguments than it reads.

#include "runner/draw/graphics_builtins_register.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/graphics/device_test_support.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/function_registry.h"

namespace bw::code_test {
namespace graphics_register_cases {

class GraphicsRegistration : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    GraphicsBuiltins_Register();
  }
  struct Entry {
    std::string name;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
  };
  static bool Find(const char* name, Entry* out) {
    int id = -1;
    if (!Function_Find(name, &id)) return false;
    const char* n = nullptr;
    Function_GetInfo(id, &n, &out->routine, &out->argc);
    out->name = n;
    return true;
  }
  static std::vector<Entry> All() {
    std::vector<Entry> out;
    for (int i = 0;; ++i) {
      Entry e;
      const char* n = nullptr;
      Function_GetInfo(i, &n, &e.routine, &e.argc);
      if (n == nullptr) break;
      e.name = n;
      out.push_back(e);
    }
    return out;
  }
};

// Each family's run of names, consecutive and in order, with its counts.
TEST_F(GraphicsRegistration, SpriteAndTextureFamiliesInTheirOrder) {
  const std::vector<std::vector<std::pair<const char*, int>>> runs = {
      {{"draw_self", 0}, {"draw_sprite", 4}, {"draw_sprite_tiled", 4},
       {"draw_sprite_stretched", 6}, {"draw_sprite_stretched_ext", 8}, {"draw_sprite_part", 8},
       {"draw_sprite_tiled_ext", 8}, {"draw_sprite_ext", 9}, {"draw_sprite_pos", 11},
       {"draw_sprite_part_ext", 12}, {"draw_sprite_general", 16}},
      {{"sprite_get_info", 1}, {"sprite_get_uvs", 2}, {"sprite_get_texture", 2}},
      {{"texture_get_width", 1}, {"texture_get_height", 1}, {"texture_preload", 1},
       {"texture_global_scale", 1}, {"texture_get_uvs", 1}, {"texture_set_priority", 2}},
  };
  const std::vector<Entry> all = All();
  int previousEnd = -1;
  for (const auto& run : runs) {
    int first = -1;
    ASSERT_TRUE(Function_Find(run[0].first, &first)) << run[0].first;
    EXPECT_GT(first, previousEnd) << "families keep the registrar's order";
    for (size_t k = 0; k < run.size(); ++k) {
      const Entry& e = all.at(size_t(first) + k);
      EXPECT_EQ(e.name, run[k].first);
      EXPECT_EQ(e.argc, run[k].second) << e.name;
      EXPECT_NE(e.routine, nullptr);
    }
    previousEnd = first + int(run.size()) - 1;
  }
}

// Every "colour" name has its "color" twin bound to the same routine with the same count, and
// no "color" name stands alone.
TEST_F(GraphicsRegistration, ColourNamesHaveTheirColorTwins) {
  int colourNames = 0;
  for (const Entry& e : All()) {
    std::string other = e.name;
    size_t at = other.find("colour");
    if (at != std::string::npos) {
      other.replace(at, 6, "color");
      ++colourNames;
    } else if ((at = other.find("color")) != std::string::npos) {
      other.replace(at, 5, "colour");
    } else {
      continue;
    }
    Entry twin;
    ASSERT_TRUE(Find(other.c_str(), &twin)) << e.name << " has no " << other;
    EXPECT_EQ(twin.routine, e.routine) << e.name;
    EXPECT_EQ(twin.argc, e.argc) << e.name;
  }
  if (colourNames == 0) GTEST_SKIP() << "no colour-named family is registered yet";
}

// draw_roundrect_ext is registered with 5 arguments but reads 7: the outline flag in the
// seventh makes the shape hollow.
TEST_F(GraphicsRegistration, SmallerCountsStillReadEveryArgument) {
  Entry e;
  if (!Find("draw_roundrect_ext", &e)) GTEST_SKIP() << "the shape family is not registered yet";
  EXPECT_EQ(e.argc, 5);
  ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64));
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
  RValue args[7];
  RValue* pointers[7];
  const double values[7] = {10, 10, 50, 50, 4, 4, 1};
  for (int i = 0; i < 7; ++i) {
    args[i].flags = 0;
    RValue_InitReal(&args[i], values[i]);
    pointers[i] = &args[i];
  }
  int id = -1;
  ASSERT_TRUE(Function_Find("draw_roundrect_ext", &id));
  RValue result;
  result.flags = 0;
  InitUndefined(&result);
  Builtin_Call(nullptr, nullptr, result, 7, id, pointers);
  EXPECT_EQ(device_test_support::BackBufferPixel(30, 30) & 0xffffffu, 0u) << "drawn hollow";
  EXPECT_NE(device_test_support::BackBufferPixel(30, 10) & 0xffffffu, 0u) << "its outline";
  Graphics::FlushBatch();
  GR_EndFrame(false);
  device_test_support::CloseDevice();
}

}  // namespace graphics_register_cases
}  // namespace bw::code_test
