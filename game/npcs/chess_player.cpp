// `oVillager_ChessPlayer`, who sits at his chess table and offers a game: after a talk of his that
// was answered Yes he puts a chess board above himself, which runs the game from then on. He does
// not turn to the hero and draws his table over himself.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::chess_player {

BW_VAR(DB_Started);
BW_VAR(DB_Init_Child);
BW_VAR(DB_InitDone);
BW_VAR(OfferGame);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(MsgBox);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int32_t kChessBoard = 49;
constexpr int32_t kTable = 103;
}  // namespace

BW_OBJECT_EVENT(oVillager_ChessPlayer, Create, 0) {
  Call(event_inherited);
  Self(OfferGame) = false;
}

// His Step takes the place of his kind's, so it gives the kind's answer to a talk request itself:
// without it no box of his would ever open and the board could never be offered.
BW_OBJECT_EVENT(oVillager_ChessPlayer, Step, 0) {
  if (Self(DB_Init_Child).Truthy()) {
    Self(DB_Init_Child) = false;
    Self(DB_InitDone) = true;
    return;
  }
  if (Self(DB_Started).Truthy()) {
    if (Call(instance_exists, Global(DB_Inst)).Truthy()) return;
    if (Global(DB_ExitCode) == 1) Call(instance_create_layer, Self(x) - Value(12), Self(y) - Value(100), "ObjsHigher_Upper", kChessBoard);
    Self(DB_Started) = false;
  }
  if (Self(OfferGame).Truthy()) {
    Call(MsgBox, "Want to play a game of chess with me?", true);
    Self(OfferGame) = false;
    Self(DB_Started) = true;
  }
}

BW_OBJECT_EVENT(oVillager_ChessPlayer, Draw, 0) {
  Call(PixelRender, true, true, false, noone, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, kTable, 0, Self(x) - Value(8), Self(y) + Value(5));
  Call(shader_reset);
}

}  // namespace bw::game::chess_player
