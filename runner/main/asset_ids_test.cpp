/*
 * Checks name lookup, asset names, id lists and tag queries against small hand-filled tables. The
 * fixture rebuilds those process-wide tables before each test and empties them afterwards, so
 * tests do not see each other's assets. Its names overlap on purpose: "door" is an object and a
 * sprite, "shared" a sound and a path, which makes the search order visible. Built-ins are run
 * through Call, and Refs turns their arrays into pairs that can be compared whole, order included.
 * The last test needs no tables and calls the argument reader directly.
 */
#include "runner/main/asset_ids.h"
#include "runner/value/heap/asset_refs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/main/asset_id_builtins.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/shader_builtins.h"
#include "runner/main/asset_name_table.h"
#include "runner/main/tag_manager.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/instance/object_types.h"
#include "runner/base/path_asset.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/string_values.h"

namespace bw::asset_ids_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Objects 0 "door", 2 "lever" and an internal object 3; sprites 1 "door" and 4 "spark"; sounds 0
// "shared"; paths 1 "shared"; timelines 0 and 1; scripts 0 "bws_Script_Door_Open", 1 empty.
class AssetIds : public ::testing::Test {
 protected:
  // Every table is cleared before it is filled, because the indices the tests expect depend on
  // starting empty. Sprite and object indices leave gaps, which shows that the lists carry real
  // indices and not positions.
  void SetUp() override {
    Instance_ObjectTableClear();
    AddObject(0, "door");
    AddObject(2, "lever");
    AddObject(3, "__VxInternalObject__ghost");
    Audio_SoundsClear();
    Draw_ShaderSelectionReset();
    Draw_PartSystemAssetsFree();
    Sprite_TableClear();
    AddSprite(1, "door");
    AddSprite(4, "spark");
    AudioSoundDesc shared;
    shared.name = "shared";
    int32_t sound = -1;
    ASSERT_EQ(VxAL_AudioCreate(&shared, &sound), 0);
    ASSERT_EQ(sound, 0);
    // Audio is switched off only after the sound exists. The tests therefore start with a sound
    // that is present but hidden, and one of them turns audio on to reveal it.
    Audio_SetInitialised(false);
    Path_FreeAll();
    Base_PathTablePutNamed(1, "shared", new PathAsset());
    Timelines_Init();
    Timelines_Add();
    Timelines_Add();
    // Static, so both outlive SetUp in case the script table keeps pointers into them. The extra
    // entry is the one script the tests see, at slot 0 and so id 100000.
    static const AdditionalScriptEntry extra[] = {{"bws_Script_Door_Open", 0, 0}};
    static const uint8_t image[8] = {};
    ASSERT_TRUE(Script_LoadChunk(image + 4, 4, image, 8, extra, 1));
    TagManager::Reset();
  }
  // Runs before the fixture's members are destroyed, so the object and sprite tables are emptied
  // while the assets they point to still exist.
  void TearDown() override {
    Instance_ObjectTableClear();
    Audio_SoundsClear();
    Audio_SetInitialised(false);
    Draw_ShaderSelectionReset();
    Draw_PartSystemAssetsFree();
    Sprite_TableClear();
    Path_FreeAll();
    Timelines_Init();
    Script_Free();
    TagManager::Reset();
  }
  // The table gets a raw pointer and the fixture keeps ownership. Each asset is allocated on its
  // own, so growing the vector does not move those already registered.
  void AddObject(int32_t index, const char* name) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    objects_.back()->index = index;
    objects_.back()->name = name;
    Instance_ObjectTablePut(objects_.back().get());
  }
  void AddSprite(int32_t index, const char* name) {
    sprites_.push_back(std::make_unique<CSprite>());
    sprites_.back()->name = name;
    Sprite_TablePut(index, sprites_.back().get());
  }
  // The (type code, index) pairs of an array of references.
  static std::vector<std::pair<uint32_t, int32_t>> Refs(const RValue& v) {
    std::vector<std::pair<uint32_t, int32_t>> out;
    EXPECT_EQ(v.kind & KIND_MASK, KIND_ARRAY);
    for (int32_t i = 0; v.arr != nullptr && i < v.arr->length; ++i)
      out.emplace_back(Value_RefTypeCode(v.arr->elements[i].i64), Value_RefIndex(v.arr->elements[i].i64));
    return out;
  }
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

// "door" and "shared" each exist in two tables, and the expected type shows which one is searched
// first. The script is found both by its short name and by its full prefixed one.
TEST_F(AssetIds, FindByNameSearchesTheKindsInTheirFixedOrder) {
  struct Case {
    const char* name;
    int32_t index, type;
  };
  for (const Case& c : {Case{"door", 0, ASSET_OBJECT}, Case{"spark", 4, ASSET_SPRITE},
                        Case{"shared", 1, ASSET_PATH}, Case{"__newtimeline1", 1, ASSET_TIMELINE},
                        Case{"Door_Open", 100000, ASSET_SCRIPT},
                        Case{"bws_Script_Door_Open", 100000, ASSET_SCRIPT}}) {
    // A value no asset type uses, so the checks can tell a written type from an untouched one.
    int32_t type = -7;
    EXPECT_EQ(Asset_FindByName(c.name, &type), c.index) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    // The same as a reference: the type with the asset group bit above, the index below.
    RValue ref;
    ref.flags = 0;
    EXPECT_TRUE(Asset_GetRefByName(c.name, &ref));
    EXPECT_EQ(ref.kind, uint32_t(KIND_REF));
    // For path 1 the upper half is 0x1000004 and the lower half 1, so the whole value is
    // 0x0100000400000001.
    EXPECT_EQ(uint64_t(ref.i64), (uint64_t(0x1000000u | uint32_t(c.type)) << 32) | uint32_t(c.index)) << c.name;
  }
  RValue missing;
  missing.flags = 0;
  EXPECT_FALSE(Asset_GetRefByName("nothing", &missing));
  // A miss still fills the value in, with the real -1, so a caller that ignores the returned false
  // does not read leftovers.
  EXPECT_EQ(missing.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(missing.real, -1);
  int32_t type = -7;
  EXPECT_EQ(Asset_FindByName("nothing", &type), -1);
  EXPECT_EQ(type, -7) << "left as the caller set it";
  // Sounds are searched (before paths) only while audio is initialised.
  Audio_SetInitialised(true);
  // The same name gave path 1 in the loop above. With audio on, sound 0 wins because sounds are
  // searched earlier.
  EXPECT_EQ(Asset_FindByName("shared", &type), 0);
  EXPECT_EQ(type, ASSET_SOUND);
}

TEST_F(AssetIds, NamesOfExistingAssetsOnly) {
  EXPECT_STREQ(Asset_GetName(2, ASSET_OBJECT), "lever");
  EXPECT_STREQ(Asset_GetName(100000, ASSET_SCRIPT), "Door_Open");
  EXPECT_STREQ(Asset_GetName(0, ASSET_SCRIPT), "Door_Open") << "with or without the offset";
  EXPECT_STREQ(Asset_GetName(1, ASSET_PATH), "shared");
  EXPECT_EQ(Asset_GetName(1, ASSET_OBJECT), nullptr);
  EXPECT_EQ(Asset_GetName(0, ASSET_PATH), nullptr);
  // Sound 0 was created in SetUp, so the null comes from the audio check and not from a missing
  // sound.
  EXPECT_EQ(Asset_GetName(0, ASSET_SOUND), nullptr) << "audio is off";
  EXPECT_EQ(Asset_GetName(0, ASSET_TILEMAP), nullptr);
  EXPECT_EQ(Asset_GetName(0, 99), nullptr);
}

TEST_F(AssetIds, IndexTypeAndIdsBuiltins) {
  const auto script = Call(F_asset_get_index, {Str("Door_Open")});
  EXPECT_EQ(script.value.kind, KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(script.value.i64), 0x1000005u);
  EXPECT_EQ(Value_RefIndex(script.value.i64), 100000);
  const auto none = Call(F_asset_get_index, {Str("nothing")});
  EXPECT_EQ(none.value.kind, KIND_REAL);
  EXPECT_EQ(none.real(), -1);

  // Builds a reference by hand, so F_asset_get_type can be given handles that no table here
  // contains, such as tileset 3 or an instance.
  auto ref = [](uint32_t code, int32_t index) {
    RValue v;
    v.flags = 0;
    Value_InitRef(&v, code, index);
    return v;
  };
  // Tileset 3 does not exist here. The type is read from the handle's low byte, 0x0D, without
  // looking the asset up.
  EXPECT_EQ(Call(F_asset_get_type, {ref(0x100000D, 3)}).real(), 13);
  EXPECT_EQ(Call(F_asset_get_type, {ref(0x4000001, 100001)}).real(), -1) << "an instance";
  EXPECT_EQ(Call(F_asset_get_type, {Str("lever")}).real(), ASSET_OBJECT);
  EXPECT_EQ(Call(F_asset_get_type, {Str("nothing")}).real(), -1);

  using Pairs = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(12)}).value), Pairs{});
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(99)}).value), Pairs{});
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(0)}).value), (Pairs{{0x1000000, 0}, {0x1000000, 2}}))
      << "internal objects are left out";
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(1)}).value), (Pairs{{0x1000001, 1}, {0x1000001, 4}}));
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(5)}).value), (Pairs{{0x1000005, 100000}}));
  EXPECT_EQ(Refs(Call(F_asset_get_ids, {Num(2)}).value), Pairs{}) << "audio is off";
}

// The expected lists follow the slots of the tag table's hash, so a change to its hashing,
// starting size or growth alters them even when the queries still work.
TEST_F(AssetIds, TagQueriesFollowTheTagTableOrder) {
  // Inserted in this order (the sixth insertion doubles the table), the keys land in the slots
  // as object 0, timeline 1, sprite 1, object 2, tileset 2, sprite 4: neither insertion order
  // nor key order.
  const char* tag[] = {"red"};
  TagManager::AddTags(1, ASSET_TIMELINE, tag, 1);
  TagManager::AddTags(2, ASSET_TILESET, tag, 1);
  TagManager::AddTags(2, ASSET_OBJECT, tag, 1);
  TagManager::AddTags(4, ASSET_SPRITE, tag, 1);
  TagManager::AddTags(0, ASSET_OBJECT, tag, 1);
  const char* other[] = {"blue"};
  TagManager::AddTags(1, ASSET_SPRITE, other, 1);

  using Pairs = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Refs(Call(F_tag_get_asset_ids, {Str("red"), Num(-1)}).value),
            (Pairs{{0x1000000, 0}, {0x1000007, 1}, {0x1000000, 2}, {0x100000D, 2}, {0x1000001, 4}}))
      << "with every type asked for, each reference carries its asset's own type";
  // A given type filters the keys: of the five red assets only objects 0 and 2 remain.
  EXPECT_EQ(Refs(Call(F_tag_get_asset_ids, {Str("red"), Num(0)}).value),
            (Pairs{{0x1000000, 0}, {0x1000000, 2}}));

  // Names of existing assets only (no tileset table here), each once.
  RValue tags = Call(F_asset_get_ids, {Num(99)}).value;  // an empty array to fill
  // Replaces the empty array with one of two elements, both filled below before it is passed on as
  // the tag list.
  ScriptArray* a = Value_ResultSetNewArray(tags, 2);
  RValue_InitString(&a->elements[0], "red");
  RValue_InitString(&a->elements[1], "blue");
  const RValue names = Call(F_tag_get_assets, {tags}).value;
  std::vector<std::string> got;
  for (int32_t i = 0; i < names.arr->length; ++i) got.push_back(Value_StringText(&names.arr->elements[i]));
  // Walking the slots gives object 0, timeline 1, sprite 1, object 2, tileset 2 and sprite 4.
  // Tileset 2 has no name and drops out, and "door" appears twice, for the object and the sprite.
  EXPECT_EQ(got, (std::vector<std::string>{"door", "__newtimeline1", "door", "lever", "spark"}));

  EXPECT_EQ(Call(F_tag_get_assets, {Str("red"), Num(1)}).error,
            "tag_get_assets() - wrong number of arguments");
  EXPECT_EQ(Call(F_tag_get_asset_ids, {Str("red")}).error,
            "tag_get_asset_ids() - wrong number of arguments");
  // A number is no tag list, so the query stops early and the empty array set at the start is the
  // result.
  EXPECT_EQ(Refs(Call(F_tag_get_asset_ids, {Num(5), Num(-1)}).value), Pairs{});
}

TEST(ArgGetStringList, StringsArraysAndOtherKinds) {
  RValue args[2];
  args[0] = Str("one");
  int n = -1;
  std::unique_ptr<const char*[]> list(Arg_GetStringList(args, 0, "tag_test", &n));
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(list[0], "one");
  // Released after the text is compared, because list[0] points into this string.
  RValue_ReleaseIfRef(&args[0]);

  args[1].flags = 0;
  // The array writer first releases what the value held, so the element must hold a valid value
  // before it is passed in.
  Value_InitUndefined(&args[1]);
  ScriptArray* a = Value_ResultSetNewArray(args[1], 3);
  RValue_InitString(&a->elements[0], "a");  // element 1 stays a number and is skipped
  RValue_InitString(&a->elements[2], "c");
  // The reset frees the block from the first call. That touches just the pointers, so it does not
  // matter that their string is already released.
  list.reset(Arg_GetStringList(args, 1, "tag_test", &n));
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(list[1], "c");
  RValue_ReleaseIfRef(&args[1]);

  args[0] = Num(3);
  ::testing::internal::CaptureStderr();
  // Index 0 is reported as parameter 1, since the message counts from one. n still holds 2 from
  // the call before, so the final 0 proves that the reader clears the count on failure.
  list.reset(Arg_GetStringList(args, 0, "tag_test", &n));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tag_test: parameter 1 should be string or array of strings\n");
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(n, 0);
}

}  // namespace bw::asset_ids_test
