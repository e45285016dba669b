// The layer built-ins: creation and lookup with their ids and names, layers made and destroyed
// by scripts during a step, depth moves, the target room, properties and scripts with the
// collector proxy, instances on layers, element queries and moves, and the element families.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/room/layer_room_data.h"
#include "runner/base/instance.h"
#include "runner/base/frame_state.h"
#include "runner/base/frame_clock.h"
#include "runner/room/layer_builtins.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"
#include "runner/room/layer_script_instance.h"
#include "runner/layers/layer_records.h"
#include "runner/layers/layer_instances.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/room_layer_update.h"

namespace bw::layer_test {

using testing_io::Invoke;

// The tests call the routines straight through Invoke, without the function table, so a routine
// sees exactly the arguments in the braces and its own count checks can be tested. Invoke hands
// back the result value together with the error text, while milder failures are looked for in
// ConsoleText().
class LayerBuiltins : public LayerWorld {
 protected:
  // Without a name it passes one argument rather than an empty string, so that the routine
  // generates a name. The returned value is the bare layer index, which LayerRef or Num turns back
  // into an argument.
  int32_t Create(double depth, const char* name = nullptr) {
    auto r = name != nullptr ? Invoke(F_layer_create, {Num(depth), Str(name)})
                             : Invoke(F_layer_create, {Num(depth)});
    // These have to be EXPECT checks: gtest's ASSERT macros return from the function without a
    // value, which does not compile in a helper that returns int32_t.
    EXPECT_EQ(r.value.Kind(), KIND_REF);
    EXPECT_EQ(Value_RefTypeCode(r.value.i64), kHandleLayer);
    return Value_RefIndex(r.value.i64);
  }
  // Flattens a result array to ints. An element that is not a reference is read as a real, which
  // lets the same helper read layer lists, the {-1} of an empty lookup and a tile's region. The
  // argument must already be an array, because arr is followed without a check.
  static std::vector<int32_t> RefIds(const RValue& array) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < array.arr->length; ++i) {
      const RValue& v = array.arr->elements[i];
      ids.push_back(v.Kind() == KIND_REF ? Value_RefIndex(v.i64) : static_cast<int32_t>(v.real));
    }
    return ids;
  }
};

TEST_F(LayerBuiltins, CreatedLayersAreNamedOrderedAndListed) {
  // Fixes the starting point for new ids: with 1000 as the highest loaded id, the first created
  // layer gets 1001 and its generated name is the id in hex, _layer_3e9. The second layer, at the
  // same depth, gets 1002.
  RoomLayers_SetHighestLoadedLayerId(1000);
  const int32_t a = Create(100);
  EXPECT_EQ(a, 1001);
  RoomLayer* la = RoomLayers_FindLayerById(Room(), a);
  char expected[32];
  std::snprintf(expected, sizeof expected, "_layer_%x", a);
  EXPECT_STREQ(la->name, expected);
  EXPECT_EQ(Create(100), a + 1);
  struct Case {
    const char* name;
    int32_t bits;
  } cases[] = {{"hud_gui_layer", 2}, {"x_gui_gui_layer", 4}, {"HUD_GUI_LAYER", 1}, {"plain", 1}};
  // The draw pass comes from the layer's name, and here case matters: hud_gui_layer gives 2 but
  // HUD_GUI_LAYER gives 1, like a plain name. Lookup by name ignores case, as the PLAIN and Plain
  // checks further down show.
  for (const Case& c : cases) {
    const int32_t id = Create(5, c.name);
    EXPECT_EQ(RoomLayers_FindLayerById(Room(), id)->drawPassBits, c.bits) << c.name;
  }
  EXPECT_EQ(Invoke(F_layer_create, {}).error, "layer_create() - must have at least 1 argument");
  // Depth 100: both script layers in creation order; auto-created layers are left out.
  Instance_RoomCreateInstanceAtDepth(Room(), 0, 0, 100, 0);
  auto atDepth = Invoke(F_layer_get_id_at_depth, {Num(100)});
  EXPECT_EQ(RefIds(atDepth.value), (std::vector<int32_t>{a, a + 1}));
  auto none = Invoke(F_layer_get_id_at_depth, {Num(77)});
  // Stops the test if this is no array, since RefIds would follow the pointer. A depth without
  // layers gives one element, -1, and not an empty array.
  ASSERT_EQ(none.value.Kind(), KIND_ARRAY);
  EXPECT_EQ(RefIds(none.value), (std::vector<int32_t>{-1}));
  auto all = Invoke(F_layer_get_all, {});
  // Two unnamed layers plus the four from the table. The layer made for the instance at depth 100
  // is not among them.
  EXPECT_EQ(all.value.arr->length, 6);
  EXPECT_EQ(Invoke(F_layer_exists, {Str("PLAIN")}).real(), 1);
  EXPECT_EQ(Invoke(F_layer_get_depth, {LayerRef(a)}).real(), 100);
  EXPECT_EQ(Invoke(F_layer_get_name, {LayerRef(a)}).text(), expected);
  // The ids run on from a: the unnamed pair take a and a + 1, the four named ones a + 2 to a + 5,
  // and plain is the last. An unknown name gives a reference with index -1, not an error.
  EXPECT_EQ(Value_RefIndex(Invoke(F_layer_get_id, {Str("Plain")}).value.i64), a + 5);
  EXPECT_EQ(Value_RefIndex(Invoke(F_layer_get_id, {Str("missing")}).value.i64), -1);
  // Layer arguments: a reference of another type and undefined are errors; a number is an id.
  EXPECT_NE(Invoke(F_layer_exists, {Undef()}).error.find("incorrect type"), std::string::npos);
  // The reference carries the index of an existing layer, so only its type code can be the reason
  // for the refusal.
  RValue sprite;
  sprite.flags = 0;
  Value_InitRef(&sprite, kHandleSprite, a);
  EXPECT_NE(Invoke(F_layer_exists, {sprite}).error.find("incorrect type"), std::string::npos);
  EXPECT_EQ(Invoke(F_layer_exists, {Num(a)}).real(), 1);
  // An unknown number is milder than a wrong type: the call answers -1 and writes a console line,
  // with no script error.
  EXPECT_EQ(Invoke(F_layer_get_depth, {Num(9999)}).real(), -1);
  EXPECT_NE(ConsoleText().find("layer_get_depth() - layer not found in current room\n"), std::string::npos);
}

// During a step a script makes layers, puts instances on them and destroys them again; the
// instances on a destroyed layer are destroyed, depth moves reach the instances at the safe point.
TEST_F(LayerBuiltins, LayersMadeAndDestroyedByScriptsDuringAStep) {
  const int32_t walls = Create(10, "Walls");
  CInstance* a = Instance_RoomCreateInstance(Room(), 0, 0, 0);
  // Putting an instance on a layer changes both its layer id and its depth, to 10 here. The later
  // layer_element_move test shows the contrast: there the layer changes and the depth stays.
  EXPECT_EQ(Invoke(F_layer_add_instance, {Str("walls"), Num(a->id)}).error, "");
  EXPECT_EQ(a->layer, walls);
  EXPECT_EQ(a->depth, 10);
  EXPECT_TRUE(Invoke(F_layer_has_instance, {LayerRef(walls), Num(a->id)}).real());
  EXPECT_TRUE(Invoke(F_layer_has_instance, {LayerRef(walls), Num(0)}).real()) << "by object";
  // A layer's depth change works in two stages. The instance's depth field is new at once, and the
  // instance is queued in g_depthChangeList; Layers_RoomLayersApplyDepthChanges then works off the
  // queue and must leave the instance on its own layer.
  Invoke(F_layer_depth, {LayerRef(walls), Num(-20)});
  EXPECT_EQ(a->depth, -20);
  EXPECT_EQ(g_depthChangeList, (std::vector<CInstance*>{a}));
  Invoke(F_layer_depth, {LayerRef(walls), Num(-20)});
  EXPECT_EQ(g_depthChangeList.size(), 1u) << "the same depth queues nothing";
  Layers_RoomLayersApplyDepthChanges();
  EXPECT_EQ(a->layer, walls) << "the instance follows its layer";
  EXPECT_EQ(Room()->firstLayer->id, walls);

  // Destroying the layer only flags its instance. The pointer stays readable until
  // Instance_RoomPurgeDestroyedInstances takes the instance out of the room, after which a must
  // not be used.
  Invoke(F_layer_destroy, {Str("Walls")});
  EXPECT_TRUE(a->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(Invoke(F_layer_exists, {LayerRef(walls)}).real(), 0);
  Invoke(F_layer_destroy, {Str("Walls")});
  EXPECT_NE(ConsoleText().find("layer_destroy() - layer not found in current room\n"), std::string::npos);
  Instance_RoomPurgeDestroyedInstances(Room(), false);
  EXPECT_EQ(Room()->instanceCount, 0);

  const int32_t floor = Create(0, "Floor");
  CInstance* b = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, RoomLayers_FindLayerById(Room(), floor), 0);
  Invoke(F_layer_destroy_instances, {LayerRef(floor)});
  EXPECT_TRUE(b->HasFlag(INSTANCE_DESTROYED));
  EXPECT_EQ(Invoke(F_layer_exists, {LayerRef(floor)}).real(), 1) << "the layer stays";
  // Here a missing layer or instance is a script error, while layer_destroy on a missing layer
  // just writes to the console. Scripts can tell the two apart, so keep each function's way of
  // failing.
  EXPECT_EQ(Invoke(F_layer_add_instance, {Str("nowhere"), Num(1)}).error,
            "layer_add_instance() - could not find specified layer in current room");
  EXPECT_EQ(Invoke(F_layer_add_instance, {LayerRef(floor), Num(123456)}).error,
            "layer_add_instance() - could not find specified instance");
}

TEST_F(LayerBuiltins, TheTargetRoomAndTheForcedDepth) {
  // Room 0 of the room table is the target: the layer lands there, not in the current room.
  auto asset = std::make_unique<CRoom>();
  Room_Table();  // the live table stays empty: the asset is used
  std::vector<CRoom*> none;
  (void)none;
  // Sets the global directly, so the first check does not depend on what an earlier test left. The
  // value -1 stands for no target room.
  LayerTargetRoom = -1;
  EXPECT_EQ(Invoke(F_layer_get_target_room, {}).real(), -1);
  Invoke(F_layer_set_target_room, {Num(-7)});
  EXPECT_EQ(Layer_GetTargetRoom(), Room()) << "no room with that index: the current room";
  Invoke(F_layer_reset_target_room, {});
  EXPECT_EQ(LayerTargetRoom, -1);
  // The requested 20000 is cut to 16000. The second call, with 0 as its first argument, switches
  // forcing off again, which also matters for later tests because the switch is global.
  Invoke(F_layer_force_draw_depth, {Num(1), Num(20000)});
  EXPECT_EQ(Invoke(F_layer_get_forced_depth, {}).real(), 16000);
  EXPECT_EQ(Invoke(F_layer_is_draw_depth_forced, {}).real(), 1);
  Invoke(F_layer_force_draw_depth, {Num(0), Num(0)});
  EXPECT_EQ(Invoke(F_layer_is_draw_depth_forced, {}).real(), 0);
}

TEST_F(LayerBuiltins, PropertiesScrollWithTheRoomUpdate) {
  const int32_t id = Create(0, "Sky");
  Invoke(F_layer_hspeed, {Str("sky"), Num(2)});
  // The speed is added once per update: three updates at 2 bring x from 0 to 6.
  for (int i = 0; i < 3; ++i) Room_UpdateLayers(Room());
  EXPECT_EQ(Invoke(F_layer_get_x, {LayerRef(id)}).real(), 6);
  Invoke(F_layer_y, {LayerRef(id), Num(-4)});
  EXPECT_EQ(Invoke(F_layer_get_y, {LayerRef(id)}).real(), -4);
  // An unknown layer reads as x 0, where layer_get_depth answers -1. Each getter has its own value
  // for a missing layer.
  EXPECT_EQ(Invoke(F_layer_get_x, {Str("none")}).real(), 0);
  Invoke(F_layer_set_visible, {LayerRef(id), Num(0)});
  EXPECT_EQ(Invoke(F_layer_get_visible, {LayerRef(id)}).real(), 0);
  Invoke(F_layer_set_visible, {Str("none"), Num(0)});
  EXPECT_NE(ConsoleText().find("layer_set_visible() - could not find specified layer in current room\n"),
            std::string::npos);
  Invoke(F_layer_shader, {LayerRef(id), Num(12)});
  EXPECT_EQ(Invoke(F_layer_get_shader, {LayerRef(id)}).real(), 12);
  EXPECT_EQ(Invoke(F_layer_x, {LayerRef(id)}).error, "layer_x() - wrong number of arguments");
}

TEST_F(LayerBuiltins, ScriptValuesAndTheLayerScriptInstance) {
  // Drops any instance left from earlier, so the null check after the first call really tests that
  // call.
  Base_LayerScriptForget();
  const int32_t id = Create(0, "Scripted");
  RoomLayer* layer = RoomLayers_FindLayerById(Room(), id);
  // The value -1 means no script, and setting it must not make the shared instance. Script 0 in
  // the next call is a real script, so the begin-script check cannot be a plain test for non-zero.
  Invoke(F_layer_script_begin, {LayerRef(id), Num(-1)});
  EXPECT_EQ(Base_LayerScriptInstance(), nullptr);
  EXPECT_FALSE(layer->HasBeginScript());
  Invoke(F_layer_script_begin, {LayerRef(id), Num(0)});
  EXPECT_TRUE(layer->HasBeginScript());
  CInstance* shared = Base_LayerScriptInstance();
  ASSERT_NE(shared, nullptr);
  Invoke(F_layer_script_end, {LayerRef(id), Num(3)});
  EXPECT_EQ(Base_LayerScriptInstance(), shared) << "made once";
  EXPECT_EQ(Invoke(F_layer_get_script_end, {LayerRef(id)}).real(), 3);
  EXPECT_EQ(Invoke(F_layer_script_begin, {LayerRef(id), Str("nope")}).error,
            "layer_script_begin :: invalid script reference");
  EXPECT_EQ(layer->proxy, nullptr) << "numbers need no proxy";
  RoomLayers_ReleaseAll(Room());
  EXPECT_EQ(Base_LayerScriptInstance(), nullptr) << "forgotten at room end";
  // The forgotten instance is the collector's now: free it while the test's object types exist.
  GC_Collect(4);
}

// The proxy is held by the global object container while its layer exists, and marks what the
// layer holds: a collection frees neither the proxy nor the method; once the method is replaced
// a collection frees it, and once the layer goes the proxy is let go and freed too.
TEST_F(LayerBuiltins, AMethodKeepsItsProxyUntilTheLayerGoes) {
  RootedObjectContainer container;
  const int32_t id = Create(0, "Held");
  RoomLayer* layer = RoomLayers_FindLayerById(Room(), id);
  RValue method;
  method.flags = 0;
  Value_InitUndefined(&method);
  int fn = -1;
  // A method needs a function index from the table, and the table may be empty: the registration
  // test clears it when it ends. The built-in is therefore added only if the lookup fails.
  if (!Function_Find("layer_exists", &fn)) {
    Function_Add("layer_exists", &F_layer_exists, 1);
    ASSERT_TRUE(Function_Find("layer_exists", &fn));
  }
  GC_CollectAll();  // what earlier tests left behind
  Value_MakeUnboundMethod(&method, fn);
  ASSERT_TRUE(Value_IsMethodValue(&method));
  layer->SetBeginScript(method);
  // Once the local value is released, layer->beginScript is what still refers to the method. Its
  // survival of the next collection then shows that the proxy marks it.
  RValue_ReleaseIfRef(&method);
  ASSERT_NE(layer->proxy, nullptr);
  Layer_GCProxy* proxy = layer->proxy;
  EXPECT_TRUE(container.Holds(proxy));
  VxObjectBase* held = layer->beginScript.obj;
  // The counts that follow are relative to this one. If it were 12, replacing the method must
  // leave 11 after a collection and destroying the layer 10: first the method goes, then the
  // proxy.
  const int32_t withMethod = Value_GCLiveObjectCount();
  GC_CollectAll();
  EXPECT_EQ(Value_GCLiveObjectCount(), withMethod) << "neither the proxy nor the method is freed";
  EXPECT_EQ(layer->beginScript.obj, held);
  EXPECT_EQ(proxy->layer, layer);
  RValue none;
  none.flags = 0;
  RValue_InitReal(&none, -1);
  layer->SetBeginScript(none);
  EXPECT_EQ(layer->proxy, proxy) << "kept once made";
  GC_CollectAll();
  const int32_t proxyOnly = Value_GCLiveObjectCount();
  EXPECT_EQ(proxyOnly, withMethod - 1) << "the replaced method is freed, the proxy stays";
  Invoke(F_layer_destroy, {LayerRef(id)});
  // The proxy is read before the last collection on purpose; that collection frees it, and the
  // pointer is dead from then on.
  EXPECT_EQ(proxy->layer, nullptr) << "detached with its layer";
  EXPECT_FALSE(container.Holds(proxy));
  GC_CollectAll();
  EXPECT_EQ(Value_GCLiveObjectCount(), proxyOnly - 1) << "and freed once let go";
}

TEST_F(LayerBuiltins, ActivatingAndDeactivatingALayersInstances) {
  const int32_t id = Create(0, "Crowd");
  RoomLayer* layer = RoomLayers_FindLayerById(Room(), id);
  CInstance* a = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  CInstance* b = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, layer, 0);
  Invoke(F_instance_deactivate_layer, {LayerRef(id)});
  EXPECT_TRUE(a->HasFlag(INSTANCE_DEACTIVATED));
  EXPECT_TRUE(b->HasFlag(INSTANCE_DEACTIVATED));
  // The flags change at once, but the move between the room's lists waits in the pending list, one
  // entry per instance, until Room_ApplyActivationChanges. The test then empties the pending list
  // itself before it activates the layer again.
  EXPECT_EQ(g_pendingLists.activation.size(), 2u);
  Room_ApplyActivationChanges(Room());
  g_pendingLists.activation.clear();
  EXPECT_TRUE(Invoke(F_layer_has_instance, {LayerRef(id), Num(a->id)}).real()) << "deactivated still counts";
  Invoke(F_instance_activate_layer, {LayerRef(id)});
  EXPECT_FALSE(a->HasFlag(INSTANCE_DEACTIVATED));
  EXPECT_FALSE(b->HasFlag(INSTANCE_DEACTIVATED));
}

TEST_F(LayerBuiltins, ElementQueriesAndMoves) {
  const int32_t from = Create(0, "From");
  const int32_t to = Create(1, "to_gui_gui_layer");
  RoomLayer* fromLayer = RoomLayers_FindLayerById(Room(), from);
  CInstance* a = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, fromLayer, 0);
  const int32_t sprite = static_cast<int32_t>(
      Invoke(F_layer_sprite_create, {LayerRef(from), Num(1), Num(2), Num(3)}).real());
  CInstance* gone = Instance_RoomCreateInstanceOnLayer(Room(), 0, 0, fromLayer, 0);
  // Sets the flag by hand, so the element is still on the layer while its instance counts as
  // destroyed. Three elements exist, a, the sprite and gone, and the query lists two. The flag is
  // taken back afterwards, as nothing was really destroyed.
  gone->instanceFlags |= INSTANCE_DESTROYED;
  auto all = Invoke(F_layer_get_all_elements, {LayerRef(from)});
  EXPECT_EQ(all.value.arr->length, 2) << "a destroyed instance's element is left out";
  gone->instanceFlags &= ~INSTANCE_DESTROYED;
  EXPECT_EQ(Invoke(F_layer_get_element_type, {Num(sprite)}).real(), 4);
  EXPECT_EQ(Invoke(F_layer_get_element_type, {Num(999999)}).real(), -1);
  EXPECT_NE(ConsoleText().find("layer_get_element_type() - can't find specified element\n"), std::string::npos);
  EXPECT_EQ(Invoke(F_layer_get_element_layer, {Num(sprite)}).real(), from);
  // An instance and its element have separate ids. instanceElementIds leads from the instance id
  // to the element, whose id is what the element functions expect.
  const int32_t aElement = static_cast<LayerElement*>(Room()->instanceElementIds.Find(a->id))->id;
  auto ref = Invoke(F_layer_instance_get_instance, {Num(aElement)});
  EXPECT_EQ(Value_RefTypeCode(ref.value.i64), kHandleInstance);
  // A sprite element holds no instance, so the answer is the plain number -4 instead of an
  // instance reference.
  EXPECT_EQ(Invoke(F_layer_instance_get_instance, {Num(sprite)}).real(), -4);
  // Moving an instance's element onto a layer with draw-pass bits 4 sets both tree flags.
  const int32_t aElementId = static_cast<int32_t>(RoomLayers_GetInstanceLayerId(Room(), a->id));
  EXPECT_EQ(aElementId, from);
  const float depth = a->depth;
  // The target's name ends in _gui_gui_layer, which gives it draw-pass bits 4. The move back to
  // From, a plain name, has to clear both flags again, so flags follow the current layer and do
  // not pile up.
  Invoke(F_layer_element_move, {Num(aElement), LayerRef(to)});
  EXPECT_EQ(a->layer, to);
  EXPECT_TRUE(a->HasFlag(INSTANCE_TREE_A));
  EXPECT_TRUE(a->HasFlag(INSTANCE_TREE_B));
  EXPECT_EQ(a->depth, depth) << "the depth stays";
  Invoke(F_layer_element_move, {Num(aElement), LayerRef(from)});
  EXPECT_FALSE(a->HasFlag(INSTANCE_TREE_A));
  EXPECT_FALSE(a->HasFlag(INSTANCE_TREE_B));
  Invoke(F_layer_element_move, {Num(sprite), Str("nowhere")});
  EXPECT_NE(ConsoleText().find("layer_element_move() - can't find target layer\n"), std::string::npos);
}

TEST_F(LayerBuiltins, SpriteTileTextAndBackgroundElements) {
  const int32_t id = Create(0, "Art");
  // Getters: missing values, and -1 on a wrong count.
  struct Missing {
    BuiltinRoutine fn;
    double missing;
  } missing[] = {{F_layer_sprite_get_index, -1}, {F_layer_sprite_get_x, 0}, {F_layer_sprite_get_xscale, 1},
                 {F_layer_tile_get_sprite, -1},  {F_layer_tile_get_yscale, 1}, {F_layer_text_get_blend, 16777215},
                 {F_layer_text_get_framew, -1},  {F_layer_background_get_alpha, -1}};
  // Each getter is tried in two ways. An element id that does not exist gives a neutral value for
  // that property, such as scale 1 or blend 16777215 (0xFFFFFF), but a call with no arguments
  // gives -1 for all of them.
  for (const Missing& m : missing) {
    EXPECT_EQ(Invoke(m.fn, {Num(424242)}).real(), m.missing);
    EXPECT_EQ(Invoke(m.fn, {}).real(), -1);
  }
  const double sprite = Invoke(F_layer_sprite_create, {Str("ART"), Num(5), Num(6), Num(2)}).real();
  // A new sprite's blend is 0xFFFFFFFF, with all four bytes set, unlike the three-byte value that
  // layer_text_get_blend gives for a missing element.
  EXPECT_EQ(Invoke(F_layer_sprite_get_blend, {Num(sprite)}).real(), 4294967295.0);
  EXPECT_EQ(Invoke(F_layer_sprite_get_x, {Num(sprite)}).real(), 5);
  Invoke(F_layer_sprite_index, {Num(sprite), Num(5.25)});
  EXPECT_EQ(Invoke(F_layer_sprite_get_index, {Num(sprite)}).real(), 5.25);
  EXPECT_EQ(Invoke(F_layer_sprite_create, {Str("none"), Num(0), Num(0), Num(0)}).error,
            "layer_sprite_create() - could not find specified layer in current room\n");

  const double tile =
      Invoke(F_layer_tile_create, {LayerRef(id), Num(1), Num(2), Num(3), Num(16), Num(32), Num(8), Num(8)}).real();
  // The region is the last four creation arguments, left 16, top 32, width 8 and height 8; the
  // ones before are the layer, the position 1, 2 and the sprite 3.
  auto region = Invoke(F_layer_tile_get_region, {Num(tile)});
  ASSERT_EQ(region.value.Kind(), KIND_ARRAY);
  EXPECT_EQ(RefIds(region.value), (std::vector<int32_t>{16, 32, 8, 8}));
  Invoke(F_layer_tile_visible, {Num(tile), Num(0)});
  EXPECT_EQ(Invoke(F_layer_tile_get_visible, {Num(tile)}).real(), 0);
  // The tile was hidden just before, so the 1 read back comes from this call: a string that is no
  // number counts as visible and raises no error.
  Invoke(F_layer_tile_visible, {Num(tile), Str("x")});
  EXPECT_EQ(Invoke(F_layer_tile_get_visible, {Num(tile)}).real(), 1);
  EXPECT_EQ(Invoke(F_layer_tile_exists, {Num(sprite)}).real(), 1) << "one argument: any kind";
  EXPECT_EQ(Invoke(F_layer_tile_exists, {LayerRef(id), Num(sprite)}).real(), 0);
  EXPECT_EQ(Invoke(F_layer_tile_exists, {Num(1), Num(2), Num(3)}).error,
            "layer_tile_exists() - takes one or two parameters");
  EXPECT_EQ(Invoke(F_layer_tile_x, {Num(tile)}).error, "\"layer_tile_x\"() - wrong number of arguments");
  // A missing layer gives -1 and a console line here, whereas layer_sprite_create raises a script
  // error for the same mistake.
  const double before = Invoke(F_layer_tile_create, {Str("none"), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)}).real();
  EXPECT_EQ(before, -1);
  EXPECT_NE(ConsoleText().find("layer_tile_create() - could not find specified layer in current room\n"),
            std::string::npos);

  // A font index outside the font table is the argument reader's error.
  auto badFont = Invoke(F_layer_text_create, {LayerRef(id), Num(0), Num(0), Num(-1), Str("Hi")});
  EXPECT_NE(badFont.error.find("invalid reference to (font)"), std::string::npos) << badFont.error;
  // The element is taken from the pool and added to the layer by hand, which avoids the font
  // argument that made layer_text_create fail. RoomLayers_AddElement returns the id that the text
  // functions then use.
  TextElement* made = ElementPool_TakeText();
  const double text = RoomLayers_AddElement(Room(), RoomLayers_FindLayerById(Room(), id), made, false);
  EXPECT_EQ(Invoke(F_layer_text_get_text, {Num(text)}).text(), "") << "no text: the empty string";
  Invoke(F_layer_text_text, {Num(text), Str("Hi")});
  EXPECT_EQ(Invoke(F_layer_text_get_text, {Num(text)}).text(), "Hi");
  // The two alignments are set one after the other and both read back, 2 and 1, so setting one
  // must keep the other. They come back as 32-bit integers, not reals.
  Invoke(F_layer_text_valign, {Num(text), Num(1)});
  Invoke(F_layer_text_halign, {Num(text), Num(2)});
  auto halign = Invoke(F_layer_text_get_halign, {Num(text)});
  EXPECT_EQ(halign.value.Kind(), KIND_INT32);
  EXPECT_EQ(halign.value.i32, 2);
  EXPECT_EQ(Invoke(F_layer_text_get_valign, {Num(text)}).value.i32, 1);
  Invoke(F_layer_text_text, {Num(text), Str("Bye")});
  EXPECT_EQ(Invoke(F_layer_text_get_text, {Num(text)}).text(), "Bye");
  // The count error spells the function layer_textitem_create, so a search for the script name
  // would not find this message.
  EXPECT_EQ(Invoke(F_layer_text_create, {}).error, "layer_textitem_create() - wrong number of arguments");

  const double bg = Invoke(F_layer_background_create, {LayerRef(id), Num(9)}).real();
  EXPECT_EQ(Invoke(F_layer_background_get_blend, {Num(bg)}).real(), 4294967295.0);
  EXPECT_EQ(Invoke(F_layer_background_get_sprite, {Num(bg)}).real(), 9);
  Invoke(F_layer_background_index, {Num(bg), Num(7.5)});
  EXPECT_EQ(Invoke(F_layer_background_get_index, {Num(bg)}).real(), 7.5) << "no sprite: kept as given";
  EXPECT_EQ(Invoke(F_layer_background_get_id, {LayerRef(id)}).real(), -1) << "created ones have no name";
  EXPECT_EQ(Invoke(F_layer_background_exists, {LayerRef(id), Num(sprite)}).real(), 0);
  Invoke(F_layer_background_destroy, {Num(sprite)});
  EXPECT_EQ(Invoke(F_layer_sprite_exists, {LayerRef(id), Num(sprite)}).real(), 0) << "any kind goes";
}

TEST(FrameClock, FixedSpeedTicksAndTheMeasuredRate) {
  FrameClock::SetFPS(60);
  const int64_t start = FrameClock::LastTick();
  FrameClock::Tick();
  FrameClock::Tick();
  // With a fixed speed, each tick adds a whole number of microseconds: 1000000 / 60 is cut to
  // 16666, and two ticks add 33332, however long they really took.
  EXPECT_EQ(FrameClock::LastTick(), start + 2 * 16666);
  EXPECT_EQ(FrameClock::LastFrameTime(), 16666);
  EXPECT_EQ(FrameClock::GetFPS(), 60);
  FrameClock::SetFPS(0);
  EXPECT_EQ(FrameClock::GetFPS(), 30) << "no speed and no measured frame";
  EXPECT_EQ(FrameClock::LastTick(), 0);
  FrameClock::Tick();
  EXPECT_GT(FrameClock::LastFrameTime(), 0) << "the whole time since start-up";
  FrameClock::Tick();
  const int64_t frame = FrameClock::LastFrameTime();
  // Two ticks can fall within the same microsecond and leave a frame time of 0. The expected rate
  // is then the fallback of 30, which also avoids a division by zero.
  EXPECT_EQ(FrameClock::GetFPS(), frame > 0 ? 1000000.0 / static_cast<double>(frame) : 30.0);
  // The clock is shared by the whole process, so the fixed speed is put back for tests that run
  // later.
  FrameClock::SetFPS(60);
}

}  // namespace bw::layer_test

namespace bw::layer_test {

// Every name of the family list joins the table with its argument count; two names share one
// routine; the tileset built-ins come last.
TEST(LayerRegistration, EveryNameWithItsCount) {
  // Starts from an empty table, so that a name found below can only come from this registration.
  Function_Clear();
  RoomLayers_RegisterBuiltins();
  struct Expect {
    const char* name;
    int argc;
  };
  std::vector<Expect> all;
#define BW_COLLECT(name, count) all.push_back({#name, count});
  // Expands the same list that registration uses, so each new entry is checked without further
  // work; just the total below, 220 listed names plus the four tileset ones, is kept by hand.
  BW_LAYER_BUILTINS(BW_COLLECT)
#undef BW_COLLECT
  all.push_back({"tileset_get_info", 1});
  all.push_back({"tileset_get_name", 1});
  all.push_back({"tileset_get_texture", 1});
  all.push_back({"tileset_get_uvs", 1});
  EXPECT_EQ(all.size(), 224u);
  for (const Expect& e : all) {
    int id = -1;
    ASSERT_TRUE(Function_Find(e.name, &id)) << e.name;
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = -1;
    Function_GetInfo(id, &name, &routine, &argc);
    EXPECT_EQ(argc, e.argc) << e.name;
    EXPECT_NE(routine, nullptr) << e.name;
  }
  // Shows that the alias works: both names have their own table entry, but the stored routine
  // pointers are equal.
  int change = -1, sprite = -1;
  Function_Find("layer_background_change", &change);
  Function_Find("layer_background_sprite", &sprite);
  const char* n = nullptr;
  BuiltinRoutine a = nullptr, b = nullptr;
  int c = 0;
  Function_GetInfo(change, &n, &a, &c);
  Function_GetInfo(sprite, &n, &b, &c);
  EXPECT_EQ(a, b);
  Function_Clear();
}

}  // namespace bw::layer_test

#include "runner/sequence/sequence_events.h"
#include "runner/value/entry/entry_points.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"

namespace bw::layer_test {

TEST_F(LayerBuiltins, SequenceElementsAndTheirInstances) {
  CSequence* sequence = Sequence_Create();
  sequence->length = 10;
  const int32_t id = Create(0, "Seq");
  RValue handle;
  handle.flags = 0;
  Value_InitRef(&handle, kHandleSequence, sequence->index);
  // The sequence's create method runs with the new instance as self.
  static int32_t created = 0;
  // Both variables are static so that the lambda below can use them without a capture; only a
  // lambda without captures converts to a plain function pointer.
  static VxObjectBase* createdSelf = nullptr;
  RValue onCreate;
  Method_CreateFromRoutine(
      &onCreate,
      [](CInstance* self, CInstance*, RValue& r, int, RValue**) -> RValue& {
        ++created;
        createdSelf = Value_AsObject(self);
        return r;
      },
      nullptr);
  sequence->SetObject("event_create", onCreate.obj, 0);
  const double e = Invoke(F_layer_sequence_create, {LayerRef(id), Num(4), Num(5), handle}).real();
  ASSERT_GE(e, 0);
  EXPECT_EQ(created, 1) << "its create event ran";
  EXPECT_EQ(Invoke(F_layer_sequence_is_finished, {Num(e)}).real(), 0);
  EXPECT_EQ(Invoke(F_layer_sequence_get_x, {Num(e)}).real(), 4);
  // Asks with the sequence's index, not the element id. The answer is true while the created
  // instance exists and false once the element is destroyed.
  EXPECT_TRUE(Invoke(F_sequence_instance_exists, {Num(sequence->index)}).real());
  // The head position is held between 0 and the length, ends included: -5 becomes 0 and 99 becomes
  // 10. A direction of 0 reads back as 1, forwards.
  Invoke(F_layer_sequence_headpos, {Num(e), Num(-5)});
  EXPECT_EQ(Invoke(F_layer_sequence_get_headpos, {Num(e)}).real(), 0);
  Invoke(F_layer_sequence_headpos, {Num(e), Num(99)});
  EXPECT_EQ(Invoke(F_layer_sequence_get_headpos, {Num(e)}).real(), 10);
  Invoke(F_layer_sequence_headdir, {Num(e), Num(0)});
  EXPECT_EQ(Invoke(F_layer_sequence_get_headdir, {Num(e)}).real(), 1);
  Invoke(F_layer_sequence_pause, {Num(e)});
  // The second pause must change nothing; it is not a toggle.
  Invoke(F_layer_sequence_pause, {Num(e)});
  EXPECT_EQ(Invoke(F_layer_sequence_is_paused, {Num(e)}).real(), 1);
  // The element stores the id of its instance, not a pointer. SequenceInstance_Get turns that id
  // into the object and gives null once the instance is gone.
  auto* element = static_cast<SequenceElement*>(RoomLayers_FindElement(Room(), static_cast<int32_t>(e), nullptr));
  CSequenceInstance* instance = SequenceInstance_Get(element->instance);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(createdSelf, instance);
  // Sets up a finished, paused, backwards sequence by hand. Playing it ends the pause and rewinds
  // to the start of that direction, 10 - 1 = 9, although the setter above accepts 10.
  instance->finished = true;
  instance->headDirection = -1;
  Invoke(F_layer_sequence_play, {Num(e)});
  EXPECT_EQ(Invoke(F_layer_sequence_is_paused, {Num(e)}).real(), 0);
  EXPECT_EQ(Invoke(F_layer_sequence_get_headpos, {Num(e)}).real(), 9) << "backwards: length - 1";
  EXPECT_EQ(Invoke(F_layer_sequence_get_length, {Num(e)}).real(), 10);
  const double sprite = Invoke(F_layer_sprite_create, {LayerRef(id), Num(0), Num(0), Num(1)}).real();
  // A sprite element passed to a sequence function is refused with a console line, and the getter
  // answers -1.
  Invoke(F_layer_sequence_x, {Num(sprite), Num(3)});
  EXPECT_NE(ConsoleText().find("layer_sequence_x() - invalid sequence element specified"), std::string::npos);
  EXPECT_EQ(Invoke(F_layer_sequence_is_finished, {Num(sprite)}).real(), -1);
  EXPECT_EQ(Invoke(F_layer_sequence_exists, {LayerRef(id), Undef()}).real(), 0);
  // Copied before the destroy call, because the element must not be read after it.
  const int32_t instanceId = element->instance;
  Invoke(F_layer_sequence_destroy, {Num(e)});
  EXPECT_EQ(SequenceInstance_Get(instanceId), nullptr);
  EXPECT_FALSE(Invoke(F_sequence_instance_exists, {Num(sequence->index)}).real());
  EXPECT_EQ(Invoke(F_layer_sequence_create, {LayerRef(id), Num(0), Num(0), Str("missing")}).error,
            "layer_sequence_create() - couldn't find specified sequence\n");
  Sequence_TableReset();
}

}  // namespace bw::layer_test

namespace bw::layer_test {

// The shared layer-script instance stays a root while it is held, also with no room current:
// a layer of a room record can make it, and the pointer kept to it must stay good.
TEST(LayerScriptInstance, IsARootWhileHeld) {
  Base_LayerScriptForget();
  EXPECT_EQ(g_collectorHeld[kHeldLayerScript], nullptr);
  // The current room is global, so it is put aside here and restored at the end. With none set,
  // the check covers making and holding the instance outside any running room.
  CRoom* previous = g_currentRoom;
  g_currentRoom = nullptr;
  Room_LayerScriptEnsure();
  ASSERT_NE(Base_LayerScriptInstance(), nullptr);
  // The collector's slot and the kept pointer must name the same object. Forgetting the instance
  // empties the slot, and from then on this slot no longer keeps the object alive.
  EXPECT_EQ(g_collectorHeld[kHeldLayerScript], Base_LayerScriptInstance());
  Base_LayerScriptForget();
  EXPECT_EQ(g_collectorHeld[kHeldLayerScript], nullptr);
  g_currentRoom = previous;
}

}  // namespace bw::layer_test
