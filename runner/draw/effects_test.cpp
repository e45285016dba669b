// Effect descriptions from info texts and from the game data's chunk, effect instances with their
// parameters, layer set-up, the per-frame step and the room broadcasts.

#include "runner/draw/effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/effects_chunk.h"
#include "runner/draw/filter_host.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/base/game_data_view.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/script_array.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/effects_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::effects_test {

// Flattens a number or an array of numbers to doubles, so int32 and real values compare alike;
// tests that care about the stored kind check Kind() separately. A null slot gives an empty list.
std::vector<double> Numbers(const RValue* v) {
  std::vector<double> out;
  if (v == nullptr) return out;
  if (v->Kind() == KIND_ARRAY) {
    for (int32_t i = 0; i < v->arr->length; ++i) {
      const RValue& e = v->arr->elements[i];
      out.push_back(e.Kind() == KIND_INT32 ? e.i32 : e.real);
    }
  } else {
    out.push_back(v->Kind() == KIND_INT32 ? v->i32 : v->real);
  }
  return out;
}

// Eight parameter objects and one stray number. They mix "default" with "defaults", single values
// with arrays, a list shorter than its count, an unknown type, and counts whose product is 10^16,
// far beyond 32 bits.
const char kTintInfo[] = R"({
  "name": "_filter_tint", "displayname": "Tint", "type": "filter",
  "parameters": [
    {"name": "g_TintCol", "type": "float", "elements": 4, "default": [1, 0.5, 0.25, 1]},
    {"name": "g_Strength", "type": "float", "elements": 1, "defaults": 0.5,
     "min": 0, "max": 2, "convertValueToTimeModulated": 2},
    {"name": "g_Steps", "type": "int", "elements": 2, "arraysize": 2, "defaults": [3, 4, 5]},
    {"name": "g_Invert", "type": "bool", "elements": 1, "default": true},
    {"name": "g_Noise", "type": "sampler", "elements": 1, "default": "sprNoSuchSprite",
     "options": "repeat|filter"},
    {"name": "g_Plain", "type": "sampler", "elements": 1},
    7,
    {"name": "g_Unknown", "type": "double", "elements": 1, "default": 9},
    {"name": "g_Huge", "type": "float", "elements": 100000000, "arraysize": 100000000,
     "defaults": [1, 2]}
  ]})";

class Effects : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // The descriptions live in a process-wide registry, so it is emptied before and after each
    // test to keep one test's types out of the next.
    Draw_EffectsResetForTests();
    // The current room is a global; it points at a member of the fixture during the test and must
    // be put back before that member goes.
    savedRoom_ = g_currentRoom;
    g_currentRoom = &room_;
  }
  void TearDown() override {
    RoomLayers_DestroyAll(&room_);
    room_.ClearEffectLayers();
    g_currentRoom = savedRoom_;
    Draw_EffectsResetForTests();
    Draw_ShaderSelectionReset();
    CodeTest::TearDown();
  }
  // A shader of that name in the shader table (never compiled: its uniforms have no handles).
  static void AddShader(const char* name) {
    auto shader = std::make_unique<ShaderAsset>();
    shader->name = name;
    // The table owns the shader. CreateInstance finds it by name, so a filter test has to call
    // this before it asks for an instance.
    Draw_ShaderAssets().push_back(std::move(shader));
  }
  // The fallback becomes the description's name when the text is an object without a "name".
  static EffectDescription Parse(const char* text, const char* fallback = "fallback") {
    EffectDescription d;
    EffectDescription_ParseInfo(&d, text, fallback);
    return d;
  }
  // An effect instance over a plain struct host whose methods record the calls they get.
  static EffectInstance* RecordingEffect(const char* tag) {
    VxObjectBase* host = NewStruct();
    host->SetString("tag", tag, 0);
    for (const char* name : {"step", "room_start", "room_end"}) {
      RValue method;
      method.flags = 0;
      RValue_InitNewMethod(&method);
      // Every host shares this one native function; the tag set above is what tells the recorded
      // calls apart.
      static_cast<CScriptRef*>(method.obj)->builtin = &Record;
      VxObjectBase::SetValue(host, name, &method, 0);
    }
    // No description is given, so this instance does not go through CreateInstance or its
    // parameter defaults.
    return new EffectInstance(host, nullptr);
  }
  static void Record(RValue& result, CInstance* self, CInstance*, int, RValue*) {
    // Logs the tag of whichever host the method was called on, so the list shows both which
    // effects ran and in what order.
    calls.push_back(Value_StringText(VxObjectBase::FindSlotByName(Value_AsObject(self), "tag")));
    Value_InitUndefined(&result);
  }
  // Does by hand what SetupLayerEffect does last: the effect goes on the layer and the layer's id
  // into the room's effect list.
  RoomLayer* LayerWith(int32_t id, const char* name, EffectInstance* fx) {
    RoomLayer* layer = Layers_RoomLayersAddForTests(&room_, id, name, id);
    RValue v = Object(fx);
    layer->SetEffect(v);
    room_.AddEffectLayer(id);
    return layer;
  }

  // Static because Record is a plain function with no access to the fixture. It outlives each
  // test, so tests that read it clear it first.
  static inline std::vector<std::string> calls;
  CRoom room_;
  CRoom* savedRoom_ = nullptr;
};

TEST_F(Effects, InfoTextsDescribeParametersOfEveryType) {
  const EffectDescription d = Parse(kTintInfo);
  EXPECT_EQ(d.name, "_filter_tint");
  EXPECT_EQ(d.displayName, "Tint");
  EXPECT_EQ(d.kind, EffectDescription::kFilter);
  // A filter's target is its name with "_shader" added; an effect's target, checked further down,
  // is the bare name.
  EXPECT_EQ(d.targetName, "_filter_tint_shader");
  ASSERT_EQ(d.parameters.size(), 8u);  // the element that is not an object is skipped

  const EffectParameterInfo& colour = d.parameters[0];
  EXPECT_EQ(colour.type, EffectParameterInfo::kFloat);
  EXPECT_EQ(colour.defaults, (std::vector<double>{1, 0.5, 0.25, 1}));
  const EffectParameterInfo& strength = d.parameters[1];
  // A single number in the text becomes a list of one.
  EXPECT_EQ(strength.defaults, (std::vector<double>{0.5}));
  EXPECT_EQ(strength.min, (std::vector<double>{0}));
  EXPECT_EQ(strength.max, (std::vector<double>{2}));
  // Comes from "convertValueToTimeModulated".
  EXPECT_EQ(strength.period, 2.0f);
  // Four values (2 x 2) from an array of three: the rest are 0.
  EXPECT_EQ(d.parameters[2].type, EffectParameterInfo::kInt);
  EXPECT_EQ(d.parameters[2].defaults, (std::vector<double>{3, 4, 5, 0}));
  EXPECT_EQ(d.parameters[3].type, EffectParameterInfo::kBool);
  EXPECT_EQ(d.parameters[3].defaults, (std::vector<double>{1}));
  const EffectParameterInfo& noise = d.parameters[4];
  EXPECT_EQ(noise.type, EffectParameterInfo::kSampler);
  EXPECT_EQ(noise.defaultTexts, (std::vector<std::string>{"sprNoSuchSprite"}));
  EXPECT_TRUE(noise.repeat);
  EXPECT_TRUE(noise.filter);
  // With no default there is nothing to set, so an instance's host gets no such variable.
  EXPECT_FALSE(d.parameters[5].HasDefaults());
  EXPECT_FALSE(d.parameters[5].repeat);
  // An unknown type is listed with no values.
  EXPECT_EQ(d.parameters[6].type, EffectParameterInfo::kOther);
  EXPECT_FALSE(d.parameters[6].HasDefaults());
  // Counts no shader could declare are not trusted with an allocation.
  EXPECT_EQ(d.parameters[7].Count(), 0);
  EXPECT_FALSE(d.parameters[7].HasDefaults());

  // The text has no name, so the fallback supplies both the name and the script to construct.
  const EffectDescription effect = Parse(R"({"type": "effect"})", "effect_rain");
  EXPECT_EQ(effect.name, "effect_rain");
  EXPECT_EQ(effect.kind, EffectDescription::kEffect);
  EXPECT_EQ(effect.targetName, "effect_rain");
  // Valid JSON that is not an object reports no error; the description stays empty and even the
  // fallback name is not used.
  EXPECT_EQ(Parse(R"(["not", "an object"])").kind, EffectDescription::kNeither);
  EXPECT_EQ(Parse(R"(["not", "an object"])").name, "");
}

TEST_F(Effects, BrokenInfoTextsAreReportedAndDescribeNothing) {
  EffectDescription d;
  // The error is raised before anything is stored, so d still looks newly constructed.
  EXPECT_EQ(code_test::ReportedError([&] { EffectDescription_ParseInfo(&d, "{\"name\": ", "x"); }),
            "JSON parse error");
  EXPECT_EQ(d.kind, EffectDescription::kNeither);
  EXPECT_TRUE(d.name.empty());
  EXPECT_TRUE(d.parameters.empty());
}

TEST_F(Effects, UndescribedTypesGetDescriptionsFromTheirNameOrTheirInfoString) {
  struct Case {
    const char* type;
    int32_t kind;
    const char* target;
  };
  const Case cases[] = {
      {"effect_rain", EffectDescription::kEffect, "effect_rain"},
      {"_effect_snow", EffectDescription::kEffect, "_effect_snow"},
      {"_filter_blur", EffectDescription::kFilter, "_filter_blur_shader"},
      {"glow", EffectDescription::kFilter, "glow_shader"},
  };
  for (const Case& c : cases) {
    const EffectDescription* d = EffectsManager::GetDescription(c.type);
    EXPECT_EQ(d->kind, c.kind) << c.type;
    EXPECT_EQ(d->targetName, c.target) << c.type;
    EXPECT_EQ(d->name, c.type);
    // The first call registers what it derived from the name, so the second must return the same
    // address.
    EXPECT_EQ(EffectsManager::GetDescription(c.type), d) << "kept once made";
  }
  // The name "wobble" alone would give the display name "wobble"; seeing "Tint" proves the global
  // info string was found and parsed.
  Value_GlobalObject()->SetString("wobble_info", kTintInfo, 0);
  const EffectDescription* d = EffectsManager::GetDescription("wobble");
  EXPECT_EQ(d->displayName, "Tint");
  EXPECT_EQ(d->parameters.size(), 8u);
}

TEST_F(Effects, ADescriptionRegisteredAgainKeepsItsRecord) {
  EffectsManager::AddDescription("_filter_tint", Parse(R"({"name": "_filter_tint", "type": "filter"})"));
  // This pointer stands for one held by a live instance; it must survive both the growth and the
  // second registration.
  const EffectDescription* first = EffectsManager::GetDescription("_filter_tint");
  // Enough other types to make the map grow twice, then the first one described again.
  for (int i = 0; i < 12; ++i)
    EffectsManager::AddDescription(("_filter_" + std::to_string(i)).c_str(), EffectDescription());
  EffectsManager::AddDescription("_filter_tint", Parse(kTintInfo));
  EXPECT_EQ(EffectsManager::GetDescription("_filter_tint"), first);
  // The old pointer shows the new eight parameters, so the record was overwritten in place.
  EXPECT_EQ(first->parameters.size(), 8u);
  // Had the map lost one of these, GetDescription would have derived a filter from the "_filter_"
  // name instead of returning the empty description.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(EffectsManager::GetDescription(("_filter_" + std::to_string(i)).c_str())->kind,
              EffectDescription::kNeither);
}

TEST_F(Effects, FiltersStartWithTheirDefaultsAndTakeRoomDataParameters) {
  AddShader("_filter_tint_shader");
  EffectsManager::AddDescription("_filter_tint", Parse(kTintInfo));
  EffectInstance* fx = EffectsManager::CreateInstance("_filter_tint");
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->host->objectKind, OBJECT_KIND_FILTER_HOST);
  EXPECT_STREQ(fx->host->className, "FilterHost");
  EXPECT_STREQ(fx->host->prototype->className, "FilterHostPrototype");
  VxObjectBase* host = fx->host;
  auto member = [&](const char* name) { return VxObjectBase::FindSlotByName(host, name); };
  EXPECT_EQ(Numbers(member("g_TintCol")), (std::vector<double>{1, 0.5, 0.25, 1}));
  EXPECT_EQ(member("g_Strength")->Kind(), KIND_REAL);
  // Two elements times an array size of two makes four values; the three given are padded with a
  // 0.
  EXPECT_EQ(Numbers(member("g_Steps")), (std::vector<double>{3, 4, 5, 0}));
  EXPECT_EQ(member("g_Steps")->arr->elements[0].Kind(), KIND_INT32);
  EXPECT_EQ(member("g_Invert")->Kind(), KIND_INT32);
  // Bools are stored as int32, so true reads back as 1.
  EXPECT_EQ(member("g_Invert")->i32, 1);
  // A sampler's text is a sprite name; one that matches no sprite is stored as -1.
  EXPECT_EQ(Numbers(member("g_Noise")), (std::vector<double>{-1}));
  EXPECT_FALSE(VxObjectBase::HasVariable(host, "g_Plain"));
  EXPECT_EQ(member("bwAffectsSingleLayerOnly")->i32, 0);
  for (const char* m : {"cleanup", "step", "layer_begin", "layer_end", "room_start", "room_end",
                        "@@Dispose@@"})
    EXPECT_TRUE(Value_IsMethodValue(member(m))) << m;

  const float floats[] = {0.25f, 0.75f};
  fx->SetParameterFromData("g_TintCol", EffectParameterInfo::kFloat, 2, floats);
  // The array takes the length of the data, two, not the four elements the description declares.
  EXPECT_EQ(Numbers(member("g_TintCol")), (std::vector<double>{0.25, 0.75}));
  const int32_t ints[] = {-7};
  // A single value is stored as a plain number, replacing the four-element array that was there.
  fx->SetParameterFromData("g_Steps", EffectParameterInfo::kInt, 1, ints);
  EXPECT_EQ(member("g_Steps")->Kind(), KIND_INT32);
  EXPECT_EQ(member("g_Steps")->i32, -7);
  // Bool data is passed as bytes, unlike the four-byte values of the int and float cases.
  const uint8_t flag = 0;
  fx->SetParameterFromData("g_Invert", EffectParameterInfo::kBool, 1, &flag);
  EXPECT_EQ(member("g_Invert")->i32, 0);
  const char* names[] = {"sprNone"};
  fx->SetParameterFromData("g_Noise", EffectParameterInfo::kSampler, 1, names);
  EXPECT_EQ(Numbers(member("g_Noise")), (std::vector<double>{-1}));

  // Three ways to get null: a derived filter with no shader in the table, a derived effect with no
  // script, and no name at all.
  EXPECT_EQ(EffectsManager::CreateInstance("_filter_without_shader"), nullptr);
  EXPECT_EQ(EffectsManager::CreateInstance("effect_without_script"), nullptr);
  EXPECT_EQ(EffectsManager::CreateInstance(nullptr), nullptr);
}

TEST_F(Effects, SerialNumbersWrapFromTheLargestInt32ToZero) {
  AddShader("glow_shader");
  // Sets the counter to the last int32 value: the first instance takes it, and the next must get 0
  // rather than a negative number.
  Draw_EffectInstanceNextSerial() = INT32_MAX;
  EXPECT_EQ(EffectsManager::CreateInstance("glow")->serial, INT32_MAX);
  EXPECT_EQ(EffectsManager::CreateInstance("glow")->serial, 0);
}

TEST_F(Effects, LayersGetTheirEffectFromRoomDataOrFromTheirName) {
  AddShader("_filter_tint_shader");
  AddShader("_filter_glow_shader");
  EffectsManager::AddDescription("_filter_tint", Parse(kTintInfo));

  RoomLayer* recorded = Layers_RoomLayersAddForTests(&room_, 1, "Background", 10);
  recorded->effectInfo = new LayerEffectInfo();
  recorded->effectInfo->typeName = "_filter_tint";
  recorded->effectInfo->singleLayerOnly = true;
  // The type is left at its default, which sends the values down the numbers path of
  // SetupLayerEffect.
  LayerEffectParam colour;
  colour.name = "g_TintCol";
  colour.numbers = {0.5f, 0.25f, 0, 1};
  LayerEffectParam noise;
  noise.name = "g_Noise";
  noise.type = EffectParameterInfo::kSampler;
  noise.texts = {"sprMissing"};
  recorded->effectInfo->params = {colour, noise};
  // Has no effectInfo, so the type "_filter_glow" comes from the layer's name and needs the shader
  // "_filter_glow_shader" added above.
  RoomLayer* named = Layers_RoomLayersAddForTests(&room_, 2, "filter_glow", 20);
  // Becomes "_filter_nothing", whose shader is not in the table, so creation fails and the layer
  // stays without an effect.
  RoomLayer* unshaded = Layers_RoomLayersAddForTests(&room_, 3, "filter_nothing", 30);
  RoomLayer* plain = Layers_RoomLayersAddForTests(&room_, 4, "Instances", 40);
  for (RoomLayer* l : {recorded, named, unshaded, plain}) EffectsManager::SetupLayerEffect(&room_, l);

  ASSERT_TRUE(FX_IsEffectInstance(&recorded->effect));
  VxObjectBase* host = FX_GetFilterHost(&recorded->effect);
  EXPECT_EQ(Numbers(VxObjectBase::FindSlotByName(host, "g_TintCol")),
            (std::vector<double>{0.5, 0.25, 0, 1}));
  EXPECT_EQ(Numbers(VxObjectBase::FindSlotByName(host, "g_Noise")), (std::vector<double>{-1}));
  // CreateInstance sets 0 first; the 1 shows that the recorded setting is applied after it.
  EXPECT_EQ(VxObjectBase::FindSlotByName(host, "bwAffectsSingleLayerOnly")->i32, 1);
  ASSERT_TRUE(FX_IsEffectInstance(&named->effect));
  EXPECT_EQ(static_cast<EffectInstance*>(named->effect.obj)->description->name, "_filter_glow");
  EXPECT_EQ(VxObjectBase::FindSlotByName(FX_GetFilterHost(&named->effect), "bwAffectsSingleLayerOnly")->i32, 0);
  EXPECT_EQ(unshaded->effect.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(plain->effect.Kind(), KIND_UNDEFINED);
  // The two layers that got no effect return early and so never enter the list.
  EXPECT_EQ(room_.effectLayers, (std::vector<int32_t>{1, 2}));
}

TEST_F(Effects, TheStepEnablesLayersAndStepsEachEffectOncePerFrame) {
  calls.clear();
  EffectInstance* shared = RecordingEffect("shared");
  LayerWith(1, "a", shared);
  // The same instance sits on two layers, so it would run twice if the step did not compare its
  // last stepped frame with the current one.
  LayerWith(2, "b", shared);
  RoomLayer* hidden = LayerWith(3, "c", RecordingEffect("hidden"));
  hidden->visible = false;
  RoomLayer* disabled = LayerWith(4, "d", RecordingEffect("disabled"));
  // This is the requested state; effectEnabled takes it over when the step runs, which is why the
  // test checks it afterwards.
  disabled->effectToBeEnabled = false;

  EffectsManager::Step(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"shared"}));
  EXPECT_FALSE(disabled->effectEnabled);
  // The frame counter was reset in SetUp, so the first step counts as frame 0.
  EXPECT_EQ(shared->lastSteppedFrame, 0);
  disabled->effectToBeEnabled = true;
  calls.clear();
  EffectsManager::Step(nullptr);
  // In frame 1 the shared effect is due again, and the layer just enabled is stepped in the same
  // call that enables it.
  EXPECT_EQ(calls, (std::vector<std::string>{"shared", "disabled"}));
  EXPECT_EQ(EffectsManager::FrameCounter(), 2);
}

TEST_F(Effects, RoomEventsReachTheHostsThatHaveThem) {
  calls.clear();
  LayerWith(1, "a", RecordingEffect("first"));
  LayerWith(2, "b", new EffectInstance(NewStruct(), nullptr));  // no room methods
  RoomLayer* hidden = LayerWith(3, "c", RecordingEffect("hidden"));
  hidden->visible = false;
  Layers_RoomLayersAddForTests(&room_, 5, "gone", 50);
  room_.AddEffectLayer(5);  // a layer with no effect value
  room_.AddEffectLayer(99);  // a layer that is not there

  // With a null room the event goes to the current room, and false lets it reach hidden layers
  // too. The layers without an effect, a method or a record are passed over.
  FX_BroadcastRoomEvent("room_start", nullptr, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "hidden"}));
  calls.clear();
  // With true, hidden layers are left out, so one call is recorded.
  FX_BroadcastRoomEvent("room_end", &room_, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // With neither an argument nor a current room there is nothing to walk, and the call must simply
  // return.
  g_currentRoom = nullptr;
  FX_BroadcastRoomEvent("room_start", nullptr, false);
  EXPECT_TRUE(calls.empty());
}

TEST(EffectTime, ValuesWithAPeriodFollowTheClock) {
  struct Case {
    double value;
    float period;
    double seconds;
    double expected;
  };
  // The results are the fraction of value * seconds / period, with the sign kept: 0.5 * 3 / 2 =
  // 0.75, and 1 * 5 / 2 = 2.5 gives 0.5. A period of 0 returns the value unchanged.
  const Case cases[] = {
      {0.5, 2, 3, 0.75}, {-0.5, 2, 3, -0.75}, {0.5, 0, 3, 0.5}, {0, 2, 3, 0}, {1, 2, 5, 0.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Draw_EffectTimeModulate(c.value, c.period, c.seconds), c.expected)
        << c.value << " " << c.period << " " << c.seconds;
}

// The FEDS chunk as the data-file writer makes it, read back; damaged chunks end the load.
class EffectsChunk : public Effects {
 protected:
  // A failed ASSERT_TRUE returns from this function alone, so a caller that must stop as well
  // wraps the call in ASSERT_NO_FATAL_FAILURE.
  void Load(const std::vector<uint8_t>& file) {
    uint32_t body = 0, length = 0;
    ASSERT_TRUE(datawin::FindWrittenChunk(file, "FEDS", &body, &length));
    // The view covers the whole file, not just the chunk, because entry and text offsets count
    // from the start of the file.
    const ChunkView c(file.data(), static_cast<uint32_t>(file.size()), body, length, "FEDS");
    Effects_LoadChunk(c);
  }
  static std::vector<uint8_t> Written(const std::vector<datawin::EffectDescriptionRecord>& records) {
    datawin::Writer w;
    datawin::WriteEffectsChunk(w, records);
    return w.Finish();
  }
};

TEST_F(EffectsChunk, WrittenDescriptionsAreReadBack) {
  ASSERT_NO_FATAL_FAILURE(Load(Written({{"_filter_tint", kTintInfo},
                                        {"effect_rain", R"({"name": "effect_rain", "type": "effect"})"}})));
  const EffectDescription* tint = EffectsManager::GetDescription("_filter_tint");
  EXPECT_EQ(tint->displayName, "Tint");
  EXPECT_EQ(tint->parameters.size(), 8u);
  EXPECT_EQ(EffectsManager::GetDescription("effect_rain")->kind, EffectDescription::kEffect);
  AddShader("_filter_tint_shader");
  EXPECT_NE(EffectsManager::CreateInstance("_filter_tint"), nullptr);

  // An info text that is not JSON is reported; its type is described by nothing.
  const std::vector<uint8_t> broken = Written({{"_filter_broken", "{\"type\": "}});
  // The file's structure is sound here, so the failure comes from the JSON parser and not from the
  // offset checks.
  EXPECT_EQ(code_test::ReportedError([&] { Load(broken); }), "JSON parse error");
}

TEST_F(EffectsChunk, DamagedChunksAreRefused) {
  const std::vector<uint8_t> good = Written({{"_filter_tint", kTintInfo}});
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(good, "FEDS", &body, &length));
  auto put = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); };
  uint32_t entry = 0;
  // The first entry's offset follows the unread word and the count, hence body + 8. The entry
  // itself holds the name offset and, four bytes on, the info offset.
  std::memcpy(&entry, good.data() + body + 8, 4);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // Each case changes one word. A count of 1000 would need 4000 bytes of offsets, and an entry at
  // size - 4 has four of its eight bytes left.
  const Case cases[] = {
      {"count beyond the body", body + 4, 1000},
      {"an entry offset of 0", body + 8, 0},
      {"an entry outside the file", body + 8, static_cast<uint32_t>(good.size() - 4)},
      {"a name outside the file", entry, static_cast<uint32_t>(good.size() + 16)},
      {"a missing info text", entry + 4, 0},
      {"an info text with no end", entry + 4, static_cast<uint32_t>(good.size() - 1)},
  };
  for (const Case& c : cases) {
    // A fresh copy each time, so every kind of damage is tested alone.
    std::vector<uint8_t> file = good;
    put(file, c.at, c.value);
    // The text starts at the file's last byte; overwriting that byte leaves no terminator before
    // the end.
    if (c.at == entry + 4 && c.value == good.size() - 1) file.back() = 'x';
    EXPECT_THROW(Load(file), GameDataError) << c.what;
  }
  // Three bytes cannot hold the count at body offset 4, so the very first read must throw.
  const uint8_t tooShort[] = {1, 0, 0};
  const ChunkView small(tooShort, 3, 0, 3, "FEDS");
  EXPECT_THROW(Effects_LoadChunk(small), GameDataError);
}

}  // namespace bw::effects_test
