// Stand-in until runner/input builds the system and device built-ins (see os_variables_standin.h).
#include "runner/input/os_variables_standin.h"

#include "runner/value/builtin_variables.h"
#include "runner/value/rvalue.h"

namespace bw {
// Shared by the getters below, which read it on every access, so a changed field shows at the
// script's next read.
OsVariableState g_osVars;
namespace os_variables_standin_detail {
// Fills all three parts of the result, as it may hold another kind of value beforehand. The
// int32_t answers widen to double without loss.
bool Real(RValue* o, double v) {
  o->real = v;
  o->flags = 0;
  o->kind = KIND_REAL;
  return true;
}
bool GetOsType(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.osType); }
bool GetOsDevice(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.osDevice); }
bool GetOsVersion(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.osVersion); }
bool GetOsBrowser(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.osBrowser); }
bool GetBrowserWidth(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.browserWidth); }
bool GetBrowserHeight(CInstance*, int32_t, RValue* o) { return Real(o, g_osVars.browserHeight); }
}  // namespace os_variables_standin_detail
}  // namespace bw

// Ties each script name to a getter and not to a value, so g_osVars may be filled in after
// registration.
void OsVariables_Register() {
  namespace d = bw::os_variables_standin_detail;
  Variable_Add("os_type", d::GetOsType, nullptr);
  Variable_Add("os_device", d::GetOsDevice, nullptr);
  Variable_Add("os_version", d::GetOsVersion, nullptr);
  Variable_Add("os_browser", d::GetOsBrowser, nullptr);
  Variable_Add("browser_width", d::GetBrowserWidth, nullptr);
  Variable_Add("browser_height", d::GetBrowserHeight, nullptr);
}
