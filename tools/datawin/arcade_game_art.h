#pragma once
// The pictures drawn inside the arcade's game screens: the slot machine's reel symbols, pay lines,
// reel frames and shades; the video poker's cards, card slots and hold cursor; the buttons under
// both; and the television's programme (a studio, its presenter, his visor and the news strip).
// Each is chosen by its sprite's exact name, since their layout is fixed by the screens that draw
// them at given pixel positions.

#include <cstdint>
#include <string>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

enum class ArcadeGamePiece : int32_t {
  SlotLine1, SlotLine2, SlotLine3, SlotLine4, SlotLine5, SlotLine6,  // three of symbol k in a row
  ReelFrame, PayLineMarker, ReelShadeTop, ReelShadeBottom, ReelSymbols,
  StakePanel, SpinPanel, DealPanel, HoldPanel,
  HoldCursor, EmptyCardSlot, Cards,
  TvBackdrop, TvFace, TvStrip, TvOverlay,
};

// The piece a sprite's lower-case name (its leading "s" dropped) names; false for any other name.
bool ArcadeGamePieceOfName(const std::string& lower, ArcadeGamePiece* piece);
const char* ArcadeGamePieceName(ArcadeGamePiece piece);

// Frame `frame` of `frames` of the piece, drawn over the whole of p.
void DrawArcadeGamePiece(CBitmap32& p, ArcadeGamePiece piece, int32_t frame, int32_t frames);

}  // namespace bw::datawin::art
