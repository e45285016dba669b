#include "platform/desktop_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace bw::desktop_bus_test {

namespace fs = std::filesystem;

// A folder with a socket "bus" (runtime/) and one with a file of that name (file/); an executable
// launcher (with/), one that cannot be run (without/) and a folder of its name (folder/).
class DesktopBusPlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("bw_desktop_bus_" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* sub : {"runtime", "with", "without", "folder/dbus-launch", "file"}) fs::create_directories(root_ / sub);
    std::ofstream(root_ / "with" / "dbus-launch") << "#!/bin/sh\nexit 1\n";
    fs::permissions(root_ / "with" / "dbus-launch", fs::perms::owner_all);
    std::ofstream(root_ / "without" / "dbus-launch") << "not a program\n";
    fs::permissions(root_ / "without" / "dbus-launch", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(root_ / "file" / "bus") << "a file, not a socket\n";
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const std::string path = (root_ / "runtime" / "bus").string();
    ASSERT_LT(path.size(), sizeof name.sun_path);
    std::memcpy(name.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&name), sizeof name), 0);
  }
  void TearDown() override {
    if (socket_ >= 0) close(socket_);
    fs::remove_all(root_);
  }
  std::string At(const char* sub) const { return (root_ / sub).string(); }

  fs::path root_;
  int socket_ = -1;
};

// The address is written only where the bus library would fork a launcher that is not there:
// no address named, an X display, no bus of the user's in the runtime folder, no launcher that runs.
TEST_F(DesktopBusPlacesTest, TheAddressIsWrittenOnlyWhereNoBusCanBeFoundOrMade) {
  const std::string runtime = At("runtime"), file = At("file"), with = At("with"), without = At("without"),
                    folder = At("folder");
  struct Row {
    const char* what;
    const char* address;
    const char* display;
    const char* runtimeDir;
    std::vector<std::string> folders;
    const char* written;
  } rows[] = {
      {"nothing to be found or started", nullptr, ":0", nullptr, {without}, "disabled:"},
      {"the user names an address", "unix:path=/somewhere", ":0", nullptr, {without}, ""},
      {"an empty address is the user's too", "", ":0", nullptr, {without}, ""},
      {"no X display: nothing is started anyway", nullptr, nullptr, nullptr, {without}, ""},
      {"an empty display is none", nullptr, "", nullptr, {without}, ""},
      {"the runtime folder holds the bus", nullptr, ":0", runtime.c_str(), {without}, ""},
      {"a runtime file that is no socket is no bus", nullptr, ":0", file.c_str(), {without}, "disabled:"},
      {"a launcher in a later folder", nullptr, ":0", nullptr, {without, with}, ""},
      {"a folder of the launcher's name runs nothing", nullptr, ":0", nullptr, {folder}, "disabled:"},
      {"no folders to look in", nullptr, ":0", nullptr, {}, "disabled:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host::DesktopBusPlaces places;
    places.address = row.address;
    places.display = row.display;
    places.runtimeDir = row.runtimeDir;
    places.launcherFolders = row.folders;
    EXPECT_EQ(host::DesktopBus_AddressToWrite(places), row.written);
  }
}

}  // namespace bw::desktop_bus_test
