// The input remap screen: what its creation clears, filters and holds for each profile, and the
// scans its steps start, with Backspace skipping a verb in the step it is pressed.

#include "tests/fixtures/game/frontend/menu_test_world.h"

namespace bw::game::input_remap_screen_test {

// Runs oInputRemap's Create and Step events beside a spawned menu and compares the calls they
// make, in order, as text from the world's call log. Where arguments or effects matter, a function
// is given an answer: one captures the filter lists, others set what the keyboard reports and what
// a skip does. The log is cleared just before an event, which leaves that event's calls to
// compare.
BW_VAR(InputIndex);
BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(BindingRemap_Next);
BW_VAR(Bindings_Remap);
BW_VAR(Menu_Active);

class InputRemap : public test::MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    menu_ = Spawn(asset::oMenu, 0, 0, layer_);
    Var(menu_, Menu_Active) = true;
    Var(menu_, Bindings_Remap) = false;
    Answer("input_binding_scan_params_set", [this](const std::vector<Value>& a) {
      ignore_ = Texts(a[0]);
      allow_ = Texts(a[1]);
      return Value();
    });
  }
  static std::vector<std::string> Texts(const Value& list) {
    // The keyboard profile passes its ignore filter as a single number, not an array. It becomes
    // the one-item list {"8"}, so both profiles are compared in the same way.
    if (list.Kind() != KIND_ARRAY) return {test::MenuText(list)};
    std::vector<std::string> out;
    const int n = CallScript("array_length", {list}).Int();
    for (int i = 0; i < n; ++i) out.push_back(test::MenuText(list[i]));
    return out;
  }
  CInstance* Remap(int profile) {
    CInstance* remap = Spawn(asset::oInputRemap, -100, -100, layer_);
    Var(remap, InputIndex) = profile;
    // Starts away from 0, so that the later check for 0 shows that Create resets it.
    Glob(BindingRemap_VerbIndex) = 5;
    Calls().clear();
    EXPECT_EQ(RunEvent("bws_Object_oInputRemap_Create_0", remap), "");
    return remap;
  }
  CInstance* menu_ = nullptr;
  std::vector<std::string> ignore_, allow_;
};

TEST_F(InputRemap, CreationClearsTheProfileSetsItsFiltersAndHoldsTheMenu) {
  const struct {
    int profile;
    std::vector<std::string> ignore;
    // The keyboard's 91 entries are 55 key codes followed by 36 characters, so A is at 55, Z at 55
    // + 25 = 80, 1 at 81 and 0 at 90.
    size_t allowed;
    std::vector<std::pair<size_t, const char*>> allowAt;  // spot checks of the allow list
  } cases[] = {
      {0, {"32785", "32786", "32787", "32788", "32783", "32784", "32781", "32782"}, 12,
       {{0, "32769"}, {4, "32777"}, {10, "32779"}, {11, "32780"}}},
      {1, {"8"}, 91, {{0, "37"}, {8, "32"}, {28, "112"}, {55, "A"}, {80, "Z"}, {81, "1"}, {90, "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    // The first case's Create leaves this false; without setting it again, the second case's check
    // would pass whatever Create did.
    Var(menu_, Menu_Active) = true;
    Remap(c.profile);
    EXPECT_EQ(Glob(BindingRemap_InputIndex).Real(), c.profile);
    EXPECT_EQ(Glob(BindingRemap_VerbIndex).Real(), 0);
    EXPECT_EQ(CallsOf("Bindings_Clear"), std::vector<std::string>{"Bindings_Clear(" + std::to_string(c.profile) + ")"});
    EXPECT_EQ(CallsOf("Bindings_GetIcons"),
              std::vector<std::string>{"Bindings_GetIcons(" + std::to_string(c.profile) + ")"});
    EXPECT_EQ(ignore_, c.ignore);
    ASSERT_EQ(allow_.size(), c.allowed);
    for (auto [i, text] : c.allowAt) EXPECT_EQ(allow_[i], text) << i;
    EXPECT_TRUE(Var(menu_, Bindings_Remap).Truthy());
    EXPECT_FALSE(Var(menu_, Menu_Active).Truthy());
    EXPECT_TRUE(Glob(BindingRemap_Next).Truthy());
  }
  Remap(2);
  // Reads the call log, not ignore_ and allow_, which still hold the keyboard case's lists.
  EXPECT_TRUE(CallsOf("input_binding_scan_params_set").empty()) << "another profile sets no filters";
}

TEST_F(InputRemap, EachStepStartsTheScanItIsAskedForAndBackspaceSkipsFirst) {
  CInstance* remap = Remap(1);
  // The scan is given the two callback scripts, success first.
  Answer("input_binding_scan_start", [](const std::vector<Value>& a) {
    EXPECT_EQ(a.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
      // The callbacks arrive as function values, so they are told apart by script name.
      const Value named = CallScript("script_get_name", {a[i]});
      EXPECT_EQ(test::MenuText(named), i == 0 ? "input_binding_scan_set_Success" : "input_binding_scan_set_Failure");
    }
    return Value();
  });
  const std::vector<std::string> start = {"io_clear()", "input_clear_momentary(1)",
                                          "input_binding_scan_start(callbacks)"};
  const struct {
    const char* what;
    bool next;
    bool backspace;
    std::vector<std::string> calls;
  } cases[] = {
      {"asked: a scan starts", true, false, start},
      {"not asked: nothing", false, false, {}},
      {"Backspace skips, then the scan it asks for starts", false, true,
       {"input_binding_scan_set_Failure(0)", "io_clear()", "input_clear_momentary(1)",
        "input_binding_scan_start(callbacks)"}},
  };
  for (const auto& c : cases) {
    Glob(BindingRemap_Next) = c.next;
    Answer("keyboard_check_pressed", Value(c.backspace));
    // Step reports the skip before it tests BindingRemap_Next, so the flag set here starts the
    // scan in the same step. Were the two the other way round, the flag would still be set at the
    // last check.
    Answer("input_binding_scan_set_Failure", [](const std::vector<Value>&) {
      Glob(BindingRemap_Next) = true;  // as the skip asks for the next verb
      return Value();
    });
    Calls().clear();
    ASSERT_EQ(RunEvent("bws_Object_oInputRemap_Step_0", remap), "");
    std::vector<std::string> calls;
    // Step polls the key in every case, so that call is dropped and the expected lists hold what
    // follows from its answer.
    for (const std::string& call : Calls())
      if (call.rfind("keyboard_check_pressed", 0) != 0) calls.push_back(call);
    // The callbacks' logged text gives way to a fixed word; the answer above has already checked
    // which scripts they are.
    for (std::string& call : calls)
      if (call.rfind("input_binding_scan_start(", 0) == 0) call = "input_binding_scan_start(callbacks)";
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_FALSE(Glob(BindingRemap_Next).Truthy()) << c.what;
  }
}

}  // namespace bw::game::input_remap_screen_test
