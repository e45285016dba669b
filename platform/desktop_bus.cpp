/*
 * Decides from the environment and the file system whether a session bus could be reached or
 * started, and disables the bus address when neither is possible. DesktopBus_ChooseAddress gathers
 * the places, DesktopBus_AddressToWrite judges them without changing anything, and two plain flags
 * keep the outcome for DesktopBus_ChosenSettings.
 */
#include "platform/desktop_bus.h"

#include "platform/folder_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace bw::host {

namespace {

constexpr const char kBusAddress[] = "DBUS_SESSION_BUS_ADDRESS";

bool g_busChosen = false;  // DesktopBus_ChooseAddress ran
bool g_busWritten = false;  // and wrote the address

// A missing path makes stat fail and counts as no bus, as does a socket owned by another user.
bool IsOwnBusSocket(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

// The regular-file test matters because a folder with search permission passes access with X_OK
// too.
bool IsLauncherProgram(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The bus library runs the launcher from the folder it was built for, then by its name through
// PATH (an empty entry there is the working folder).
std::vector<std::string> LauncherFolders() {
  std::vector<std::string> folders = {"/usr/bin", "/bin", "/usr/local/bin"};
  for (const std::string& folder : FolderList_Split(std::getenv("PATH")))
    folders.push_back(folder.empty() ? "." : folder);
  return folders;
}

}  // namespace

std::string DesktopBus_AddressToWrite(const DesktopBusPlaces& places) {
  // Only an unset address lets the check go on: an empty one is still the user's choice, while an
  // empty display counts as none.
  if (places.address != nullptr) return {};
  if (places.display == nullptr || places.display[0] == 0) return {};
  const bool runtimeDir = places.runtimeDir != nullptr && places.runtimeDir[0] != 0;
  if (runtimeDir && IsOwnBusSocket(std::string(places.runtimeDir) + "/bus")) return {};
  for (const std::string& folder : places.launcherFolders)
    if (IsLauncherProgram(folder + "/dbus-launch")) return {};
  return "disabled:";
}

void DesktopBus_ChooseAddress() {
  if (g_busChosen) return;
  g_busChosen = true;
  DesktopBusPlaces places;
  places.address = std::getenv(kBusAddress);
  places.display = std::getenv("DISPLAY");
  places.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  places.launcherFolders = LauncherFolders();
  const std::string address = DesktopBus_AddressToWrite(places);
  // The 0 keeps setenv from replacing an existing value, and the flag is set only after a
  // successful write.
  if (!address.empty() && setenv(kBusAddress, address.c_str(), 0) == 0) g_busWritten = true;
}

const char* DesktopBus_ChosenSettings() { return g_busWritten ? kBusAddress : ""; }

}  // namespace bw::host
