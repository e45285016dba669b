// Asset tag built-ins: add, remove, test, clear and list the tags of one asset.
#include "runner/main/tag_builtins.h"

#include "runner/main/asset_ids.h"
#include "runner/main/tag_manager.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// A type code that no tag list has: an index given in a form that carries no type.
constexpr int32_t kNoAssetType = 255;

void SetFlag(RValue& result, bool on) {
  // Whatever the result held before is released first, so the flag can be set twice on one result:
  // WithTags and F_asset_clear_tags write 0 at the start and the real answer at the end.
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, on ? 1.0 : 0.0);
}

bool IsNumber(const RValue& v) {
  return bw::Value_KindIsNumberLike(v.Kind());
}

// The asset of argument 0: a name is looked up (index and type -1 when it names nothing); any
// other value is an index whose type is argument typeAt when given. False (after reporting
// missingType) for a number without a type argument.
bool ReadAsset(const RValue* args, int argc, int typeAt, const char* missingType, int32_t* index,
               int32_t* type) {
  if (args[0].Kind() == KIND_STRING) {
    *type = -1;
    *index = Asset_FindByName(Value_StringText(&args[0]), type);
    // The lookup writes to the type as well, so a miss puts it back to -1. The asset still counts
    // as read: the negative index then makes adding, removing and clearing answer false without
    // reporting an error.
    if (*index < 0) *type = -1;
    return true;
  }
  // Text was handled above, so this stops a bare number with no type beside it: with typeAt 2, the
  // arguments (3, "enemy") give argc 2 and are refused, while (3, "enemy", 1) go on. A value that
  // is neither text nor number-like passes without a type and gets kNoAssetType.
  if (argc <= typeAt && IsNumber(args[0])) {
    Runtime_ReportError("%s", missingType);
    return false;
  }
  *index = Arg_GetInt32(args, 0);
  *type = argc > typeAt ? Arg_GetInt32(args, typeAt) : kNoAssetType;
  return true;
}

using TagOperation = bool (*)(int index, int type, const char** texts, int count);

// The shape shared by the built-ins that take (asset, tags, [type]).
void WithTags(RValue& result, int argc, RValue* args, const char* listName, const char* countError,
              const char* typeError, TagOperation op) {
  // The answer is 0 before the first check, so the early returns below leave a valid number in the
  // result.
  SetFlag(result, false);
  if (argc != 2 && argc != 3) {
    Runtime_ReportError("%s", countError);
    return;
  }
  int32_t index = -1, type = -1;
  if (!ReadAsset(args, argc, 2, typeError, &index, &type)) return;
  int count = 0;
  const char** tags = Arg_GetStringList(args, 1, listName, &count);
  // Without a usable tag list the operation is not called, so a bad argument does not leave an
  // empty list behind for the asset.
  if (tags == nullptr) return;
  const bool done = op(index, type, tags, count);
  // This frees the array of pointers, so an operation must not hold on to it; TagManager works on
  // a copy and stores its own canonical texts.
  delete[] tags;
  SetFlag(result, done);
}

bool HasAll(int index, int type, const char** texts, int count) {
  return TagManager::HasTags(index, type, texts, count, true);
}
bool HasAny(int index, int type, const char** texts, int count) {
  return TagManager::HasTags(index, type, texts, count, false);
}

}  // namespace

void F_asset_add_tags(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  WithTags(result, argc, args, "asset_add_tags", "asset_add_tags() - wrong number of arguments",
                "asset_add_tags() - asset type argument is required", &TagManager::AddTags);
}

void F_asset_remove_tags(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  WithTags(result, argc, args, "asset_remove_tags",
                "asset_remove_tags() - wrong number of arguments",
                "asset_remove_tags() - asset type argument is required", &TagManager::RemoveTags);
}

void F_asset_has_tags(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  WithTags(result, argc, args, "asset_has_tag", "asset_has_tag() - wrong number of arguments",
                "asset_has_tag() - asset type argument is required", &HasAll);
}

void F_asset_has_any_tag(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  WithTags(result, argc, args, "asset_has_tag",
                "asset_has_any_tag() - wrong number of arguments",
                "asset_has_any_tag() - asset type argument is required", &HasAny);
}

void F_asset_clear_tags(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  SetFlag(result, false);
  if (argc != 1 && argc != 2) {
    Runtime_ReportError("asset_clear_tags() - wrong number of arguments");
    return;
  }
  int32_t index = -1, type = -1;
  // The type is argument 1 here, since no tags argument comes before it.
  if (!ReadAsset(args, argc, 1, "asset_clear_tags() - asset type argument is required",
                      &index, &type))
    return;
  // The answer is 1 for an asset that has a list, even one already emptied, and 0 for an asset
  // that never got one.
  SetFlag(result, TagManager::ClearTags(index, type));
}

void F_asset_get_tags(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // The array goes into the result before the arguments are checked, so a wrong count, a missing
  // type or an asset without tags still gives the script an empty array.
  ScriptArray* array = ScriptArray_Create();
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.flags = 0;
  result.kind = KIND_ARRAY;
  if (argc != 1 && argc != 2) {
    Runtime_ReportError("asset_get_tags() - wrong number of arguments");
    return;
  }
  int32_t index = -1, type = -1;
  if (!ReadAsset(args, argc, 1, "asset_get_tags() - asset type argument is required", &index,
                      &type))
    return;
  // The list still belongs to TagManager; its texts are read out here at once and the pointer is
  // not kept.
  const TagManager::TagList* list = TagManager::GetTags(index, type);
  if (list == nullptr) return;
  const auto n = static_cast<int32_t>(list->tags.size());
  Value_ScriptArrayResize(array, n);
  for (int32_t i = 0; i < n; ++i) {
    array->elements[i].flags = 0;
    RValue_InitString(&array->elements[i], list->tags[static_cast<size_t>(i)]);
  }
}

}  // namespace bw
