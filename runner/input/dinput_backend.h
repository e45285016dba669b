#pragma once
// Slots 4..11: the system's joysticks that it does not know as standard controllers, read raw
// and turned into the standard mapped layout by their mapping. Eight records make a pool; a
// device borrows the top record of a stack of free ones and gives it back on top when it goes,
// so a device plugged in after another was pulled shows in the freed slot.

#include <cstdint>

class GamepadRecord;

namespace bw {

// Start-up: makes the 8 pool records and fills the free stack (first pool record on top).
void DInput_MakePool();
// At the gamepad start: lists and opens the devices, then makes the slots (with 0 joystick slots
// under "-nodirectinput"). Returns the number of devices opened, -1 when the joystick subsystem
// cannot start (then no slot is made).
int32_t DInput_Init();
// Shows the pool records in slots first.. in pool order and lends one to every listed device.
void DInput_LendRecords(int32_t firstSlot, int32_t count);
// On a device change: keeps the devices still attached, drops the others, adds the new ones.
void DInput_Rescan();
// Every step: reads each device into its record.
void DInput_Poll();
void DInput_Shutdown();
// The GUID the mapping database knows a device by: the system's own GUID, or for a device with
// a vendor and product id the form 03000000vvvv0000pppp000000000000 (ids little-endian).
void Input_DInputMappingGuid(const uint8_t systemGuid[16], uint16_t vendor, uint16_t product, uint8_t out[16]);
}  // namespace bw
