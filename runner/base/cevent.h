#pragma once
// CEvent: one event of an object type (or one moment of a timeline): the code unit to run, null
// when the event has no code, and the index of the object that really owns it (an ancestor's
// index for inherited events).

#include <cstdint>

class CCode;
class CInstance;

class CEvent {
 public:
  CEvent();
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  ~CEvent();

  // Binds the event to the first action of an action list record ({u32 count, count × u32
  // action offsets}) at `actionListOffset` in the game data image. The action's code index is
  // the i32 at byte 32 of the action record; -1 means no code. Nothing is bound when code units
  // are not in use, the list is empty, or a record would reach past the image.
  void BindCode(uint32_t actionListOffset, const uint8_t* image, uint64_t imageSize);
  // The parts of BindCode: whether code units are in use, the code index the list's first
  // action names (-1 for none, or a record that would reach past the image), and binding the
  // event to it (nothing for -1).
  static bool CodeUnitsInUse();
  static int32_t CodeIndexOf(uint32_t actionListOffset, const uint8_t* image, uint64_t imageSize);
  void BindCodeIndex(int32_t codeIndex);

  // Runs the code unit with self and other (the relative-argument flag cleared meanwhile); an
  // event without code does nothing.
  void Execute(CInstance* self, CInstance* other);

  CCode* code = nullptr;  // owned
  int32_t objectIndex = -1;
};
