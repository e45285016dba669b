// The recording doubles of the special-object spawner tests
// (spawner_test_world.h): the routines of other parts of the level build that
// the spawners call, each answering from Doubles().

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::test {

namespace {
using spawner_world::AltarData;
using spawner_world::h;
using spawner_world::w;
using spawner_world::x;
using spawner_world::y;

// Both edges are inclusive, so rectangles that share a border pixel overlap: 0 to 7 meets 7 to 15
// but not 8 to 15.
bool Overlap(const SpawnerDoubles::Used &a, const SpawnerDoubles::Used &b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
}  // namespace

SPAWNER_DOUBLE(AddUsedSpace) {
  RecordDouble("AddUsedSpace", *this);
  // The first argument stays out of the record, so the entries of a test share one list whichever
  // value was passed there. It can still be read in the recorded call text.
  Doubles().used.push_back({Arg(1).Real(), Arg(2).Real(), Arg(3).Real(), Arg(4).Real(), Arg(5).Int(), Arg(6).Truthy()});
}
// Kind 0 is exclusive, two kind-1 rectangles exclude each other, kind 2 is
// blocked by kind 0 only; the two sides of the section boundary never meet.
SPAWNER_DOUBLE(UsedSpaceConflict) {
  RecordDouble("UsedSpaceConflict", *this);
  const SpawnerDoubles::Used want{Arg(1).Real(), Arg(2).Real(), Arg(3).Real(),
                                  Arg(4).Real(), Arg(5).Int(),  Arg(6).Truthy()};
  bool blocked = false;
  for (const SpawnerDoubles::Used &e : Doubles().used) {
    // An entry on the other side of the boundary, or one that does not touch the wanted rectangle,
    // has no say. Of those left, kind 1 against kind 2 passes, as does 2 against 2, while 1
    // against 1 blocks.
    if (e.inSection != want.inSection || !Overlap(e, want)) continue;
    if (e.kind == 0 || want.kind == 0 || (e.kind == 1 && want.kind == 1)) blocked = true;
  }
  Return(blocked);
}
// Room, section id and the coordinate flag are ignored, so a test must give its areas in the same
// coordinates the spawner passes. With no areas the answer is false.
SPAWNER_DOUBLE(InSectionArea) {
  const double px = Arg(1).Real(), py = Arg(2).Real();
  bool in = false;
  for (const std::vector<double> &a : Doubles().sectionAreas)
    in = in || (px >= a[0] && px <= a[2] && py >= a[1] && py <= a[3]);
  Return(in);
}
// A zone of -1 answers 0 whatever zoneAnswer holds, as the game's routine does.
SPAWNER_DOUBLE(InUnusedZone) { Return(Arg(1) == -1 ? 0 : Doubles().zoneAnswer); }
// Leaves the object as it is and records nothing, so a spawner works on the spot exactly as the
// test wrote it.
SPAWNER_DOUBLE(TransformObj) {}
SPAWNER_DOUBLE(SpawnObj) {
  RecordDouble("SpawnObj", *this);
  bool answer = false;
  // Each call uses up one queued answer, so a test can fail the first try and pass the second with
  // {false, true}.
  if (!Doubles().spawnObj.empty()) {
    answer = Doubles().spawnObj.front();
    Doubles().spawnObj.pop_front();
  }
  Return(answer);
}
SPAWNER_DOUBLE(SpawnPots) {
  RecordDouble("SpawnPots", *this);
  Return(Doubles().spawnPots);
}
SPAWNER_DOUBLE(SpawnTreasureRow) { RecordDouble("SpawnTreasureRow", *this); }
SPAWNER_DOUBLE(PlatformVerify) {
  RecordDouble("PlatformVerify", *this);
  // A refusal leaves AltarData untouched; a spawner that read it anyway would see what was there
  // before.
  if (!Doubles().platform) {
    Return(false);
    return;
  }
  // A new struct for each call, so a spawner that alters it cannot change platformRect, which must
  // hold four numbers: x, y, width, height.
  Value data = NewStruct();
  Member(data, x) = Doubles().platformRect[0];
  Member(data, y) = Doubles().platformRect[1];
  Member(data, w) = Doubles().platformRect[2];
  Member(data, h) = Doubles().platformRect[3];
  Global(AltarData) = data;
  Return(true);
}
SPAWNER_DOUBLE(Dungeon_Draw_Jail) { RecordDouble("Dungeon_Draw_Jail", *this); }
SPAWNER_DOUBLE(Decor_Monuments_AllowedStyle) { Return(Doubles().style); }
SPAWNER_DOUBLE(Decor_MonumentItems) {
  RecordDouble("Decor_MonumentItems", *this);
  Return(Doubles().variant);
}
SPAWNER_DOUBLE(CornersOnCarpet) { Return(Doubles().carpet); }
SPAWNER_DOUBLE(Pot_Create) { RecordDouble("Pot_Create", *this); }
SPAWNER_DOUBLE(Crystal_Create) { RecordDouble("Crystal_Create", *this); }
SPAWNER_DOUBLE(Warp_Create) { RecordDouble("Warp_Create", *this); }
SPAWNER_DOUBLE(SignCreate) { RecordDouble("SignCreate", *this); }
SPAWNER_DOUBLE(Probs_RandomItemClass) { Return(Doubles().itemClass); }
SPAWNER_DOUBLE(Probs_RandomItemClass_Pot) { Return(Doubles().potItem); }
// A constant instead of a random draw, so the pick does not shift the draws that follow.
SPAWNER_DOUBLE(Vuderedo_PickIndex) { Return(2); }
SPAWNER_DOUBLE(RollingSpikes_SetMaskSprite) { RecordDouble("RollingSpikes_SetMaskSprite", *this); }

// The rolling spike block's create defaults, on the test's fake for its
// object.
BW_VAR(Speed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(MaskSprite);
static void RollingSpikeForTestsCreate(CInstance *self, CInstance *) {
  VxObjectBase *o = Value_AsObject(self);
  VariableRef::OfObject(o, Speed) = 1;
  VariableRef::OfObject(o, W) = 12;
  VariableRef::OfObject(o, H) = 12;
  VariableRef::OfObject(o, MaskSprite) = -4;
}
// The routine is found by its name, so the object name inside it has to match the one SpawnerWorld
// gives its fake rolling spike.
static const TestRoutineRegistration rollingSpikeForTestsCreate{
    "bws_Object_oRollingSpikeForTests_Create_0",
    reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&RollingSpikeForTestsCreate))};

}  // namespace bw::game::test
