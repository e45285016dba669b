/*
 * Calls the camera built-ins the way a script would and checks their results, their error texts
 * and the state they leave in the camera registry. The registry, the default camera id and the
 * function table are global, so the fixtures and tests reset them to keep one test's cameras out
 * of the next. The first fixture covers fields, matrices, copying and argument counts, and a
 * separate test covers registration. The last fixture adds a layer world and an object container,
 * because scripts given as methods involve the garbage collector.
 */
#include "runner/room/camera_builtins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/graphics/view_area.h"
#include "runner/io/buffer.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/graphics/camera_gc_proxy.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/room/camera_view_area.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/script_array.h"

namespace bw::camera_builtins_test {

using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;

RValue Ref(uint32_t code, int32_t index) {
  RValue r;
  r.flags = 0;
  Value_InitRef(&r, code, index);
  return r;
}

// Builds an array of reals counting up from a starting value: Array(16, 1) holds 1 to 16. The
// value is made undefined first so that the array call replaces something well formed.
RValue Array(int32_t length, double first = 0) {
  RValue r;
  r.flags = 0;
  Value_InitUndefined(&r);
  ScriptArray* a = Value_ResultSetNewArray(r, length);
  for (int32_t i = 0; i < length; ++i) RValue_InitReal(&a->elements[i], first + i);
  return r;
}

// Reads the real field without checking the kind, which holds for the arrays used here because
// both ReturnMatrix and the helper above fill them with reals.
double Element(const RValue& array, int32_t i) { return array.arr->elements[i].real; }

class CameraBuiltins : public ::testing::Test {
 protected:
  // The registry is reset both before and after each test, so cameras left by another suite cannot
  // shift the results here, nor these the results there.
  void SetUp() override { CameraRegistry_Init(); }
  void TearDown() override { CameraRegistry_Init(); }
  static int32_t CreateView(std::vector<RValue> args) {
    return static_cast<int32_t>(Invoke(F_camera_create_view, std::move(args)).real());
  }
  static double Get(BuiltinRoutine fn, int32_t camera) { return Invoke(fn, {Num(camera)}).real(); }
};

TEST_F(CameraBuiltins, CreatingCameras) {
  const int32_t a = static_cast<int32_t>(Invoke(F_camera_create, {}).real());
  // Two cameras created in a row get consecutive ids.
  EXPECT_EQ(Invoke(F_camera_create, {}).real(), a + 1);
  EXPECT_EQ(Get(F_camera_get_view_width, a), 0);
  // A bare camera starts with speed 0, whereas camera_create_view defaults its speeds to -1, as
  // the table below shows.
  EXPECT_EQ(Get(F_camera_get_view_speed_x, a), 0);
  EXPECT_EQ(Invoke(F_camera_create, {Num(1)}).error, "camera_create() - doesn't take any arguments");

  const int32_t plain = CreateView({Num(0), Num(0), Num(320), Num(240)});
  struct Field {
    BuiltinRoutine get;
    double plain, full;
  };
  // Eleven arguments: the tenth is the last one used, and the extra 123 must be ignored without an
  // error. The values differ from each other so that two swapped fields would show up.
  const int32_t full = CreateView({Num(1), Num(2), Num(3), Num(4), Num(5), Num(100007), Num(6),
                                   Num(7), Num(8), Num(9), Num(123)});
  // Each row names a getter, the value expected from the four-argument camera and the value from
  // the full one, so defaults and given arguments are checked together.
  for (const Field& f : {Field{F_camera_get_view_x, 0, 1}, Field{F_camera_get_view_y, 0, 2},
                         Field{F_camera_get_view_width, 320, 3}, Field{F_camera_get_view_height, 240, 4},
                         Field{F_camera_get_view_angle, 0, 5}, Field{F_camera_get_view_speed_x, -1, 6},
                         Field{F_camera_get_view_speed_y, -1, 7}, Field{F_camera_get_view_border_x, 0, 8},
                         Field{F_camera_get_view_border_y, 0, 9}}) {
    EXPECT_EQ(Get(f.get, plain), f.plain);
    EXPECT_EQ(Get(f.get, full), f.full);
  }
  const testing_io::Called target = Invoke(F_camera_get_view_target, {Num(plain)});
  // A target of -1 must come back as a plain real and not as an instance reference.
  EXPECT_EQ(target.value.Kind(), KIND_REAL);
  EXPECT_EQ(target.real(), -1);
  EXPECT_FALSE(CameraRegistry::GetCamera(plain)->dirty) << "built at once";
  EXPECT_EQ(Invoke(F_camera_create_view, {Num(0), Num(0), Num(1)}).error,
            "camera_create_view() - must have at least 4 arguments");
}

// Setters store without rebuilding; the matrix getters rebuild a dirty camera first.
TEST_F(CameraBuiltins, SettersAndMatrixGetters) {
  const int32_t c = CreateView({Num(0), Num(0), Num(320), Num(240)});
  const testing_io::Called proj = Invoke(F_camera_get_proj_mat, {Num(c)});
  ASSERT_EQ(proj.value.Kind(), KIND_ARRAY);
  // The width of 320 gives 2/320 = 0.00625. The negative sign in the next check is the y flip of
  // the applied projection.
  EXPECT_FLOAT_EQ(static_cast<float>(Element(proj.value, 0)), 0.00625f);
  EXPECT_FLOAT_EQ(static_cast<float>(Element(proj.value, 5)), -2.0f / 240);

  Invoke(F_camera_set_view_pos, {Num(c), Num(100), Num(50)});
  EXPECT_EQ(Get(F_camera_get_view_x, c), 100);
  EXPECT_TRUE(CameraRegistry::GetCamera(c)->dirty);
  const testing_io::Called view = Invoke(F_camera_get_view_mat, {Num(c)});
  // The translation moves the centre of the view to the origin: -(100 + 320/2) = -260 across and
  // -(50 + 240/2) = -170 down.
  EXPECT_EQ(Element(view.value, 12), -260);
  EXPECT_EQ(Element(view.value, 13), -170);
  // Reading the matrix did the rebuild and cleared the mark, which the speed and border check
  // below relies on.
  EXPECT_FALSE(CameraRegistry::GetCamera(c)->dirty);

  Invoke(F_camera_set_view_speed, {Num(c), Num(3), Num(4)});
  Invoke(F_camera_set_view_border, {Num(c), Num(5), Num(6)});
  EXPECT_FALSE(CameraRegistry::GetCamera(c)->dirty) << "speeds and borders need no rebuild";
  EXPECT_EQ(Get(F_camera_get_view_border_y, c), 6);
  Invoke(F_camera_set_view_size, {Num(c), Num(64), Num(32)});
  Invoke(F_camera_set_view_angle, {Num(c), Num(45)});
  EXPECT_EQ(Get(F_camera_get_view_height, c), 32);
  EXPECT_EQ(Get(F_camera_get_view_angle, c), 45);
  EXPECT_TRUE(CameraRegistry::GetCamera(c)->dirty);

  // The target is given as a reference, not a number. The camera keeps the bare index, and the
  // getter wraps it again as an instance reference.
  Invoke(F_camera_set_view_target, {Num(c), Ref(kHandleInstance, 100042)});
  EXPECT_EQ(CameraRegistry::GetCamera(c)->target, 100042);
  const testing_io::Called target = Invoke(F_camera_get_view_target, {Num(c)});
  EXPECT_EQ(target.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(target.value.i64), kHandleInstance);
  EXPECT_EQ(Value_RefIndex(target.value.i64), 100042);
}

// A wrong array changes nothing; a good one replaces the matrix until the next rebuild.
TEST_F(CameraBuiltins, SettingMatricesFromArrays) {
  const int32_t c = CreateView({Num(0), Num(0), Num(320), Num(240)});
  ViewCamera* camera = CameraRegistry::GetCamera(c);
  // A copy taken before the failing calls, so that the comparison in the loop can show a partial
  // write.
  const Matrix4 before = camera->view;
  struct Case {
    BuiltinRoutine fn;
    RValue value;
    const char* error;
  };
  // Lengths 15 and 17 lie on either side of the accepted 16, and a number and a string stand in
  // for values that are not arrays at all.
  for (const Case& k : {Case{F_camera_set_view_mat, Array(15), "camera_set_view_mat() - must be 16 entries in array"},
                        Case{F_camera_set_view_mat, Num(3), "camera_set_view_mat() - array invalid (has it been created properly?)"},
                        Case{F_camera_set_proj_mat, Array(17), "camera_set_proj_mat() - must be 16 entries in array"},
                        Case{F_camera_set_proj_mat, Str("m"), "camera_set_proj_mat() - array invalid (has it been created properly?)"}}) {
    EXPECT_EQ(Invoke(k.fn, {Num(c), k.value}).error, k.error);
    EXPECT_EQ(std::memcmp(&camera->view, &before, sizeof before), 0);
  }
  Invoke(F_camera_set_view_mat, {Num(c), Array(16, 1)});
  // The array counts from 1 to 16, so its last entry lands in the last matrix element.
  EXPECT_EQ(camera->view.m[15], 16.0f);
  // The second argument is no array either, but the unknown camera is noticed first and ends the
  // call without a report.
  EXPECT_EQ(Invoke(F_camera_set_view_mat, {Num(999), Num(0)}).error, "") << "no camera: silent";
}

TEST_F(CameraBuiltins, DestroyingCopyingAndTheDefaultCamera) {
  Camera_CreateDefault();
  const int32_t a = CreateView({Num(10), Num(20), Num(30), Num(40), Num(15)});
  const int32_t b = static_cast<int32_t>(Invoke(F_camera_create, {}).real());
  struct Case {
    int32_t to, from;
    const char* error;
  };
  // The rows follow the order of the checks in the built-in: destination, source, then sameness.
  for (const Case& k : {Case{999, a, "camera_copy_transforms() - camera to copy to doesn't exist"},
                        Case{b, 999, "camera_copy_transforms() - camera to copy from doesn't exist"},
                        Case{a, a, "camera_copy_transforms() - source and destination cameras are the same"}})
    EXPECT_EQ(Invoke(F_camera_copy_transforms, {Num(k.to), Num(k.from)}).error, k.error);
  // The failed calls must not have copied anything, so the bare camera still has width 0.
  EXPECT_EQ(Get(F_camera_get_view_width, b), 0);
  Invoke(F_camera_copy_transforms, {Num(b), Num(a)});
  EXPECT_EQ(Get(F_camera_get_view_width, b), 30);
  EXPECT_EQ(Get(F_camera_get_view_angle, b), 15);
  // The derived matrix is copied along with the rectangle, so the destination does not keep its
  // old one.
  EXPECT_EQ(CameraRegistry::GetCamera(b)->viewProjection.m[0], CameraRegistry::GetCamera(a)->viewProjection.m[0]);

  EXPECT_EQ(Invoke(F_camera_get_default, {}).real(), DefaultCameraId);
  // An unknown id and a call without arguments must both leave the default camera, id 0, in place.
  Invoke(F_camera_set_default, {Num(999)});
  Invoke(F_camera_set_default, {});
  EXPECT_EQ(Invoke(F_camera_get_default, {}).real(), 0);
  Invoke(F_camera_set_default, {Num(b)});
  EXPECT_EQ(Invoke(F_camera_get_default, {}).real(), b);

  // Applying leaves the active camera alone; destroying the active one leaves none; a view
  // that named it keeps an id that names nothing.
  EXPECT_EQ(Invoke(F_camera_get_active, {}).real(), -1);
  // Marked dirty by hand, so that the cleared mark after the call proves that applying did the
  // rebuild.
  CameraRegistry::GetCamera(a)->dirty = true;
  Invoke(F_camera_apply, {Num(a)});
  EXPECT_FALSE(CameraRegistry::GetCamera(a)->dirty);
  EXPECT_FLOAT_EQ(Graphics_GetViewArea().width, 30);
  EXPECT_FLOAT_EQ(Graphics_GetViewArea().x, 10);
  EXPECT_EQ(Invoke(F_camera_get_active, {}).real(), -1);
  // The active camera is set through the registry because applying one does not do it, as the
  // check just above shows.
  CameraRegistry::SetActiveCamera(a);
  EXPECT_EQ(Invoke(F_camera_get_active, {}).real(), a);
  // A view stores the camera's id and not a pointer, so after the camera is destroyed its lookup
  // yields null instead of a dangling pointer.
  RoomView view;
  view.cameraId = a;
  Invoke(F_camera_destroy, {Num(a)});
  EXPECT_EQ(Invoke(F_camera_get_active, {}).real(), -1);
  EXPECT_EQ(view.cameraId, a);
  EXPECT_EQ(CameraRegistry::GetCamera(view.cameraId), nullptr);
  EXPECT_EQ(Get(F_camera_get_view_x, a), -1);
  // Destroying the same id twice is silent, like any other call with an unknown id.
  EXPECT_EQ(Invoke(F_camera_destroy, {Num(a)}).error, "");
}

// Every built-in that tests its count reports its own name and leaves -1.
TEST_F(CameraBuiltins, AWrongArgumentCountIsReportedUnderTheBuiltinsName) {
  // Five built-ins are left out: camera_create and camera_create_view word their errors
  // differently, and the getters of the active and default camera and camera_set_default report no
  // wrong count. A new built-in that uses CountIs belongs in this list.
  const std::vector<std::pair<BuiltinRoutine, const char*>> all = {
      {F_camera_destroy, "camera_destroy"}, {F_camera_apply, "camera_apply"},
      {F_camera_copy_transforms, "camera_copy_transforms"}, {F_camera_set_view_mat, "camera_set_view_mat"},
      {F_camera_set_proj_mat, "camera_set_proj_mat"}, {F_camera_set_update_script, "camera_set_update_script"},
      {F_camera_set_begin_script, "camera_set_begin_script"}, {F_camera_set_end_script, "camera_set_end_script"},
      {F_camera_set_view_pos, "camera_set_view_pos"}, {F_camera_set_view_size, "camera_set_view_size"},
      {F_camera_set_view_speed, "camera_set_view_speed"}, {F_camera_set_view_border, "camera_set_view_border"},
      {F_camera_set_view_angle, "camera_set_view_angle"}, {F_camera_set_view_target, "camera_set_view_target"},
      {F_camera_get_view_mat, "camera_get_view_mat"}, {F_camera_get_proj_mat, "camera_get_proj_mat"},
      {F_camera_get_update_script, "camera_get_update_script"}, {F_camera_get_begin_script, "camera_get_begin_script"},
      {F_camera_get_end_script, "camera_get_end_script"}, {F_camera_get_view_x, "camera_get_view_x"},
      {F_camera_get_view_y, "camera_get_view_y"}, {F_camera_get_view_width, "camera_get_view_width"},
      {F_camera_get_view_height, "camera_get_view_height"}, {F_camera_get_view_speed_x, "camera_get_view_speed_x"},
      {F_camera_get_view_speed_y, "camera_get_view_speed_y"}, {F_camera_get_view_border_x, "camera_get_view_border_x"},
      {F_camera_get_view_border_y, "camera_get_view_border_y"}, {F_camera_get_view_angle, "camera_get_view_angle"},
      {F_camera_get_view_target, "camera_get_view_target"},
  };
  const int32_t c = CreateView({Num(0), Num(0), Num(8), Num(8)});
  for (const auto& [fn, name] : all) {
    // None of the listed built-ins takes more than three arguments, so five are wrong for each of
    // them. The first names a real camera, so a missing count test would change it or return
    // something other than an error.
    const testing_io::Called call =
        Invoke(fn, {Num(c), Num(1), Num(2), Num(3), Num(4)});
    EXPECT_EQ(call.error, std::string(name) + "() - wrong number of arguments");
    EXPECT_EQ(call.real(), -1) << name;
  }
  EXPECT_EQ(Get(F_camera_get_view_width, c), 8) << "nothing changed";
}

// The registrar adds the camera built-ins in order, with their counts.
TEST(CameraRegistration, CameraBuiltinsJoinTheTableInOrder) {
  // The function table is shared by the whole process, so it is emptied before the ids are
  // compared and again at the end.
  Function_Clear();
  Camera_RegisterBuiltins();
  int first = -1, last = -1, id = -1;
  ASSERT_TRUE(Function_Find("camera_create", &first));
  ASSERT_TRUE(Function_Find("camera_get_view_target", &last));
  // The header lists 34 camera built-ins, from camera_create to camera_get_view_target, and ids
  // are handed out one by one, so the last is 33 after the first. Adding a built-in between them
  // changes this number.
  EXPECT_EQ(last - first, 33);
  ASSERT_TRUE(Function_Find("camera_create_view", &id));
  const char* name = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = -1;
  Function_GetInfo(id, &name, &routine, &argc);
  // The registered count is the minimum of four, although the built-in uses up to ten arguments.
  EXPECT_EQ(argc, 4);
  EXPECT_EQ(routine, &F_camera_create_view);
  Function_Clear();
}

// Script values: numbers pass, anything else is reported and stored anyway; a method gets the
// camera a proxy that keeps it from the collector until the camera goes; running a script makes
// event_object read the camera's id for the call.
class CameraScripts : public layer_test::LayerWorld {
 protected:
  // The layer world is set up before the registry is reset and torn down after it, so cameras with
  // script values are released while that world still exists.
  void SetUp() override {
    LayerWorld::SetUp();
    CameraRegistry_Init();
  }
  void TearDown() override {
    CameraRegistry_Init();
    LayerWorld::TearDown();
  }
  // A built-in routine is a plain function and can capture nothing, so the probe passes what it
  // saw to the test through this static.
  static int32_t& SeenEventObject() {
    static int32_t seen = 0;
    return seen;
  }
  static void Probe(RValue& result, CInstance*, CInstance*, int, RValue*) {
    SeenEventObject() = g_gameVars.eventObject;
    result.flags = 0;
    RValue_InitReal(&result, 0);
  }
};

TEST_F(CameraScripts, ScriptValuesAreStoredAndRunWithTheCameraAsEventObject) {
  // Created before any script is set, because the camera's proxy is expected to be held by this
  // container.
  layer_test::RootedObjectContainer container;
  const int32_t c = static_cast<int32_t>(Invoke(F_camera_create, {}).real());
  ViewCamera* camera = CameraRegistry::GetCamera(c);
  EXPECT_EQ(Invoke(F_camera_set_end_script, {Num(c), Str("nope")}).error,
            "camera_set_end_script :: invalid script reference");
  EXPECT_EQ(Invoke(F_camera_get_end_script, {Num(c)}).text(), "nope") << "stored anyway";
  Invoke(F_camera_set_end_script, {Num(c), Num(-1)});
  // The -1 has replaced the string, so there is no script to run and the call says so by returning
  // false.
  EXPECT_FALSE(camera->CallEndScript()) << "-1 runs nothing";
  Invoke(F_camera_set_update_script, {Num(c), Ref(kHandleScript, 2)});
  EXPECT_EQ(Invoke(F_camera_get_update_script, {Num(c)}).value.Kind(), KIND_REF);
  EXPECT_EQ(camera->proxy, nullptr) << "numbers and references need no proxy";

  int fn = -1;
  // The probe is added just once: if the table still holds it from an earlier run in this process,
  // the existing entry is used.
  if (!Function_Find("camera_test_probe", &fn)) {
    Function_Add("camera_test_probe", &Probe, 0);
    ASSERT_TRUE(Function_Find("camera_test_probe", &fn));
  }
  // Garbage from earlier steps is cleared first, so that the live counts compared below change
  // through the method and the proxy alone.
  GC_CollectAll();
  RValue method;
  method.flags = 0;
  Value_InitUndefined(&method);
  Value_MakeUnboundMethod(&method, fn);
  Invoke(F_camera_set_begin_script, {Num(c), method});
  ASSERT_NE(camera->proxy, nullptr);
  Camera_GCProxy* proxy = camera->proxy;
  EXPECT_TRUE(container.Holds(proxy));
  // Kept so that the getter can be checked to return the same object and not a copy.
  VxObjectBase* held = camera->beginScript.obj;
  const int32_t withMethod = Value_GCLiveObjectCount();
  GC_CollectAll();
  // A full collection frees nothing, which shows that the container holds the proxy and that the
  // method is reached through the camera.
  EXPECT_EQ(Value_GCLiveObjectCount(), withMethod) << "neither the proxy nor the method is freed";
  const testing_io::Called got = Invoke(F_camera_get_begin_script, {Num(c)});
  EXPECT_EQ(got.value.obj, held);

  g_gameVars.eventObject = 77;
  // A value the probe would not write here, so a probe that never ran cannot pass for one that saw
  // the camera's id.
  SeenEventObject() = -5;
  EXPECT_TRUE(camera->CallBeginScript());
  EXPECT_EQ(SeenEventObject(), c);
  // The event object was set to 77 before the call and must be back afterwards: the camera's id
  // replaces it just while the script runs.
  EXPECT_EQ(g_gameVars.eventObject, 77);

  // Saved, a method is written as no script: a camera loaded back has none.
  IBuffer saved;
  // Saved while the method is still set, so that loading shows what becomes of a script that is a
  // method.
  CameraRegistry::SaveState(&saved);

  Invoke(F_camera_destroy, {Num(c)});
  // The proxy is read before the next collection, which may free it.
  EXPECT_EQ(proxy->camera, nullptr) << "let go with its camera";
  EXPECT_FALSE(container.Holds(proxy));
  GC_CollectAll();
  EXPECT_LT(Value_GCLiveObjectCount(), withMethod) << "the method and the proxy are collectable";

  // The buffer stands at the end of what was written, so it is rewound before loading.
  saved.Seek(buffer_seek_start, 0);
  ASSERT_TRUE(CameraRegistry::LoadState(&saved));
  // The destroyed camera comes back under its old id, but with -1 as its begin script and no
  // proxy.
  ASSERT_NE(CameraRegistry::GetCamera(c), nullptr);
  EXPECT_EQ(Invoke(F_camera_get_begin_script, {Num(c)}).real(), -1);
  EXPECT_EQ(CameraRegistry::GetCamera(c)->proxy, nullptr);
}

}  // namespace bw::camera_builtins_test
