// `oArcade_Vespira`: the three-reel, one-line slot machine, played with the hero's own coins. The
// outcome of a spin is one random draw when the spin starts; the reels then spin and are made to
// stop, left to right, on the symbols that outcome needs. Three equal symbols pay the stake times
// the symbol's multiplier; anything else pays nothing.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"
#include "game/minigames/arcade/arcade_visit.h"
#include "runner/main/asset_ids.h"

namespace bw::game::slot_machine {

using arcade::Coins;

BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(CamW_3);
BW_VAR(CamH_3);
BW_VAR(CamW_4);
BW_VAR(CamH_4);
BW_VAR(ReelPosX);
BW_VAR(ReelPosX_Symbols);
BW_VAR(ReelPosY_Symbols);
BW_VAR(ReelPos);
BW_VAR(ReelSpin);
BW_VAR(ReelSpinMaxSpeed);
BW_VAR(ReelSpinSpeed);
BW_VAR(ReelSpinStopDelay);
BW_VAR(ReelSpinResult);
BW_VAR(ReelSpinResultSymbols);
BW_VAR(ReelSpinResultSeek);
BW_VAR(ReelSpinIndexSeek);
BW_VAR(MiniScreen_Sprite);
BW_VAR(GameState);
BW_VAR(GameReady);
BW_VAR(GameReadyDelay);
BW_VAR(Bet);
BW_VAR(WinMul);
BW_VAR(WinAmount);
BW_VAR(WinSound);
BW_VAR(StopSounds);
BW_VAR(WinSounds);
BW_VAR(State);
BW_VAR(VespiraSlot_ReelSymbols);
BW_VAR(VespiraSlot_ReelIndexes);
BW_VAR(VespiraSlot_ReelH);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom);
BW_FUNCTION(random_range);
BW_FUNCTION(choose);
BW_FUNCTION(floor);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(Arcade_Slot_KeyCheck_Start);

constexpr int kReels = 3;
constexpr int kCell = 16;
constexpr int kMiniScreen = 18;
constexpr int kReelLoopSound = 149;

// Spin states of GameState.
constexpr int kNoSpinYet = 0;
// SpinStart enters this state and ReelsRunning leaves it as soon as all reels stand, which keeps
// one spin from being paid twice.
constexpr int kReelsRunning = 1;
constexpr int kResultShown = 2;

Value Sound(int index) { return Value::Asset(ASSET_SOUND, index); }

BW_OBJECT_EVENT(oArcade_Vespira, Create, 0) {
  // The parent's event goes first, so the values below win over any it sets.
  Call(event_inherited);
  Self(CamW) = 200;
  Self(CamH) = 150;
  Self(RoomW) = Self(CamW).Get();
  Self(RoomH) = Self(CamH).Get();
  Self(CamW_2) = Self(CamW) / Value(2);
  Self(CamH_2) = Self(CamH) / Value(2);
  Self(CamW_3) = Self(CamW) / Value(3);
  Self(CamH_3) = Self(CamH) / Value(3);
  Self(CamW_4) = Self(CamW) / Value(4);
  Self(CamH_4) = Self(CamH) / Value(4);
  Self(ReelPosX) = Array({12, 72, 132});
  Self(ReelPosX_Symbols) = Array({16, 76, 136});
  Self(ReelPosY_Symbols) = 60;
  Value pos = Array({});
  // Every start is a whole number of cells, so a resting reel is aligned, just as it is after
  // ReelMotion snaps it to its target.
  for (int i = 0; i < kReels; ++i) pos.Set(i, Call(irandom, Global(VespiraSlot_ReelIndexes).Get()) * Value(kCell));
  Self(ReelPos) = pos;
  Self(ReelSpin) = Array({false, false, false});
  Self(ReelSpinMaxSpeed) = 8;
  Value speed = Array({});
  for (int i = 0; i < kReels; ++i)
    speed.Set(i, Call(random_range, Self(ReelSpinMaxSpeed) - Value(1), Self(ReelSpinMaxSpeed).Get()));
  Self(ReelSpinSpeed) = speed;
  Self(ReelSpinStopDelay) = 45;
  Self(ReelSpinResult) = 0;
  Self(ReelSpinResultSymbols) = Array({0, 0, 0});
  Self(ReelSpinResultSeek) = Array({false, false, false});
  // Here -1 means no stopping cell is chosen yet; 0 would not do, as cell 0 is a real target.
  Self(ReelSpinIndexSeek) = Array({-1, -1, -1});
  Self(MiniScreen_Sprite) = kMiniScreen;
  Self(GameState) = int64_t{kNoSpinYet};
  Self(GameReady) = true;
  Self(GameReadyDelay) = 10;
  Self(Bet) = 0;
  // Indexed by outcome from 0 to 6, like WinSounds below. Entry 0 is 0, so a losing spin passes
  // through the same payout line and adds nothing.
  Self(WinMul) = Array({0, 1, 2, 5, 10, 25, 100});
  Self(WinAmount) = 0;
  Self(WinSound) = noone;
  Self(StopSounds) = Array({Sound(150), Sound(151), Sound(152)});
  Self(WinSounds) = Array({noone, Sound(153), Sound(153), Sound(153), Sound(154), Sound(155), Sound(156)});
}

// The outcome of one draw from 0 to 10000: 6 the top prize, 0 a losing spin.
int Outcome(double r) {
  // The first row that fits wins, so the limits must rise. A draw of 15 gives 6, 16 gives 5, and
  // 2726 falls through to 0. As irandom includes both ends there are 10001 draws, of which 2726
  // win; with the multipliers in WinMul they return 9825 stakes per 10001 played, about 98
  // percent.
  constexpr struct {
    double upTo;
    int outcome;
  } kTable[] = {{15, 6}, {100, 5}, {275, 4}, {625, 3}, {1125, 2}, {2725, 1}};
  for (const auto& row : kTable)
    if (r <= row.upTo) return row.outcome;
  return 0;
}

void SpinStart(RoutineFrame& f) {
  f.Call(audio_stop_sound, f.Self(WinSound).Get());
  // Bet counts from zero, so Bet 0 costs one coin. The stake is taken here, before the draw, and a
  // win is added back only when the reels have stopped.
  Coins(f) -= f.Self(Bet) + Value(1);
  f.Self(WinAmount) = 0;
  const int result = Outcome(f.Call(irandom, 10000).Real());
  f.Self(ReelSpinResult) = result;
  if (result != 0) {
    for (int i = 0; i < kReels; ++i) f.Self(ReelSpinResultSymbols)[i] = result;
  } else {
    // Repeated entries are weights: of twelve, four are blank, 5 and 6 have two each, and 1 to 4
    // have one each. High symbols therefore turn up often on spins that lose.
    for (int i = 0; i < kReels; ++i) f.Self(ReelSpinResultSymbols)[i] = f.Call(choose, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 6, 6);
    // A losing spin never shows three equal pictures: one reel is made blank.
    const Value s0 = f.Self(ReelSpinResultSymbols)[0];
    // Three blanks are left as they are, since the payout follows ReelSpinResult and not the
    // pictures. The blanked reel is the last one half the time.
    if (s0 != 0 && s0 == f.Self(ReelSpinResultSymbols)[1].Get() && s0 == f.Self(ReelSpinResultSymbols)[2].Get())
      f.Self(ReelSpinResultSymbols)[f.Call(choose, 0, 1, 2, 2).Int()] = 0;
  }
  for (int i = 0; i < kReels; ++i) {
    // Seek and target are cleared so that each reel runs freely until its alarm; a leftover target
    // could stop it at once.
    f.Self(ReelSpin)[i] = true;
    f.Self(ReelSpinResultSeek)[i] = false;
    f.Self(ReelSpinIndexSeek)[i] = -1;
    // Speeds lie between 7.25 and 8.75, well under the 16 of a cell, so no step can jump over a
    // symbol that a reel is seeking.
    f.Self(ReelSpinSpeed)[i] =
        f.Call(random_range, f.Self(ReelSpinMaxSpeed) - Value(0.75), f.Self(ReelSpinMaxSpeed) + Value(0.75));
  }
  // Only the first reel is timed here, 45 to 49 steps ahead; each of the others is timed when the
  // reel to its left stops.
  f.Self(alarm)[1] = f.Self(ReelSpinStopDelay) + f.Call(irandom, 4);
  f.Self(GameState) = int64_t{kReelsRunning};
  f.Call(audio_play_sound, Sound(kReelLoopSound), 1, true);
}

// One frame of a spinning reel: the strip moves down through the window, a seeking reel notes
// the first cell of its symbol, and a homing reel stops on that cell's first row.
void ReelMotion(RoutineFrame& f, int i) {
  const double height = f.Global(VespiraSlot_ReelH).Real();
  const double speed = f.Self(ReelSpinSpeed)[i].Get().Real();
  double pos = f.Self(ReelPos)[i].Get().Real() - speed;
  // The position runs downwards and wraps to the far end of the strip: 3 at speed 8 becomes height
  // - 5.
  if (pos < 0) pos += height;
  f.Self(ReelPos)[i] = pos;
  const int cell = int(f.Call(floor, pos / kCell).Real());
  // The flag drops at the first match, so later cells with the same symbol cannot move the target.
  // Until a match the reel keeps turning, so the strip must hold every symbol from 0 to 6.
  if (f.Self(ReelSpinResultSeek)[i].Truthy() &&
      f.Global(VespiraSlot_ReelSymbols)[cell] == f.Self(ReelSpinResultSymbols)[i].Get()) {
    f.Self(ReelSpinResultSeek)[i] = false;
    f.Self(ReelSpinIndexSeek)[i] = cell;
  }
  const double seek = f.Self(ReelSpinIndexSeek)[i].Get().Real();
  if (seek < 0) return;
  const double target = seek * kCell;
  // With target 48 and speed 8, position 53 runs on, then 45 has passed the target and is snapped
  // back to 48. The second test serves cell 0: from 5 the next step would wrap to the far end and
  // miss 0, so the reel stops now.
  if (!(pos <= target || pos - speed < 0)) return;
  f.Call(audio_play_sound, f.Self(StopSounds)[i].Get(), 1, false);
  f.Self(ReelPos)[i] = target;
  f.Self(ReelSpin)[i] = false;
  f.Self(ReelSpinIndexSeek)[i] = -1;
  // The last reel must be left out: i + 2 would then be alarm 4, which belongs to GameReady.
  if (i <= 1) f.Self(alarm)[i + 2] = f.Self(ReelSpinStopDelay) + f.Call(irandom, 4);
}

void ReelsRunning(RoutineFrame& f) {
  for (int i = 0; i < kReels; ++i)
    if (f.Self(ReelSpin)[i].Truthy()) ReelMotion(f, i);
  // Nothing is settled while any reel still turns.
  for (int i = 0; i < kReels; ++i)
    if (f.Self(ReelSpin)[i].Truthy()) return;
  f.Self(GameState) = int64_t{kResultShown};
  f.Self(State) = arcade::kReleased;
  f.Call(audio_stop_sound, Sound(kReelLoopSound));
  const int result = f.Self(ReelSpinResult).Int();
  f.Self(WinSound) = f.Self(WinSounds)[result].Get();
  if (result != 0) f.Call(audio_play_sound, f.Self(WinSound).Get(), 1, false);
  // The stake was already taken, so multiplier 1 only gives it back; outcome 6 with Bet 2 pays 100
  // x 3 = 300.
  f.Self(WinAmount) = f.Self(WinMul)[result] * (f.Self(Bet) + Value(1));
  Coins(f) += f.Self(WinAmount).Get();
  // Keys are ignored until alarm 4 sets this again ten steps later, although State already allows
  // a new spin.
  f.Self(GameReady) = false;
  f.Self(alarm)[4] = f.Self(GameReadyDelay).Get();
}

BW_OBJECT_EVENT(oArcade_Vespira, Step, 0) {
  Call(event_inherited);
  if (Self(GameReady).Truthy() && (Self(State) == arcade::kReady || Self(State) == arcade::kReleased))
    Call(Arcade_Slot_KeyCheck_Start);
  // Read after the inherited event and the key check, so a state set by either is acted on in this
  // same step.
  const Value state = Self(State);
  if (state == arcade::kActivate) {
    arcade::OpenVisit(*this);
    Self(State) = arcade::kReady;
  } else if (state == arcade::kStart) {
    SpinStart(*this);
  } else if (state == arcade::kPlaying) {
    if (Self(GameState) == kReelsRunning) ReelsRunning(*this);
  } else if (state == arcade::kExit) {
    Call(audio_stop_sound, Self(WinSound).Get());
  }
}

// Alarms 1 to 3 do not stop a reel; they let it look for its symbol, and ReelMotion stops it
// there.
BW_OBJECT_EVENT(oArcade_Vespira, Alarm, 1) { Self(ReelSpinResultSeek)[0] = true; }
BW_OBJECT_EVENT(oArcade_Vespira, Alarm, 2) { Self(ReelSpinResultSeek)[1] = true; }
BW_OBJECT_EVENT(oArcade_Vespira, Alarm, 3) { Self(ReelSpinResultSeek)[2] = true; }
BW_OBJECT_EVENT(oArcade_Vespira, Alarm, 4) { Self(GameReady) = true; }

}  // namespace bw::game::slot_machine
