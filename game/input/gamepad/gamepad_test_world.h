#pragma once
// Test support for the gamepad half of the input library: the verb world with SDL's virtual
// joysticks standing in for pads, steps that poll them as the runner does, a way to run the
// identification routines on a plain struct, and database fixtures written to a scratch folder.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/input/verb_test_world.h"
#include "runner/base/game_data_state.h"
#include "runner/input/device_change.h"
#include "runner/input/xinput_backend.h"

namespace bw::game::test {

class GamepadWorld : public VerbWorld {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    flags_ = g_GameData.windowFlags;
    g_GameData.windowFlags |= 4;
    XInput_SetWindowActiveProbe(&Active);
    // The verb world's start-up with every constructor of the game's manifest, the gamepad
    // library's classes among them.
    IO_Init();
    try {
      ASSERT_TRUE(Load({"__Input"}));
    } catch (const VxBWSException& e) {
      FAIL() << "start-up: " << testing_io::ThrownMessage(e.Value());
    }
    Traces().clear();
    Runtime_Hooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
    // Inside the working folder: the runner opens files only in the game's own areas.
    scratch_ = std::filesystem::path("bw_gamepad_fixtures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch_);
  }
  void TearDown() override {
    for (int d = SDL_NumJoysticks() - 1; d >= 0; --d)
      if (SDL_JoystickIsVirtual(d)) SDL_JoystickDetachVirtual(d);
    Input_OnDeviceChange();
    VerbWorld::TearDown();
    XInput_SetWindowActiveProbe(nullptr);
    g_GameData.windowFlags = flags_;
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
  static bool Active() { return true; }

  // A raw joystick (slots 4..11) with SDL's GUID from its vendor and product.
  static int Attach(int axes, int buttons, int hats, Uint16 vendor, Uint16 product, const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    Input_OnDeviceChange();
    return device;
  }
  static SDL_Joystick* Joy(int device) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    return j != nullptr ? j : SDL_JoystickOpen(device);
  }

  // Steps until the library holds a record for the slot (the library waits ten steps before it
  // looks at pads) and lifts the record's quiet time, so its entries read from the next step.
  static Value Connect(int slot) {
    for (int i = 0; i < 30; ++i) {
      try {
        Step();
      } catch (const VxBWSException& e) {
        ADD_FAILURE() << "step: " << testing_io::ThrownMessage(e.Value());
        return Value();
      }
      const Value pad = CallScript("TestGamepadWorld_Pad", {slot, true});
      if (pad.Kind() == KIND_OBJECT) return pad;
    }
    ADD_FAILURE() << "no gamepad record in slot " << slot;
    return Value();
  }
  // The library's record in the slot (undefined for an empty slot); gamepad_step_test.cpp.
  static Value Pad(int slot) { return CallScript("TestGamepadWorld_Pad", {slot, false}); }

  // Runs an identification routine (by its name) with the struct as self; gamepad_step_test.cpp.
  static void RunOn(const Value& record, const char* routine) {
    try {
      CallScript("TestGamepadWorld_RunOn", {record, routine});
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << routine << ": " << testing_io::ThrownMessage(e.Value());
    }
  }

  // A struct's field by name, and setting one (gamepad_step_test.cpp).
  static Value Get(const Value& record, const char* name) { return CallScript("TestGamepadWorld_Get", {record, name}); }
  static void Set(const Value& record, const char* name, const Value& v) {
    CallScript("TestGamepadWorld_Set", {record, name, v});
  }
  static int Length(const Value& array) { return CallScript("TestGamepadWorld_Length", {array}).Int(); }
  static void FreshDatabases() { CallScript("TestGamepadWorld_FreshDatabases"); }
  static Value Global() { return CallScript("__input_global"); }
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }
  static double Number(const Value& record, const char* name) { return Get(record, name).Real(); }
  static bool Flag(const Value& record, const char* name) { return Get(record, name).Truthy(); }

  // A fixture file in the scratch folder; its path.
  std::string Write(const char* name, const std::string& text) const {
    const std::filesystem::path path = scratch_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string ScratchPath(const char* name) const { return (scratch_ / name).string(); }

 private:
  uint32_t flags_ = 0;
  std::filesystem::path scratch_;
};

}  // namespace bw::game::test
