#pragma once
// Method values for scripts: binding a function to a struct or instance (`method`), calling a
// method with arguments taken from an array (`method_call`), and asking a method for its function
// or its bound self. Unbound methods made from a function index are cached for the whole run.

#include "runner/value/heap/rvalue.h"

void method(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void method_get_index(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void method_get_self(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void method_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {
// Forgets the unbound-method cache (its methods are pinned by the global object container; a
// cache made under another container, or under none, is forgotten on its own).
void Builtins_MethodCacheForget();
}  // namespace bw
