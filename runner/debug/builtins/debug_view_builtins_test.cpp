/*
 * Calls the debug-view built-ins the way a script would and checks the overlay model they leave
 * behind. The first fixture sets up a panel instance, a global object and three registered
 * functions. Its helpers run one call, turn a thrown error into text, and build dbgrefs and arrays
 * as arguments. The tests then read views, sections and controls straight from the overlay, and
 * dbgrefs from their table. That state is global, so each fixture clears what it uses both before
 * and after a test. The second fixture does the same for the font queue, with files in the save
 * and game folders.
 */
#include "runner/debug/builtins/debug_view_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/debug/windows/debug_overlay.h"
#include "runner/debug/windows/debug_view_model.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw::debug_view_builtins_test {

using testing_io::Num;
using testing_io::Str;
using testing_io::Undef;

// Only the registration of f0 to f2 matters to the tests, so the body does nothing.
void Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

class DebugViews : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    // Views and the hidden-global counter outlive a test, so both start afresh here; the button
    // test expects names numbered from 0.
    Debug_OverlayClearViews();
    Debug_ViewResetHiddenGlobalCounter();
    global_ = new VxObjectBase(3, KIND_UNSET);
    g_globalObject = global_;
    // The button test passes 0, 1 and 2 as functions, so these three must get the first numbers in
    // the registry.
    for (const char* name : {"f0", "f1", "f2"}) Function_Add(name, &Nothing, 0);
    self_ = AddInstance(AddObject(1, "oPanel"), 100001);
  }
  void TearDown() override {
    Debug_OverlayClearViews();
    Function_Clear();
    // The global pointer is cleared before the object goes, so that it never points at freed
    // memory.
    g_globalObject = nullptr;
    delete global_;
    World::TearDown();
  }

  // One call with the panel instance as self; the reported error's text, "" when none.
  std::string Call(BuiltinRoutine fn, std::vector<RValue> args, RValue* result = nullptr) {
    // The result starts as undefined, so a built-in that writes nothing still leaves a valid value
    // to hand on or release.
    RValue out;
    out.flags = 0;
    Value_InitUndefined(&out);
    std::string error;
    try {
      fn(out, self_, self_, int(args.size()), args.data());
    } catch (const VxBWSException& e) {
      // Reported errors arrive here as exceptions; their message becomes the return value, so a
      // test can compare it as plain text.
      error = testing_io::ThrownMessage(e.Value());
    }
    // Arguments are released after a failed call too, because the exception has already been
    // caught.
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    // With a result pointer the value passes to the caller unreleased, and whatever the pointer
    // held before is overwritten without a release.
    if (result != nullptr) *result = out;
    else RValue_ReleaseIfRef(&out);
    return error;
  }
  // A dbgref made by ref_create.
  RValue Ref(std::vector<RValue> args) {
    RValue r;
    EXPECT_EQ(Call(&ref_create, std::move(args), &r), "");
    EXPECT_EQ(r.Kind(), uint32_t(KIND_REF));
    return r;
  }
  // A ref packs two halves into i64: the handle type in the upper 32 bits and the table index in
  // the lower 32. This keeps the lower half.
  static int32_t RefIndex(const RValue& r) { return int32_t(uint32_t(uint64_t(r.i64) & 0xFFFFFFFFu)); }
  // Builds a script array with the items at 0, 1, 2 and so on. The helper's own hold on each item
  // is dropped once it is stored, and Call releases the array when it is passed as an argument.
  static RValue Array(std::vector<RValue> items) {
    RValue a;
    a.kind = KIND_ARRAY;
    a.flags = 0;
    a.arr = ScriptArray_Create();
    for (size_t i = 0; i < items.size(); ++i) {
      RValue_SetIndexed(&a, &items[i], nullptr, int32_t(i));
      RValue_ReleaseIfRef(&items[i]);
    }
    return a;
  }
  // Controls of the last section in the last view. Both must exist, since back() on an empty
  // vector is undefined behaviour; call it only after a built-in has added a section or a control.
  static const std::vector<std::unique_ptr<DBGControl>>& Controls() {
    return Debug_OverlayViews().back()->sections.back()->controls;
  }

  // Owned by the fixture: created in SetUp and deleted in TearDown.
  VxObjectBase* global_ = nullptr;
  CInstance* self_ = nullptr;
};

TEST_F(DebugViews, AViewWithNameAndVisibilityTakesTheDefaultPlaceAndSize) {
  RValue view;
  ASSERT_EQ(Call(&dbg_view, {Str("Stats"), Num(1)}, &view), "");
  ASSERT_EQ(view.Kind(), uint32_t(KIND_PTR));
  const DBGView* v = Debug_OverlayViews().back().get();
  // The handle a script gets is the address of the view itself.
  EXPECT_EQ(view.ptr, v);
  EXPECT_EQ(v->name, "Stats");
  EXPECT_EQ((std::vector<int32_t>{v->x, v->y, v->width, v->height}), (std::vector<int32_t>{-1, -1, 500, 400}));
  RValue placed;
  // An undefined argument counts like a missing one: y stays -1 and the absent height stays 400,
  // while x and width take 10 and 30.
  Call(&dbg_view, {Str("Placed"), Num(0), Num(10), Undef(), Num(30)}, &placed);
  const DBGView* p = Debug_OverlayViews().back().get();
  EXPECT_EQ((std::vector<int32_t>{p->x, p->y, p->width, p->height}), (std::vector<int32_t>{10, -1, 30, 400}));

  RValue exists;
  Call(&dbg_view_exists, {view}, &exists);
  EXPECT_EQ(exists.real, 1.0);
  Call(&dbg_view_delete, {view});
  // The handle still holds the old address, so the view has to be looked up among the living ones
  // to get 0 here.
  Call(&dbg_view_exists, {view}, &exists);
  EXPECT_EQ(exists.real, 0.0);
  Call(&dbg_view_delete, {Num(3)});  // not a pointer: ignored
  EXPECT_EQ(Debug_OverlayViews().size(), 1u);
}

TEST_F(DebugViews, SectionsBelongToTheLastViewAndOnlyPointersNameThem) {
  RValue section;
  // No view exists yet, so the section brings a view named "Default" into being.
  Call(&dbg_section, {Str("Player")}, &section);
  ASSERT_EQ(Debug_OverlayViews().size(), 1u);
  EXPECT_EQ(Debug_OverlayViews()[0]->name, "Default");
  EXPECT_TRUE(Debug_OverlayViews()[0]->sections[0]->open);
  RValue closed;
  Call(&dbg_section, {Str("Hidden"), Num(0)}, &closed);
  EXPECT_FALSE(Debug_OverlayViews()[0]->sections[1]->open);
  RValue answer;
  Call(&dbg_section_exists, {section}, &answer);
  EXPECT_EQ(answer.real, 1.0);
  // The very address of a living section, passed as a number, so only the kind of the value can
  // make the answer 0.
  Call(&dbg_section_exists, {Num(double(reinterpret_cast<uintptr_t>(section.ptr)))}, &answer);
  EXPECT_EQ(answer.real, 0.0);  // a number is not a section
  Call(&dbg_section_delete, {section});
  Call(&dbg_section_exists, {section}, &answer);
  EXPECT_EQ(answer.real, 0.0);
}

TEST_F(DebugViews, RefsNameVariablesElementsAndMembers) {
  // The first argument -1 resolves to the calling instance, as the check of the owner's target
  // shows.
  RValue hp = Ref({Num(-1), Str("hp")});
  const DbgRef* r = Debug_DbgRefGet(RefIndex(hp));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(uint32_t(uint64_t(hp.i64) >> 32), uint32_t(kHandleDbgRef));
  EXPECT_EQ(r->name, "hp");
  EXPECT_EQ(r->variableId, Variable_GetOrAddId("hp"));
  ASSERT_NE(r->owner, nullptr);
  EXPECT_EQ(r->owner->target, static_cast<VxObjectBase*>(self_));

  const RValue element = Ref({hp, Num(2)});
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(element))->name, "hp@2");
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(element))->index, 2);
  // With two numbers after the ref, the index kept is the last one, 5.
  const RValue fifth = Ref({hp, Num(0), Num(5)});
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(fifth))->index, 5);
  // An element can be indexed by another dbgref. The name joins both, "hp" + "@" + "hp@2", and
  // indexRef keeps the table index of the inner ref.
  const RValue byRef = Ref({hp, element});
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(byRef))->name, "hp@hp@2");
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(byRef))->indexRef, RefIndex(element));
  // A text after a dbgref names a member: the new ref has the member's variable id and points back
  // to hp through parent.
  const RValue member = Ref({hp, Str("armour")});
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(member))->variableId, Variable_GetOrAddId("armour"));
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(member))->parent, RefIndex(hp));
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(member))->name, "hp.armour");
  EXPECT_EQ(Debug_DbgRefGet(RefIndex(Ref({hp, Str("speed"), Num(1)})))->name, "hp.speed@1");

  RValue layer;
  Value_InitRef(&layer, kHandleLayer, 3);
  EXPECT_EQ(Call(&ref_create, {layer, Str("x")}), "argument 0 invalid handle, expecting dbgref got layer");
  EXPECT_EQ(Call(&ref_create, {hp, layer}), "argument 1 invalid handle, expecting dbgref got layer");
  // The world holds object 1 and instance 100001, so 555 finds no owner.
  EXPECT_EQ(Call(&ref_create, {Num(555), Str("x")}), "Unable to create a ref");
}

TEST_F(DebugViews, ButtonsKeepEachFunctionInAHiddenGlobalOfItsOwn) {
  EXPECT_EQ(Call(&dbg_button, {Str("A"), Num(0)}), "");
  EXPECT_EQ(Call(&dbg_button, {Str("B"), Num(1), Num(80)}), "");
  const RValue sprite = Ref({Num(-1), Str("sprite_index")});
  const RValue frame = Ref({Num(-1), Str("image_index")});
  // No view or section was made in this test; the controls still find a place, which Controls()
  // then reads.
  EXPECT_EQ(Call(&dbg_sprite_button, {Num(2), sprite, frame}), "");
  ASSERT_EQ(Controls().size(), 3u);
  const DBGControl& a = *Controls()[0];
  EXPECT_EQ(a.kind, DBGControlKind::kButton);
  EXPECT_EQ(a.integers, (std::vector<int64_t>{150, 25}));
  // Only the width was given, so the height keeps its default of 25.
  EXPECT_EQ(Controls()[1]->integers, (std::vector<int64_t>{80, 25}));
  // The colour is stored signed: 0xFF000000 as an int32_t is -16777216, and that is the number
  // widened to 64 bits.
  EXPECT_EQ(Controls()[2]->integers, (std::vector<int64_t>{0, 0, 0, 0, 0, 0, int32_t(0xFF000000u), -1}));
  const char* hidden[] = {"@@DbgRef0@@", "@@DbgRef1@@", "@@DbgRef2@@"};
  // The first ref of each kind of button is the one that leads to its function.
  const int32_t refs[] = {Controls()[0]->refs[0], Controls()[1]->refs[0], Controls()[2]->refs[0]};
  for (int i = 0; i < 3; ++i) {
    const DbgRef* r = Debug_DbgRefGet(refs[i]);
    EXPECT_EQ(r->name, hidden[i]);
    const RValue* stored = global_->FindMapSlot(r->variableId);
    ASSERT_NE(stored, nullptr) << hidden[i];
    EXPECT_EQ(stored->real, double(i)) << hidden[i];  // each button its own function
  }
  // The position in the message is that of the function argument: 1 for dbg_button, which has the
  // label first, and 0 for dbg_sprite_button.
  EXPECT_EQ(Call(&dbg_button, {Str("C"), Num(77)}), "argument 1 needs to be function");
  EXPECT_EQ(Call(&dbg_sprite_button, {Num(-3), sprite, frame}), "argument 0 needs to be function");
  EXPECT_EQ(Call(&dbg_button, {Str("D"), Str("not a function")}), "");  // no control
  EXPECT_EQ(Controls().size(), 3u);
}

TEST_F(DebugViews, ControlsTakeADbgrefOrAnArrayOfThemAndTheirDefaults) {
  const RValue x = Ref({Num(-1), Str("x")});
  const RValue y = Ref({Num(-1), Str("y")});
  Call(&dbg_checkbox, {x, Str("X on")});
  Call(&dbg_watch, {Array({x, y, Num(4)})});  // the number gets no control
  Call(&dbg_text_input, {x});
  Call(&dbg_slider, {y, Undef(), Num(10)});
  Call(&dbg_slider_int, {x, Num(1), Num(5), Str("n"), Num(2)});
  Call(&dbg_sprite, {Array({x, y}), Array({y, x}), Str("pair")});
  Call(&dbg_text, {Num(12)});
  Call(&dbg_text_separator, {Str("--"), Array({x, y}), Num(1)});
  // Arrays give one control per dbgref: checkbox 1, watch 2, text input 1, slider 1, integer
  // slider 1, sprite 2, text 1 and separator 2 make 11.
  ASSERT_EQ(Controls().size(), 11u);
  EXPECT_EQ(Controls()[0]->label, "X on");
  EXPECT_EQ(Controls()[1]->kind, DBGControlKind::kWatch);
  EXPECT_FALSE(Controls()[1]->hasLabel);
  EXPECT_EQ(Controls()[2]->refs[0], RefIndex(y));
  EXPECT_EQ(Controls()[3]->text, "s");
  // The undefined minimum gives the first number, the given 10 the second, and the missing fifth
  // argument the -1.
  EXPECT_EQ(Controls()[4]->reals, (std::vector<double>{2.2250738585072014e-308, 10, -1}));
  EXPECT_EQ(Controls()[5]->kind, DBGControlKind::kSliderInt);
  EXPECT_EQ(Controls()[5]->reals, (std::vector<double>{1, 5, 2}));
  // Two arrays are paired by position: the first sprite control joins x with y, the second y with
  // x.
  EXPECT_EQ(Controls()[6]->refs, (std::vector<int32_t>{RefIndex(x), RefIndex(y)}));
  EXPECT_EQ(Controls()[6]->integers, (std::vector<int64_t>{-1, -1}));
  // A plain value becomes the label as text and needs no ref.
  EXPECT_EQ(Controls()[8]->label, "12");
  EXPECT_TRUE(Controls()[8]->refs.empty());
  EXPECT_EQ(Controls()[10]->integers, (std::vector<int64_t>{1}));

  RValue bad;
  Value_InitRef(&bad, kHandleDbgRef, 9999);
  EXPECT_NE(Call(&dbg_checkbox, {bad}), "");  // out of the table: reported
  EXPECT_EQ(Controls().size(), 11u);
}

TEST_F(DebugViews, DropDownsTakeASpecifierOrValuesWithLabels) {
  const RValue mode = Ref({Num(-1), Str("mode")});
  Call(&dbg_drop_down, {mode, Str("up,mid:5,down"), Str("Mode")});
  Call(&dbg_drop_down, {mode, Array({Num(10), Num(20)}), Array({Str("ten"), Str("twenty")}), Str("Pick")});
  Call(&dbg_drop_down, {mode, Array({Num(1), Num(2), Num(3)})});
  ASSERT_EQ(Controls().size(), 3u);
  EXPECT_EQ(Controls()[0]->kind, DBGControlKind::kDropDownSpec);
  EXPECT_EQ(Controls()[0]->text, "up,mid:5,down");
  EXPECT_EQ(Controls()[0]->label, "Mode");
  EXPECT_EQ(Controls()[1]->names, (std::vector<std::string>{"ten", "twenty"}));
  EXPECT_EQ(Controls()[1]->values[1].real, 20);
  EXPECT_EQ(Controls()[1]->label, "Pick");
  // Without a label array, the entries are named by the text of their values.
  EXPECT_EQ(Controls()[2]->names, (std::vector<std::string>{"1", "2", "3"}));
  // A specifier already carries its own names, so a label array beside it is refused and no
  // control is added.
  EXPECT_EQ(Call(&dbg_drop_down, {mode, Str("a,b"), Array({Str("A"), Str("B")})}),
            "dbg_drop_down :: when value array is not provided, label array is not supported.");
  EXPECT_EQ(Controls().size(), 3u);
}

// The variadic built-ins never read past the arguments they were given.
TEST_F(DebugViews, TooFewArgumentsAreReportedAndAddNothing) {
  struct Case {
    BuiltinRoutine fn;
    int given;
    const char* name;
  } cases[] = {{&dbg_view, 1, "dbg_view"},       {&dbg_section, 0, "dbg_section"},
               {&dbg_button, 1, "dbg_button"},   {&dbg_sprite_button, 2, "dbg_sprite_button"},
               {&dbg_checkbox, 0, "dbg_checkbox"}, {&dbg_slider, 0, "dbg_slider"},
               {&dbg_sprite, 1, "dbg_sprite"},   {&dbg_drop_down, 1, "dbg_drop_down"},
               {&ref_create, 1, "ref_create"},   {&ref_create, 0, "ref_create"}};
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (int i = 0; i < c.given; ++i) args.push_back(Str("a"));
    EXPECT_EQ(Call(c.fn, args), std::string("incorrect number of arguments to ") + c.name) << c.name << c.given;
  }
  // Not even the default view may appear, so the count has to be checked before a view or section
  // is made.
  EXPECT_TRUE(Debug_OverlayViews().empty());
}

TEST_F(DebugViews, TheFamilyIsRegisteredWithItsArgumentCounts) {
  // Drops f0 to f2, so that whatever is found below comes from the registration under test.
  Function_Clear();
  Debug_ViewBuiltinsRegister();
  struct Case {
    const char* name;
    // A count of -1 marks a built-in that takes a varying number of arguments.
    int argc;
  } cases[] = {{"dbg_view", -1}, {"dbg_view_delete", 1}, {"dbg_same_line", 0}, {"dbg_text", 1},
               {"dbg_color", -1}, {"ref_create", -1}, {"dbg_add_font_glyphs", -1}};
  for (const Case& c : cases) {
    int id = -1;
    ASSERT_TRUE(Function_Find(c.name, &id)) << c.name;
    EXPECT_EQ(g_builtinFunctions.entries[id].argc, c.argc) << c.name;
  }
}

}  // namespace bw::debug_view_builtins_test

namespace bw::debug_view_builtins_test {

class DebugViewFonts : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    // Cleared before and after each test, because the queue is global and the test counts its
    // entries.
    Debug_OverlayClearFontQueue();
  }
  void TearDown() override {
    Debug_OverlayClearFontQueue();
    GameFolders::TearDown();
  }
};

// A font file is read from the save area when it is there, else from the game's bundle; a
// missing one queues nothing.
TEST_F(DebugViewFonts, FontFilesComeFromTheSaveAreaFirstThenTheBundle) {
  // The two copies differ in content, so the queued bytes tell which folder was read.
  Write(game_ + "both.ttf", "bundle");
  Write(save_ + "both.ttf", "saved");
  Write(game_ + "only.ttf", "shipped");
  testing_io::Invoke(&dbg_add_font_glyphs, {testing_io::Str("both.ttf")});
  testing_io::Invoke(&dbg_add_font_glyphs, {testing_io::Str("only.ttf"), testing_io::Num(12), testing_io::Num(2)});
  testing_io::Invoke(&dbg_add_font_glyphs, {testing_io::Str("none.ttf")});
  const std::vector<FontGlyphRequest>& queue = Debug_OverlayFontGlyphQueue();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(std::string(queue[0].bytes.begin(), queue[0].bytes.end()), "saved");
  // Size and range were left out, which gives the defaults 8 and -1.
  EXPECT_EQ((std::vector<int32_t>{queue[0].size, queue[0].range}), (std::vector<int32_t>{8, -1}));
  EXPECT_EQ(std::string(queue[1].bytes.begin(), queue[1].bytes.end()), "shipped");
  EXPECT_EQ((std::vector<int32_t>{queue[1].size, queue[1].range}), (std::vector<int32_t>{12, 2}));
}

}  // namespace bw::debug_view_builtins_test
