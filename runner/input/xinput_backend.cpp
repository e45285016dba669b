/*
 * Feeds up to four game controllers into gamepad slots 0 to 3 and hands the slots after them to
 * the joystick backend. Init starts the pad source, StartSlots sets up the records, Scan ties
 * devices to users, and Poll copies their values in and sends vibration out. The device id table
 * and the records are shared by all of these, and a failed read in Scan or Poll frees the user for
 * a later scan.
 */
#include "runner/input/xinput_backend.h"

#include <vector>

#include "platform/sdl_gamepad_source.h"
#include "platform/sdl_window.h"
#include "runner/input/dinput_backend.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/raw_input_file.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/base/game_data_state.h"

namespace bw {
namespace {

constexpr int32_t kUsers = 4;
// The header flag that switches the first four pads on.
constexpr uint32_t kControllersFlag = 4;

bool g_available = false;
bool g_warned = false;
bool g_unavailableForTests = false;
bool (*g_windowActive)() = nullptr;
GamepadRecord g_records[kUsers];
int32_t g_device[kUsers] = {-1, -1, -1, -1};  // the system's instance id per user index
std::vector<PadDevice> g_xinputBackendList;

// Both are needed: a pad source that started and the flag in the game's header.
bool Enabled() { return g_available && (g_GameData.windowFlags & kControllersFlag) != 0; }

bool WindowActive() { return g_windowActive != nullptr ? g_windowActive() : Input_RawInputFileFocused(Window_IsForeground()); }

// Keeps one device from serving two users at once.
bool Claimed(int32_t instanceId) {
  for (int32_t id : g_device)
    if (id == instanceId) return true;
  return false;
}

// Also runs on scans for a user that has no pad, so the description is cleared only on a real
// disconnect and only a held id is closed.
void Lose(int32_t user) {
  GamepadRecord& r = g_records[user];
  if (r.Connected()) r.SetDescription("");
  r.SetConnected(false);
  if (g_device[user] >= 0) PadSource_Close(g_device[user]);
  g_device[user] = -1;
}

}  // namespace

const char* Input_XInputDescriptionForSubType(int32_t subType) {
  switch (subType) {
    case 1: return "XInput STANDARD GAMEPAD";
    case 2: return "XInput WHEEL";
    case 3: return "XInput ARCADE STICK";
    case 4: return "XInput FLIGHT STICK";
    case 5: return "XInput DANCE PAD";
    case 6:
    case 7:
    case 11: return "XInput GUITAR";
    case 8: return "XInput DRUM KIT";
    case 19: return "XInput ARCADE PAD";
    default: return "XInput device";
  }
}

// Maps the full 16-bit range onto -1 to 1: -32768 gives -1 and 32767 gives 1. The range has no
// exact middle, so 0 gives about 0.000015 rather than 0.
float Input_XInputStickValue(int16_t value) {
  return static_cast<float>(((static_cast<double>(value) + 32768.0) / 65535.0 - 0.5) * 2.0);
}

void Input_XInputSetWindowActiveProbe(bool (*probe)()) { g_windowActive = probe; }
void Input_XInputSetUnavailableForTests(bool unavailable) { g_unavailableForTests = unavailable; }

}  // namespace bw

void bw::XInput_Init() {
  // When tests mark the backend unavailable, the pad source is not started at all. The joystick
  // backend is initialised below either way.
  bw::g_available = !bw::g_unavailableForTests && bw::PadSource_Start();
  bw::g_warned = false;
  bw::DInput_Init();
}

void bw::XInput_StartSlots(int32_t joystickSlots) {
  // Slots 0 to 3 are kept for the pads even when none is plugged in, so joysticks start at slot 4.
  // With two joystick slots the count is 6.
  bw::Gamepad_SetCount(4 + joystickSlots);
  for (int32_t u = 0; u < bw::kUsers; ++u) {
    bw::g_device[u] = -1;
    bw::g_records[u].Construct(16, 4);
    bw::Input_GamepadSetSlot(u, &bw::g_records[u]);
  }
  if (joystickSlots > 0) bw::DInput_LendRecords(4, joystickSlots);
  bw::XInput_Scan();
}

void bw::XInput_Scan() {
  if (!bw::Enabled() || bw::Input_GamepadCount() < bw::kUsers) return;
  bw::PadSource_List(&bw::g_xinputBackendList);
  for (int32_t u = 0; u < bw::kUsers; ++u) {
    // A detached device is dropped first, so the same pass can give this user another one.
    if (bw::g_device[u] >= 0 && !bw::PadSource_Attached(bw::g_device[u])) bw::Lose(u);
    if (bw::g_device[u] < 0) {
      // Takes the first controller in list order that no user holds. A user whose pad is still
      // attached keeps it, so pads don't change slots when another is unplugged.
      for (const bw::PadDevice& d : bw::g_xinputBackendList) {
        if (d.controller && !bw::Claimed(d.instanceId)) {
          bw::g_device[u] = d.instanceId;
          break;
        }
      }
    }
    bw::ControllerState state;
    if (bw::g_device[u] < 0 || !bw::ControllerSource_Read(bw::g_device[u], &state)) {
      bw::Lose(u);
      continue;
    }
    GamepadRecord& r = bw::g_records[u];
    // A pad that was already connected keeps its record and description; only a new connection
    // sets them.
    if (r.Connected()) continue;
    r.SetConnected(true);
    r.SetDescription(bw::Input_XInputDescriptionForSubType(bw::ControllerSource_SubType(bw::g_device[u])));
  }
}

void bw::XInput_Poll() {
  // Stands before the checks below, so the joystick poll is called even when pads are off or the
  // window is inactive.
  if (!bw::Base_Switches().noDirectInput) bw::DInput_Poll();
  if (!bw::Enabled() || bw::Input_GamepadCount() < bw::kUsers) return;
  // While the game window is not active the pads keep their values and their edges.
  if (!bw::WindowActive()) return;
  bw::PadSource_Update();
  for (int32_t u = 0; u < bw::kUsers; ++u) {
    GamepadRecord& r = bw::g_records[u];
    if (!r.Connected()) continue;
    bw::ControllerState state;
    if (bw::g_device[u] < 0 || !bw::ControllerSource_Read(bw::g_device[u], &state)) {
      bw::Lose(u);
      continue;
    }
    float buttons[16];
    // Bit n becomes button n as 0 or 1: a mask of 0x1001 presses buttons 0 and 12.
    for (int32_t bit = 0; bit < 16; ++bit) buttons[bit] = (state.buttons >> bit) & 1 ? 1.0f : 0.0f;
    // Must follow the loop: the analogue trigger values replace whatever bits 10 and 11 gave.
    buttons[10] = state.leftTrigger;
    buttons[11] = state.rightTrigger;
    const float axes[4] = {bw::Input_XInputStickValue(state.leftX), bw::Input_XInputStickValue(state.leftY),
                           bw::Input_XInputStickValue(state.rightX), bw::Input_XInputStickValue(state.rightY)};
    r.SetValues(buttons, 16, axes, 4);
    // Scales the record's strength to 16 bits, dropping the fraction: 0.5 becomes 32767.
    bw::ControllerSource_Rumble(bw::g_device[u], static_cast<uint16_t>(r.VibrationLeft() * 65535.0f),
                                static_cast<uint16_t>(r.VibrationRight() * 65535.0f));
  }
}

bool bw::XInput_IsAvailable() { return bw::g_available; }

void bw::XInput_WarnMissing() {
  // Prints at most once after each XInput_Init, which clears the warned flag.
  if (bw::g_available || bw::g_warned) return;
  bw::g_warned = true;
  Base_ConsoleMain()->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

void bw::Input_XInputShutdown() {
  for (int32_t u = 0; u < bw::kUsers; ++u) {
    if (bw::g_device[u] >= 0) bw::PadSource_Close(bw::g_device[u]);
    bw::g_device[u] = -1;
  }
}
