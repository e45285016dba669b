/*
 * Runs the debug views against an instance in a test world: refs are resolved to its variables,
 * controls are added, a section is copied and pasted, and one frame is drawn. The views live in
 * process-wide storage, so the fixture clears them before and after each test. Refs are not
 * cleared and their ids keep growing, so the tests work with the ids they are given and not with
 * fixed numbers.
 */
#include "runner/debug/windows/debug_view_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/debug/windows/debug_view_model.h"
#include "runner/debug/overlay/debug_window.h"
#include "tests/fixtures/runner/debug/overlay/overlay_gui_test_support.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw::debug_view_control_test {

using testing_io::Num;

class DebugViewControls : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    Debug_OverlayClearViews();
    self_ = AddInstance(AddObject(1, "oPanel"), 100001);
  }
  void TearDown() override {
    // Controls release the values they hold when destroyed, so the views go while the world still
    // exists.
    Debug_OverlayClearViews();
    World::TearDown();
  }

  int32_t Var(const char* name) { return Variable_GetOrAddId(name); }
  // ARRAY_INDEX_NONE sets the variable itself; an index from 0 sets one element of an array
  // variable.
  void Set(const char* name, int32_t index, double value) {
    RValue v = Num(value);
    Variable_SetOnObject(AsObject(), Var(name), index, &v);
  }
  VxObjectBase* AsObject() { return reinterpret_cast<VxObjectBase*>(self_); }
  // Each call registers a new ref, even for a variable that already has one, so two ids can lead
  // to the same value.
  int32_t Root(const char* name, int32_t index = kDbgRefNoIndex) {
    return DbgRef_CreateRoot(name, AsObject(), Var(name), index);
  }
  // The ref's value as a real, or NaN when it does not read.
  double Read(int32_t ref) {
    RValue v;
    v.flags = 0;
    // NaN equals nothing, so a ref that fails to read also fails an EXPECT_EQ against any number.
    if (!DbgRef_Read(ref, &v)) return std::nan("");
    const double d = RValue_ToReal(&v);
    RValue_ReleaseIfRef(&v);
    return d;
  }

  CInstance* self_ = nullptr;
};

TEST_F(DebugViewControls, RefsReadAndWriteVariablesElementsAndMembers) {
  Set("hp", ARRAY_INDEX_NONE, 7);
  for (int32_t i = 0; i < 3; ++i) Set("list", i, 10 * (i + 1));
  Set("which", ARRAY_INDEX_NONE, 2);
  RValue box;
  box.flags = 0;
  RValue_InitNewObject(&box);
  RValue five = Num(5);
  Variable_SetOnObject(box.obj, Var("size"), ARRAY_INDEX_NONE, &five);
  Variable_SetOnObject(AsObject(), Var("box"), ARRAY_INDEX_NONE, &box);

  const int32_t list = Root("list");
  // "which" holds 2, so the ref made from list and which lands on list[2], the 30 in the table
  // below.
  const int32_t which = Root("which");
  struct Case {
    const char* what;
    int32_t ref;
    double before;
  };
  const Case cases[] = {
      {"variable", Root("hp"), 7},
      {"element by index", Root("list", 0), 10},
      {"element of a ref", DbgRef_CreateChildIndex(list, 1), 20},
      {"element by index ref", DbgRef_CreateChildRef(list, which), 30},
      {"member of a struct ref", DbgRef_CreateChildVariable(Root("box"), Var("size"), kDbgRefNoIndex), 5},
  };
  // Each case uses a different variable or element, so raising one by 1 leaves the starting value
  // of the later ones alone.
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.ref), c.before) << c.what;
    RValue v = Num(c.before + 1);
    EXPECT_TRUE(DbgRef_Write(c.ref, &v)) << c.what;
    EXPECT_EQ(Read(c.ref), c.before + 1) << c.what;
  }
  // Every element write reached the instance's own array.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Read(Root("list", i)), 10 * (i + 1) + 1);
  // An element past the end and a member of something that is not a struct do not read.
  EXPECT_TRUE(std::isnan(Read(DbgRef_CreateChildIndex(list, 9))));
  // "hp" holds a plain number by now, 8, so the parent is neither array nor object and the read
  // gives up.
  EXPECT_TRUE(std::isnan(Read(DbgRef_CreateChildVariable(Root("hp"), Var("size"), kDbgRefNoIndex))));
}

TEST_F(DebugViewControls, AddingAControlMakesTheDefaultsAndOpensTheViews) {
  Base_DebugFlags() = 0;
  // An id past the end of the ref list is refused before any control is made, so neither the
  // default view nor the overlay bits appear.
  DebugView_AddCheckBox("Bad", Debug_DbgRefCount() + 5);  // no control, flags left alone
  EXPECT_EQ(Base_DebugFlags(), 0u);
  EXPECT_TRUE(Debug_OverlayViews().empty());
  DebugView_AddCheckBox("Flag", Root("flag"));
  EXPECT_EQ(Base_DebugFlags(), kDebugOverlayOpen | kDebugWindowViews);
  ASSERT_EQ(Debug_OverlayViews().size(), 1u);
  EXPECT_EQ(Debug_OverlayViews()[0]->name, "Default");
  EXPECT_EQ(Debug_OverlayViews()[0]->sections[0]->name, "Default");
  Base_DebugFlags() = 0;
}

TEST_F(DebugViewControls, DropDownSpecifiersNumberTheirEntries) {
  const int32_t ref = Root("mode");
  struct Case {
    const char* spec;
    std::vector<std::string> names;
    std::vector<int64_t> numbers;
  };
  const Case cases[] = {
      {"up,mid:5,down", {"up", "mid", "down"}, {0, 5, 6}},
      {"x,y,z", {"x", "y", "z"}, {0, 1, 2}},
      {"off:-1,on", {"off", "on"}, {-1, 0}},
  };
  // Each pass adds one more control to the same default section, so the newest is found with
  // back(). In the first, "mid:5" restarts the count at 5 and "down" gets 6.
  for (const Case& c : cases) {
    DebugView_AddDropDownFromText("Mode", ref, c.spec);
    const DBGControl& control = *Debug_OverlayViews().back()->sections.back()->controls.back();
    EXPECT_EQ(control.names, c.names) << c.spec;
    EXPECT_EQ(control.integers, c.numbers) << c.spec;
  }
}

TEST_F(DebugViewControls, ColourEditsKeepTheAlphaByteRead) {
  struct Case {
    uint32_t read;
    float rgb[3];
    int64_t written;
  };
  // Red is the low byte, then green, blue and alpha. In the last case 16/255 gives 10, 32/255
  // gives 20 and 1 gives FF, while the alpha 80 is carried over: 0x80FF2010.
  const Case cases[] = {
      {0xFF0000FFu, {1, 0, 0}, 0xFF0000FF},
      {0x0000FFu, {1, 0, 0}, 0x0000FF},
      {0x80402010u, {16 / 255.0f, 32 / 255.0f, 1}, 0x80FF2010},
  };
  for (const Case& c : cases) EXPECT_EQ(Debug_ViewColourValue(c.read, c.rgb), c.written) << std::hex << c.read;
}

TEST_F(DebugViewControls, SectionValuesCopyAsJsonAndPasteByRefName) {
  Set("a", ARRAY_INDEX_NONE, 1.5);
  Set("b", ARRAY_INDEX_NONE, 2);
  Set("c", ARRAY_INDEX_NONE, 9);
  const int32_t a = Root("a"), b = Root("b"), c = Root("c");
  DebugView_AddSection("Source", true);
  DebugView_AddSlider(nullptr, a, 0, 10, -1);
  DebugView_AddSlider(nullptr, b, 0, 10, -1);
  DebugView_AddWatch(nullptr, c);  // watches are not copied
  // Sections are held by pointer, so this one stays valid when "Target" is added to the same view.
  const DBGSection* source = Debug_OverlayViews().back()->sections.back().get();
  const std::string copied = Debug_ViewSectionCopy(source);
  EXPECT_EQ(copied, "{\n  \"a\":1.5,\n  \"b\":2.0\n}");

  // Zeroed first, so a value seen after the paste must have come from the JSON.
  Set("a", ARRAY_INDEX_NONE, 0);
  Set("b", ARRAY_INDEX_NONE, 0);
  DebugView_AddSection("Target", true);
  // The control has no label and is of another kind than the slider that was copied: the match is
  // by the ref's name, "a".
  DebugView_AddCheckBox(nullptr, a);
  const DBGSection* target = Debug_OverlayViews().back()->sections.back().get();
  Debug_ViewSectionPaste(target, copied.c_str());
  EXPECT_EQ(Read(a), 1.5);
  EXPECT_EQ(Read(b), 0);  // no control of the target is bound to b
  // Valid JSON that is not an object, and text that is not JSON, both leave the variables as they
  // were.
  Debug_ViewSectionPaste(target, "[1, 2]");
  Debug_ViewSectionPaste(target, "not json");
  EXPECT_EQ(Read(a), 1.5);
}

TEST_F(DebugViewControls, ViewsDrawEveryKindAndSkipHiddenOnes) {
  Set("flag", ARRAY_INDEX_NONE, 1);
  Set("level", ARRAY_INDEX_NONE, 3);
  // "missing" is never set, so the watch bound to it draws with a ref that does not read.
  const int32_t flag = Root("flag"), level = Root("level"), gone = Root("missing");
  DebugView_AddView("Tools", true, 10, 10, 300, 200);
  DebugView_AddSection("Main", true);
  DebugView_AddCheckBox("Flag", flag);
  DebugView_AddSameLine();
  DebugView_AddSlider("Level", level, 0, 10, 1);
  DebugView_AddSliderInt("Level int", level, 0, 10, 0);
  DebugView_AddColour("Colour", level);
  DebugView_AddWatch("Missing", gone);
  DebugView_AddText(nullptr, level);
  DebugView_AddTextSeparator("Sep", -1, 1);
  DebugView_AddTextInput("Input", level, "i");
  // The entries are numbered 0, 1 and 3, so level, at 3, matches "c".
  DebugView_AddDropDownFromText("Mode", level, "a,b,c:3");
  DebugView_AddButton("Go", level, 0, 0);
  // This view is now the last one, so the next check box goes into it, in a default section made
  // on the spot.
  DBGView* hidden = DebugView_AddView("Hidden", false, -1, -1, 100, 100);
  DebugView_AddCheckBox("Flag", flag);

  overlay_test::GuiContext gui;
  BwDebugViewControl window;
  gui.Frame([&] { window.Draw(); });
  // "Tools" is next to last, because "Hidden" was added after it. The same-line marker takes a
  // slot too, which puts the text input at index 8.
  const DBGSection& main = *Debug_OverlayViews()[size_t(Debug_OverlayViews().size() - 2)]->sections[0];
  EXPECT_TRUE(main.controls[0]->lastValue);
  EXPECT_STREQ(main.controls[8]->buffer.data(), "3");
  // The flag is 1 here as well, so a false lastValue shows that the hidden view's check box was
  // not drawn.
  EXPECT_FALSE(hidden->sections[0]->controls[0]->lastValue);
  EXPECT_EQ(Read(level), 3);  // drawing alone writes nothing
}

}  // namespace bw::debug_view_control_test
