// `__snap_deep_copy`: a constructor whose `copy` field is an independent copy of a tree of structs
// and arrays. Its static struct holds the two copying functions `copy_struct` and `copy_array`,
// made the first time the constructor runs. The `__Struct` asset's global code publishes the
// constructor as a global function with no bound self.
//
// The copy keeps names and values but not the kind of struct: every copied struct is a plain
// struct (a method value becomes an empty one). Anything that is neither a struct nor an array is
// shared, instances and other handles included. Sharing inside the source is not kept.

#include <vector>

#include "game/core/routine.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::struct_deep_copy {

BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(__snap_deep_copy);
BW_FUNCTION(StructCopy);

BW_VAR(source);
BW_VAR(copy);
BW_VAR(copy_struct);
BW_VAR(copy_array);
BW_VAR_AS(__snap_deep_copy_var, "__snap_deep_copy");
BW_VAR_AS(StructCopy_var, "StructCopy");

// The walk of one copy. It keeps the structs and arrays it is inside of: the game passes only
// tree-shaped data, and a value that reaches itself is reported instead of being copied without
// end.
class Copier {
 public:
  explicit Copier(RoutineFrame& frame) : f_(frame) {}

  // A struct or array value becomes its copy; anything else is itself.
  Value Element(const Value& value) {
    if (f_.Call(is_struct, value).Truthy()) return Struct(value);
    if (f_.Call(is_array, value).Truthy()) return Array(value);
    return value;
  }

  Value Struct(const Value& source) {
    if (Inside(source)) return Value();
    const Enter inside(*this, source.Raw()->ptr);
    Value result = RoutineFrame::NewStruct();
    const Value names = f_.Call(variable_struct_get_names, source);
    const int n = f_.Call(array_length, names).Int();
    for (int i = 0; i < n; ++i) {
      const Value name = names[i];
      f_.Call(variable_struct_set, result, name, Element(f_.Call(variable_struct_get, source, name)));
    }
    return result;
  }

  Value Array(const Value& source) {
    if (Inside(source)) return Value();
    const Enter inside(*this, source.Raw()->ptr);
    const int n = f_.Call(array_length, source).Int();
    Value result = f_.Call(array_create, n);
    for (int i = 0; i < n; ++i) {
      result.Set(i, Element(source[i]));
    }
    return result;
  }

 private:
  // True, after the report, when the copy is already inside this struct or array; the report may
  // be suppressed, and the copy then stops there with undefined.
  bool Inside(const Value& container) const {
    for (const void* p : path_) {
      if (p == container.Raw()->ptr) {
        Runtime_ReportError("__snap_deep_copy :: the value contains itself and cannot be copied");
        return true;
      }
    }
    return false;
  }
  struct Enter {
    Enter(Copier& c, const void* container) : copier(c) { c.path_.push_back(container); }
    ~Enter() { copier.path_.pop_back(); }
    Copier& copier;
  };

  RoutineFrame& f_;
  std::vector<const void*> path_;
};

// The two static functions, method values bound to no instance: they run with their caller's self.
RValue& CopyStructRoutine(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  ScriptFrame frame(self, other, result, argc, args, "__snap_deep_copy.copy_struct");
  Copier copier(frame);
  frame.Return(copier.Struct(frame.Arg(0)));
  return result;
}
RValue& CopyArrayRoutine(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  ScriptFrame frame(self, other, result, argc, args, "__snap_deep_copy.copy_array");
  Copier copier(frame);
  frame.Return(copier.Array(frame.Arg(0)));
  return result;
}

Value StaticMethod(CompiledRoutine routine) {
  RValue v;
  Value_InitUndefined(&v);
  RValue_InitMethod(&v, routine, nullptr);
  return Value::Adopt(v);
}

BW_GLOBAL_SCRIPT(__Struct) {
  Global(__snap_deep_copy_var) = FunctionValue(__snap_deep_copy);
  Global(StructCopy_var) = FunctionValue(StructCopy);
}

// A deep copy of any value: the walk the constructor does, without making a constructor struct
// only to read its copy (the game calls this once per template object).
BW_SCRIPT(StructCopy) {
  Copier copier(*this);
  Return(copier.Element(Arg(0)));
}

// Constructor (value).
BW_SCRIPT(__snap_deep_copy) {
  // Made the first time and shared by every later construction.
  const Value statics = StaticsOf(__snap_deep_copy);
  if (statics.Raw()->obj->FindMapSlot(copy_struct.Id()) == nullptr) {
    Member(statics, copy_struct) = StaticMethod(&CopyStructRoutine);
    Member(statics, copy_array) = StaticMethod(&CopyArrayRoutine);
  }
  Self(source) = Arg(0);
  Self(copy) = Value();
  Copier copier(*this);
  Self(copy) = copier.Element(Self(source));
}

}  // namespace bw::game::struct_deep_copy
