/*
 * Calls the effect built-ins the way a script would and checks their results, their error texts
 * and the state they leave in effects, layers and the room. The fixture describes one filter type
 * and makes its own room the current one, so the tests need no game data. Most checks go through a
 * setter and read back with the matching getter; some look directly at the layer, the room's
 * effect list or the effect's host object. A separate heap test covers the link between an effect
 * and its host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/draw/effects.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/draw/fx_builtins.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/script_array.h"

namespace bw::fx_builtins_test {

using testing_io::Num;
using testing_io::Str;

using testing_io::Called;
using testing_io::Invoke;

// Wraps an object pointer as a script value, filling the fields by hand just as F_fx_create does
// for its result.
RValue Obj(VxObjectBase* o) {
  RValue v;
  v.obj = o;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  return v;
}
// A layer given as a typed reference; the layer test also passes plain numbers and names, since
// the built-ins accept each form.
RValue LayerRef(int32_t id) {
  RValue v;
  v.flags = 0;
  Value_InitRef(&v, 0x8000006, id);
  return v;
}
// Lets one comparison serve parameters of one element and of several: a lone number becomes a list
// of one. Array elements are read as reals without looking at their kind, so use it only on arrays
// of reals.
std::vector<double> Reals(const RValue& v) {
  std::vector<double> out;
  if (v.Kind() == KIND_ARRAY) {
    for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
  } else {
    out.push_back(v.Kind() == KIND_INT32 ? v.i32 : v.real);
  }
  return out;
}

// The three parameters cover the cases that behave differently: several elements, which read back
// as an array; one element, which reads back as a plain number; and one without a default, which
// reads as undefined.
EffectDescription Tint() {
  EffectDescription d;
  d.name = "_filter_tint";
  d.kind = EffectDescription::kFilter;
  d.targetName = "_filter_tint_shader";
  EffectParameterInfo colour;
  colour.name = "g_TintCol";
  colour.elements = 3;
  colour.defaults = {1, 1, 1};
  EffectParameterInfo strength;
  strength.name = "g_Strength";
  strength.defaults = {0.5};
  EffectParameterInfo mode;  // no default: no member until set
  mode.name = "g_Mode";
  mode.type = EffectParameterInfo::kInt;
  d.parameters = {colour, strength, mode};
  return d;
}

// Registers the tint filter and puts an empty room in place of the current one. Effects, shaders
// and the current room are global state, so TearDown has to undo each of them.
class FxBuiltins : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Draw_EffectsResetForTests();
    EffectsManager::AddDescription("_filter_tint", Tint());
    // A shader that is never compiled: the filter host is made, its uniforms have no handles.
    auto shader = std::make_unique<ShaderAsset>();
    // Must equal targetName in Tint(), the name by which the filter refers to its shader.
    shader->name = "_filter_tint_shader";
    Draw_ShaderAssets().push_back(std::move(shader));
    savedRoom_ = g_currentRoom;
    // The layer built-ins look in the target room, so layers added to room_ can be found only
    // while it is the current one.
    g_currentRoom = &room_;
  }
  void TearDown() override {
    // The layers may still hold effects, so they go first, before the effect state is reset and
    // before the base fixture, which was set up first, is torn down last.
    RoomLayers_DestroyAll(&room_);
    g_currentRoom = savedRoom_;
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
    CodeTest::TearDown();
  }
  static EffectInstance* NewTint() {
    auto r = Invoke(F_fx_create, {Str("_filter_tint")});
    // EXPECT rather than ASSERT, because a googletest ASSERT can only be used in a function
    // returning void. Callers that must not go on with a bad pointer check it themselves.
    EXPECT_EQ(r.value.Kind(), KIND_OBJECT);
    return static_cast<EffectInstance*>(r.value.obj);
  }
  CRoom room_;
  CRoom* savedRoom_ = nullptr;
};

TEST_F(FxBuiltins, CreatedEffectsNameTheirTypeAndStartWithTheirDefaults) {
  EffectInstance* fx = NewTint();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->objectKind, 22);
  EXPECT_EQ(Invoke(F_fx_get_name, {Obj(fx)}).text(), "_filter_tint");
  auto namesCall = Invoke(F_fx_get_parameter_names, {Obj(fx)});
  const RValue& names = namesCall.value;
  ASSERT_EQ(names.Kind(), KIND_ARRAY);
  ASSERT_EQ(names.arr->length, 3);
  // A parameter without a value is still listed by name.
  EXPECT_STREQ(Value_StringText(&names.arr->elements[2]), "g_Mode");
  EXPECT_EQ(Reals(Invoke(F_fx_get_parameter, {Obj(fx), Str("g_TintCol")}).value),
            (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Reals(Invoke(F_fx_get_parameter, {Obj(fx), Str("g_Strength")}).value),
            (std::vector<double>{0.5}));
  // Known but unset gives undefined, whereas the unknown name in the next check gives -1.
  EXPECT_EQ(Invoke(F_fx_get_parameter, {Obj(fx), Str("g_Mode")}).value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Invoke(F_fx_get_parameter, {Obj(fx), Str("nothing")}).real(), -1.0);
  EXPECT_EQ(Invoke(F_fx_get_single_layer, {Obj(fx)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_fx_create, {Str("_filter_never_described")}).real(), -1.0);
}

TEST_F(FxBuiltins, ParametersAreSetOneByOneFromSeveralValuesOrFromAStruct) {
  EffectInstance* fx = NewTint();
  // Three values after the name take the path that packs them into one array; the g_Strength call
  // below passes its single value straight through.
  Invoke(F_fx_set_parameter, {Obj(fx), Str("g_TintCol"), Num(1), Num(0), Num(0)});
  EXPECT_EQ(Reals(Invoke(F_fx_get_parameter, {Obj(fx), Str("g_TintCol")}).value),
            (std::vector<double>{1, 0, 0}));
  Invoke(F_fx_set_parameter, {Obj(fx), Str("g_Strength"), Num(0.25)});
  // A name the description does not list is dropped without an error, and reading it back gives
  // -1.
  Invoke(F_fx_set_parameter, {Obj(fx), Str("unlisted"), Num(3)});
  EXPECT_EQ(Invoke(F_fx_get_parameter, {Obj(fx), Str("unlisted")}).real(), -1.0);

  auto all = Invoke(F_fx_get_parameters, {Obj(fx)}).value;
  ASSERT_EQ(all.Kind(), KIND_OBJECT);
  EXPECT_STREQ(all.obj->className, "EffectParameterObject");
  EXPECT_STREQ(all.obj->prototype->className, "[[EffectParameterObject]]");
  EXPECT_TRUE(Value_IsMethodValue(VxObjectBase::FindSlotByName(all.obj->prototype, "toString")));
  EXPECT_EQ(VxObjectBase::FindSlotByName(all.obj, "g_Strength")->real, 0.25);
  EXPECT_EQ(VxObjectBase::FindSlotByName(all.obj, "g_Mode")->Kind(), KIND_UNDEFINED);

  // One listed and one unlisted member: the first has to be applied and the second skipped,
  // without an error for the struct as a whole.
  VxObjectBase* change = NewStruct();
  change->SetReal("g_Strength", 0.75, 0);
  change->SetReal("unlisted", 9, 0);
  EXPECT_EQ(Invoke(F_fx_set_parameters, {Obj(fx), Obj(change)}).error, "");
  EXPECT_EQ(Reals(Invoke(F_fx_get_parameter, {Obj(fx), Str("g_Strength")}).value),
            (std::vector<double>{0.75}));
  // Looks at the host object itself, since a getter returning -1 would not show whether a stray
  // variable had been created there.
  EXPECT_FALSE(VxObjectBase::HasVariable(fx->host, "unlisted"));

  Invoke(F_fx_set_single_layer, {Obj(fx), Num(1)});
  EXPECT_EQ(Invoke(F_fx_get_single_layer, {Obj(fx)}).real(), 1.0);
  // Switched off again after on, because 0 is also what an effect that was never given the flag
  // reads as.
  Invoke(F_fx_set_single_layer, {Obj(fx), Num(0)});
  EXPECT_EQ(Invoke(F_fx_get_single_layer, {Obj(fx)}).real(), 0.0);
}

// Each row makes one mistake and expects the exact text. The rows with no arguments also show that
// the count is tested before any argument is read, and "fx_layer" names no existing layer, so that
// row shows the effect is checked before the layer lookup.
TEST_F(FxBuiltins, WrongCountsAndValuesThatAreNotEffectsAreReported) {
  EffectInstance* fx = NewTint();
  RValue notFx = Obj(NewStruct());
  struct Case {
    BuiltinRoutine fn;
    std::vector<RValue> args;
    const char* error;
  };
  const Case cases[] = {
      {F_fx_create, {}, "fx_create() - wrong number of arguments"},
      {F_fx_get_name, {Num(1)}, "fx_get_name() - parameter should be an FX object"},
      {F_fx_get_name, {}, "fx_get_name() - wrong number of arguments"},
      {F_fx_get_parameter, {notFx, Str("a")},
       "fx_get_parameter() - first parameter should be an FX object"},
      {F_fx_get_parameter, {Obj(fx)}, "fx_get_parameter() - wrong number of arguments"},
      {F_fx_get_parameter_names, {notFx},
       "fx_get_parameter_names() - parameter should be an FX object"},
      {F_fx_get_parameters, {notFx}, "fx_get_parameters() - parameter should be an FX object"},
      {F_fx_get_single_layer, {Obj(fx), Num(1)},
       "fx_get_single_layer() - wrong number of arguments"},
      {F_fx_set_parameter, {Obj(fx), Str("g_Strength")},
       "fx_set_parameter() - wrong number of arguments"},
      {F_fx_set_parameter, {notFx, Str("g_Strength"), Num(1)},
       "fx_set_parameter() - first parameter should be an FX object"},
      {F_fx_set_parameters, {Obj(fx), Num(3)},
       "fx_set_parameters() - second parameter should be a parameter struct"},
      {F_fx_set_single_layer, {notFx, Num(1)},
       "fx_set_single_layer() - first parameter should be an FX object"},
      {F_layer_set_fx, {Str("fx_layer"), notFx},
       "layer_set_fx() - second parameter should be an FX object"},
      {F_layer_set_fx, {Str("fx_layer")}, "layer_set_fx() - wrong number of arguments"},
      {F_layer_get_fx, {}, "layer_get_fx() - wrong number of arguments"},
      {F_layer_clear_fx, {Num(1), Num(2)}, "layer_clear_fx() - wrong number of arguments"},
      {F_layer_enable_fx, {Num(1)}, "layer_enable_fx() - wrong number of arguments"},
      {F_layer_fx_is_enabled, {}, "layer_fx_is_enabled() - wrong number of arguments"},
  };
  for (const Case& c : cases) EXPECT_EQ(Invoke(c.fn, c.args).error, c.error);
}

TEST_F(FxBuiltins, LayerEffectsAreSetByNameOrIdReadClearedAndEnabled) {
  // Created in the order 7, 9, while the effects are set in the order 9, 7, so the room's list
  // shows which order it keeps.
  RoomLayer* back = Layers_RoomLayersAddForTests(&room_, 7, "Background", 100);
  RoomLayer* front = Layers_RoomLayersAddForTests(&room_, 9, "Effects", -100);
  EffectInstance* fx = NewTint();

  // The layer is called "Effects"; names match whatever their case, as "EFFECTS" and "background"
  // show again further down.
  EXPECT_EQ(Invoke(F_layer_get_fx, {Str("effects")}).real(), -1.0);
  EXPECT_EQ(Invoke(F_layer_set_fx, {Str("effects"), Obj(fx)}).real(), -1.0);
  EXPECT_EQ(front->effect.obj, fx);
  EXPECT_EQ(Invoke(F_layer_get_fx, {LayerRef(9)}).value.obj, fx);
  Invoke(F_layer_set_fx, {Num(7), Obj(fx)});
  // The repeated call must not add a second 7 to the list, which keeps the order in which layers
  // first got an effect.
  Invoke(F_layer_set_fx, {Num(7), Obj(fx)});
  EXPECT_EQ(room_.effectLayers, (std::vector<int32_t>{9, 7}));

  Invoke(F_layer_clear_fx, {Str("EFFECTS")});
  EXPECT_EQ(front->effect.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Invoke(F_layer_get_fx, {Num(9)}).real(), -1.0);
  EXPECT_EQ(room_.effectLayers, (std::vector<int32_t>{7}));
  // Both layers were given the same effect object, and clearing it from one leaves the other's in
  // place.
  EXPECT_EQ(back->effect.obj, fx);

  Invoke(F_layer_enable_fx, {Num(7), Num(1)});
  EXPECT_TRUE(back->effectToBeEnabled);
  EXPECT_EQ(Invoke(F_layer_fx_is_enabled, {Num(7)}).real(), 1.0);
  Invoke(F_layer_enable_fx, {Num(7), Num(0)});
  EXPECT_FALSE(back->effectToBeEnabled);
  EXPECT_EQ(Invoke(F_layer_fx_is_enabled, {Str("background")}).real(), 0.0);

  // Layers that are not there: nothing happens, and "enabled" reads 1.
  EXPECT_EQ(Invoke(F_layer_set_fx, {Num(12345), Obj(fx)}).error, "");
  EXPECT_EQ(Invoke(F_layer_fx_is_enabled, {Str("nowhere")}).real(), 1.0);
  // Without a current room even the existing id 7 is not found. TearDown destroys the layers
  // through room_ itself and puts the saved room back, so nothing has to be restored here.
  g_currentRoom = nullptr;
  EXPECT_EQ(Invoke(F_layer_get_fx, {Num(7)}).real(), -1.0);
}

using FxHeap = testing_support::HeapTest;

// The host is a fresh struct that only the effect refers to, so its surviving the collection shows
// that the collector reaches it through the effect.
TEST_F(FxHeap, AnEffectKeepsItsHostAliveAndTheyGoTogether) {
  auto* fx = new EffectInstance(testing_support::NewStruct(), nullptr);
  VxObjectBase* host = fx->host;
  // Storing the effect in the global object makes it reachable before the collection runs;
  // otherwise neither object would have anything to keep it.
  testing_support::StoreObject(global, 1, fx);
  GC_Collect(4);
  EXPECT_TRUE(testing_support::IsRegistered(host));
  // Takes away the reference that kept the effect, and through it the host, reachable.
  testing_support::StoreObject(global, 1, nullptr);
}

}  // namespace bw::fx_builtins_test
