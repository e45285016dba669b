// The `__RoomTemplates` script asset's loader: the room template file is read once at start-up into
// the template table, with the layer lists of each template class, the list of transformation
// codes the level builder shuffles, and one empty deck of unused template indexes per subclass.
// The file is checked before anything is kept; a file that cannot be read or parsed, or a fault
// in one that parses, stops with one report naming the file and why (the template and the member
// for a template).

#include "game/core/routine.h"
#include "game/dungeon/templates/template_file_read.h"
#include "game/dungeon/templates/template_object_layers.h"

namespace bw::game::room_template_file {

BW_FUNCTION(RoomTemplates_Load);
BW_FUNCTION(RoomTemplate_GetNextIndex);
BW_FUNCTION(RoomTemplates_Pick);
BW_FUNCTION(RoomTemplates_PickSpecial);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(RoomTemplate_GetIndex);
BW_FUNCTION(RoomTemplates_Parse_GenerateObjGrids);
BW_FUNCTION(RoomTemplates_Parse_GenerateDoorCodes);
BW_FUNCTION(RoomTemplates_GetDoorLevel);
BW_FUNCTION(RoomTemplates_FixObjRotation);
BW_FUNCTION(ObstacleRoomCheck);
BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(SetPropertyValue);
BW_FUNCTION(RoomTemplates_CheckFile);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(directory_exists);
BW_FUNCTION(file_attributes);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(string);
BW_FUNCTION(array_length);
BW_FUNCTION(Error);

BW_VAR_AS(RoomTemplates_Load_var, "RoomTemplates_Load");
BW_VAR_AS(RoomTemplate_GetNextIndex_var, "RoomTemplate_GetNextIndex");
BW_VAR_AS(RoomTemplates_Pick_var, "RoomTemplates_Pick");
BW_VAR_AS(RoomTemplates_PickSpecial_var, "RoomTemplates_PickSpecial");
BW_VAR_AS(TemplateCheck_var, "TemplateCheck");
BW_VAR_AS(RoomTemplate_GetIndex_var, "RoomTemplate_GetIndex");
BW_VAR_AS(RoomTemplates_Parse_GenerateObjGrids_var, "RoomTemplates_Parse_GenerateObjGrids");
BW_VAR_AS(RoomTemplates_Parse_GenerateDoorCodes_var, "RoomTemplates_Parse_GenerateDoorCodes");
BW_VAR_AS(RoomTemplates_GetDoorLevel_var, "RoomTemplates_GetDoorLevel");
BW_VAR_AS(RoomTemplates_FixObjRotation_var, "RoomTemplates_FixObjRotation");
BW_VAR_AS(ObstacleRoomCheck_var, "ObstacleRoomCheck");
BW_VAR_AS(ObstacleClassCheck_var, "ObstacleClassCheck");
BW_VAR_AS(GetPropertyValue_var, "GetPropertyValue");
BW_VAR_AS(SetPropertyValue_var, "SetPropertyValue");

BW_VAR(RoomTemplateObjTypes);
BW_VAR(RoomTemplateObjTypes_Section);
BW_VAR(RoomTransformTypeList);
BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);
BW_VAR(UnusedRoomTemplatesList);
BW_VAR(name);
BW_VAR(value);
BW_VAR(rotation);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_GLOBAL_SCRIPT(__RoomTemplates) {
  Global(RoomTemplates_Load_var) = FunctionValue(RoomTemplates_Load);
  Global(RoomTemplate_GetNextIndex_var) = FunctionValue(RoomTemplate_GetNextIndex);
  Global(RoomTemplates_Pick_var) = FunctionValue(RoomTemplates_Pick);
  Global(RoomTemplates_PickSpecial_var) = FunctionValue(RoomTemplates_PickSpecial);
  Global(TemplateCheck_var) = FunctionValue(TemplateCheck);
  Global(RoomTemplate_GetIndex_var) = FunctionValue(RoomTemplate_GetIndex);
  Global(RoomTemplates_Parse_GenerateObjGrids_var) = FunctionValue(RoomTemplates_Parse_GenerateObjGrids);
  Global(RoomTemplates_Parse_GenerateDoorCodes_var) = FunctionValue(RoomTemplates_Parse_GenerateDoorCodes);
  Global(RoomTemplates_GetDoorLevel_var) = FunctionValue(RoomTemplates_GetDoorLevel);
  Global(RoomTemplates_FixObjRotation_var) = FunctionValue(RoomTemplates_FixObjRotation);
  Global(ObstacleRoomCheck_var) = FunctionValue(ObstacleRoomCheck);
  Global(ObstacleClassCheck_var) = FunctionValue(ObstacleClassCheck);
  Global(GetPropertyValue_var) = FunctionValue(GetPropertyValue);
  Global(SetPropertyValue_var) = FunctionValue(SetPropertyValue);
}

namespace {

// A row of a layer table, up to its first null.
Value NameArray(const char* const* names) {
  Value a;
  for (int i = 0; names[i] != nullptr; ++i) a.Set(i, Value(names[i]));
  return a;
}

}  // namespace

BW_SCRIPT(RoomTemplates_Load) {
  for (int k : {0, 1, 2, 3, 6, 7, 8, 9, 4, 5}) Global(RoomTemplateObjTypes)[k] = NameArray(templates::kTemplateObjectLayers[k]);
  for (int k : {0, 1, 2, 3, 6, 7}) Global(RoomTemplateObjTypes_Section)[k] = NameArray(templates::kTemplateSectionLayers[k]);
  Global(RoomTransformTypeList) = Call(ds_list_create_sequence, 0, 7);

  const templates::TemplateFile file = templates::ReadTemplateFile(
      *this, {buffer_load, buffer_get_size, buffer_read, buffer_delete, json_parse, directory_exists, file_attributes, variable_struct_get, string},
      "data\\data_r", "data_r");
  if (!file.fault.empty()) {
    Call(Error, file.fault.c_str(), true);
    return;
  }
  const Value parsed = file.parsed;
  // Without a sound table no level can be built: one report, and nothing is kept.
  const Value fault = Call(RoomTemplates_CheckFile, parsed, "data_r");
  if (fault != "") {
    Call(Error, fault, true);
    return;
  }
  Global(Templates_Room) = parsed;

  for (int k = 0; k < 10; ++k) {
    const Value subclasses = parsed[k];
    const int n = Call(array_length, subclasses).Int();
    // Every class gets its rows even when it has no subclass.
    Global(Templates_Room_Count)[k] = Value(Array({}));
    Global(UnusedRoomTemplatesList)[k] = Value(Array({}));
    for (int s = 0; s < n; ++s) {
      Global(Templates_Room_Count)[k][s] = Call(array_length, subclasses[s]);
      Global(UnusedRoomTemplatesList)[k][s] = Call(ds_list_create);
    }
  }
}

// (properties, name): the value of the first entry of that name; -1 when none.
BW_SCRIPT(GetPropertyValue) {
  const Value list = Arg(0), wanted = Arg(1);
  const int n = Call(array_length, list).Int();
  for (int i = 0; i < n; ++i) {
    const Value entry = list[i];
    if (Member(entry, name).Get() == wanted) {
      Return(Member(entry, value).Get());
      return;
    }
  }
  Return(-1);
}

// (properties, name, value): in place, on the first entry of that name only.
BW_SCRIPT(SetPropertyValue) {
  const Value list = Arg(0), wanted = Arg(1);
  const int n = Call(array_length, list).Int();
  for (int i = 0; i < n; ++i) {
    const Value entry = list[i];
    if (Member(entry, name).Get() == wanted) {
      Member(entry, value) = Arg(2);
      return;
    }
  }
}

// (object): a turned object stored by its turning corner and unturned size becomes its bounding
// rectangle.
BW_SCRIPT(RoomTemplates_FixObjRotation) {
  const Value o = Arg(0);
  const Value r = Member(o, rotation);
  if (r == 90 || r == -90) {
    const Value w = Member(o, width);
    Member(o, width) = Member(o, height).Get();
    Member(o, height) = w;
  }
  if (r == 90) {
    Member(o, x) -= Member(o, width);
  } else if (r == -90) {
    Member(o, y) -= Member(o, height);
  } else if (r == 180) {
    Member(o, x) -= Member(o, width);
    Member(o, y) -= Member(o, height);
  }
}

}  // namespace bw::game::room_template_file
