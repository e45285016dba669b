#pragma once
// The rules the element families (sprites, texts, tiles, backgrounds) share: an element of the
// family's kind found by id in the target room, creation onto a layer, destroy, exists and
// get-id.

#include "runner/room/layer_builtin_support.h"

namespace bw {

bool Room_ElementRuleCount(int argc, int want, const char* name);
// Puts a new element on the layer of the target room (the next element id, attached behind
// the leading active instances, instantiated in the current room); returns its id.
int32_t Room_ElementRuleAttach(CRoom* room, RoomLayer* layer, LayerElement* element);
// Destroy: whatever element has that id goes (its emptied auto-created layer too).
void Room_ElementRuleDestroy(const RValue* args);
// Exists: the layer's first element with that id decides; 1 for the kind.
double Room_ElementRuleExists(const RValue* args, int32_t kind);
// Get-id: the layer's first named element whose name matches decides.
double Room_ElementRuleGetId(const RValue* args, int32_t kind);

}  // namespace bw

// A getter of an element family: the preset -1, then (right count) the missing value, then
// (an element of the kind) the field.
#define BW_ELEMENT_GETTER(fn, Type, kind, missing, expr)                               \
  BW_LAYER_BUILTIN(F_##fn) {                                                           \
    bw::Value_ResultSetReal(result, -1);                                                      \
    if (!bw::Room_ElementRuleCount(argc, 1, #fn)) return;                                      \
    bw::Value_ResultSetReal(result, (missing));                                               \
    if (auto* e = static_cast<Type*>(bw::Room_ElementArgFindKind(args, 0, kind))) {            \
      bw::Value_ResultSetReal(result, (expr));                                                \
    }                                                                                  \
    (void)self;                                                                        \
    (void)other;                                                                       \
  }
// A setter: result -1, the value read only for an element of the kind.
#define BW_ELEMENT_SETTER(fn, Type, kind, stmt)                                        \
  BW_LAYER_BUILTIN(F_##fn) {                                                           \
    bw::Value_ResultSetReal(result, -1);                                                      \
    if (!bw::Room_ElementRuleCount(argc, 2, #fn)) return;                                      \
    if (auto* e = static_cast<Type*>(bw::Room_ElementArgFindKind(args, 0, kind))) {            \
      stmt;                                                                            \
    }                                                                                  \
    (void)self;                                                                        \
    (void)other;                                                                       \
  }
