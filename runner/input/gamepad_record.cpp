/*
 * Holds the button, axis and hat values of a gamepad as a current and a previous set, and keeps a
 * table of slots that point at such records. New values go in through SetValuesWithHats, which
 * moves the current set to the previous one; pressed and released are then worked out by comparing
 * the two sets with the threshold. The translate functions turn script constants into plain
 * indices or flagged codes, which AxisValue and Button decode. A change of connection posts an
 * event that carries the record's slot, so a record needs its slot before it is connected.
 */
#include "runner/input/gamepad_record.h"

#include <cmath>
#include <cstdio>

#include "runner/ds/ds_services.h"
#include "runner/input/dinput_backend.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/input/xinput_backend.h"
#include "runner/async/async_request.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {

constexpr int32_t kSystemEvent = 75;
std::vector<GamepadRecord*> g_slots;  // records owned by their back ends

// Keeps the length, so a disconnected record still has room for the same buttons and axes.
void GamepadRecordZero(std::vector<float>& v) {
  for (float& x : v) x = 0;
}

}  // namespace
}  // namespace bw

// Resets values, settings and mapping but leaves connected_, slot, guid_ and the vibration as they
// were. Hats start empty and get their count from Resize or SetValuesWithHats.
void GamepadRecord::Construct(int32_t buttonCount, int32_t axisCount) {
  buttons_.assign(static_cast<size_t>(buttonCount), 0.0f);
  previousButtons_ = buttons_;
  axes_.assign(static_cast<size_t>(axisCount), 0.0f);
  previousAxes_ = axes_;
  hats_.clear();
  previousHats_.clear();
  threshold = 0.5f;
  deadZone = 0.0f;
  description_.clear();
  ClearMapping();
  mapping_ = nullptr;
}

// Posts no "gamepad lost" event, unlike SetConnected(false), and leaves the slot number alone.
void GamepadRecord::Destroy() {
  ClearMapping();
  buttons_.clear();
  previousButtons_.clear();
  axes_.clear();
  previousAxes_.clear();
  hats_.clear();
  previousHats_.clear();
  guid_.clear();
  // A record made again later starts unconnected, so its first read announces it.
  description_.clear();
  connected_ = false;
}

// The event goes out only when the state changes, so a back end may call this on each poll. A
// record that is in no slot reports pad_index -1.
void GamepadRecord::SetConnected(bool connected) {
  if (connected != connected_) {
    connected_ = connected;
    bw::Async_PostEvent(bw::DsMap_CreateFromTriples(2, "event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost",
                                                    "pad_index", static_cast<double>(slot), nullptr),
                    bw::kSystemEvent);
  }
  // Both sets are cleared, so a button held while the pad is unplugged does not show up as
  // released: with the default threshold of 0.5, current and previous are both below it.
  if (!connected_) {
    bw::GamepadRecordZero(buttons_);
    bw::GamepadRecordZero(previousButtons_);
    bw::GamepadRecordZero(axes_);
    bw::GamepadRecordZero(previousAxes_);
    for (int32_t& h : hats_) h = 0;
    for (int32_t& h : previousHats_) h = 0;
  }
}

// Null counts as empty text, and anything past 511 bytes is cut off.
void GamepadRecord::SetDescription(const char* text) {
  std::string t = text != nullptr ? text : "";
  if (t.size() > 511) t.resize(511);
  if (t != description_) description_ = t;
}

// Looks the mapping up by GUID and drops the one held before, even an owned one. A mapping set by
// SetMappingText therefore has to come after this call to stay in force.
void GamepadRecord::SetGUID(const uint8_t guid[16]) {
  ClearMapping();
  char text[33];
  // Writes two hex digits per byte, so 0x0a gives "0a". The size 3 leaves room for the terminator,
  // which the next round overwrites; the last one lands in text[32].
  for (int i = 0; i < 16; ++i) std::snprintf(text + i * 2, 3, "%02x", guid[i]);
  guid_ = text;
  mapping_ = bw::GamepadMapping_Find(guid);
  // The entry belongs to the database, so ClearMapping must not delete it.
  ownsMapping_ = false;
  if (mapping_ == nullptr) bw::Base_ConsoleMain()->Output("No gamepad mapping found for GUID %s\n", text);
}

// Takes over the pointer and deletes it later. It must not be the mapping already owned, because
// that one is deleted before the new pointer is stored.
void GamepadRecord::SetOwnedMapping(GamepadMapping* mapping) {
  ClearMapping();
  mapping_ = mapping;
  ownsMapping_ = mapping != nullptr;
}

// If the parser returns null, the record ends up with no mapping at all, as the old one is already
// gone.
void GamepadRecord::SetMappingText(const char* text) { SetOwnedMapping(bw::GamepadMapping_Parse(text)); }

void GamepadRecord::ClearMapping() {
  if (ownsMapping_) delete mapping_;
  mapping_ = nullptr;
  ownsMapping_ = false;
}

std::string GamepadRecord::GetMappingText() const { return mapping_ != nullptr ? mapping_->ToText() : ""; }

void GamepadRecord::SetValuesWithHats(const float* buttons, int32_t buttonCount, const float* axes,
                                      int32_t axisCount, const int32_t* hats, int32_t hatCount) {
  // previous := current, then the new values (whose counts may differ from the old ones).
  previousButtons_.swap(buttons_);
  previousAxes_.swap(axes_);
  previousHats_.swap(hats_);
  // Keeps both sets equally long. Going from 10 to 16 buttons gives the six new ones a previous
  // value of 0, so one that is already down counts as pressed.
  previousButtons_.resize(static_cast<size_t>(buttonCount), 0.0f);
  previousAxes_.resize(static_cast<size_t>(axisCount), 0.0f);
  previousHats_.resize(static_cast<size_t>(hatCount), 0);
  buttons_.assign(buttons, buttons + buttonCount);
  axes_.assign(axes, axes + axisCount);
  hats_.assign(hats, hats + hatCount);
}

void GamepadRecord::SetValuesWithHats(const std::vector<float>& buttons, const std::vector<float>& axes,
                                      const std::vector<int32_t>& hats) {
  SetValuesWithHats(buttons.data(), static_cast<int32_t>(buttons.size()), axes.data(),
                    static_cast<int32_t>(axes.size()), hats.data(), static_cast<int32_t>(hats.size()));
}

void GamepadRecord::SetValues(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount) {
  // The copy keeps the source apart from the hat vectors that SetValuesWithHats swaps and refills.
  const std::vector<int32_t> hats = hats_;
  SetValuesWithHats(buttons, buttonCount, axes, axisCount, hats.data(), static_cast<int32_t>(hats.size()));
}

void GamepadRecord::SetValues(const std::vector<float>& buttons, const std::vector<float>& axes) {
  SetValues(buttons.data(), static_cast<int32_t>(buttons.size()), axes.data(), static_cast<int32_t>(axes.size()));
}

// Changes the lengths without moving current to previous: values that still fit stay, and new
// places start at 0.
void GamepadRecord::Resize(int32_t buttonCount, int32_t axisCount, int32_t hatCount) {
  buttons_.resize(static_cast<size_t>(buttonCount), 0.0f);
  previousButtons_.resize(buttons_.size(), 0.0f);
  axes_.resize(static_cast<size_t>(axisCount), 0.0f);
  previousAxes_.resize(axes_.size(), 0.0f);
  hats_.resize(static_cast<size_t>(hatCount), 0);
  previousHats_.resize(hats_.size(), 0);
}

// Clamps to 0..1, so 2 is kept as 1 and -1 as 0. NaN becomes 0, since fmax returns its other
// operand.
void GamepadRecord::SetVibration(float left, float right) {
  vibrationLeft_ = std::fmin(1.0f, std::fmax(0.0f, left));
  vibrationRight_ = std::fmin(1.0f, std::fmax(0.0f, right));
}

float GamepadRecord::AxisValue(int32_t code) const {
  if (code < 0) return 0;
  // Flag 4096 makes a button act as an axis: 4096 + 3 returns the value of button 3, with no dead
  // zone or sign change applied.
  if (code & 4096) {
    const int32_t b = code & ~4096;
    return b < static_cast<int32_t>(buttons_.size()) ? buttons_[static_cast<size_t>(b)] : 0.0f;
  }
  float sign = 1;
  // Flag 32768 reverses the axis; Gamepad_TranslateAxis sets it for the vertical axes of slots
  // 0..3.
  if (code & 32768) {
    sign = -1;
    code &= ~32768;
  }
  if (code >= static_cast<int32_t>(axes_.size())) return 0;
  const float v = axes_[static_cast<size_t>(code)];
  float out = v;
  if (deadZone > 0) {
    // Values inside the dead zone give 0 and the rest is stretched back over the full range: with
    // a dead zone of 0.25, 0.625 becomes (0.625 - 0.25) / 0.75 = 0.5. A dead zone of 1 or more has
    // its own branch, which avoids dividing by zero.
    if (std::fabs(v) < deadZone) out = 0;
    else if (deadZone >= 1) out = v < 0 ? -1.0f : 1.0f;
    else out = std::copysign((std::fabs(v) - deadZone) / (1 - deadZone), v);
  }
  return out * sign;
}

float GamepadRecord::Button(int32_t code, bool previous) const {
  if (code < 0) return 0;
  const std::vector<float>& buttons = previous ? previousButtons_ : buttons_;
  // Without flag 4096 the code is a plain button index, and an index past the end reads as 0.
  if (!(code & 4096)) return code < static_cast<int32_t>(buttons.size()) ? buttons[static_cast<size_t>(code)] : 0.0f;
  const std::vector<float>& axes = previous ? previousAxes_ : axes_;
  code &= ~(4096 | 16384);
  // Flag 8192 picks the negative half of the axis: code 4096 + 8192 + 1 with axis 1 at -0.8 gives
  // 0.8.
  const bool negative = (code & 8192) != 0;
  code &= ~8192;
  if (code >= static_cast<int32_t>(axes.size())) return 0;
  const float v = axes[static_cast<size_t>(code)];
  if (negative) return v < -deadZone ? std::fabs(v) : 0.0f;
  return v > -deadZone ? v : 0.0f;
}

// A value equal to the threshold counts as held. The sign check matters because Button returns 0
// for a negative code, which would pass a threshold of 0.
bool GamepadRecord::ButtonHeld(int32_t code) const { return code >= 0 && Button(code, false) >= threshold; }
// Stays true until the next set of values arrives, since only that moves the current value into
// the previous set.
bool GamepadRecord::ButtonPressed(int32_t code) const {
  return code >= 0 && Button(code, false) >= threshold && Button(code, true) < threshold;
}
bool GamepadRecord::ButtonReleased(int32_t code) const {
  return code >= 0 && Button(code, false) < threshold && Button(code, true) >= threshold;
}
float GamepadRecord::ButtonValue(int32_t code) const { return Button(code, false); }
int32_t GamepadRecord::HatValue(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(hats_.size()) ? hats_[static_cast<size_t>(index)] : 0;
}

void bw::Gamepad_SetCount(int32_t count) {
  Base_ConsoleMain()->Output("Attempting to set gamepadcount to %d\n", count);
  if (count < 0) count = 0;
  // Records that lose their place are told so before the table shrinks. They are not deleted,
  // because the back ends own them.
  for (size_t s = static_cast<size_t>(count); s < bw::g_slots.size(); ++s)
    if (bw::g_slots[s] != nullptr) bw::g_slots[s]->slot = -1;
  bw::g_slots.resize(static_cast<size_t>(count), nullptr);
}

int32_t bw::Input_GamepadCount() { return static_cast<int32_t>(bw::g_slots.size()); }

GamepadRecord* bw::Input_GamepadGet(int32_t slot) {
  return slot >= 0 && slot < bw::Input_GamepadCount() ? bw::g_slots[static_cast<size_t>(slot)] : nullptr;
}

void bw::Input_GamepadSetSlot(int32_t slot, GamepadRecord* record) {
  if (slot < 0 || slot >= bw::Input_GamepadCount()) return;
  GamepadRecord*& place = bw::g_slots[static_cast<size_t>(slot)];
  // The old occupant is reset before the new number is written, so putting a record into the slot
  // it already holds still leaves it with the right number.
  if (place != nullptr) place->slot = -1;
  place = record;
  if (record != nullptr) record->slot = slot;
}

// Codes up to 32767 pass through as they are. 32775 becomes button 10 on slots 0..3, through the
// table, and button 6 elsewhere; 32799 becomes -1 on slots 0..3, which reads as not held, and 16
// elsewhere.
int32_t bw::Gamepad_TranslateButton(int32_t slot, int32_t code) {
  if (code <= 32767) return code;
  static const int32_t kFirstFour[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
  const bool firstFour = slot >= 0 && slot < 4;
  if (code >= 32769 && code <= 32784) return firstFour ? kFirstFour[code - 32769] : code - 32769;
  if (code >= 32799 && code <= 32810) return firstFour ? -1 : 16 + (code - 32799);
  return firstFour ? -1 : code;
}

// 32786 becomes 32769 on slots 0..3, which is axis 1 reversed, and plain axis 1 on other slots.
int32_t bw::Gamepad_TranslateAxis(int32_t slot, int32_t code) {
  if (code <= 32767) return code;
  const bool firstFour = slot >= 0 && slot < 4;
  if (code >= 32785 && code <= 32788) {
    const int32_t axis = code - 32785;
    return firstFour && (axis == 1 || axis == 3) ? 32768 + axis : axis;
  }
  return firstFour ? 0 : code;
}

// Leaves connected_ untouched, so later SetConnected calls still post only on a real change.
void bw::Gamepad_PostDiscoveredAll() {
  for (int32_t s = 0; s < bw::Input_GamepadCount(); ++s) {
    const GamepadRecord* r = bw::Input_GamepadGet(s);
    if (r == nullptr || !r->Connected()) continue;
    Async_PostEvent(DsMap_CreateFromTriples(2, "event_type", 0.0, "gamepad discovered", "pad_index",
                                            static_cast<double>(s), nullptr),
                    bw::kSystemEvent);
  }
}

// The records have to outlive the table, because Gamepad_SetCount writes -1 into them; so the back
// ends that own them are closed last.
void bw::Gamepad_Shutdown() {
  for (GamepadRecord* r : bw::g_slots)
    if (r != nullptr) r->Destroy();
  bw::Gamepad_SetCount(0);
  bw::DInput_Shutdown();
  bw::Input_XInputShutdown();
}
