// Creating arrays, reading and writing their elements (plain, pre/post and the two-dimensional
// forms), the owner stamp, and the typed entry points of element access.
#include <cstdint>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The messages of one of the three two-dimensional writers.
struct Set2DTexts {
  const char* wrongCount;
  const char* notArray;
  const char* rowNotArray;
  const char* outOfRange;
  bool recordlessReports;  // an array value without a record reports wrongCount (else: nothing)
};

const Set2DTexts kSet2D = {"array_set_2d :: takes 4 arguments", "array_set_2d :: argument 0 is not an array",
                           "array_set_2D :: first referenced entry is not an array",
                           "array_set_2d :: variable Index [%d] out of range [%d]", false};
const Set2DTexts kSet2DPre = {"array_set_2d_pre :: takes 4 arguments",
                              "array_set_2d_pre :: argument 0 is not an array",
                              "array_set_2D_pre :: first referenced entry is not an array",
                              "array_set_2d_pre :: variable Index [%d] out of range [%d]", true};
const Set2DTexts kSet2DPost = {"array_set_2d_post :: takes 4 arguments",
                               "array_set_2d_post :: argument 0 is not an array",
                               "array_set_2D_post :: first referenced entry is not an array",
                               "array_set_2d_post :: variable Index [%d] out of range [%d]", true};

enum class Answer { kNone, kStored, kOld };

// array_set and array_set_pre: (name, result wanted).
void SetElement(RValue& result, CInstance* self, int argc, RValue* args, const char* name, bool pre) {
  RValue* target = argc >= 1 ? Builtins_ArrayArgument(&args[0]) : nullptr;
  if (argc == 3 && Builtins_IsArrayWithRecord(target)) {
    const int32_t index = Arg_GetInt32(args, 1);
    Value_ClearArrayIndexError();
    ArrayValue_SetElement(target, &args[2], Value_AsObject(self), index);
    if (ArrayIndexError.raised) {
      Runtime_ReportError("%s :: variable Index [%d] out of range [%d]", name, ArrayIndexError.index,
                               ArrayIndexError.length);
      return;
    }
    if (pre) RValue_Assign(&result, &args[2]);
    return;
  }
  // array_set names the argument as given, array_set_pre the array a pointer leads to.
  const RValue* judged = pre ? target : (argc >= 1 ? &args[0] : nullptr);
  if (judged != nullptr && judged->Kind() == KIND_ARRAY) {
    Runtime_ReportError("%s :: takes 3 arguments", name);
  } else {
    Runtime_ReportError("%s :: argument 0 is not an array", name);
  }
}

void Set2D(RValue& result, CInstance* self, int argc, RValue* args, const Set2DTexts& texts, Answer answer) {
  if (argc != 4) {
    Runtime_ReportErrorText(texts.wrongCount);
    return;
  }
  const int32_t j = Arg_GetInt32(args, 2);
  const int32_t i = Arg_GetInt32(args, 1);
  RValue* outer = Builtins_ArrayArgument(&args[0]);
  if (outer->Kind() != KIND_ARRAY) {
    Runtime_ReportErrorText(texts.notArray);
    return;
  }
  if (outer->arr == nullptr) {
    if (texts.recordlessReports) Runtime_ReportErrorText(texts.wrongCount);
    return;
  }
  Value_ClearArrayIndexError();
  HeldValue rowRef;
  {
    OwnerStampScope stamp(outer->arr->stamp);
    RValue_GetIndexed(&rowRef.v, outer, Value_AsObject(self), i, true, true);
  }
  RValue* row = rowRef.v.Kind() == KIND_PTR ? static_cast<RValue*>(rowRef.v.ptr) : nullptr;
  if (row != nullptr && Builtins_IsArrayWithRecord(row)) {
    if (answer == Answer::kOld) RValue_GetIndexed(&result, row, Value_AsObject(self), j, false, false);
    ArrayValue_SetElement(row, &args[3], Value_AsObject(self), j);
  } else {
    Runtime_ReportErrorText(texts.rowNotArray);
  }
  Value_InitUndefined(&rowRef.v);  // a pointer value: nothing to release
  if (ArrayIndexError.raised) {
    Runtime_ReportError(texts.outOfRange, ArrayIndexError.index, ArrayIndexError.length);
    return;
  }
  if (answer == Answer::kStored) RValue_Assign(&result, &args[3]);
}

}  // namespace
}  // namespace bw

void array_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ScriptArray* array = bw::Builtins_NewArrayValue(result);
  if (argc < 1) return;
  const int32_t size = bw::Arg_GetInt32(args, 0);
  if (size <= 0) return;
  RValue zero;
  zero.flags = 0;
  bw::RValue_InitReal(&zero, 0.0);
  const RValue* value = argc >= 2 ? &args[1] : &zero;
  // The last element first, so the storage grows once.
  for (int32_t i = size - 1; i >= 0; --i) {
    bw::Value_ClearArrayIndexError();
    bw::ArrayValue_SetElement(&result, value, nullptr, i);
    if (array->length <= i) return;  // the storage could not grow (reported)
  }
}

void array_length(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const bool isArray = argc >= 1 && bw::Builtins_IsArrayWithRecord(&args[0]);
  bw::RValue_InitReal(&result, isArray ? double(args[0].arr->length) : 0.0);
}

bool bw::array_length_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*) {
  const double length = bw::Builtins_IsArrayWithRecord(v) ? double(v->arr->length) : 0.0;
  bw::RValue_InitReal(&result, length);
  return true;
}

void array_length_2d(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::RValue_InitReal(&result, 0.0);
  if (argc < 2 || !bw::Builtins_IsArrayWithRecord(&args[0])) return;
  const int32_t row = bw::Arg_GetInt32(args, 1);
  const ScriptArray* array = args[0].arr;
  if (row < 0 || row >= array->length) return;
  const RValue* element = &array->elements[row];
  if (bw::Builtins_IsArrayWithRecord(element)) bw::RValue_InitReal(&result, double(element->arr->length));
}

void array_height_2d(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const bool isArray = argc == 1 && bw::Builtins_IsArrayWithRecord(&args[0]);
  bw::RValue_InitReal(&result, isArray ? double(args[0].arr->length) : 0.0);
}

void array_get(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  RValue* source = argc >= 1 ? bw::Builtins_ArrayArgument(&args[0]) : nullptr;
  if (source == nullptr || source->Kind() != KIND_ARRAY) {
    const uint32_t kind = source != nullptr ? source->kind : KIND_UNDEFINED;
    bw::Runtime_ReportError("array_get :: argument 0 is not an array %d(%08x)", kind, kind);
    return;
  }
  if (source->arr == nullptr || argc < 2) {
    bw::Runtime_ReportError("array_get :: takes 2 arguments");
    return;
  }
  const int32_t index = bw::Arg_GetInt32(args, 1);
  const bool byReference = argc > 2 ? bw::Arg_GetBool(args, 2) : false;
  bw::Value_ClearArrayIndexError();
  bw::RValue_GetIndexed(&result, source, bw::Value_AsObject(self), index, byReference, false);
  if (ArrayIndexError.raised) {
    bw::Runtime_ReportError("array_get :: Index [%d] out of range [%d]", ArrayIndexError.index, ArrayIndexError.length);
  }
}

void array_set(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::SetElement(result, self, argc, args, "array_set", false);
}

void array_set_pre(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::SetElement(result, self, argc, args, "array_set_pre", true);
}

void array_set_post(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 3) {
    bw::Runtime_ReportError("array_set_post :: takes 3 arguments");
    return;
  }
  RValue* target = bw::Builtins_ArrayArgument(&args[0]);
  const int32_t index = bw::Arg_GetInt32(args, 1);
  bw::Value_ClearArrayIndexError();
  bw::RValue_GetIndexed(&result, target, bw::Value_AsObject(self), index, false, false);
  if (ArrayIndexError.raised) {
    bw::Runtime_ReportError("array_set_post :: variable Index [%d] out of range [%d]", ArrayIndexError.index,
                                 ArrayIndexError.length);
    return;
  }
  if (bw::Builtins_IsArrayWithRecord(target)) bw::ArrayValue_SetElement(target, &args[2], bw::Value_AsObject(self), index);
}

void array_get_2D(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  RValue* outer = argc >= 1 ? bw::Builtins_ArrayArgument(&args[0]) : nullptr;
  const bool isArray = outer != nullptr && outer->Kind() == KIND_ARRAY;
  if (argc != 3 || !isArray || outer->arr == nullptr) {
    bw::Runtime_ReportErrorText(isArray ? "array_get_2D :: takes 3 arguments" : "array_get_2D :: argument 0 is not an array");
    return;
  }
  const int32_t i = bw::Arg_GetInt32(args, 1);
  const int32_t j = bw::Arg_GetInt32(args, 2);
  bw::Value_ClearArrayIndexError();
  bw::HeldValue row;
  {
    bw::OwnerStampScope stamp(outer->arr->stamp);
    bw::RValue_GetIndexed(&row.v, outer, bw::Value_AsObject(self), i, false, false);
  }
  RValue* inner = bw::Builtins_ArrayArgument(&row.v);
  if (bw::Builtins_IsArrayWithRecord(inner)) {
    bw::RValue_GetIndexed(&result, inner, bw::Value_AsObject(self), j, false, false);
  } else {
    bw::Runtime_ReportErrorText("array_get_2D :: first referenced entry is not an array");
  }
  if (ArrayIndexError.raised) {
    bw::Runtime_ReportError("array_get_2d :: variable Index [%d] out of range [%d]", ArrayIndexError.index,
                                 ArrayIndexError.length);
  }
}

void array_set_2D(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::Set2D(result, self, argc, args, bw::kSet2D, bw::Answer::kNone);
}

void array_set_2D_pre(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::Set2D(result, self, argc, args, bw::kSet2DPre, bw::Answer::kStored);
}

void array_set_2D_post(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  bw::Set2D(result, self, argc, args, bw::kSet2DPost, bw::Answer::kOld);
}

void bw::F_array_set_owner(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) return;
  ArrayOwnerStamp = bw::Arg_GetInt64(args, 0);
}

RValue* bw::Direct_array_get(RValue* result, RValue* array, int32_t index, bool byReference) {
  bw::RValue_ReleaseIfRef(result);
  result->flags = 0;
  bw::Value_InitUndefined(result);
  RValue* source = bw::Builtins_ArrayArgument(array);
  if (!bw::Builtins_IsArrayWithRecord(source)) return result;
  bw::Value_ClearArrayIndexError();
  bw::RValue_GetIndexed(result, source, nullptr, index, byReference, false);
  if (ArrayIndexError.raised) {
    bw::Runtime_ReportError("array_get :: Index [%d] out of range [%d]", ArrayIndexError.index, ArrayIndexError.length);
  }
  return result;
}

void bw::Direct_array_set(RValue* array, int32_t index, const RValue* value) {
  RValue* target = bw::Builtins_ArrayArgument(array);
  if (target->Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("array_set :: argument 0 is not an array");
    return;
  }
  if (target->arr == nullptr) {
    bw::Runtime_ReportError("array_set :: takes 3 arguments");
    return;
  }
  bw::Value_ClearArrayIndexError();
  bw::ArrayValue_SetElement(target, value, nullptr, index);
  if (ArrayIndexError.raised) {
    bw::Runtime_ReportError("array_set :: variable Index [%d] out of range [%d]", ArrayIndexError.index,
                                 ArrayIndexError.length);
  }
}
