/*
 * Turns an event type and subtype into the text that names the event. Event_GetDisplayName
 * switches on the type: plain events come back as string literals, the others are formatted into
 * g_eventName. The wording for the subtype comes from MouseName, OtherName, AsyncName or
 * Key_GetDisplayName, and the last of these may build its text in g_keyName. A number without a
 * name gives a placeholder in angle brackets, not null, so these lookups can be passed straight to
 * a %s.
 */
#include "runner/main/event_names.h"

#include <cstdio>

#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"

namespace bw {
namespace {

// The two buffers must stay separate. A key name built in g_keyName is an argument of the snprintf
// that writes g_eventName, and snprintf must not read from the buffer it is writing.
char g_eventName[512];
char g_keyName[64];

const char* MouseName(int32_t s) {
  static const char* const kButtons[] = {
      "Left Button",   "Right Button",   "Middle Button",  "No Button",
      "Left Pressed",  "Right Pressed",  "Middle Pressed", "Left Released",
      "Right Released", "Middle Released", "Mouse Enter",  "Mouse Leave"};
  static const char* const kJoystick1[] = {"Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up",
                                           "Joystick 1 Down"};
  static const char* const kJoystick2[] = {"Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up",
                                           "Joystick 2 Down"};
  static const char* const kJoy1Buttons[] = {
      "Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
      "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8"};
  static const char* const kJoy2Buttons[] = {
      "Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
      "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8"};
  static const char* const kGlobal[] = {
      "Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
      "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
      "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
  // The ranges have gaps, such as 12 to 15, 20 and 44 to 49, which fall through to "<unknown>".
  // Each pair of bounds has to match the length of its table, since nothing else guards the index.
  if (s >= 0 && s <= 11) return kButtons[s];
  if (s >= 16 && s <= 19) return kJoystick1[s - 16];
  // Subtracting the first number of the range gives the table index: 28 - 21 = 7, the eighth
  // entry, "Joystick 1 Button 8".
  if (s >= 21 && s <= 28) return kJoy1Buttons[s - 21];
  if (s >= 31 && s <= 34) return kJoystick2[s - 31];
  if (s >= 36 && s <= 43) return kJoy2Buttons[s - 36];
  if (s >= 50 && s <= 58) return kGlobal[s - 50];
  if (s == 60) return "Mouse Wheel Up";
  if (s == 61) return "Mouse Wheel Down";
  return "<unknown>";
}

const char* OtherName(int32_t s) {
  static const char* const kFirst[] = {"Outside Room", "Intersect Boundary", "Game Start",
                                       "Game End",     "Room Start",         "Room End",
                                       "No More Lives", "Animation End",     "End Of Path",
                                       "No More Health"};
  static const char* const kUser[] = {
      "User Defined 0",  "User Defined 1",  "User Defined 2",  "User Defined 3",
      "User Defined 4",  "User Defined 5",  "User Defined 6",  "User Defined 7",
      "User Defined 8",  "User Defined 9",  "User Defined 10", "User Defined 11",
      "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15"};
  static const char* const kOutside[] = {"Outside View 0", "Outside View 1", "Outside View 2",
                                         "Outside View 3", "Outside View 4", "Outside View 5",
                                         "Outside View 6", "Outside View 7"};
  static const char* const kBoundary[] = {"Boundary View 0", "Boundary View 1", "Boundary View 2",
                                          "Boundary View 3", "Boundary View 4", "Boundary View 5",
                                          "Boundary View 6", "Boundary View 7"};
  if (s >= 0 && s <= 9) return kFirst[s];
  // For example 25 - 10 = 15 picks "User Defined 15", the last of sixteen entries.
  if (s >= 10 && s <= 25) return kUser[s - 10];
  if (s == 30) return "Close Button";
  // The view number is the distance from the base, so 43 is view 3. EventPhase_Other forms its
  // event numbers the same way, as 40 + j and 50 + j.
  if (s >= 40 && s <= 47) return kOutside[s - 40];
  if (s >= 50 && s <= 57) return kBoundary[s - 50];
  if (s == 58) return "Animation Update";
  return "<unknown>";
}

const char* AsyncName(int32_t s) {
  // Event_GetDisplayName calls this only for subtypes from 60 up. Numbers in the gaps, such as 64
  // or 76, take the default.
  switch (s) {
    case 60: return "Image Loaded";
    case 61: return "Sound Loaded";
    case 62: return "HTTP";
    case 63: return "Dialog";
    case 67: return "Cloud";
    case 68: return "Networking";
    case 69: return "Steam";
    case 70: return "Social";
    case 71: return "Push";
    case 72: return "Save-Load";
    case 73: return "Audio Recording";
    case 74: return "Audio Playback";
    case 75: return "System Event";
    case 80: return "Audio Playback Ended";
    default: return "<unknown>";
  }
}

const char* Key_GetDisplayName(int32_t key) {
  char* out = bw::g_keyName;
  const size_t size = sizeof bw::g_keyName;
  // Keys with a fixed name return a literal and leave the buffer untouched. Only digits, letters,
  // keypad digits and function keys go on to the formatting below.
  switch (key) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
  }
  // These are the ASCII codes of 0 to 9 and A to Z, so the key code can be printed as a character:
  // 65 gives "A-key".
  if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
    std::snprintf(out, size, "%c-key", static_cast<char>(key));
  } else if (key >= 96 && key <= 105) {
    // Key 100 gives 100 - 96 = 4, so "Keypad-4".
    std::snprintf(out, size, "Keypad-%d", key - 96);
  } else if (key >= 112 && key <= 123) {
    // The offset is 111, not 112, because function keys count from 1: 112 gives "F1" and 123 gives
    // "F12".
    std::snprintf(out, size, "F%d", key - 111);
  } else {
    return "<unknown>";
  }
  return out;
}

}  // namespace
}  // namespace bw

// A caller that needs two names at once must copy the first, as a second formatted name overwrites
// it. Text longer than the buffer is cut off by snprintf and still ends in a null character.
const char* bw::Event_GetDisplayName(int32_t type, int32_t subtype) {
  char* out = bw::g_eventName;
  const size_t size = sizeof bw::g_eventName;
  switch (type) {
    case 0: return "Create Event";
    case 1: return "Destroy Event";
    case 2: std::snprintf(out, size, "Alarm Event for alarm %d", subtype); break;
    // The leading space and the missing space before the number belong to the expected text:
    // subtype 1 gives " Step Event1".
    case 3: std::snprintf(out, size, " Step Event%d", subtype); break;
    case 4: {
      // Here the subtype is an object index. The lookup may find no object, so the pointer is
      // tested before the name is read.
      const ObjectAsset* object = bw::ObjectTable_Find(subtype);
      std::snprintf(out, size, " Step Event%s", object != nullptr ? object->name : "<undefined>");
      break;
    }
    // The key name is complete before snprintf starts. The format adds its own " Key", so key 65
    // reads "Keyboard Event for A-key Key".
    case 5: std::snprintf(out, size, "Keyboard Event for %s Key", Key_GetDisplayName(subtype)); break;
    case 6: std::snprintf(out, size, "Mouse Event for %s", bw::MouseName(subtype)); break;
    case 7:
      // Type 7 covers two families split at 60: subtype 58 is looked up in OtherName and 62 in
      // AsyncName. Unnamed numbers keep the prefix of their side, so 59 gives "Other Event:
      // <unknown>" and 64 gives "Async Event: <unknown>".
      if (subtype >= 60) {
        std::snprintf(out, size, "Async Event: %s", bw::AsyncName(subtype));
      } else {
        std::snprintf(out, size, "Other Event: %s", bw::OtherName(subtype));
      }
      break;
    case 8: return "Draw Event";
    case 9: std::snprintf(out, size, "Key Press Event for %s Key", Key_GetDisplayName(subtype)); break;
    case 10:
      std::snprintf(out, size, "Key Release Event for %s Key", Key_GetDisplayName(subtype));
      break;
    case 14: return "PreCreate Event";
    default: return "<Unknown Event>";
  }
  return out;
}
