#include "runner/input/gamepad_record.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/sdl_gamepad_source.h"
#include "runner/builtins/ds_services.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/io/async_request.h"
#include "runner/main/command_line.h"
#include "runner/main/consoles.h"

namespace bw::gamepad_record_detail {

constexpr int32_t kSystemEvent = 75;
constexpr int32_t kFirstJoystickSlot = 4;
std::vector<std::unique_ptr<GamepadRecord>> g_slots;

// The standard inputs in the mapped button order, then the four stick axes.
const int32_t kMappedButtons[28] = {0,  1,  2,  3,  4,  5,  6,  7,  28, 9,  10, 11, 12, 13,
                                    14, 15, 8,  29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
const int32_t kMappedAxes[4] = {16, 19, 22, 25};

void Zero(std::vector<float>& v) {
  for (float& x : v) x = 0;
}

}  // namespace bw::gamepad_record_detail

namespace grd = bw::gamepad_record_detail;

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

void GamepadRecord::Destroy() {
  ClearMapping();
  buttons_.clear();
  previousButtons_.clear();
  axes_.clear();
  previousAxes_.clear();
  hats_.clear();
  previousHats_.clear();
  guid_.clear();
}

void GamepadRecord::SetConnected(bool connected) {
  if (connected != connected_) {
    connected_ = connected;
    Async_PostEvent(DsMap_CreateFromTriples(2, "event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost",
                                            "pad_index", static_cast<double>(slot), nullptr),
                    grd::kSystemEvent);
  }
  if (!connected_) {
    grd::Zero(buttons_);
    grd::Zero(previousButtons_);
    grd::Zero(axes_);
    grd::Zero(previousAxes_);
    for (int32_t& h : hats_) h = 0;
    for (int32_t& h : previousHats_) h = 0;
  }
}

void GamepadRecord::SetDescription(const char* text) {
  std::string t = text != nullptr ? text : "";
  if (t.size() > 511) t.resize(511);
  if (t != description_) description_ = t;
}

void GamepadRecord::SetGUID(const uint8_t guid[16]) {
  ClearMapping();
  char text[33];
  for (int i = 0; i < 16; ++i) std::snprintf(text + i * 2, 3, "%02x", guid[i]);
  guid_ = text;
  mapping_ = GamepadMapping_Find(guid);
  ownsMapping_ = false;
  if (mapping_ == nullptr) bw::Console_Main()->Output("No gamepad mapping found for GUID %s\n", text);
}

void GamepadRecord::SetOwnedMapping(GamepadMapping* mapping) {
  ClearMapping();
  mapping_ = mapping;
  ownsMapping_ = mapping != nullptr;
}

void GamepadRecord::SetMappingText(const char* text) { SetOwnedMapping(GamepadMapping_Parse(text)); }

void GamepadRecord::ClearMapping() {
  if (ownsMapping_) delete mapping_;
  mapping_ = nullptr;
  ownsMapping_ = false;
}

std::string GamepadRecord::GetMappingText() const { return mapping_ != nullptr ? mapping_->ToText() : ""; }

void GamepadRecord::SetValuesWithHats(const std::vector<float>& buttons, const std::vector<float>& axes,
                                      const std::vector<int32_t>& hats) {
  previousButtons_ = buttons_;
  previousAxes_ = axes_;
  previousHats_ = hats_;
  previousButtons_.resize(buttons.size(), 0.0f);
  previousAxes_.resize(axes.size(), 0.0f);
  previousHats_.resize(hats.size(), 0);
  buttons_ = buttons;
  axes_ = axes;
  hats_ = hats;
}

void GamepadRecord::SetValues(const std::vector<float>& buttons, const std::vector<float>& axes) {
  SetValuesWithHats(buttons, axes, hats_);
}

void GamepadRecord::Resize(int32_t buttonCount, int32_t axisCount, int32_t hatCount) {
  buttons_.resize(static_cast<size_t>(buttonCount), 0.0f);
  previousButtons_.resize(buttons_.size(), 0.0f);
  axes_.resize(static_cast<size_t>(axisCount), 0.0f);
  previousAxes_.resize(axes_.size(), 0.0f);
  hats_.resize(static_cast<size_t>(hatCount), 0);
  previousHats_.resize(hats_.size(), 0);
}

void GamepadRecord::SetVibration(float left, float right) {
  vibrationLeft_ = std::fmin(1.0f, std::fmax(0.0f, left));
  vibrationRight_ = std::fmin(1.0f, std::fmax(0.0f, right));
}

float GamepadRecord::AxisValue(int32_t code) const {
  if (code < 0) return 0;
  if (code & 4096) {
    const int32_t b = code & ~4096;
    return b < static_cast<int32_t>(buttons_.size()) ? buttons_[static_cast<size_t>(b)] : 0.0f;
  }
  float sign = 1;
  if (code & 32768) {
    sign = -1;
    code &= ~32768;
  }
  if (code >= static_cast<int32_t>(axes_.size())) return 0;
  const float v = axes_[static_cast<size_t>(code)];
  float out = v;
  if (deadZone > 0) {
    if (std::fabs(v) < deadZone) out = 0;
    else if (deadZone >= 1) out = v < 0 ? -1.0f : 1.0f;
    else out = std::copysign((std::fabs(v) - deadZone) / (1 - deadZone), v);
  }
  return out * sign;
}

float GamepadRecord::Button(int32_t code, bool previous) const {
  if (code < 0) return 0;
  const std::vector<float>& buttons = previous ? previousButtons_ : buttons_;
  if (!(code & 4096)) return code < static_cast<int32_t>(buttons.size()) ? buttons[static_cast<size_t>(code)] : 0.0f;
  const std::vector<float>& axes = previous ? previousAxes_ : axes_;
  code &= ~(4096 | 16384);
  const bool negative = (code & 8192) != 0;
  code &= ~8192;
  if (code >= static_cast<int32_t>(axes.size())) return 0;
  const float v = axes[static_cast<size_t>(code)];
  if (negative) return v < -deadZone ? std::fabs(v) : 0.0f;
  return v > -deadZone ? v : 0.0f;
}

bool GamepadRecord::ButtonHeld(int32_t code) const { return code >= 0 && Button(code, false) >= threshold; }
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

void Gamepad_SetCount(int32_t count) {
  bw::Console_Main()->Output("Attempting to set gamepadcount to %d\n", count);
  if (count < 0) count = 0;
  while (static_cast<int32_t>(grd::g_slots.size()) > count) {
    grd::g_slots.back()->Destroy();
    grd::g_slots.pop_back();
  }
  while (static_cast<int32_t>(grd::g_slots.size()) < count) {
    grd::g_slots.push_back(std::make_unique<GamepadRecord>());
    grd::g_slots.back()->slot = static_cast<int32_t>(grd::g_slots.size()) - 1;
  }
}

int32_t Gamepad_Count() { return static_cast<int32_t>(grd::g_slots.size()); }

GamepadRecord* Gamepad_Get(int32_t slot) {
  return slot >= 0 && slot < Gamepad_Count() ? grd::g_slots[static_cast<size_t>(slot)].get() : nullptr;
}

int32_t Gamepad_TranslateButton(int32_t slot, int32_t code) {
  if (code <= 32767) return code;
  static const int32_t kFirstFour[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
  const bool firstFour = slot >= 0 && slot < 4;
  if (code >= 32769 && code <= 32784) return firstFour ? kFirstFour[code - 32769] : code - 32769;
  if (code >= 32799 && code <= 32810) return firstFour ? -1 : 16 + (code - 32799);
  return firstFour ? -1 : code;
}

int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code) {
  if (code <= 32767) return code;
  const bool firstFour = slot >= 0 && slot < 4;
  if (code >= 32785 && code <= 32788) {
    const int32_t axis = code - 32785;
    return firstFour && (axis == 1 || axis == 3) ? 32768 + axis : axis;
  }
  return firstFour ? 0 : code;
}

void Gamepad_Start() {
  Gamepad_SetCount(bw::Switches().noDirectInput ? 4 : 12);
  for (int32_t s = 0; s < Gamepad_Count(); ++s) Gamepad_Get(s)->Construct(s < 4 ? 16 : 128, s < 4 ? 4 : 40);
  Gamepad_Update();
}

void Gamepad_Update() {
  const int32_t devices = bw::GamepadSource_Count();
  for (int32_t s = grd::kFirstJoystickSlot; s < Gamepad_Count(); ++s) {
    GamepadRecord* r = Gamepad_Get(s);
    bw::RawPad raw;
    if (s - grd::kFirstJoystickSlot >= devices || !bw::GamepadSource_Read(s - grd::kFirstJoystickSlot, &raw)) {
      r->SetConnected(false);
      continue;
    }
    char guid[33];
    for (int i = 0; i < 16; ++i) std::snprintf(guid + i * 2, 3, "%02x", raw.guid[i]);
    if (r->GUID() != guid) {
      r->SetGUID(raw.guid);
      // A device the database does not know keeps the mapping the system itself has for it.
      if (r->Mapping() == nullptr) {
        const std::string own = bw::GamepadSource_SdlMapping(s - grd::kFirstJoystickSlot);
        if (!own.empty()) r->SetMappingText(own.c_str());
      }
      r->SetDescription(raw.name.c_str());
    }
    r->SetConnected(true);
    const GamepadMapping* m = r->Mapping();
    if (m == nullptr) {
      r->SetValuesWithHats(raw.buttons, raw.axes, raw.hats);
      continue;
    }
    const int32_t nb = static_cast<int32_t>(raw.buttons.size()), na = static_cast<int32_t>(raw.axes.size()),
                  nh = static_cast<int32_t>(raw.hats.size());
    std::vector<float> buttons, axes;
    for (int32_t input : grd::kMappedButtons)
      buttons.push_back(getMappedPadValueForMappingInput(m, input, raw.axes.data(), na, raw.buttons.data(), nb,
                                                         raw.hats.data(), nh));
    std::vector<uint8_t> used(raw.buttons.size() + raw.axes.size() + 1, 0);
    m->UsedButtons(used.data(), nb);
    for (int32_t b = 0; b < nb; ++b)
      if (!used[static_cast<size_t>(b)]) buttons.push_back(raw.buttons[static_cast<size_t>(b)]);
    for (int32_t input : grd::kMappedAxes)
      axes.push_back(getMappedPadValueForMappingInput(m, input, raw.axes.data(), na, raw.buttons.data(), nb,
                                                      raw.hats.data(), nh));
    std::fill(used.begin(), used.end(), 0);
    m->UsedAxes(used.data(), na);
    for (int32_t a = 0; a < na; ++a)
      if (!used[static_cast<size_t>(a)]) axes.push_back(raw.axes[static_cast<size_t>(a)]);
    r->SetValuesWithHats(buttons, axes, raw.hats);
  }
}

void Gamepad_PostDiscoveredAll() {
  for (int32_t s = 0; s < Gamepad_Count(); ++s) {
    if (!Gamepad_Get(s)->Connected()) continue;
    Async_PostEvent(DsMap_CreateFromTriples(2, "event_type", 0.0, "gamepad discovered", "pad_index",
                                            static_cast<double>(s), nullptr),
                    grd::kSystemEvent);
  }
}

void Gamepad_Shutdown() {
  Gamepad_SetCount(0);
  bw::GamepadSource_CloseAll();
}
