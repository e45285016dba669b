#pragma once
// The spots a room template marks for one kind of special object: the named
// object list of the template section that applies to the room. A section
// without the list reads as undefined, whose length is 0, so a spawner asks for
// the list and its length and stops on 0.

#include "game/core/routine.h"

namespace bw::game::section_spots {

inline BW_FUNCTION(variable_struct_get);
inline BW_FUNCTION(array_length);
inline BW_VAR(Template);
inline BW_VAR(Section_ID);

// The room record's spots of `list` in its section; undefined when the section
// has none.
inline Value SectionSpots(RoutineFrame &f, const Value &room, const char *list) {
  const Value sections = f.Call(variable_struct_get, RoutineFrame::Member(room, Template).Get(), "Sections");
  if (sections.Kind() != KIND_ARRAY) return Value();
  const int32_t section = RoutineFrame::Member(room, Section_ID).Get().Int();
  if (section < 0 || section >= f.Call(array_length, sections).Int()) return Value();
  const Value record = sections[section];
  if (record.Kind() != KIND_OBJECT) return Value();
  return f.Call(variable_struct_get, record, list);
}

// The number of spots: 0 for anything that is not an array.
inline int32_t SpotCount(RoutineFrame &f, const Value &spots) { return f.Call(array_length, spots).Int(); }

}  // namespace bw::game::section_spots
