// Rebinding without doubling an input up, on the game's keyboard profile (ctrl on sword and on
// menu_input's second slot, Z on item, enter on inventory and menu_input): the slots that already
// hold an input, in verb then slot order, and the safe set that moves the verb's old binding into
// the first slot it collides with. The library's verb order is the order of the names in its verb
// list, which the runtime's struct order sets, so the expectations read it rather than assume it.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_collisions_test {

BW_VAR(__verb);
BW_VAR(__alternate);
BW_FUNCTION(input_binding_key);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(input_binding_test_collisions);
BW_FUNCTION(input_binding_set_safe);
BW_FUNCTION(array_length);
BW_FUNCTION(__input_global);
BW_VAR(__basic_verb_array);

// Arguments: verb, key. The collisions of that key with the verb, as "verb slot; ...".
BW_TEST_SCRIPT(TestCollide_List) {
  const Value list = Call(input_binding_test_collisions, Arg(0), Call(input_binding_key, Arg(1)));
  std::string text;
  for (int i = 0; i < Call(array_length, list).Int(); ++i)
    text += std::string(Member(list[i], __verb).Get().Text()) + " " + std::to_string(Member(list[i], __alternate).Int()) + "; ";
  Return(text.c_str());
}

// Arguments: verb, key, slot. The answer of the safe set.
BW_TEST_SCRIPT(TestCollide_SetSafe) {
  Return(Call(input_binding_set_safe, Arg(0), Call(input_binding_key, Arg(1)), Value(), Arg(2)));
}

// Arguments: verb, slot. The name of the binding there.
BW_TEST_SCRIPT(TestCollide_Name) { Return(Call(input_binding_get_name, Call(input_binding_get, Arg(0), 0, Arg(1)))); }
BW_TEST_SCRIPT(TestCollide_KeyName) { Return(Call(input_binding_get_name, Call(input_binding_key, Arg(0)))); }

// Arguments: verb. Its place in the library's verb list, -1 when it is not there.
BW_TEST_SCRIPT(TestCollide_VerbPlace) {
  const Value verbs = Member(Call(__input_global), __basic_verb_array);
  for (int i = 0; i < Call(array_length, verbs).Int(); ++i)
    if (verbs[i] == Arg(0)) return Return(i);
  Return(-1);
}

constexpr int vk_control = 17, vk_enter = 13;

class BindingCollisions : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
    Traces().clear();
  }
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : "(none)"; }
  static std::string Name(const char* verb, int slot) { return Text(CallScript("TestCollide_Name", {verb, slot})); }
  static std::string KeyName(int key) { return Text(CallScript("TestCollide_KeyName", {key})); }
  static bool Before(const char* a, const char* b) {
    return CallScript("TestCollide_VerbPlace", {a}).Int() < CallScript("TestCollide_VerbPlace", {b}).Int();
  }
  // The two slots as the collision list gives them: in verb order.
  static std::string InVerbOrder(const char* a, int slotA, const char* b, int slotB) {
    const std::string first = std::string(a) + " " + std::to_string(slotA) + "; ";
    const std::string second = std::string(b) + " " + std::to_string(slotB) + "; ";
    return Before(a, b) ? first + second : second + first;
  }
};

TEST_F(BindingCollisions, TheSlotsHoldingAnInputComeInVerbThenSlotOrder) {
  ASSERT_GE(CallScript("TestCollide_VerbPlace", {"menu_input"}).Int(), 0);
  EXPECT_EQ(Text(CallScript("TestCollide_List", {"sword", vk_control})), InVerbOrder("menu_input", 1, "sword", 0));
  EXPECT_EQ(Text(CallScript("TestCollide_List", {"sword", vk_enter})), InVerbOrder("menu_input", 0, "inventory", 0));
  EXPECT_EQ(Text(CallScript("TestCollide_List", {"sword", 'Q'})), "");
}

TEST_F(BindingCollisions, TheSafeSetMovesTheVerbsOldBindingIntoTheCollidingSlot) {
  const std::string ctrl = KeyName(vk_control), z = KeyName('Z'), enter = KeyName(vk_enter), empty = Name("sword", 1);
  // Where a key sits on two slots, the first in verb order is the one the set resolves.
  const bool menuBeforeSword = Before("menu_input", "sword");
  const char* enterFirst = Before("menu_input", "inventory") ? "menu_input" : "inventory";
  const char* enterSecond = enterFirst == std::string("menu_input") ? "inventory" : "menu_input";
  struct Case {
    const char* what;
    const char* verb;
    int key, slot;
    std::vector<std::pair<std::pair<const char*, int>, std::string>> after;
    std::string trace;
  };
  const Case cases[] = {
      {"another verb's key", "sword", 'Z', 0, {{{"sword", 0}, z}, {{"item", 0}, ctrl}},
       "Collision found in profile=keyboard, verb=item, alternate=0"},
      {"the verb's own key in its own slot", "item", 'Z', 0, {{{"item", 0}, z}},
       "is the same as existing binding for profile=keyboard, verb=item, alternate=0"},
      {"the verb's own key into its other slot", "item", 'Z', 1, {{{"item", 1}, z}, {{"item", 0}, empty}},
       "Collision found in profile=keyboard, verb=item, alternate=0"},
      {"a key held by the verb and by another verb", "sword", vk_control, 0,
       {{{"sword", 0}, ctrl}, {{"menu_input", 1}, ctrl}},
       menuBeforeSword ? "Collision found in profile=keyboard, verb=menu_input, alternate=1"
                       : "is the same as existing binding for profile=keyboard, verb=sword, alternate=0"},
      {"a key on two verbs", "sword", vk_enter, 0,
       {{{"sword", 0}, enter}, {{enterFirst, 0}, ctrl}, {{enterSecond, 0}, enter}},
       "Warning! More than one binding collision found, resolution may not be desirable"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_TRUE(CallScript("TestCollide_SetSafe", {c.verb, c.key, c.slot}).Truthy()) << c.what;
    for (const auto& [slot, name] : c.after) EXPECT_EQ(Name(slot.first, slot.second), name) << c.what << ": " << slot.first;
    EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.what << "\n" << Traces();
    TearDown();
  }
  SetUp();
}

TEST_F(BindingCollisions, AValueThatIsNoBindingAndBadArgumentsAreRefused) {
  EXPECT_FALSE(CallScript("input_binding_set_safe", {"sword", 5}).Truthy());
  EXPECT_NE(Traces().find("Warning! Value isn't a binding, ignoring"), std::string::npos);
  struct Case {
    const char* function;
    std::vector<Value> args;
    const char* error;
  };
  const Case cases[] = {
      {"input_binding_test_collisions", {"sword", 5}, "Value provided is not a binding"},
      {"input_binding_test_collisions", {"jump", 5}, "Verb \"jump\" not recognised"},
      {"input_binding_set_safe", {"sword", 5, 0, 2}, "\"alternate\" argument too large (2 must be less than 2)"},
      {"input_binding_set_safe", {"sword", 5, -1}, "Invalid player index provided (-1)"},
      {"input_binding_test_collisions", {"sword", 5, 0, "arcade"}, "Profile name \"arcade\" doesn't exist"},
  };
  for (const Case& c : cases) EXPECT_NE(CallReporting(c.function, c.args).find(c.error), std::string::npos) << c.error;
}

}  // namespace bw::game::input_binding_collisions_test
