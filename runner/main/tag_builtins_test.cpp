/*
 * Runs the tag built-ins the way a script calls them, through Invoke, and checks the number or
 * array they return and the error text they report. Because the tags live in one process-wide
 * store, the fixture resets TagManager before and after each test. Within a test the calls build
 * on one another, so their order matters. Strings and Texts convert between C++ lists and script
 * arrays for the arguments and the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/tag_builtins.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/shader_builtins.h"
#include "runner/main/asset_name_table.h"
#include "runner/main/tag_manager.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/script_array.h"

namespace bw::tag_builtins_test {

using testing_io::Num;
using testing_io::Str;

using testing_io::Called;
using testing_io::Invoke;

// This must be the type that a name lookup gives for a sprite: one test adds tags by sprite name
// and reads them back by index and this type.
constexpr double kSprite = 1;

// Builds a script array of texts. A nullptr puts the number 7 in its place, so that a test can mix
// in an element that is not a string.
RValue Strings(std::vector<const char*> texts) {
  RValue v;
  v.flags = 0;
  v.arr = ScriptArray_Create();
  v.kind = KIND_ARRAY;
  Value_ScriptArrayResize(v.arr, static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == nullptr) {
      RValue_InitReal(&v.arr->elements[i], 7);
    } else {
      RValue_InitString(&v.arr->elements[i], texts[i]);
    }
  }
  return v;
}

std::vector<std::string> Texts(const RValue& array) {
  std::vector<std::string> out;
  // A result of another kind gives a marker text, so a comparison fails readably and an "is empty"
  // check cannot pass by accident.
  if (array.Kind() != KIND_ARRAY) return {"<not an array>"};
  for (int32_t i = 0; i < array.arr->length; ++i) out.push_back(Value_StringText(&array.arr->elements[i]));
  return out;
}

class TagBuiltins : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // The store outlives a single test, so tags left by earlier code in the process would change
    // the answers here.
    TagManager::Reset();
  }
  void TearDown() override {
    Audio_SoundsClear();
    Draw_ShaderSelectionReset();
    Draw_PartSystemAssetsFree();
    TagManager::Reset();
    CodeTest::TearDown();
  }
};

TEST_F(TagBuiltins, TagsOfAnAssetGivenByIndexAndTypeAreAddedTestedRemovedAndCleared) {
  // The third element is a number and adds no tag, yet the answer is 1 because the two texts
  // before it are new. The list read back below shows no trace of the 7.
  EXPECT_EQ(Invoke(F_asset_add_tags, {Num(3), Strings({"enemy", "boss", nullptr}), Num(kSprite)})
                .real(),
            1.0);
  EXPECT_EQ(Invoke(F_asset_add_tags, {Num(3), Str("enemy"), Num(kSprite)}).real(), 0.0)
      << "a tag the asset carries already adds nothing";
  EXPECT_EQ(Invoke(F_asset_add_tags, {Num(3), Str(""), Num(kSprite)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_asset_add_tags, {Num(3), Str("flying"), Num(kSprite)}).real(), 1.0);
  EXPECT_EQ(Texts(Invoke(F_asset_get_tags, {Num(3), Num(kSprite)}).value),
            (std::vector<std::string>{"enemy", "boss", "flying"}));

  EXPECT_EQ(Invoke(F_asset_has_tags, {Num(3), Strings({"enemy", "boss"}), Num(kSprite)}).real(), 1.0);
  EXPECT_EQ(Invoke(F_asset_has_tags, {Num(3), Strings({"enemy", "nosuchtag"}), Num(kSprite)}).real(),
            0.0);
  EXPECT_EQ(Invoke(F_asset_has_any_tag, {Num(3), Strings({"nosuchtag", "boss"}), Num(kSprite)}).real(),
            1.0);
  EXPECT_EQ(Invoke(F_asset_has_tags, {Num(3), Str("enemy"), Num(0)}).real(), 0.0)
      << "the same index of another type carries nothing";

  // The last tag takes the place of a removed one.
  EXPECT_EQ(Invoke(F_asset_remove_tags, {Num(3), Str("enemy"), Num(kSprite)}).real(), 1.0);
  // The list was enemy, boss, flying. Removing the first moves flying into its place and shortens
  // the list, which gives flying, boss.
  EXPECT_EQ(Texts(Invoke(F_asset_get_tags, {Num(3), Num(kSprite)}).value),
            (std::vector<std::string>{"flying", "boss"}));
  EXPECT_EQ(Invoke(F_asset_remove_tags, {Num(3), Str("enemy"), Num(kSprite)}).real(), 0.0);

  EXPECT_EQ(Invoke(F_asset_clear_tags, {Num(3), Num(kSprite)}).real(), 1.0);
  EXPECT_TRUE(Texts(Invoke(F_asset_get_tags, {Num(3), Num(kSprite)}).value).empty());
  // Asset 4 never had a list, so clearing it answers 0; asset 3 above had one and answered 1.
  EXPECT_EQ(Invoke(F_asset_clear_tags, {Num(4), Num(kSprite)}).real(), 0.0);
}

TEST_F(TagBuiltins, AnAssetNamedByItsNameNeedsNoType) {
  CSprite hero;
  hero.name = "spr_hero";
  Sprite_TablePut(2, &hero);
  EXPECT_EQ(Invoke(F_asset_add_tags, {Str("spr_hero"), Str("hero")}).real(), 1.0);
  // The sprite carries "hero" but not yet "player", so the test for both fails while the test for
  // either one passes.
  EXPECT_EQ(Invoke(F_asset_has_tags, {Str("spr_hero"), Strings({"hero", "player"})}).real(), 0.0);
  EXPECT_EQ(Invoke(F_asset_has_any_tag, {Str("spr_hero"), Strings({"hero", "player"})}).real(), 1.0);
  EXPECT_EQ(Invoke(F_asset_add_tags, {Str("spr_hero"), Str("player")}).real(), 1.0);
  EXPECT_EQ(Invoke(F_asset_has_tags, {Str("spr_hero"), Strings({"hero", "player"})}).real(), 1.0);
  EXPECT_EQ(Texts(Invoke(F_asset_get_tags, {Num(2), Num(kSprite)}).value),
            (std::vector<std::string>{"hero", "player"}));
  // The table was given the address of a local sprite, so it is emptied before that sprite goes
  // out of scope.
  Sprite_TableClear();
}

TEST_F(TagBuiltins, NamesThatNameNoAssetAndUnusableTagListsGiveZero) {
  // An unknown name is not a script error: the index becomes -1, adding and clearing answer 0, and
  // listing gives an empty array.
  EXPECT_EQ(Invoke(F_asset_add_tags, {Str("spr_nothing"), Str("enemy")}).real(), 0.0);
  EXPECT_EQ(Invoke(F_asset_clear_tags, {Str("spr_nothing")}).real(), 0.0);
  EXPECT_TRUE(Texts(Invoke(F_asset_get_tags, {Str("spr_nothing")}).value).empty());

  ::testing::internal::CaptureStderr();
  // The number 5 is no tag list. That is told on the console, not raised as a script error, so
  // r.error stays empty and the result is 0.
  auto r = Invoke(F_asset_add_tags, {Num(3), Num(5), Num(kSprite)});
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.real(), 0.0);
  EXPECT_NE(console.find("asset_add_tags: parameter 2 should be string or array of strings"),
            std::string::npos);
  // A null list proves that AddTags was not reached, since it makes a list for the asset even when
  // no tag gets added.
  EXPECT_EQ(TagManager::GetTags(3, 1), nullptr);
}

TEST_F(TagBuiltins, ANumberWithoutATypeAndAWrongCountAreReported) {
  struct Case {
    BuiltinRoutine fn;
    std::vector<RValue> args;
    const char* error;
  };
  // The count is checked before the type. Adding with one argument reports the count although the
  // type is missing too, while clearing with one argument has an allowed count and so reports the
  // missing type.
  const Case cases[] = {
      {F_asset_add_tags, {Num(3), Str("a")}, "asset_add_tags() - asset type argument is required"},
      {F_asset_add_tags, {Num(3)}, "asset_add_tags() - wrong number of arguments"},
      {F_asset_remove_tags, {Num(3), Str("a")},
       "asset_remove_tags() - asset type argument is required"},
      {F_asset_remove_tags, {Num(3), Str("a"), Num(1), Num(1)},
       "asset_remove_tags() - wrong number of arguments"},
      {F_asset_has_tags, {Num(3), Str("a")}, "asset_has_tag() - asset type argument is required"},
      {F_asset_has_tags, {}, "asset_has_tag() - wrong number of arguments"},
      {F_asset_has_any_tag, {Num(3), Str("a")},
       "asset_has_any_tag() - asset type argument is required"},
      {F_asset_has_any_tag, {Num(3)}, "asset_has_any_tag() - wrong number of arguments"},
      {F_asset_clear_tags, {Num(3)}, "asset_clear_tags() - asset type argument is required"},
      {F_asset_clear_tags, {}, "asset_clear_tags() - wrong number of arguments"},
      {F_asset_get_tags, {Num(3)}, "asset_get_tags() - asset type argument is required"},
      {F_asset_get_tags, {Num(3), Num(1), Num(1)}, "asset_get_tags() - wrong number of arguments"},
  };
  for (const Case& c : cases) {
    auto r = Invoke(c.fn, c.args);
    EXPECT_EQ(r.error, c.error);
  }
  // The array comes before every check.
  EXPECT_EQ(Invoke(F_asset_get_tags, {}).value.Kind(), KIND_ARRAY);
}

}  // namespace bw::tag_builtins_test
