// The families register in the order their tables give; a family not built yet leaves its
// place empty.
#include "runner/builtins/misc_builtins_register.h"

#include "runner/input/device_mouse_builtins.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/io/digest_builtins.h"
#include "runner/builtins/platform_stub_builtins.h"
#include "runner/input/system_builtins.h"
#include "runner/net/url_builtins.h"
#include "runner/graphics/video_builtins.h"
#include "runner/value/objects/script_calls.h"

void bw::Misc_RegisterBuiltins() {
  // The system built-ins' first run and the release-mode switch have registered before these.
  bw::Input_RegisterDeviceAnswers();
  bw::Graphics_DisplayGuiBuiltinsRegister();
  bw::Input_DeviceMouseBuiltinsRegister();
  bw::Net_UrlBuiltinsRegister();
  bw::Io_DigestBuiltinsRegister();
  bw::Graphics_VideoBuiltinsRegister();
  bw::Builtins_PlatformStubBuiltinsRegister();
  // Last, the value runtime's internal built-ins ("@@...@@", "$PRINT" and the rest).
  bw::InternalBuiltins_Register();
}
