#pragma once
// The runner's gamepad control numbers, as the gamepad records and the controller-database
// routines name them.

namespace bw::game::gamepad {

inline constexpr int gp_face1 = 32769, gp_face2 = 32770, gp_face3 = 32771, gp_face4 = 32772;
inline constexpr int gp_shoulderl = 32773, gp_shoulderr = 32774, gp_shoulderlb = 32775, gp_shoulderrb = 32776;
inline constexpr int gp_select = 32777, gp_start = 32778, gp_stickl = 32779, gp_stickr = 32780;
inline constexpr int gp_padu = 32781, gp_padd = 32782, gp_padl = 32783, gp_padr = 32784;
inline constexpr int gp_axislh = 32785, gp_axislv = 32786, gp_axisrh = 32787, gp_axisrv = 32788;

// The eight directional controls (d-pad and stick axes) are the numbers gp_padu..gp_axisrv.
inline constexpr bool IsDirectional(double control) { return control >= gp_padu && control <= gp_axisrv; }

}  // namespace bw::game::gamepad
