#pragma once
// The desktop's message bus, as the window library's start finds it: a session bus that cannot be
// reached is not looked for by starting a program that is not there.
//
// When its events start, the window library opens the session bus (for input methods and the
// screen saver). Where the environment names no bus and the user's runtime folder holds none, the
// bus library starts `dbus-launch` to make one: it forks the whole process, runs the launcher's
// name through every folder of PATH and waits for the copy to end. Without a launcher to run that
// is a dozen failed starts for nothing, and the fork of a process that has read its game made the
// events' start take 1.4-5 ms instead of 0.13. There the runtime writes
// DBUS_SESSION_BUS_ADDRESS=disabled:, an address every client fails on at once, and the window
// library goes on without a bus, as it did after the launcher's failure. Where a bus or a
// launcher exists nothing is written, and a user who names an address keeps theirs. Programs the
// game starts inherit the setting; they could not have reached a bus either.

#include <string>
#include <vector>

namespace bw::host {

// What decides whether the session bus can be reached: the environment's bus address, display and
// runtime folder (null where unset), and the folders the bus library looks for its launcher in.
struct DesktopBusPlaces {
  const char* address = nullptr;     // DBUS_SESSION_BUS_ADDRESS
  const char* display = nullptr;     // DISPLAY: the launcher is started only for an X display
  const char* runtimeDir = nullptr;  // XDG_RUNTIME_DIR: a socket "bus" there, the user's, is the bus
  std::vector<std::string> launcherFolders;
};

// The address to write, or empty when the bus library would find a bus or could start one.
std::string DesktopBus_AddressToWrite(const DesktopBusPlaces& places);

// Writes the address DesktopBus_AddressToWrite answers for this process's environment (the
// launcher looked for in the bus library's own folders and in PATH's). Call before any thread is
// started that may read the environment, and before the window library starts; later calls do
// nothing more.
void DesktopBus_ChooseAddress();

// "DBUS_SESSION_BUS_ADDRESS" when DesktopBus_ChooseAddress wrote it, else empty: a program the
// runtime starts to be compared with it (a benchmark's peer) runs with the user's environment.
const char* DesktopBus_ChosenSettings();

}  // namespace bw::host
