// TransformObjArray: one object layer of a room template carried over into a transformation. Each
// object becomes a deep copy whose rectangle, turn, tile, direction letters and door lists are
// mirrored or turned; the template's own objects are never changed, since the same template is
// picked again for other rooms under other transformations.

#include <string>

#include "game/core/routine.h"

namespace bw::game::template_object_transform {

// Builds a new array in the order of the old one. Each value is read from the source object and
// written to its copy, so no step sees another's result. The rectangle is worked out here, while
// turns, tiles, codes and door positions go through helpers that take the same transformation
// number.
BW_FUNCTION(StructCopy);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(SetPropertyValue);
BW_FUNCTION(GetTransformedPotStartingCorner);
BW_FUNCTION(GetTransformedSBShiftCode);
BW_FUNCTION(GetTransformedDoorPosition);
BW_FUNCTION(GetTransformedObjRotation);
BW_FUNCTION(GetTransformedObjGID);
BW_FUNCTION(CSVToList);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(string);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_destroy);

BW_VAR(TemplateObjsThatCanRotate);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_VAR(properties);
BW_VAR(rotation);
BW_VAR(gid);

// (objects, transformation, layer name, width, height)
BW_SCRIPT(TransformObjArray) {
  const Value objects = Arg(0), t = Arg(1), layer = Arg(2), w = Arg(3), h = Arg(4);
  const int n = Call(array_length, objects).Int();
  // An empty layer gives back the caller's own array, not a new one.
  if (n == 0) {
    Return(objects);
    return;
  }
  const Value result = Array({});
  const Value canRotate = Global(TemplateObjsThatCanRotate);
  const int tr = t.Int();
  for (int i = 0; i < n; ++i) {
    const Value o = objects[i];
    Call(array_push, result, Call(StructCopy, o));
    // Structs are held by reference, so writes through k land in the result's element.
    const Value k = result[i];
    const Value ox = Member(o, x), oy = Member(o, y), ow = Member(o, width), oh = Member(o, height);
    Value nx = ox, ny = oy, nw = ow, nh = oh;
    // The extents w and h are those before the transformation. In a 100 by 60 area, a 20 by 8
    // object at 10, 5 moves to 70, 5 under case 1. Case 4, a clockwise quarter turn, puts it at 60
    // - 5 - 8 = 47, 10 with size 8 by 20. Cases 4 to 7 swap width and height.
    switch (tr) {
      case 1: nx = w - ox - ow; break;
      case 2: ny = h - oy - oh; break;
      case 3: nx = w - ox - ow; ny = h - oy - oh; break;
      case 4: nx = h - oy - oh; ny = ox; nw = oh; nh = ow; break;
      case 5: nx = oy; ny = w - ox - ow; nw = oh; nh = ow; break;
      case 6: nx = h - oy - oh; ny = w - ox - ow; nw = oh; nh = ow; break;
      case 7: nx = oy; ny = ox; nw = oh; nh = ow; break;
      default: break;
    }
    const Value props = Call(variable_struct_get, o, "properties");
    const Value ownProps = Call(variable_struct_get, k, "properties");
    Value v = Call(GetPropertyValue, props, "SpawnDir");
    // A result of -1 means the property is absent, and the copy then gains none.
    if (v != -1) Call(SetPropertyValue, ownProps, "SpawnDir", Call(GetTransformedPotStartingCorner, v, t));
    for (const char* code : {"SB", "SBShift"}) {
      v = Call(GetPropertyValue, props, code);
      if (v != -1) Call(SetPropertyValue, ownProps, code, Call(GetTransformedSBShiftCode, v, t));
    }
    for (const char* doors : {"DoorsFrom", "DoorsTo"}) {
      v = Call(GetPropertyValue, props, doors);
      if (v == -1 || v == "") continue;
      const Value list = Call(CSVToList, v);
      const int m = Call(ds_list_size, list).Int();
      Value s = "";
      for (int j = 0; j < m; ++j) {
        s = s + Call(string, Call(GetTransformedDoorPosition, Call(ds_list_find_value, list, j), t));
        if (j < m - 1) s = s + ",";
      }
      Call(SetPropertyValue, ownProps, doors, s);
      // The list made by CSVToList is released here, once per door property.
      Call(ds_list_destroy, list);
    }
    Member(k, x) = nx;
    Member(k, y) = ny;
    Member(k, width) = nw;
    Member(k, height) = nh;
    // Objects on layers outside the list keep their copied rotation.
    if (Call(ds_list_find_index, canRotate, layer) != -1)
      Member(k, rotation) = Call(GetTransformedObjRotation, Call(variable_struct_get, o, "rotation"), t);
    // Without the -1 check, an object that has no tile would be given a gid.
    const Value g = Call(variable_struct_exists, o, "gid").Truthy() ? Value(Member(o, gid)) : Value(-1);
    if (g != -1) Member(k, gid) = Call(GetTransformedObjGID, g, t);
  }
  Return(result);
}

}  // namespace bw::game::template_object_transform
