#include "runner/instance/input_event_dispatch.h"
#include "runner/input/overlay_capture.h"

#include "runner/instance/gesture_recognizer.h"
#include "runner/input/input_state.h"
#include "runner/base/instance.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/instance/instance_bbox.h"
#include "runner/input/room_coords.h"

namespace bw {
namespace {

struct Event {
  int32_t type, subtype;
};

void Perform(CInstance* inst, void* user) {
  const Event* e = static_cast<const Event*>(user);
  Instance_PerformEventCatching(inst, inst, e->type, e->subtype);
}

// Where device 0 stands in the room, stored at the start of each mouse phase.
int32_t g_roomX = 0, g_roomY = 0;

void PerformUnderMouse(CInstance* inst, void* user) {
  const float x = static_cast<float>(g_roomX), y = static_cast<float>(g_roomY);
  if (!Instance_CollidesWithPoint(inst, x, y, true)) return;
  Perform(inst, user);
}

// The pointer test of the enter and leave events: once per pass, keeping the old and new state.
struct EnterLeavePass {
  int64_t stamp;
};

void TestPointer(CInstance* inst, void* user) {
  const int64_t stamp = static_cast<EnterLeavePass*>(user)->stamp;
  if (inst->pointerStamp >= stamp) return;
  inst->pointerStamp = stamp;
  const bool over = Instance_CollidesWithPoint(inst, static_cast<float>(g_roomX),
                                               static_cast<float>(g_roomY), true);
  const uint8_t state = over ? 1 : 2;
  const uint8_t changed = static_cast<uint8_t>((inst->pointerOver & 3) ^ state);
  inst->pointerOver = static_cast<uint8_t>(changed * 4 + state);
}

void PerformEntered(CInstance* inst, void*) {
  if ((inst->pointerOver & 4) && (inst->pointerOver & 1)) Instance_PerformEventCatching(inst, inst, 6, 10);
}

void PerformLeft(CInstance* inst, void*) {
  if ((inst->pointerOver & 8) && (inst->pointerOver & 2)) Instance_PerformEventCatching(inst, inst, 6, 11);
}

// Every eligible instance of the objects listed for (type, subtype), with no position test.
void Events_DispatchAll(int32_t type, int32_t subtype) {
  bw::Event e{type, subtype};
  bw::Instance_PhaseForEachListed(type, subtype, bw::Instance_PhaseTakeStamp(), &bw::Perform, &e);
}

// Mouse event `subtype` on the eligible instances under mouse device 0.
void Events_DispatchAtMouse(int32_t subtype) {
  bw::Event e{6, subtype};
  bw::Instance_PhaseForEachListed(6, subtype, bw::Instance_PhaseTakeStamp(), &bw::PerformUnderMouse, &e);
}

// Mouse enter (6, 10) and leave (6, 11): each listed instance is tested against mouse device 0
// once, and gets enter when it has just come under it, leave when it has just stopped being (or,
// on its first test, is not) under it.
void Events_DispatchEnterLeave() {
  // Instances listed for both events are tested once: the pass stamp marks them.
  bw::EnterLeavePass pass{bw::Instance_PhaseTakeStamp()};
  bw::Instance_PhaseForEachListed(6, 10, pass.stamp, &bw::TestPointer, &pass);
  bw::Instance_PhaseForEachListed(6, 11, pass.stamp, &bw::TestPointer, &pass);
  bw::Instance_PhaseForEachListed(6, 10, bw::Instance_PhaseTakeStamp(), &bw::PerformEntered, nullptr);
  bw::Instance_PhaseForEachListed(6, 11, bw::Instance_PhaseTakeStamp(), &bw::PerformLeft, nullptr);
}

}  // namespace
}  // namespace bw

void bw::Events_DispatchKeyboard() {
  // The keys still change state; only the instances do not hear of them while the overlay uses them.
  if (bw::Input_OverlayWantsKeyboard()) return;
  const uint8_t* any = bw::Input_AnyKeyFlags();  // pressed, released, held (playback only)
  bool anyHeld = any[2] || any[0];
  bool anyPressed = any[0] != 0;
  bool anyReleased = any[1] != 0;
  // Keys 0 to 7 never raise events of their own.
  for (int32_t k = 8; k < 256; ++k) {
    const bool pressed = bw::IO_KeyPressed(k);
    if (bw::IO_KeyDown(k) || pressed) {
      Events_DispatchAll(5, k);
      if (pressed) {
        Events_DispatchAll(9, k);
        anyPressed = true;
      }
      anyHeld = true;
    }
    if (bw::IO_KeyReleased(k)) {
      Events_DispatchAll(10, k);
      anyReleased = true;
    }
  }
  Events_DispatchAll(5, anyHeld ? 1 : 0);
  Events_DispatchAll(9, anyPressed ? 1 : 0);
  Events_DispatchAll(10, anyReleased ? 1 : 0);
}

void bw::Events_DispatchMouse() {
  Gesture_Update();
  bw::g_roomX = bw::Mouse_GetRoomX(0);
  bw::g_roomY = bw::Mouse_GetRoomY(0);
  if (bw::Input_OverlayWantsMouse()) return;
  for (int32_t b = 1; b <= 3; ++b) {
    if (bw::IO_MouseButtonPressed(b, 0)) {
      Events_DispatchAtMouse(b + 3);
      Events_DispatchAll(6, b + 52);
    }
  }
  bool anyHeld = false;
  for (int32_t b = 1; b <= 3; ++b) {
    if (bw::IO_MouseButtonDown(b, 0) || bw::IO_MouseButtonPressed(b, 0)) {
      anyHeld = true;
      Events_DispatchAtMouse(b - 1);
      Events_DispatchAll(6, b + 49);
    }
  }
  if (!anyHeld) Events_DispatchAtMouse(3);
  for (int32_t b = 1; b <= 3; ++b) {
    if (bw::IO_MouseButtonReleased(b, 0)) {
      Events_DispatchAtMouse(b + 6);
      Events_DispatchAll(6, b + 55);
    }
  }
  Events_DispatchEnterLeave();
  if (bw::IO_MouseWheelUp(0)) Events_DispatchAll(6, 60);
  if (bw::IO_MouseWheelDown(0)) Events_DispatchAll(6, 61);
}
