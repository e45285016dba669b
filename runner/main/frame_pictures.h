#pragma once
// Pictures of chosen frames for test runs ("-pictures FILE"). A program that drives the game
// step by step appends requests to FILE, one a line:
//   STEP PATH
// and the frame of step STEP is saved as an 8-bit RGBA PNG at PATH (the window's back buffer
// with everything the step drew, the GUI layer included), before that step's state line is
// printed, so a driver that has read the line finds the picture written. In a run that drops
// the frame's drawing (BW_NO_RASTER=1) the requested step is drawn whole, and the step before it
// too, since the game draws some screens from what the frame before left on its surfaces. A request for a
// step already past is dropped with a line on standard error; a picture that cannot be read or
// written is told on standard error as well, and the step goes on.
//
// A request is read at the start of a frame, so it must be in FILE before the input of the step
// two steps before STEP is handed over (a driver that has read step N's line, the record of step
// N + 1 being with the program already, asks for step N + 4 at least).

#include <cstdint>
#include <string>

namespace bw {

// One request line: STEP (digits, 1 or more, within int32) then one blank and a non-empty PATH
// (which may hold blanks); false for anything else.
bool Main_FramePicturesParseRequest(const std::string& line, int32_t* step, std::string* path);

// Before the frame is cleared: reads new requests and, when this frame is a requested step's or
// the one before, has it drawn.
void Main_FramePicturesFrameStart();
// After the step's drawing, before its state line: saves the requested picture of this step.
void Main_FramePicturesStepDrawn();
// Whether this frame is drawn for a picture asked of it or of the frame after it.
bool Main_FramePicturesDrawing();

}  // namespace bw
