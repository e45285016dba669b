#pragma once
// The input library's configuration: constants fixed when the game is built and read by name
// throughout the library. Start-up checks every one of them against its rule
// (`__input_validate_macros`), so a bad edit here is reported the first time the game runs.
//
// Flags are bools, counts ints, times, thresholds and strengths doubles, paths and names texts.

namespace bw::game {

// Devices read on each platform family. This game runs on desktop only; the others are kept
// because the validation checks them and the library's platform branches name them.
inline constexpr bool INPUT_PC_KEYBOARD = true;
inline constexpr bool INPUT_PC_MOUSE = false;
inline constexpr bool INPUT_PC_GAMEPAD = true;
inline constexpr bool INPUT_WINDOWS_VIBRATION = false;
inline constexpr bool INPUT_MOBILE_GAMEPAD = true;
inline constexpr bool INPUT_MOBILE_MOUSE = false;
inline constexpr bool INPUT_MOBILE_WEB_KEYBOARD = false;
inline constexpr bool INPUT_ANDROID_KEYBOARD = true;
inline constexpr bool INPUT_SWITCH_KEYBOARD = false;
inline constexpr bool INPUT_SWITCH_MOUSE = false;
inline constexpr bool INPUT_SWITCH_TOUCH = false;
inline constexpr bool INPUT_SWITCH_VIBRATION = false;
inline constexpr bool INPUT_PS4_VIBRATION = false;
inline constexpr bool INPUT_PS5_VIBRATION = false;
inline constexpr bool INPUT_XBOX_VIBRATION = false;

inline constexpr bool INPUT_ALLOW_OUT_OF_FOCUS = false;
// Library time runs in steps, not milliseconds.
inline constexpr bool INPUT_TIMER_MILLISECONDS = false;
inline constexpr bool INPUT_ALLOW_STEAMWORKS = false;

inline constexpr double INPUT_BINDING_SCAN_TIMEOUT = 10000;  // milliseconds
inline constexpr int INPUT_MAX_ALTERNATE_BINDINGS = 2;
inline constexpr bool INPUT_FLEXIBLE_VERB_IMPORT = false;
inline constexpr bool INPUT_FLEXIBLE_ALTERNATE_BINDING_IMPORT = false;

// Verb timings, in steps.
inline constexpr double INPUT_REPEAT_DEFAULT_DELAY = 10;
inline constexpr double INPUT_REPEAT_DEFAULT_PREDELAY = 30;
inline constexpr double INPUT_LONG_DELAY = 10;
inline constexpr double INPUT_DOUBLE_DELAY = 12;
inline constexpr double INPUT_QUICK_BUFFER = 3;
inline constexpr double INPUT_CHORD_DEFAULT_TIME = 4;

inline constexpr bool INPUT_2D_CLAMP = true;
inline constexpr bool INPUT_2D_XY_AXIS_BIAS_DIAGONALS = false;

// Profile a player takes when its sources change; every one may be left without a profile.
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_KEYBOARD = "keyboard";
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_MOUSE = "mouse";
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_GAMEPAD = "gamepad";
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_TOUCH = "touch";
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_MIXED = "mixed";
inline constexpr const char* INPUT_AUTO_PROFILE_FOR_MULTIDEVICE = "multidevice";

inline constexpr bool INPUT_ASSIGN_KEYBOARD_AND_MOUSE_TOGETHER = true;
inline constexpr bool INPUT_ALLOW_ASYMMETRIC_DEFAULT_PROFILES = true;
inline constexpr double INPUT_FALLBACK_PROFILE_BEHAVIOR = 1;

inline constexpr double INPUT_HOTSWAP_DELAY = 33;  // steps
inline constexpr bool INPUT_HOTSWAP_ON_GAMEPAD_AXIS = true;
inline constexpr bool INPUT_HOTSWAP_ON_MOUSE_BUTTON = true;
inline constexpr bool INPUT_HOTSWAP_ON_MOUSE_MOVEMENT = false;
inline constexpr bool INPUT_HOTSWAP_AUTO_PROFILE = true;

inline constexpr int INPUT_MAX_PLAYERS = 1;

inline constexpr bool INPUT_SDL2_REMAPPING = true;
inline constexpr bool INPUT_SDL2_ALLOW_EXTERNAL = true;
// Relative to the game's folder, in the form the data was authored in.
inline constexpr const char* INPUT_SDL2_DATABASE_PATH = "data\\controller_db\\sdl2.txt";
inline constexpr const char* INPUT_CONTROLLER_TYPE_PATH = "data\\controller_db\\controllertypes.csv";
inline constexpr const char* INPUT_BLACKLIST_PATH = "data\\controller_db\\controllerblacklist.csv";

inline constexpr bool INPUT_ANDROID_KEYBOARD_ALLOWED = false;
inline constexpr bool INPUT_SWITCH_KEYBOARD_ALLOWED = false;
inline constexpr bool INPUT_MERGE_CONTROL_KEYS = false;

inline constexpr bool INPUT_MOUSE_ALLOW_SCANNING = true;
inline constexpr double INPUT_MOUSE_MOVE_DEADZONE = 2;  // pixels
inline constexpr bool INPUT_MOUSE_ALLOW_VIRTUAL_BUTTONS = true;

inline constexpr int INPUT_MAX_TOUCHPOINTS = 11;
inline constexpr double INPUT_TOUCH_EDGE_DEADZONE = 35;
inline constexpr int INPUT_TOUCH_HISTORY_FRAMES = 10;
inline constexpr double INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD = 50;
inline constexpr double INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD = 100;
inline constexpr bool INPUT_VIRTUAL_KEYBOARD_PREDICTIVE_TEXT_ENABLED = false;

inline constexpr double INPUT_DEFAULT_AXIS_MIN_THRESHOLD = 0.3;
inline constexpr double INPUT_DEFAULT_AXIS_MAX_THRESHOLD = 0.95;
inline constexpr double INPUT_DEFAULT_TRIGGER_MIN_THRESHOLD = 0.02;
inline constexpr double INPUT_DEFAULT_TRIGGER_MAX_THRESHOLD = 1.0;

inline constexpr double INPUT_ANDROID_GAMEPAD_ENUMERATION_INTERVAL = 1000;  // milliseconds
inline constexpr bool INPUT_SWITCH_SWAP_AB = false;
inline constexpr bool INPUT_PS_REGION_SWAP_CONFIRM = false;
inline constexpr bool INPUT_SWITCH_HORIZONTAL_HOLDTYPE = true;
inline constexpr bool INPUT_SWITCH_JOYCON_MOTION_RIGHT_HAND = true;
inline constexpr double INPUT_GYRO_DEFAULT_SENSITIVITY_X = 2.0;
inline constexpr double INPUT_GYRO_DEFAULT_SENSITIVITY_Y = -2.0;

inline constexpr const char* INPUT_CURSOR_VERB_UP = "aim_up";
inline constexpr const char* INPUT_CURSOR_VERB_DOWN = "aim_down";
inline constexpr const char* INPUT_CURSOR_VERB_LEFT = "aim_left";
inline constexpr const char* INPUT_CURSOR_VERB_RIGHT = "aim_right";
inline constexpr double INPUT_CURSOR_START_SPEED = 5;
// Exponent of the curve from stick deflection to cursor speed.
inline constexpr double INPUT_CURSOR_EXPONENT = 1;

inline constexpr double INPUT_VIBRATION_DEFAULT_STRENGTH = 1.0;
inline constexpr double INPUT_VIBRATION_JOYCON_STRENGTH = 0.4;
inline constexpr double INPUT_TRIGGER_EFFECT_DEFAULT_STRENGTH = 1.0;

// Not configuration: fixed facts the library's routines share.
inline constexpr int INPUT_GAMEPAD_SLOT_COUNT = 12;   // gamepad slots the engine offers
inline constexpr const char* INPUT_VERSION = "7.0.1";  // shown in the banner and in error reports
inline constexpr const char* INPUT_DATE = "2024-08-03";
// The player or gamepad index that stands for every player or every gamepad.
inline constexpr int INPUT_ALL = -3;

}  // namespace bw::game
