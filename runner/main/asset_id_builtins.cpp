// The asset-id built-ins: any asset by name, the type of an asset, every asset of a type, and
// assets selected by tags.
#include "runner/main/asset_id_builtins.h"

#include <memory>
#include <vector>

#include "runner/base/asset_builtin_results.h"
#include "runner/main/asset_ids.h"
#include "runner/value/heap/asset_refs.h"
#include "runner/main/tag_manager.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Holds the block Arg_GetStringList allocates with new[], so it is delete[]d on every way out of a
// built-in. The texts themselves still belong to the argument and must not be used after it is
// released.
struct TagTexts {
  std::unique_ptr<const char*[]> texts;
  int count = 0;
};
// The tags are read from argument 0. A null texts means the argument was of the wrong kind, while
// an array without strings gives a non-null block and a count of 0, so callers test the pointer
// and not the count.
TagTexts ReadTags(const RValue* args, const char* builtinName) {
  TagTexts t;
  t.texts.reset(Arg_GetStringList(args, 0, builtinName, &t.count));
  return t;
}

}  // namespace

void F_asset_get_index(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  RValue found;
  found.flags = 0;
  Asset_GetRefByName(Arg_GetString(args, 0), &found);
  if (found.Kind() == KIND_REF) {
    // The reference keeps its type code in the upper 32 bits and the index in the lower 32, so the
    // mask takes the index alone: script Door_Open gives code 0x1000005 and index 100000.
    Value_ResultSetRef(result, Value_RefTypeCode(found.i64), static_cast<int32_t>(found.i64 & 0xffffffff));
  } else {
    Value_ResultSetReal(result, -1);
  }
}

void F_asset_get_type(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if ((args[0].kind & KIND_MASK) == KIND_REF) {
    const uint32_t code = Value_RefTypeCode(args[0].i64);
    // The asset group bit decides: 0x100000D has it and gives 13, while an instance handle such as
    // 0x4000001 lacks it and gives -1.
    Value_ResultSetReal(result, (code & bw::kHandleAssetGroup) != 0 ? static_cast<double>(code & 0xFF) : -1);
    return;
  }
  // A failed lookup leaves this untouched, so the starting -1 is also the answer for an unknown
  // name.
  int32_t type = -1;
  Asset_FindByName(Arg_GetString(args, 0), &type);
  Value_ResultSetReal(result, type);
}

void F_asset_get_ids(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t type = Arg_GetInt32(args, 0);
  std::vector<int32_t> ids;
  Main_AssetListIds(type, ids);
  // A type without assets leaves the list empty, so the type code built here from an odd number
  // ends up on no element.
  Base_ResultSetRefArray(result, bw::kHandleAssetGroup + static_cast<uint32_t>(type), ids);
}

void F_tag_get_asset_ids(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Set before the checks so that a wrong argument count or unusable tags still leave an empty
  // array as the result.
  Value_ResultSetNewArray(result, 0);
  if (argc != 2) {
    Runtime_ReportError("tag_get_asset_ids() - wrong number of arguments");
    return;
  }
  TagTexts tags = ReadTags(args, "tag_get_asset_ids");
  const int32_t type = Arg_GetInt32(args, 1);
  if (tags.texts == nullptr) return;
  const std::vector<int32_t> keys = TagManager::GetAssetKeysWithTags(tags.texts.get(), type, tags.count);
  ScriptArray* a = Value_ResultSetNewArray(result, static_cast<int32_t>(keys.size()));
  for (size_t i = 0; i < keys.size(); ++i) {
    // With every type asked for (-1), each reference carries its own asset's type.
    const uint32_t assetType = type == -1 ? static_cast<uint32_t>(keys[i]) >> 24 : static_cast<uint32_t>(type);
    // A tag key packs the type into its top byte and the index into the low 24 bits: 0x07000001 is
    // timeline 1 and becomes type code 0x1000007 with index 1.
    bw::Value_InitRef(&a->elements[i], bw::kHandleAssetGroup + assetType, keys[i] & 0xFFFFFF);
  }
}

void F_tag_get_assets(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetNewArray(result, 0);
  if (argc != 1) {
    Runtime_ReportError("tag_get_assets() - wrong number of arguments");
    return;
  }
  TagTexts tags = ReadTags(args, "tag_get_assets");
  if (tags.texts == nullptr) return;
  // Equal names are not merged: an object and a sprite both called "door" and both tagged give
  // that name twice.
  const std::vector<const char*> names = TagManager::GetAssetsWithTags(tags.texts.get(), tags.count);
  ScriptArray* a = Value_ResultSetNewArray(result, static_cast<int32_t>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) RValue_InitString(&a->elements[i], names[i]);
}

}  // namespace bw
