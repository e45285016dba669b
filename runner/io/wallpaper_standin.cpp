// Stand-in until runner/io builds the live-wallpaper link (see wallpaper_standin.h).
#include "runner/io/wallpaper_standin.h"

#include "runner/value/builtin_variables.h"
#include "runner/value/rvalue.h"

namespace bw::wallpaper_standin_detail {
// Shared by both variables. It ignores the instance it is given and clears the payload and flags
// as well as setting the kind, so nothing of the output's earlier value stays.
bool GetUndefined(CInstance*, int32_t, RValue* o) {
  o->i64 = 0;
  o->flags = 0;
  o->kind = KIND_UNDEFINED;
  return true;
}
}  // namespace bw::wallpaper_standin_detail

void WallpaperVariables_Register() {
  namespace d = bw::wallpaper_standin_detail;
  Variable_Add("wallpaper_config", d::GetUndefined, nullptr);
  Variable_Add("wallpaper_subscription_data", d::GetUndefined, nullptr);
}
