// The palette-and-lighting draw set-up and the tile-layer hooks, read back from the uniform
// values the shader program receives: what each call uploads, what it leaves alone, and which
// lights a layer is set up with.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runner/graphics/shader_draw_program.h"
#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::pixel_render_test {

// SetUp registers the objects at exactly these indices, because the game code refers to its
// objects by asset index.
constexpr int oDoor = 65;
constexpr int oEffects = 68;
constexpr int oTavin = 218;
constexpr int oProjectile = 260;
constexpr int oTorch = 302;
// The shader's index, used both in the compiled shader table and in the list of shader assets.
constexpr int kPixelRender = 2;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lighting);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(GlobalLighting);
BW_VAR(CurrentRoomIndex);
BW_VAR(TransitionRoomIndex);
BW_VAR(TavinLight_RGB);
BW_VAR(FloorLevel);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampDim);
BW_VAR(FloorLight);
BW_VAR(Status);
BW_VAR(RoomIndex);
BW_VAR(Lit);
BW_VAR(LightIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// Gives each test two lit rooms, one above the other, with empty light tables, and an open frame
// on a real device. Tests call the scripts and then read uniforms in one of two ways: Uniform
// shows what the script uploaded, Handed what the program chosen for a draw receives.
class PixelRenderSetUp : public test::ControllerWorld {
 protected:
  // The device is shared by all tests of a suite. TileHooks inherits these two functions, so its
  // suite opens and closes the device for itself.
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  void SetUp() override {
    ControllerWorld::SetUp();
    // An ASSERT inside a helper returns from that helper alone; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(LoadGame({}, true));
    ASSERT_TRUE(shaderTable_->compiled[kPixelRender]) << shaderTable_->errors[kPixelRender];
    for (auto [index, name] : {std::pair{oDoor, "oDoor"}, {oEffects, "oEffects"}, {oTavin, "oTavin"},
                               {oProjectile, "oProjectile"}, {oTorch, "oTorch"}})
      AddObject(index, name);
    AddLayer("Objs");
    Value level = Struct();
    // Room 0 covers y 0 to 255 and room 1 y 256 to 511.
    Field(level, Rooms) = Array({NewRoom(0, 0, true), NewRoom(0, 256, true)});
    Glob(Level) = level;
    Glob(GlobalLighting) = true;
    Glob(CurrentRoomIndex) = 0;
    // -1 stands for no room being scrolled into.
    Glob(TransitionRoomIndex) = -1;
    // Run for each test, so the handles exist before the first PixelRender call and the hero's
    // light starts afresh.
    CallScript("PixelRender_Init");
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
  }
  // Most tests leave the shader set, as PixelRender does, so it is reset while the frame is still
  // open and before the world is taken down.
  void TearDown() override {
    testing_io::Call(F_shader_reset, {});
    GR_EndFrame(false);
    ControllerWorld::TearDown();
  }

  // Builds a room record with the fields PixelRender reads and those the light table functions
  // work on. A light takes three values in each array, so 144 values hold 48 lights.
  static Value NewRoom(int x0, int y0, bool lit) {
    Value r = Struct();
    // x and y are built-in variables, so they are set through a variable reference instead of
    // Field.
    VariableRef::OfTarget(r, x) = x0;
    VariableRef::OfTarget(r, y) = y0;
    // The far edges are inclusive: a room at 0 ends at 255, and its neighbour begins at 256.
    Field(r, x2) = x0 + 255;
    Field(r, y2) = y0 + 255;
    Field(r, Lighting) = lit;
    Field(r, Lights_Pos) = Zeros(144);
    Field(r, Lights_RGB) = Zeros(144);
    Field(r, Lights_RGBOld) = Zeros(144);
    Field(r, Lights_UnusedIndexes) = Array({});
    // With no index used yet, the first light created in a room gets index 0, which the tests
    // count on.
    Field(r, Lights_LastIndex) = -1;
    return r;
  }
  // The first n values of a uniform's copy, floats or ints.
  template <typename T>
  static std::vector<T> Read(const ShaderUniform& rec, int n) {
    std::vector<T> out(static_cast<size_t>(n));
    // Array elements each take a register of their own.
    const int32_t stride = rec.elements != 0 && rec.columns != 4 ? 16 : 4 * rec.columns;
    // Value 4 of an array of three-column elements is element 1, column 1, so it is read from byte
    // 16 + 4 = 20. In a single four-column uniform, value 3 is at byte 12.
    for (int i = 0; i < n; ++i) {
      const int32_t element = rec.columns > 0 ? i / rec.columns : i, column = rec.columns > 0 ? i % rec.columns : 0;
      // The four bytes are copied without conversion, so T has to be the uniform's own type:
      // int32_t for the status flags, float for the rest.
      std::memcpy(&out[static_cast<size_t>(i)], rec.data + element * stride + column * 4, 4);
    }
    return out;
  }
  // What the shader was given in a uniform: n floats, or n ints.
  template <typename T>
  static std::vector<T> Uniform(const char* name, int n) {
    const ShaderAsset* a = Draw_ShaderAssets()[kPixelRender].get();
    const CompiledShader* s = Graphics_ShaderCompiled(a->compiledIndex);
    const int32_t u = Graphics::Shader_GetUniformIndex(a, name);
    // A uniform that is not found reads as n zeros, whereas Handed returns an empty list for one.
    if (s == nullptr || u < 0) return std::vector<T>(static_cast<size_t>(n));
    return Read<T>(s->uniforms[static_cast<size_t>(u)], n);
  }
  // What the program a draw runs now is handed in a uniform (the program made for the current
  // switches, with the light lists packed); nothing when it does not read the uniform at all.
  template <typename T>
  static std::vector<T> Handed(const char* name, int n) {
    // Asks which program a draw would use at this moment without drawing anything. The answer
    // depends on the switches last uploaded, so call PixelRender first.
    CompiledShader* current = Graphics_ShaderCurrentCompiled();
    const CompiledShader* p = Graphics_ShaderProgramForDraw(current, Graphics_ShaderDrawKindNow(current));
    for (const ShaderUniform& u : p->uniforms)
      if (u.name == name) return Read<T>(u, n);
    // Empty means that the program does not have the uniform, which is how tests see that the code
    // for some lights was left out.
    return {};
  }
  static std::vector<float> F(const char* name, int n) { return Uniform<float>(name, n); }
  static std::vector<int32_t> I(const char* name, int n) { return Uniform<int32_t>(name, n); }
  // Lighting and its second flag on, palette and tint off, room colour and alpha left undefined so
  // that their defaults apply.
  static Value Neutral() { return CallScript("PixelRender", {true, true, false, -4, 0, false, Array({}), Value(), Value()}); }
  static Value RoomRecord(int i) { return Value(Field(Glob(Level), Rooms))[i]; }
  // The table holds script numbers and the uniform holds floats, so the table is narrowed before
  // the two are compared exactly.
  static std::vector<float> Floats(const Value& array) {
    std::vector<float> out;
    for (int i = 0; i < 144; ++i) out.push_back(static_cast<float>(array[i].Real()));
    return out;
  }
  // The red channel in the table as it is now, which may differ from what was last uploaded. Light
  // 2 has its red at element 6.
  static double LightRed(int room, int light) { return Value(Field(RoomRecord(room), Lights_RGB))[3 * light].Real(); }
};

TEST_F(PixelRenderSetUp, ANeutralCallUploadsTheDefaultsAndLeavesTheShaderSet) {
  Neutral();
  EXPECT_EQ(Graphics_ShaderCurrent(), Draw_ShaderAssets()[kPixelRender].get());
  EXPECT_EQ(F("Lighting_RoomRGB0", 4), (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(F("Alpha", 1)[0], 1);
  // The first value is the global switch combined with argument 0, the second is argument 1 as
  // given.
  EXPECT_EQ(I("Lighting_Status", 2), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(I("Lighting_RoomStatus", 2), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(F("Lighting_RoomBoundary0", 4), (std::vector<float>{0, 0, 255, 255}));
  // Only the first flag drops; argument 1 is uploaded whatever the switch says.
  Glob(GlobalLighting) = false;
  Neutral();
  EXPECT_EQ(I("Lighting_Status", 2), (std::vector<int32_t>{0, 1})) << "the global switch wins";
}

TEST_F(PixelRenderSetUp, TheSecondRoomIsUploadedOnlyWhileALitRoomIsScrolledInto) {
  Glob(TransitionRoomIndex) = 1;
  // Created before the draw set-up, because the table is copied to the uniforms at that call. Its
  // y of 300 lies inside room 1.
  CallScript("Lighting_CreateLight", {1, 30, 300, 16, Array({0, 1, 0})});
  Neutral();
  EXPECT_EQ(I("Lighting_RoomStatus", 2), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(F("Lighting_RoomBoundary1", 4), (std::vector<float>{0, 256, 255, 511}));
  EXPECT_EQ(F("Lighting_LightArray_Pos1", 3), (std::vector<float>{30, 300, 16}));
  // An unlit target, then none: the flag says so and the values stay.
  Field(RoomRecord(1), Lighting) = false;
  Neutral();
  EXPECT_EQ(I("Lighting_RoomStatus", 2), (std::vector<int32_t>{1, 0}));
  // Room 1 is not even looked up now, so the values expected below can only be those of the first
  // call.
  Glob(TransitionRoomIndex) = -1;
  Neutral();
  EXPECT_EQ(F("Lighting_RoomBoundary1", 4), (std::vector<float>{0, 256, 255, 511}));
  EXPECT_EQ(F("Lighting_LightArray_Pos1", 3), (std::vector<float>{30, 300, 16}));
}

// Each room's table goes up whole, and the program a draw runs is handed only its lights that
// are on, packed from the first slot in their table's order: a hidden light, a freed one, one of
// radius 0 or of colour 0 is left out, a light shown again comes back in its place, and the
// scrolled-into room's lights are handed over only while it is lit.
TEST_F(PixelRenderSetUp, EachRoomsLightsThatAreOnReachTheProgramADrawRuns) {
  Glob(TransitionRoomIndex) = 1;
  // Light k is at (10k, 10 + k) with radius 1 + k and blue 0.25k, so each can be told apart in the
  // packed lists: light 2 shows up as 20, 12, 3 and 1, 0.5, 0.5. The colours are exact in binary,
  // which allows exact comparison.
  for (int k = 0; k < 4; ++k) CallScript("Lighting_CreateLight", {0, 10 * k, 10 + k, 1 + k, Array({1, 0.5, 0.25 * k})});
  CallScript("Lighting_CreateLight", {1, 30, 300, 1, Array({0, 1, 0})});
  // One change to the lights and what a draw should be handed after it.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int32_t> on;       // how many lights of each room are handed over
    std::vector<float> pos0, rgb0;  // room 0's lights handed over
  };
  // The steps build on each other, so their order matters. With light 1 hidden and light 0 at
  // radius 0, lights 2 and 3 are left; freeing light 2 leaves light 3 alone, and showing light 1
  // again puts it ahead of light 3.
  const Step steps[] = {
      {"four lights and one", [] {}, {4, 1},
       {0, 10, 1, 10, 11, 2, 20, 12, 3, 30, 13, 4}, {1, 0.5, 0, 1, 0.5, 0.25, 1, 0.5, 0.5, 1, 0.5, 0.75}},
      {"the second hidden", [] { CallScript("Lighting_UpdateLight_Visible", {0, 1, false}); }, {3, 1},
       {0, 10, 1, 20, 12, 3, 30, 13, 4}, {1, 0.5, 0, 1, 0.5, 0.5, 1, 0.5, 0.75}},
      {"the first of radius 0", [] { CallScript("Lighting_UpdateLight_Radius", {0, 0, 0}); }, {2, 1},
       {20, 12, 3, 30, 13, 4}, {1, 0.5, 0.5, 1, 0.5, 0.75}},
      {"the third freed", [] { CallScript("Lighting_DestroyLight", {0, 2}); }, {1, 1}, {30, 13, 4}, {1, 0.5, 0.75}},
      {"the second shown again", [] { CallScript("Lighting_UpdateLight_Visible", {0, 1, true}); }, {2, 1},
       {10, 11, 2, 30, 13, 4}, {1, 0.5, 0.25, 1, 0.5, 0.75}},
      {"the last of colour 0", [] { CallScript("Lighting_UpdateLight_RGB", {0, 3, Array({0, 0, 0})}); }, {1, 1},
       {10, 11, 2}, {1, 0.5, 0.25}},
      {"the other room's only one freed", [] { CallScript("Lighting_DestroyLight", {1, 0}); }, {1, 0},
       {10, 11, 2}, {1, 0.5, 0.25}},
  };
  for (const Step& s : steps) {
    s.change();
    Neutral();
    // The script uploads all 144 values, unpacked, in each step; leaving out the dark lights
    // happens later, when the program for a draw is made ready.
    EXPECT_EQ(F("Lighting_LightArray_Pos0", 144), Floats(Field(RoomRecord(0), Lights_Pos))) << "the table whole: " << s.what;
    EXPECT_EQ(F("Lighting_LightArray_RGB0", 144), Floats(Field(RoomRecord(0), Lights_RGB))) << "the table whole: " << s.what;
    EXPECT_EQ(Handed<int32_t>("Lighting_LightsOn0", 1), std::vector<int32_t>{s.on[0]}) << s.what;
    EXPECT_EQ(Handed<int32_t>("Lighting_LightsOn1", 1), std::vector<int32_t>{s.on[1]}) << s.what;
    // As many floats are read as the step lists, so the end of the packed list is checked by the
    // LightsOn counts above, not here.
    EXPECT_EQ(Handed<float>("Lighting_LightArray_Pos0", int(s.pos0.size())), s.pos0) << s.what;
    EXPECT_EQ(Handed<float>("Lighting_LightArray_RGB0", int(s.rgb0.size())), s.rgb0) << s.what;
  }
  // The last step freed room 1's only light, so this shows that its list fills again after being
  // empty.
  CallScript("Lighting_CreateLight", {1, 30, 300, 1, Array({0, 1, 0})});
  Neutral();
  EXPECT_EQ(Handed<float>("Lighting_LightArray_Pos1", 3), (std::vector<float>{30, 300, 1})) << "the other room's new light";
  // Turning the room's flag off leaves its light in the table, so the difference below comes from
  // the flag and not from an empty list.
  Field(RoomRecord(1), Lighting) = false;
  Neutral();
  EXPECT_EQ(Handed<int32_t>("Lighting_LightsOn0", 1), (std::vector<int32_t>{1}));
  EXPECT_TRUE(Handed<int32_t>("Lighting_LightsOn1", 1).empty()) << "an unlit room scrolled into has no lights evaluated";
}

// A draw with the lighting off, in an unlit room or of the ceiling runs a program without the
// point lights' code; a draw in a lit room, or in a lit room scrolled into, runs one with it.
TEST_F(PixelRenderSetUp, ADrawRunsTheLightingCodeOnlyWhereARoomIsLit) {
  // Both rooms have a light that is on, so a missing light list in a case below is due to the
  // switches and not to an empty table.
  CallScript("Lighting_CreateLight", {0, 30, 30, 1, Array({0, 1, 0})});
  CallScript("Lighting_CreateLight", {1, 30, 300, 1, Array({1, 0, 0})});
  // The walls field is passed as PixelRender's argument 1; transition is the index of the room
  // scrolled into, or -1.
  struct Case {
    const char* what;
    bool global, lit0, lit1, walls;
    int transition;
    bool lights0, lights1;  // the program evaluates room 0's lights, room 1's
  };
  // In the unlit room case room 1 is lit but not being scrolled into, so neither room's lights are
  // expected.
  const Case cases[] = {
      {"a lit room", true, true, true, true, -1, true, false},
      {"the lighting switched off", false, true, true, true, -1, false, false},
      {"an unlit room", true, false, true, true, -1, false, false},
      {"an unlit room scrolled into a lit one", true, false, true, true, 1, false, true},
      {"a lit room scrolled into a lit one", true, true, true, true, 1, true, true},
      {"a lit room scrolled into an unlit one", true, true, false, true, 1, true, false},
      {"the ceiling of a lit room", true, true, true, false, -1, false, false},
  };
  for (const Case& c : cases) {
    // Each case sets all four pieces of state afresh, so the cases do not depend on their order.
    Glob(GlobalLighting) = c.global;
    Field(RoomRecord(0), Lighting) = c.lit0;
    Field(RoomRecord(1), Lighting) = c.lit1;
    Glob(TransitionRoomIndex) = c.transition;
    CallScript("PixelRender", {true, c.walls, false, -4, 0, false, Array({}), Value(), Value()});
    EXPECT_EQ(!Handed<float>("Lighting_LightArray_Pos0", 3).empty(), c.lights0) << c.what;
    EXPECT_EQ(!Handed<float>("Lighting_LightArray_Pos1", 3).empty(), c.lights1) << c.what;
    // The hero's light is expected wherever either room's lights are evaluated, and is absent when
    // neither is.
    EXPECT_EQ(!Handed<float>("Lighting_Tavin_Pos", 3).empty(), c.lights0 || c.lights1) << c.what << ": the hero's light";
  }
}

TEST_F(PixelRenderSetUp, TintAndRoomColourGoUpWhenAskedAndStayOtherwise) {
  // Tint on, with a room colour and an alpha of its own, so none of the defaults are in play.
  CallScript("PixelRender", {false, 1, false, -4, 0, true, Array({-3, -3, -3}), Array({0.15, 0.15, 0.15}), 0.5});
  EXPECT_EQ(I("Color_Status", 1)[0], 1);
  EXPECT_EQ(F("Color_Tint", 4), (std::vector<float>{-3, -3, -3, 1}));
  EXPECT_FLOAT_EQ(F("Lighting_RoomRGB0", 4)[0], 0.15f);
  EXPECT_EQ(F("Alpha", 1)[0], 0.5f);
  // Tint is off here, so PixelRender skips the Color_Tint upload and the earlier values remain.
  Neutral();
  EXPECT_EQ(I("Color_Status", 1)[0], 0);
  EXPECT_EQ(F("Color_Tint", 4), (std::vector<float>{-3, -3, -3, 1})) << "kept for the next tinted draw";
  // The tint is indexed only when argument 5 is true, so it is true here to make the bad value
  // matter. An empty string from CallReporting would mean that no error was raised.
  EXPECT_NE(CallReporting("PixelRender", {true, 1, false, -4, 0, true, 7, Value(), Value()}), "")
      << "a tint that is not an array";
}

BW_FUNCTION(surface_create);
BW_FUNCTION(sprite_create_from_surface);

// A palette sprite made at run time has a page of its own: its frame is the whole 256 x 256 page.
TEST_F(PixelRenderSetUp, APaletteDrawUploadsItsFrameFromTheFirstTexelCentreAndAPlainDrawKeepsIt) {
  RoutineFrame f(nullptr, nullptr, "test");
  // The size of 256 gives a texel of 1/256, a power of two, so the uploaded values can be compared
  // exactly.
  const Value surface = f.Call(surface_create, 256, 256);
  const Value palette = f.Call(sprite_create_from_surface, surface, 0, 0, 256, 256, false, false, 0, 0);
  CallScript("PixelRender", {true, 1, true, palette, 3, false, Array({}), Value(), Value()});
  EXPECT_EQ(I("PaletteStatus", 1)[0], 1);
  EXPECT_EQ(F("u_pixelSize", 2), (std::vector<float>{1.0f / 256, 1.0f / 256}));
  // Half a texel is 1/512 = 0.001953125. The far corner stays at 1, because only the near one is
  // moved.
  EXPECT_EQ(F("u_Uvs", 4), (std::vector<float>{0.001953125f, 0.001953125f, 1, 1}));
  EXPECT_EQ(F("u_paletteId", 1)[0], 3);
  // With the palette off its whole block is skipped, so the frame uploaded before is still there.
  Neutral();
  EXPECT_EQ(I("PaletteStatus", 1)[0], 0);
  EXPECT_EQ(F("u_Uvs", 4), (std::vector<float>{0.001953125f, 0.001953125f, 1, 1})) << "kept";
  EXPECT_NE(CallReporting("PixelRender", {true, 1, true, 9999, 0, false, Array({}), Value(), Value()}), "")
      << "a palette sprite that does not exist";
}

// The hero light a draw sees on each floor, and the colour left afterwards.
TEST_F(PixelRenderSetUp, UpperFloorDrawsSeeTheHeroLampDimmedAndLeaveItUndimmed) {
  CInstance* hero = Spawn(oTavin);
  Var(hero, LampLightR) = 1;
  Var(hero, LampLightG) = 0.8;
  Var(hero, LampLightB) = 0.6;
  Var(hero, LampDim) = 0.5;
  CInstance* upper = Spawn(oTorch);
  Var(upper, FloorLevel) = 1;
  CInstance* lower = Spawn(oTorch);
  Var(lower, FloorLevel) = 0;
  // A colour unlike the lamp's, so that the checks can tell a light that was replaced from one
  // left alone.
  Glob(TavinLight_RGB) = Array({0.1, 0.1, 0.1});
  CallScriptAs(upper, "PixelRender_Dim", {true, true, false, -4, 0, false, Array({}), Value(), Value()});
  // The uniform keeps the colour of the draw, 1, 0.8, 0.6 times 0.5, even though the global has
  // already gone back to the full lamp colour.
  const std::vector<float> seen = F("Lighting_Tavin_RGB", 3);
  EXPECT_FLOAT_EQ(seen[0], 0.5f);
  EXPECT_FLOAT_EQ(seen[1], 0.4f);
  EXPECT_FLOAT_EQ(seen[2], 0.3f);
  EXPECT_DOUBLE_EQ(Value(Glob(TavinLight_RGB))[1].Real(), 0.8);
  // The upper-floor call left the lamp colour in the global, so the marker colour is put back
  // before the lower-floor call.
  Glob(TavinLight_RGB) = Array({0.1, 0.1, 0.1});
  CallScriptAs(lower, "PixelRender_Dim", {true, true, false, -4, 0, false, Array({}), Value(), Value()});
  EXPECT_FLOAT_EQ(F("Lighting_Tavin_RGB", 3)[0], 0.1f) << "a lower-floor draw leaves the light alone";
  EXPECT_DOUBLE_EQ(Value(Glob(TavinLight_RGB))[0].Real(), 0.1);
}

// Adds two doors and a lit torch to room 0, for the hooks that switch lights on and off around a
// layer's set-up. Their lights have the fixed indices 0, 1 and 2.
class TileHooks : public PixelRenderSetUp {
 protected:
  void SetUp() override {
    PixelRenderSetUp::SetUp();
    // Type 8 with number 0 is the normal draw event, and the hooks do nothing outside it.
    Base_EventContextSet({8, 0, -1});
    // Doors with floor lights 0 (status 3) and 1 (status 6), a lit lower torch with light 2.
    for (int status : {3, 6}) {
      CInstance* door = Spawn(oDoor);
      Var(door, Status) = status;
      Var(door, RoomIndex) = 0;
      // The last argument creates the floor light hidden, so a door's light shows only once a hook
      // has switched it on.
      Var(door, FloorLight) = CallScript("Lighting_CreateLight", {0, 10, 10, 8, Array({1, 1, 1}), false});
    }
    // The runner calls layer scripts with an instance of its own as self.
    AddObject(0, "oLayerScriptCaller");
    caller_ = Spawn(0);
    torch_ = Spawn(oTorch);
    Var(torch_, FloorLevel) = 0;
    Var(torch_, Lit) = true;
    Var(torch_, Lighting) = false;
    Var(torch_, RoomIndex) = 0;
    // The third light made in room 0, hence index 2. Creating another before it would shift the
    // indices written out in the tests.
    Var(torch_, LightIndex) = CallScript("Lighting_CreateLight", {0, 40, 40, 8, Array({1, 0.5, 0})});
  }
  // Runs a hook as the layer caller. A script error becomes a test failure carrying its message,
  // and the test goes on to its remaining checks.
  void Hook(const char* name) {
    try {
      CallScriptAs(caller_, name);
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << name << ": " << testing_io::ThrownMessage(e.Value());
    }
  }
  CInstance* torch_ = nullptr;
  CInstance* caller_ = nullptr;
};

TEST_F(TileHooks, WallLayersShowOnlyTheFloorLightsOfOpenDoorsAndFloorLayersEndWithAllHidden) {
  Hook("PixelRender_Tiles_Simple");
  EXPECT_EQ(LightRed(0, 0), 0) << "status 3 keeps its floor light dark";
  EXPECT_EQ(LightRed(0, 1), 1) << "status 6 shows it after the walls";
  // Element 3 is the red of light 1. It is 0 in the uniform but 1 in the table, because the hook
  // uploads first and shows the light afterwards.
  EXPECT_EQ(F("Lighting_LightArray_RGB0", 6)[3], 0) << "walls are drawn without door floor lights";
  Hook("PixelRender_Tiles_Floor_Lower");
  EXPECT_EQ(F("Lighting_LightArray_RGB0", 6)[3], 1) << "the lower floor is drawn with it";
  // The lower floor works the other way round: upload with the light showing, then hide it in the
  // table. The wall and floor hooks thus depend on running in this order.
  EXPECT_EQ(LightRed(0, 1), 0) << "hidden again after the floor";
}

TEST_F(TileHooks, TheUpperFloorIsDrawnWithoutLowerFloorLightsWhichComeBackAfterwards) {
  Hook("PixelRender_Tiles_Floor_Upper");
  // Element 6 is the red of light 2. The hook hides the light, uploads, and shows it again, so
  // uniform and table differ once more.
  EXPECT_EQ(F("Lighting_LightArray_RGB0", 9)[6], 0) << "the lower torch while the upper floor is set up";
  EXPECT_EQ(LightRed(0, 2), 1) << "visible again afterwards";
  Var(torch_, Lit) = false;
  // Changing Lit does not touch the table, so the light is hidden by hand. If the hook treated
  // this torch like a lit one, it would show the light afterwards and the check would read 1.
  CallScript("Lighting_UpdateLight_Visible", {0, 2, false});
  Hook("PixelRender_Tiles_Floor_Upper");
  EXPECT_EQ(LightRed(0, 2), 0) << "an unlit torch is never switched";
}

TEST_F(TileHooks, OutsideTheNormalDrawEventNoHookDoesAnything) {
  // Another kind of draw event, number 64 instead of 0. The hooks are expected to set no shader
  // and switch no lights.
  Base_EventContextSet({8, 64, -1});
  for (const char* hook : {"PixelRender_Tiles_Simple", "PixelRender_Tiles_Floor_Upper", "PixelRender_Tiles_Ceiling"})
    Hook(hook);
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
  EXPECT_EQ(LightRed(0, 2), 1);
  Base_EventContextSet({8, 0, -1});
  Hook("PixelRender_Tiles_Ceiling");
  // The ceiling asks for lighting but with the second flag off, and brings a room colour of 0.15
  // instead of the default black.
  EXPECT_EQ(I("Lighting_Status", 2), (std::vector<int32_t>{1, 0}));
  EXPECT_FLOAT_EQ(F("Lighting_RoomRGB0", 4)[0], 0.15f);
  // The ceiling hook has left the shader set, so the end hook now has something to reset; still
  // being set afterwards shows that it was skipped.
  Base_EventContextSet({8, 64, -1});
  Hook("PixelRender_Tiles_End");
  EXPECT_NE(Graphics_ShaderCurrent(), nullptr) << "the end hook is skipped too";
  Base_EventContextSet({8, 0, -1});
  Hook("PixelRender_Tiles_End");
  EXPECT_EQ(Graphics_ShaderCurrent(), nullptr);
}

}  // namespace bw::game::pixel_render_test
