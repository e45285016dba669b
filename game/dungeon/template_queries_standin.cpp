// Stand-in: TemplateCheck and RoomTemplates_Parse_GenerateObjGrids, the room-template queries the
// map builders call. Replaced by the room template scripts in this folder; until then no room has a
// template of any class (TemplateCheck answers false) and no object grid is filled.

#include "game/core/routine.h"

namespace bw::game::template_queries_standin {

BW_SCRIPT(TemplateCheck) { Return(false); }
BW_SCRIPT(RoomTemplates_Parse_GenerateObjGrids) {}

}  // namespace bw::game::template_queries_standin
