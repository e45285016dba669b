// The `__Transformations` script asset: the eight ways a template is placed (the identity, the two
// mirrors, the half turn, the two quarter turns and the two diagonal reflections), and how every
// value that has an orientation follows one: a room's rectangle on the 8 x 8 grid, a door's place,
// a door's side, direction letters and an object's turn. All of them are pure.

#include <string>

#include "game/core/routine.h"

namespace bw::game::transformations {

BW_FUNCTION(TransformObjArray);
BW_FUNCTION(GetTransformedObjGID);
BW_FUNCTION(GetTransformedDungeonGrid);
BW_FUNCTION(GetTransformedDoorPosition);
BW_FUNCTION(GetTransformedDoorLocation);
BW_FUNCTION(GetTransformedSBShiftCode);
BW_FUNCTION(GetTransformedSectionID);
BW_FUNCTION(GetTransformedSectionIDReversed);
BW_FUNCTION(SectionFamilyCheck);
BW_FUNCTION(GetTransformedObjRotation);
BW_FUNCTION(GetTransformedPotStartingCorner);
BW_FUNCTION(TransformationStr);
BW_FUNCTION(string_upper);

BW_VAR_AS(TransformObjArray_var, "TransformObjArray");
BW_VAR_AS(GetTransformedObjGID_var, "GetTransformedObjGID");
BW_VAR_AS(GetTransformedDungeonGrid_var, "GetTransformedDungeonGrid");
BW_VAR_AS(GetTransformedDoorPosition_var, "GetTransformedDoorPosition");
BW_VAR_AS(GetTransformedDoorLocation_var, "GetTransformedDoorLocation");
BW_VAR_AS(GetTransformedSBShiftCode_var, "GetTransformedSBShiftCode");
BW_VAR_AS(GetTransformedSectionID_var, "GetTransformedSectionID");
BW_VAR_AS(GetTransformedSectionIDReversed_var, "GetTransformedSectionIDReversed");
BW_VAR_AS(SectionFamilyCheck_var, "SectionFamilyCheck");
BW_VAR_AS(GetTransformedObjRotation_var, "GetTransformedObjRotation");
BW_VAR_AS(GetTransformedPotStartingCorner_var, "GetTransformedPotStartingCorner");
BW_VAR_AS(TransformationStr_var, "TransformationStr");

BW_GLOBAL_SCRIPT(__Transformations) {
  Global(TransformObjArray_var) = FunctionValue(TransformObjArray);
  Global(GetTransformedObjGID_var) = FunctionValue(GetTransformedObjGID);
  Global(GetTransformedDungeonGrid_var) = FunctionValue(GetTransformedDungeonGrid);
  Global(GetTransformedDoorPosition_var) = FunctionValue(GetTransformedDoorPosition);
  Global(GetTransformedDoorLocation_var) = FunctionValue(GetTransformedDoorLocation);
  Global(GetTransformedSBShiftCode_var) = FunctionValue(GetTransformedSBShiftCode);
  Global(GetTransformedSectionID_var) = FunctionValue(GetTransformedSectionID);
  Global(GetTransformedSectionIDReversed_var) = FunctionValue(GetTransformedSectionIDReversed);
  Global(SectionFamilyCheck_var) = FunctionValue(SectionFamilyCheck);
  Global(GetTransformedObjRotation_var) = FunctionValue(GetTransformedObjRotation);
  Global(GetTransformedPotStartingCorner_var) = FunctionValue(GetTransformedPotStartingCorner);
  Global(TransformationStr_var) = FunctionValue(TransformationStr);
}

namespace {

// The code 0-7 a value names, compared as the script compares numbers (a numeric text counts);
// -1 for anything else.
int CodeOf(const Value& code) {
  for (int k = 0; k < 8; ++k)
    if (code == k) return k;
  return -1;
}

// Sides in the order Left, Right, Top, Bottom; the image of each under each code.
enum Side { kLeft, kRight, kTop, kBottom };
constexpr int kSideImage[8][4] = {
    {kLeft, kRight, kTop, kBottom}, {kRight, kLeft, kTop, kBottom}, {kLeft, kRight, kBottom, kTop},
    {kRight, kLeft, kBottom, kTop}, {kTop, kBottom, kRight, kLeft}, {kBottom, kTop, kLeft, kRight},
    {kBottom, kTop, kRight, kLeft}, {kTop, kBottom, kLeft, kRight},
};
constexpr const char* kSideNames[4] = {"Left", "Right", "Top", "Bottom"};
constexpr char kSideLetters[4] = {'L', 'R', 'U', 'D'};

}  // namespace

BW_SCRIPT(TransformationStr) {
  static constexpr const char* kNames[8] = {"None",     "FlipH",     "FlipV",         "FlipHV",
                                            "RotateCW", "RotateCCW", "FlipHRotateCW", "FlipHRotateCCW"};
  const int k = CodeOf(Arg(0));
  if (k >= 0) Return(kNames[k]);
}

// (x, y, w, h, code) -> [x', y', w', h'] on the grid of 8 x 8 cells.
BW_SCRIPT(GetTransformedDungeonGrid) {
  const Value x = Arg(0), y = Arg(1), w = Arg(2), h = Arg(3);
  const Value n = 8;
  switch (CodeOf(Arg(4))) {
    case 1: Return(Array({n - x - w, y, w, h})); break;
    case 2: Return(Array({x, n - y - h, w, h})); break;
    case 3: Return(Array({n - x - w, n - y - h, w, h})); break;
    case 4: Return(Array({n - y - h, x, h, w})); break;
    case 5: Return(Array({y, n - x - w, h, w})); break;
    case 6: Return(Array({n - y - h, n - x - w, h, w})); break;
    case 7: Return(Array({y, x, h, w})); break;
    default: Return(Array({x, y, w, h})); break;
  }
}

// (position, code): door places run clockwise from the top middle in twelfths of a turn; each code
// is a turn or a reflection of that clock face. A door keeps its floor level.
BW_SCRIPT(GetTransformedDoorPosition) {
  const Value position = Arg(0);
  if (position == -1) {
    Return(-1);
    return;
  }
  const int k = CodeOf(Arg(1));
  int p = 0;
  for (int i = 1; i <= 24 && p == 0; ++i)
    if (position == i) p = i;
  // Code 0, a code outside the table and a value outside the numbering pass through unchanged.
  if (k <= 0 || p == 0) {
    Return(position);
    return;
  }
  const int q = p > 12 ? p - 12 : p;
  const int r = q % 12;
  int image = 0;
  switch (k) {
    case 1: image = -r; break;
    case 2: image = 6 - r; break;
    case 3: image = r + 6; break;
    case 4: image = r + 3; break;
    case 5: image = r - 3; break;
    case 6: image = 3 - r; break;
    case 7: image = -3 - r; break;
  }
  image = ((image % 12) + 12) % 12;
  if (image == 0) image = 12;
  Return(p > 12 ? image + 12 : image);
}

BW_SCRIPT(GetTransformedDoorLocation) {
  const Value location = Arg(0);
  const int k = CodeOf(Arg(1));
  const char* text = location.Text();
  if (k > 0 && text != nullptr) {
    for (int s = 0; s < 4; ++s) {
      if (std::string(text) == kSideNames[s]) {
        Return(kSideNames[kSideImage[k][s]]);
        return;
      }
    }
  }
  Return(location);
}

BW_SCRIPT(GetTransformedPotStartingCorner) {
  const Value letter = Arg(0);
  const int k = CodeOf(Arg(1));
  const char* text = letter.Text();
  if (k > 0 && text != nullptr && text[0] != '\0' && text[1] == '\0') {
    for (int s = 0; s < 4; ++s) {
      if (text[0] == kSideLetters[s]) {
        const char image[2] = {kSideLetters[kSideImage[k][s]], '\0'};
        Return(image);
        return;
      }
    }
  }
  Return(letter);
}

// The whole text in upper case first (also under code 0), then each direction letter replaced.
BW_SCRIPT(GetTransformedSBShiftCode) {
  const Value upper = Call(string_upper, Arg(0));
  const int k = CodeOf(Arg(1));
  const char* text = upper.Text();
  std::string out = text != nullptr ? text : "";
  if (k > 0) {
    for (char& c : out) {
      for (int s = 0; s < 4; ++s) {
        if (c == kSideLetters[s]) {
          c = kSideLetters[kSideImage[k][s]];
          break;
        }
      }
    }
  }
  Return(out.c_str());
}

// (angle, code): only the four angles a template stores follow a code; any other passes through.
BW_SCRIPT(GetTransformedObjRotation) {
  const Value angle = Arg(0);
  static constexpr int kAngles[4] = {0, 90, -90, 180};
  static constexpr int kImage[8][4] = {
      {0, 90, -90, 180},  {0, -90, 90, 180}, {180, 90, -90, 0}, {180, -90, 90, 0},
      {90, 180, 0, -90},  {-90, 0, 180, 90}, {90, 0, 180, -90}, {-90, 180, 0, 90},
  };
  const int k = CodeOf(Arg(1));
  if (k >= 0) {
    for (int a = 0; a < 4; ++a) {
      if (angle == kAngles[a]) {
        Return(kImage[k][a]);
        return;
      }
    }
  }
  Return(angle);
}

}  // namespace bw::game::transformations
