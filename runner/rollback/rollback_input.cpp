// Rollback inputs (rollback_input.h): which device a definition's code reads, how many bits it
// takes, the packing of the local devices each frame and the unpacking into the struct scripts
// read. Main thread only; the buffers live in one process-wide record, sized at the game's start
// (Rollback_SetupInputBuffers) and cleared by the reset.
#include "runner/rollback/rollback_input.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "runner/input/gamepad_record.h"
#include "runner/input/input_state.h"
#include "runner/input/room_coords.h"
#include "runner/rollback/rollback_session.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

int32_t BitLength(uint32_t v) {
  int32_t n = 0;
  while (v != 0) {
    ++n;
    v >>= 1;
  }
  return n;
}
// The widths are the bits of the largest stored value: a pad button's pressure is kept in 251
// steps (0..250, 8 bits), an axis in 501 (0..500, 9 bits), a window coordinate up to 16,000 (14
// bits). Changing one changes the layout of every saved state and of every player's record.
const int32_t kButtonValueBits = BitLength(250);
const int32_t kAxisBits = BitLength(500);
const int32_t kWindowBits = BitLength(16000);

enum class Source { Mouse, PadButton, PadValue, PadAxis, RoomX, RoomY, WindowX, WindowY, WheelUp, WheelDown, Key };

// The code ranges are the game's input constants: 1..5 the mouse buttons, 32769.. the first
// pad's buttons, its two analogue buttons (32775, 32776) and its four axes (32785..32788),
// 40960.. the pointer in room and window units and the wheel; every other code is a keyboard key
// (0..255 are read).
Source SourceOf(int32_t code) {
  if (code >= 1 && code <= 5) return Source::Mouse;
  if ((code >= 32769 && code <= 32774) || (code >= 32777 && code <= 32784)) return Source::PadButton;
  if (code == 32775 || code == 32776) return Source::PadValue;
  if (code >= 32785 && code <= 32788) return Source::PadAxis;
  switch (code) {
    case 40960: return Source::RoomX;
    case 40961: return Source::RoomY;
    case 40962: return Source::WindowX;
    case 40963: return Source::WindowY;
    case 40964: return Source::WheelUp;
    case 40965: return Source::WheelDown;
    default: return Source::Key;
  }
}

// The definition is sorted by code (stable, so entries of one code keep their order); its bit
// string follows that order. capture holds one player's record, synchronised and previous
// playerCount records back to back; current and before hold one record per player, the bytes
// scripts read this frame and the frame before.
struct Inputs {
  std::vector<InputDefinition> definition;
  int32_t totalBits = 0;
  int32_t bytesPerPlayer = 0;
  // Player id -> the codes of the local devices that stand in for that player (sync test only).
  std::map<int32_t, std::vector<InputDefinition>> mocks;
  int32_t playerCount = 0;
  std::vector<uint8_t> capture, synchronised, previous;
  std::vector<std::vector<uint8_t>> current, before;
};
Inputs& State() {
  static Inputs s;
  return s;
}

bool KeyHeld(int32_t code) { return code >= 0 && code <= 255 && IO_KeyDown(code); }

GamepadRecord* FirstPad() { return Input_GamepadCount() > 0 ? Input_GamepadGet(0) : nullptr; }

void RoomPoint(int32_t wx, int32_t wy, int32_t* rx, int32_t* ry) { Window_ToRoomCoords(wx, wy, rx, ry); }

// The value a definition's source gives now, as stored in the bits. Only the first pad and the
// first pointer are read. A window coordinate outside 0..16383 does not fit its 14 bits and comes
// back wrapped.
uint32_t Capture(int32_t code) {
  GamepadRecord* pad = FirstPad();
  const int32_t wx = bw::Input_PointerX(0), wy = bw::Input_PointerY(0);
  int32_t rx = 0, ry = 0;
  switch (SourceOf(code)) {
    case Source::Mouse: return IO_MouseButtonDown(code, 0) ? 1 : 0;
    case Source::PadButton: return pad != nullptr && pad->ButtonHeld(code) ? 1 : 0;
    case Source::PadValue:
      return pad != nullptr ? static_cast<uint32_t>(static_cast<int32_t>(pad->ButtonValue(code) * 250)) : 0;
    case Source::PadAxis:
      return pad != nullptr
                 ? static_cast<uint32_t>(static_cast<int32_t>((pad->AxisValue(code) + 1) * 500 * 0.5f))
                 : 0;
    case Source::RoomX: RoomPoint(wx, 0, &rx, &ry); return static_cast<uint32_t>(rx);
    case Source::RoomY: RoomPoint(0, wy, &rx, &ry); return static_cast<uint32_t>(ry);
    case Source::WindowX: return static_cast<uint32_t>(wx);
    case Source::WindowY: return static_cast<uint32_t>(wy);
    case Source::WheelUp: return IO_MouseWheelUp(0) ? 1 : 0;
    case Source::WheelDown: return IO_MouseWheelDown(0) ? 1 : 0;
    case Source::Key: return KeyHeld(code) ? 1 : 0;
  }
  return 0;
}

// Sets a member unless an earlier definition of the same label already gave it a non-zero value:
// a label tied to several codes reads as held while any of them is.
void RollbackInputSetMember(VxObjectBase* s, std::unordered_map<std::string, double>& set, const std::string& name,
               double value) {
  auto it = set.find(name);
  if (it != set.end() && it->second != 0) return;
  set[name] = value;
  s->SetReal(name.c_str(), value, 0);
}

void ResizeZeroed(std::vector<uint8_t>& v, size_t n) {
  if (v.size() != n) v.assign(n, 0);
}

}  // namespace

// Bit position p is bit p % 8 of byte p / 8 (low bit first within a byte); the value's bits go in
// from its most significant one. The caller keeps position + width within the bytes.
void Rollback_BitsPut(uint8_t* bytes, int32_t position, int32_t width, uint32_t value) {
  for (int32_t i = 0; i < width; ++i) {
    const uint32_t bit = (value >> (width - 1 - i)) & 1u;
    const int32_t p = position + i;
    if (bit != 0) bytes[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
    else bytes[p / 8] &= static_cast<uint8_t>(~(1u << (p % 8)));
  }
}

uint32_t Rollback_BitsGet(const uint8_t* bytes, int32_t position, int32_t width) {
  uint32_t v = 0;
  for (int32_t i = 0; i < width; ++i) {
    const int32_t p = position + i;
    v = (v << 1) | ((bytes[p / 8] >> (p % 8)) & 1u);
  }
  return v;
}

}  // namespace bw

int32_t bw::Rollback_InputWidth(int32_t code) {
  switch (bw::SourceOf(code)) {
    case bw::Source::PadValue: return bw::kButtonValueBits;
    case bw::Source::PadAxis: return bw::kAxisBits;
    case bw::Source::RoomX:
    case bw::Source::RoomY: return 32;
    case bw::Source::WindowX:
    case bw::Source::WindowY: return bw::kWindowBits;
    default: return 1;
  }
}

const std::vector<InputDefinition>& bw::Rollback_InputDefinition() { return bw::State().definition; }
int32_t bw::Rollback_InputBytesPerPlayer() { return bw::State().bytesPerPlayer; }

namespace bw {
// Replaces the definition with the struct's members: a label to a code or an array of codes. A
// code given twice is reported (and kept). Runs before the game is created, never during one.
void Rollback_ParseInputDefinition(VxObjectBase* definition) {
  auto& s = bw::State();
  if (definition == nullptr || definition->map == nullptr) {
    bw::Runtime_ReportError("Empty input definition.");
    return;
  }
  s.definition.clear();
  s.totalBits = 0;
  std::unordered_set<int32_t> used;
  auto push = [&](const char* label, int32_t code) {
    if (!used.insert(code).second)
      bw::Runtime_ReportError("Input definition contains constant %d twice which is not allowed.", code);
    s.totalBits += bw::Rollback_InputWidth(code);
    bw::Rollback_Console("Pushing '%s' with keycode '%d' to input definition, size %d bits.\n", label, code,
                     s.totalBits);
    s.definition.push_back({label, code});
  };
  const PropertyMap* map = definition->map;
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash == 0 || e.slot == nullptr || e.slot->Kind() == KIND_UNSET) continue;
    const char* label = bw::Variable_GetName(e.key);
    const RValue& v = *e.slot;
    if (v.Kind() == KIND_REAL) {
      push(label, bw::Value_TruncateToInt32(v.real));
    } else if (v.Kind() == KIND_ARRAY && v.arr != nullptr) {
      for (int32_t k = 0; k < v.arr->length; ++k) {
        const RValue& el = v.arr->elements[k];
        if (el.Kind() != KIND_REAL) {
          bw::Runtime_ReportError("Input definition with label %s is not a real value or array of reals.", label);
          continue;
        }
        push(label, bw::Value_TruncateToInt32(el.real));
      }
    } else if (v.Kind() != KIND_ARRAY) {
      bw::Runtime_ReportError("Input definition with label %s is not a real value or array of reals.", label);
    }
  }
  std::stable_sort(s.definition.begin(), s.definition.end(),
                   [](const InputDefinition& a, const InputDefinition& b) { return a.keyCode < b.keyCode; });
  s.bytesPerPlayer = (s.totalBits + 7) / 8;
}

void Rollback_ParseMockDefinition(int32_t playerId, VxObjectBase* definition) {
  if (definition == nullptr || definition->map == nullptr) {
    bw::Runtime_ReportError("Empty mock input definition for player_id %d.", playerId);
    return;
  }
  std::vector<InputDefinition> pairs;
  const PropertyMap* map = definition->map;
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash == 0 || e.slot == nullptr || e.slot->Kind() == KIND_UNSET) continue;
    const char* label = bw::Variable_GetName(e.key);
    if (e.slot->Kind() != KIND_REAL) bw::Runtime_ReportError("Mock definition contains non-real value.");
    const int32_t code = bw::Value_TruncateToInt32(bw::RValue_ToReal(e.slot));
    bw::Rollback_Console("Pushing '%s' with keycode '%d' to mock input definition for player_id %d.\n", label,
                     code, playerId);
    pairs.push_back({label, code});
  }
  bw::State().mocks[playerId] = std::move(pairs);
}

// The definition a game gets when it defines none: WASD, Z, X, C, space and the arrow keys.
void Rollback_EnsureInputDefinition() {
  auto& s = bw::State();
  if (!s.definition.empty()) return;
  static const InputDefinition kDefault[] = {{"w", 87},     {"a", 65},    {"s", 83},    {"d", 68},
                                             {"z", 90},     {"x", 88},    {"c", 67},    {"space", 32},
                                             {"up", 38},    {"left", 37}, {"down", 40}, {"right", 39}};
  s.definition.assign(std::begin(kDefault), std::end(kDefault));
  std::stable_sort(s.definition.begin(), s.definition.end(),
                   [](const InputDefinition& a, const InputDefinition& b) { return a.keyCode < b.keyCode; });
  s.totalBits = 0;
  for (const InputDefinition& d : s.definition) s.totalBits += bw::Rollback_InputWidth(d.keyCode);
  s.bytesPerPlayer = (s.totalBits + 7) / 8;
}

void Rollback_SetupInputBuffers(int32_t playerCount) {
  auto& s = bw::State();
  const int32_t n = playerCount > 0 ? playerCount : 0;
  const size_t b = static_cast<size_t>(s.bytesPerPlayer);
  s.playerCount = n;
  bw::ResizeZeroed(s.capture, b);
  bw::ResizeZeroed(s.previous, b * static_cast<size_t>(n));
  bw::ResizeZeroed(s.synchronised, b * static_cast<size_t>(n));
  s.current.resize(static_cast<size_t>(n));
  s.before.resize(static_cast<size_t>(n));
  for (auto& block : s.current) bw::ResizeZeroed(block, b);
  for (auto& block : s.before) bw::ResizeZeroed(block, b);
}
}  // namespace bw

// Once a frame, on the main thread, before the local input is submitted; allocates nothing once
// the buffer has its size.
const std::vector<uint8_t>& bw::Rollback_CaptureLocalInput() {
  auto& s = bw::State();
  // A definition wider than the bytes sized at set-up is cut to what the buffer holds.
  bw::ResizeZeroed(s.capture, static_cast<size_t>(s.bytesPerPlayer));
  std::fill(s.capture.begin(), s.capture.end(), 0);
  int32_t p = 0;
  const int32_t limit = static_cast<int32_t>(s.capture.size()) * 8;
  for (const InputDefinition& d : s.definition) {
    const int32_t width = bw::Rollback_InputWidth(d.keyCode);
    if (p + width > limit) break;
    bw::Rollback_BitsPut(s.capture.data(), p, width, bw::Capture(d.keyCode));
    p += width;
  }
  return s.capture;
}

std::vector<uint8_t>& bw::Rollback_SynchronisedInput() { return bw::State().synchronised; }
std::vector<uint8_t>& bw::Rollback_PreviousInput() { return bw::State().previous; }

namespace bw {
void Rollback_ShiftInputs() {
  auto& s = bw::State();
  const size_t b = static_cast<size_t>(s.bytesPerPlayer);
  for (int32_t i = 0; i < s.playerCount; ++i) {
    const size_t at = static_cast<size_t>(i) * b;
    if (at + b > s.previous.size() || at + b > s.synchronised.size()) break;
    std::copy_n(s.previous.begin() + static_cast<std::ptrdiff_t>(at), b, s.before[static_cast<size_t>(i)].begin());
    std::copy_n(s.synchronised.begin() + static_cast<std::ptrdiff_t>(at), b,
                s.current[static_cast<size_t>(i)].begin());
  }
  s.previous = s.synchronised;
}

// A new struct each call: every label's value, and for keys and buttons its _pressed and _released
// members from this frame's and the frame before's bits. Mock inputs (a local sync test) then
// overwrite the members with the local devices' state read directly, not through the bits.
void Rollback_GetPlayerInputStruct(int32_t playerId, bool applyMockInputs, RValue* out) {
  auto& s = bw::State();
  RValue_ReleaseIfRef(out);
  out->flags = 0;
  RValue_InitNewStruct(out);
  out->obj->className = "___struct___";
  if (playerId < 0 || playerId >= s.playerCount) {
    bw::Runtime_ReportError("Input player_id %d is out of range.", playerId);
    return;
  }
  VxObjectBase* st = out->obj;
  std::unordered_map<std::string, double> set;
  const uint8_t* cur = s.current[static_cast<size_t>(playerId)].data();
  const uint8_t* prev = s.before[static_cast<size_t>(playerId)].data();
  const int32_t limit = s.bytesPerPlayer * 8;
  int32_t p = 0;
  for (const InputDefinition& d : s.definition) {
    const int32_t width = bw::Rollback_InputWidth(d.keyCode);
    if (p + width > limit) break;
    const uint32_t v = bw::Rollback_BitsGet(cur, p, width);
    switch (bw::SourceOf(d.keyCode)) {
      case bw::Source::PadValue:
        bw::RollbackInputSetMember(st, set, d.label, static_cast<float>(v) / 250.0f);
        break;
      case bw::Source::PadAxis:
        bw::RollbackInputSetMember(st, set, d.label, static_cast<float>(v) / 500.0f * 2.0f - 1.0f);
        break;
      case bw::Source::RoomX:
      case bw::Source::RoomY:
        bw::RollbackInputSetMember(st, set, d.label, static_cast<float>(static_cast<int32_t>(v)));
        break;
      case bw::Source::WindowX:
      case bw::Source::WindowY:
        bw::RollbackInputSetMember(st, set, d.label, static_cast<float>(v));
        break;
      default: {
        const uint32_t was = bw::Rollback_BitsGet(prev, p, width);
        bw::RollbackInputSetMember(st, set, d.label, v);
        bw::RollbackInputSetMember(st, set, d.label + "_pressed", (v != 0 && was == 0) ? 1 : 0);
        bw::RollbackInputSetMember(st, set, d.label + "_released", (was != 0 && v == 0) ? 1 : 0);
        break;
      }
    }
    p += width;
  }
  if (!applyMockInputs) return;
  auto mock = s.mocks.find(playerId);
  if (mock == s.mocks.end()) return;
  GamepadRecord* pad = bw::FirstPad();
  const int32_t wx = bw::Input_PointerX(0), wy = bw::Input_PointerY(0);
  for (const InputDefinition& d : mock->second) {
    const char* label = d.label.c_str();
    const std::string pressed = d.label + "_pressed", released = d.label + "_released";
    int32_t rx = 0, ry = 0;
    switch (bw::SourceOf(d.keyCode)) {
      case bw::Source::Mouse:
        st->SetBool(label, bw::IO_MouseButtonDown(d.keyCode, 0), 0);
        st->SetBool(pressed.c_str(), bw::IO_MouseButtonPressed(d.keyCode, 0), 0);
        st->SetBool(released.c_str(), bw::IO_MouseButtonReleased(d.keyCode, 0), 0);
        break;
      case bw::Source::PadButton:
        if (pad == nullptr) break;
        st->SetBool(label, pad->ButtonHeld(d.keyCode), 0);
        st->SetBool(pressed.c_str(), pad->ButtonPressed(d.keyCode), 0);
        st->SetBool(released.c_str(), pad->ButtonReleased(d.keyCode), 0);
        break;
      case bw::Source::PadValue:
        if (pad != nullptr) st->SetReal(label, pad->ButtonValue(d.keyCode), 0);
        break;
      case bw::Source::PadAxis:
        if (pad != nullptr) st->SetReal(label, pad->AxisValue(d.keyCode), 0);
        break;
      case bw::Source::RoomX:
      case bw::Source::RoomY:
        bw::RoomPoint(wx, wy, &rx, &ry);
        st->SetReal(label, bw::SourceOf(d.keyCode) == bw::Source::RoomX ? rx : ry, 0);
        break;
      case bw::Source::WindowX: st->SetReal(label, wx, 0); break;
      case bw::Source::WindowY: st->SetReal(label, wy, 0); break;
      default:
        st->SetBool(label, bw::KeyHeld(d.keyCode), 0);
        st->SetBool(pressed.c_str(), d.keyCode >= 0 && d.keyCode <= 255 && bw::IO_KeyPressed(d.keyCode), 0);
        st->SetBool(released.c_str(), d.keyCode >= 0 && d.keyCode <= 255 && bw::IO_KeyReleased(d.keyCode), 0);
        break;
    }
  }
}

void Rollback_ClearInputState() {
  auto& s = bw::State();
  s.mocks.clear();
  s.current.clear();
  s.before.clear();
  s.playerCount = 0;
}
}  // namespace bw

void bw::Rollback_ResetInputDefinition() {
  Rollback_ClearInputState();
  auto& s = bw::State();
  s.definition.clear();
  s.totalBits = 0;
  s.bytesPerPlayer = 0;
  s.capture.clear();
  s.previous.clear();
  s.synchronised.clear();
}
