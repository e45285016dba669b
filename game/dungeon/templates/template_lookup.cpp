// Template lookup and picking: decks of template indexes dealt so that every template of a
// subclass is used before any repeats, fixed templates found by name and type, the special room of
// a class-8 room and a template of it whose doors fit, and the questions the rest of the game asks
// about which template and obstacle setting a room has.

#include "game/core/room_record.h"
#include "game/core/routine.h"

namespace bw::game::template_lookup {

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_empty);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(array_length);
BW_FUNCTION(Prob);
BW_FUNCTION(RoomTemplate_GetNextIndex);
BW_FUNCTION(ObstacleClassCheck);

BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);
BW_VAR(UnusedRoomTemplatesList);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(FairyRoom);
BW_VAR(GemPondRoom);
BW_VAR(LargeTreasureRoom);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(TemplateIndex);
BW_VAR(DoorCode);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(FairyOrGemPond);
BW_VAR(Obstacle);
BW_VAR(name);
BW_VAR(type);

// (class, subclass)
BW_SCRIPT(RoomTemplate_GetNextIndex) {
  const int cls = Arg(0).Int(), sub = Arg(1).Int();
  Value list = Global(UnusedRoomTemplatesList)[cls][sub];
  if (Call(ds_list_empty, list).Truthy()) {
    Call(ds_list_destroy, list);
    list = Call(ds_list_create_sequence_shuffled, 0, Global(Templates_Room_Count)[cls][sub].Get() - 1);
    Global(UnusedRoomTemplatesList)[cls][sub] = list;
  }
  const Value index = Call(ds_list_find_value, list, 0);
  Call(ds_list_delete, list, 0);
  Return(index);
}

// (class, subclass, name = "", type = "")
BW_SCRIPT(RoomTemplate_GetIndex) {
  const Value wantedName = Arg(2, ""), wantedType = Arg(3, "");
  const Value list = Global(Templates_Room)[Arg(0).Int()][Arg(1).Int()];
  const int n = Call(array_length, list).Int();
  for (int i = 0; i < n; ++i) {
    const Value t = list[i];
    if (Member(t, name).Get() == wantedName && Member(t, type).Get() == wantedType) {
      Return(i);
      return;
    }
  }
  Return(-1);
}

// (room): the special room of a class-8 room and a template of it that offers every door the room
// needs untransformed; -1 when no candidate fits.
BW_SCRIPT(RoomTemplates_PickSpecial) {
  const Value lv = Global(Level);
  const Value r = Member(lv, Rooms).Get()[Arg(0).Int()];
  const Value index = Member(lv, Index);

  const Value q = Call(ds_list_create);
  auto add = [&](int subclass, int times) {
    for (int i = 0; i < times; ++i) Call(ds_list_add, q, subclass);
  };
  if (index == 6) {
    add(3, 1), add(5, 1), add(6, 1);
  } else if (index == 10) {
    add(6, 1);
  } else {
    add(5, 4), add(6, 2);
    if (Member(Member(r, Doors).Get()[0], Status).Get() == 8) {
      add(3, 7), add(6, 1);
      if (!Member(lv, LargeTreasureRoom).Truthy()) add(4, 3);
    } else {
      if (index > 1) {
        add(1, 4);
        if (index == 3) add(1, 3);
      }
      if (Call(Prob, 0.5).Truthy()) add(3, 3);
      // The chance is drawn whether or not the level has its large treasure room already.
      if (Call(Prob, 0.45).Truthy() && !Member(lv, LargeTreasureRoom).Truthy()) add(4, 3);
    }
    if (index > 1) add(7, 1);
  }
  Call(ds_list_shuffle, q);

  bool take = true;
  if (Member(r, FairyOrGemPond).Truthy()) {
    if (!Member(lv, FairyRoom).Truthy() && Call(Prob, 0.5).Truthy()) {
      Member(r, TemplateSubClass) = 0;
      Member(lv, FairyRoom) = true;
      take = false;
    } else if (!Member(lv, GemPondRoom).Truthy()) {
      Member(r, TemplateSubClass) = 2;
      Member(lv, GemPondRoom) = true;
      take = false;
    }
  }
  const Value needed = Member(r, DoorCode);
  while (Call(ds_list_size, q) > 0) {
    if (take) {
      Member(r, TemplateSubClass) = Call(ds_list_find_value, q, 0);
      Call(ds_list_delete, q, 0);
    }
    const Value s = Member(r, TemplateSubClass);
    const int tries = 2 * Global(Templates_Room_Count)[8][s.Int()].Int();
    for (int n = 0; n < tries; ++n) {
      const Value i = Call(RoomTemplate_GetNextIndex, 8, s);
      const Value t = Global(Templates_Room)[8][s.Int()].Get()[i.Int()];
      const int64_t offered = int64_t(Member(t, DoorCode).Get()[0].Real());
      const int64_t wanted = int64_t(needed.Real());
      if ((offered & wanted) == wanted) {
        Member(r, TemplateIndex) = i;
        Call(ds_list_destroy, q);
        if (s == 4) Member(lv, LargeTreasureRoom) = true;
        Return(t);
        return;
      }
    }
    take = true;
  }
  Call(ds_list_destroy, q);
  Return(-1);
}

// (room, class, subclass, name = "")
BW_SCRIPT(TemplateCheck) {
  const Value room = Arg(0);
  if (room == -1) {
    Return(false);
    return;
  }
  // Hands and doors ask every step, mostly without a name: the record's class and subclass are
  // compared where the record lies, as the whole read would compare them.
  const bool named = ArgCount() > 3 && !Arg(3).IsUndefined();
  if (VxObjectBase* record = named ? nullptr : room_record::RoomObjectWhereItLies(room.Int())) {
    Return(MemberRefOf<UserVariableName>(record, TemplateClass) == Arg(1) &&
           MemberRefOf<UserVariableName>(record, TemplateSubClass) == Arg(2));
    return;
  }
  const Value r = Member(Global(Level).Get(), Rooms).Get()[room.Int()];
  bool match = Member(r, TemplateClass).Get() == Arg(1) && Member(r, TemplateSubClass).Get() == Arg(2);
  // The name is compared only when one is given: a missing or undefined name is "", which matches
  // every room.
  if (match && named) {
    const Value wanted = Arg(3);
    if (wanted != "") match = Member(r, TemplateName).Get() == wanted;
  }
  Return(match);
}

// (room, kind): whether the room's obstacle setting belongs to the kind.
BW_SCRIPT(ObstacleClassCheck) {
  const Value obstacle = Member(Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()], Obstacle);
  static constexpr int kKinds[5][3] = {{0, -2, -2}, {1, 3, -2}, {2, 4, -2}, {3, 4, 5}, {5, 6, -2}};
  const Value kind = Arg(1);
  for (int k = 0; k < 5; ++k) {
    if (!(kind == k)) continue;
    for (int v : kKinds[k]) {
      if (v != -2 && obstacle == v) {
        Return(true);
        return;
      }
    }
  }
  Return(false);
}

// (room, kind): only class-6 rooms have an obstacle setting; every other room passes.
BW_SCRIPT(ObstacleRoomCheck) {
  const Value r = Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()];
  if (!(Member(r, TemplateClass).Get() == 6)) {
    Return(true);
    return;
  }
  Return(Call(ObstacleClassCheck, Arg(0), Arg(1)));
}

}  // namespace bw::game::template_lookup
