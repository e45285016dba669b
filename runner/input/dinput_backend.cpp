/*
 * Lists and opens the joysticks, and on each poll copies their raw state into pool records that
 * the gamepad slots show. A device holds at most one of the eight records, taken from the top of
 * the free stack; without one it stays listed but is not polled. The pool must be made before
 * records can be lent, and at start-up the device list is filled before the slots are started. A
 * rescan keeps the devices still attached together with their records, so their slots do not move.
 */
#include "runner/input/dinput_backend.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_gamepad_source.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/xinput_backend.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {

constexpr int32_t kPoolSize = 8;
// The result a pulled device reports when it is read.
constexpr uint32_t kUnplugged = 0x80040209u;

// One opened joystick. Its record is borrowed from g_pool, not owned, and is null while none is
// lent. The button, axis and used vectors are working space kept between polls, so their memory is
// reused.
struct Device {
  int32_t instanceId = -1;
  uint8_t mappingGuid[16] = {};
  std::string instanceName, productName;
  GamepadRecord* record = nullptr;
  RawPad raw;
  std::vector<float> buttons, axes;  // the mapped layout
  std::vector<uint8_t> used;
};

GamepadRecord g_pool[kPoolSize];
std::vector<GamepadRecord*> g_free;  // the top is the back
std::vector<std::unique_ptr<Device>> g_devices;
std::vector<PadDevice> g_list;

// The standard inputs in the mapped button order, then the four stick axes.
const int32_t kMappedButtons[28] = {0,  1,  2,  3,  4,  5,  6,  7,  28, 9,  10, 11, 12, 13,
                                    14, 15, 8,  29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
const int32_t kMappedAxes[4] = {16, 19, 22, 25};

// Virtual pads and the two wired pads the first four slots already show.
bool KnownSkip(const PadDevice& d) {
  return (d.vendor == 0x28DE && d.product == 0x11FF) || (d.vendor == 0x045E && d.product == 0x02A1) ||
         (d.vendor == 0x045E && d.product == 0x028E);
}

// The enumeration: devices go to the front of `into`, so the last one listed comes first.
void Enumerate(std::vector<std::unique_ptr<Device>>* into) {
  PadSource_List(&g_list);
  for (const PadDevice& p : g_list) {
    // Standard controllers are not taken here, so that a pad does not show in two slots.
    if (p.controller || KnownSkip(p)) continue;
    auto d = std::make_unique<Device>();
    d->instanceId = p.instanceId;
    Input_DInputMappingGuid(p.guid, p.vendor, p.product, d->mappingGuid);
    d->instanceName = p.name;
    d->productName = p.name;
    into->insert(into->begin(), std::move(d));
  }
}

// The first read doubles as the test that the device works; when it fails the callers close and
// drop the device.
bool SetUp(Device* d) { return JoystickSource_Read(d->instanceId, &d->raw); }

// With all eight records out, the device keeps a null record. The GUID goes in before the mapping
// is asked for, and a mapping's name is preferred to the product name.
void Lend(Device* d) {
  if (g_free.empty()) return;
  d->record = g_free.back();
  g_free.pop_back();
  d->record->SetGUID(d->mappingGuid);
  const GamepadMapping* m = d->record->Mapping();
  d->record->SetDescription(m != nullptr ? m->name.c_str() : d->productName.c_str());
}

// The slot goes on pointing at the record while it is free, so it is disconnected and its
// description emptied before it goes back on the stack.
void GiveBack(Device* d) {
  if (d->record == nullptr) return;
  d->record->SetConnected(false);
  d->record->SetDescription("");
  g_free.push_back(d->record);
  d->record = nullptr;
}

// Builds the standard layout, then appends the raw inputs the mapping does not use. With 20
// buttons and 3 axes, and a mapping that names b3, a2 and a hat, the record gets 28 + 19 buttons
// and 4 + 2 axes.
void ApplyMapping(Device* d, const GamepadMapping* m) {
  const RawPad& raw = d->raw;
  const int32_t nb = static_cast<int32_t>(raw.buttons.size()), na = static_cast<int32_t>(raw.axes.size()),
                nh = static_cast<int32_t>(raw.hats.size());
  d->buttons.clear();
  d->axes.clear();
  for (int32_t input : kMappedButtons)
    d->buttons.push_back(Input_MappedPadValueForMappingInput(m, input, raw.axes.data(), na, raw.buttons.data(), nb,
                                                          raw.hats.data(), nh));
  // One array serves buttons and then axes, so it is sized for the larger count; the extra byte
  // keeps it non-empty for a device with neither.
  d->used.assign(static_cast<size_t>(nb > na ? nb : na) + 1, 0);
  m->UsedButtons(d->used.data(), nb);
  for (int32_t b = 0; b < nb; ++b)
    if (!d->used[static_cast<size_t>(b)]) d->buttons.push_back(raw.buttons[static_cast<size_t>(b)]);
  for (int32_t input : kMappedAxes)
    d->axes.push_back(Input_MappedPadValueForMappingInput(m, input, raw.axes.data(), na, raw.buttons.data(), nb,
                                                       raw.hats.data(), nh));
  // The button marks must go before the axes are marked, or a used button 3 would also hide axis
  // 3.
  std::fill(d->used.begin(), d->used.end(), 0);
  m->UsedAxes(d->used.data(), na);
  for (int32_t a = 0; a < na; ++a)
    if (!d->used[static_cast<size_t>(a)]) d->axes.push_back(raw.axes[static_cast<size_t>(a)]);
  d->record->SetValues(d->buttons.data(), static_cast<int32_t>(d->buttons.size()), d->axes.data(),
                       static_cast<int32_t>(d->axes.size()));
}

}  // namespace

void Input_DInputMappingGuid(const uint8_t systemGuid[16], uint16_t vendor, uint16_t product, uint8_t out[16]) {
  if (vendor == 0 && product == 0) {
    std::memcpy(out, systemGuid, 16);
    return;
  }
  std::memset(out, 0, 16);
  out[0] = 3;
  // Low byte first: vendor 0x045E gives 5e 04, product 0x028E gives 8e 02.
  out[4] = static_cast<uint8_t>(vendor & 0xFF);
  out[5] = static_cast<uint8_t>(vendor >> 8);
  out[8] = static_cast<uint8_t>(product & 0xFF);
  out[9] = static_cast<uint8_t>(product >> 8);
}


}  // namespace bw

void bw::DInput_MakePool() {
  bw::g_free.clear();
  // Pushed from last to first, so record 0 ends on top and is lent first.
  for (int32_t k = bw::kPoolSize - 1; k >= 0; --k) {
    bw::g_pool[k].Construct(128, 40);
    bw::g_free.push_back(&bw::g_pool[k]);
  }
}

int32_t bw::DInput_Init() {
  if (bw::Base_Switches().noDirectInput) {
    bw::XInput_StartSlots(0);
    return 0;
  }
  if (!bw::PadSource_Start()) return -1;
  bw::DInput_Shutdown();
  bw::Enumerate(&bw::g_devices);
  int32_t opened = 0;
  // The index moves on only past a device that is kept; after an erase the next one sits at the
  // same index.
  for (size_t i = 0; i < bw::g_devices.size();) {
    if (!bw::SetUp(bw::g_devices[i].get())) {
      bw::PadSource_Close(bw::g_devices[i]->instanceId);
      bw::g_devices.erase(bw::g_devices.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++opened;
    ++i;
  }
  bw::XInput_StartSlots(bw::kPoolSize);
  return opened;
}

void bw::DInput_LendRecords(int32_t firstSlot, int32_t count) {
  // Slots point at records, not devices, so a record can change hands without the slots being
  // touched.
  for (int32_t k = 0; k < count && k < bw::kPoolSize; ++k) bw::Input_GamepadSetSlot(firstSlot + k, &bw::g_pool[k]);
  for (auto& d : bw::g_devices) bw::Lend(d.get());
}

void bw::DInput_Rescan() {
  if (bw::Base_Switches().noDirectInput) return;
  std::vector<std::unique_ptr<bw::Device>> found;
  bw::Enumerate(&found);
  // Devices no longer attached give their records back first, so new ones can take them.
  for (size_t i = 0; i < bw::g_devices.size();) {
    bw::Device* d = bw::g_devices[i].get();
    bool listed = false;
    for (auto& f : found) listed = listed || f->instanceId == d->instanceId;
    if (listed) {
      ++i;
      continue;
    }
    bw::GiveBack(d);
    bw::PadSource_Close(d->instanceId);
    bw::g_devices.erase(bw::g_devices.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::vector<std::unique_ptr<bw::Device>> next;
  for (auto& f : found) {
    // A device still attached is moved over whole, with its record and slot, and its newly listed
    // double is discarded. The moved entry is left null, hence the test of d.
    for (auto& d : bw::g_devices) {
      if (d != nullptr && d->instanceId == f->instanceId) {
        next.push_back(std::move(d));
        break;
      }
    }
    // True when the loop above has just moved the existing device, which needs no set-up.
    if (!next.empty() && next.back()->instanceId == f->instanceId) continue;
    if (!bw::SetUp(f.get())) {
      bw::PadSource_Close(f->instanceId);
      continue;
    }
    bw::Lend(f.get());
    next.push_back(std::move(f));
  }
  bw::g_devices = std::move(next);
}

void bw::DInput_Poll() {
  bw::PadSource_Update();
  for (auto& dp : bw::g_devices) {
    bw::Device* d = dp.get();
    if (d->record == nullptr) continue;
    // A failed read disconnects the record but leaves it lent; DInput_Rescan takes it back once
    // the device is no longer listed.
    if (!bw::JoystickSource_Read(d->instanceId, &d->raw)) {
      d->raw = bw::RawPad{};
      d->record->SetConnected(false);
      Base_ConsoleMain()->Output("Lost device -> %s - %08x\n", d->instanceName.c_str(), bw::kUnplugged);
      continue;
    }
    if (const GamepadMapping* m = d->record->Mapping()) {
      bw::ApplyMapping(d, m);
    } else {
      const bw::RawPad& raw = d->raw;
      // Without a mapping the inputs keep their raw order, and the hats go in as hats.
      d->record->SetValuesWithHats(raw.buttons.data(), static_cast<int32_t>(raw.buttons.size()), raw.axes.data(),
                                   static_cast<int32_t>(raw.axes.size()), raw.hats.data(),
                                   static_cast<int32_t>(raw.hats.size()));
    }
    // Set after each good read, so a device that can be read again reconnects without a rescan.
    d->record->SetConnected(true);
  }
}

void bw::DInput_Shutdown() {
  for (auto& d : bw::g_devices) bw::PadSource_Close(d->instanceId);
  bw::g_devices.clear();
}
