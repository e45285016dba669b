/*
 * Checks the exact event texts from a table of type, subtype and expected string, with many rows
 * at the ends of the number ranges or in the gaps between them.
 */
#include "runner/main/event_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EventNames, EventsAndKeysAsErrorMessagesNameThem) {
  struct Case {
    int32_t type, subtype;
    const char* text;
  } const cases[] = {
      {0, 0, "Create Event"},
      {2, 3, "Alarm Event for alarm 3"},
      {3, 1, " Step Event1"},
      {4, 99999, " Step Event<undefined>"},
      {5, 9, "Keyboard Event for <Tab> Key"},
      {9, 9, "Key Press Event for <Tab> Key"},
      {9, 65, "Key Press Event for A-key Key"},
      {10, 100, "Key Release Event for Keypad-4 Key"},
      {10, 123, "Key Release Event for F12 Key"},
      {10, 200, "Key Release Event for <unknown> Key"},
      {6, 20, "Mouse Event for <unknown>"},
      {6, 28, "Mouse Event for Joystick 1 Button 8"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {7, 62, "Async Event: HTTP"},
      {7, 64, "Async Event: <unknown>"},
      {7, 25, "Other Event: User Defined 15"},
      {7, 58, "Other Event: Animation Update"},
      {7, 59, "Other Event: <unknown>"},
      {8, 0, "Draw Event"},
      {14, 0, "PreCreate Event"},
      {12, 0, "<Unknown Event>"},
  };
  // A failing row does not stop the loop, and the streamed type and subtype tell which row it was.
  for (const Case& c : cases) {
    // The std::string makes this a comparison of characters. Two const char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(bw::Event_GetDisplayName(c.type, c.subtype)), c.text)
        << c.type << "," << c.subtype;
  }
}

}  // namespace
