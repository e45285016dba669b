#pragma once
// Drawing ahead. A software rasteriser turns a program into machine code for each set of states
// it is first drawn with (blending, whether the target has a depth buffer, each sampled texture's
// kind of size: a power of two across and down or not), and does it inside that first draw: tens
// of milliseconds a set on a busy machine, several sets in the frame that first shows a new room.
// So while the game shows its first screens (from its 30th frame on, so that start-up's own
// screens take none of the time), the frame draws one such set ahead, into a tiny target of its
// own: the built-in textured and untextured programs as the render states stand, opaque and with
// normal, additive and subtractive blending, into a target with and without a depth buffer, the
// textured one from a texture of each kind of size, from a surface's (made without room for mips)
// and from the default texture, and opaque and
// normally blended into a depth buffer cleared in full (their depth-ordered variants), a clear of
// part of a target with a depth buffer (colour, depth and stencil; colour and depth); then every
// shader of the game's table (compiled for it, as a first use would) blending normally into a
// plain target and into one with a depth buffer, with each pair of sizes on its base stage and on
// its other stages. The window's back buffer is a kind of target of its own, which no tiny one
// stands for: where a frame goes on on it (the application surface laid over the window, and the
// interface drawn after), the built-in programs with each blending are drawn there too, as a quad
// of no area. One set a frame in all that makes code (and the ones after it the device had made
// already, for another set or for play, which take a fraction of a millisecond), in the order play
// needs them (draw_ahead.cpp's list: a game continued soon after start-up finds the first ones
// drawn), after the frame's views: none in the first frame drawn in a room, which makes the room's
// own first draws, nor in a frame that ends in a room change (its views asked for one, and the
// change builds the next room inside that frame), nor in a frame whose work before its views ran
// long already.
// A shader is drawn with its own program (not one made for its switches' values), from textures
// and from surfaces' textures of each kind (a shader with switches from pictures' textures in the
// kinds the game's pictures come in, and from a surface's only with sides powers of two, as the
// sprites play cuts from surfaces come: its own program is the longest to make; on its other
// stages in the kinds of the textures made there and in the default texture's, which those stages
// sample where the game sets none up); a program
// for switch values that play waits for (shader_draw_program.h) is drawn before the list, the
// step after it is needed, in its kind.
// A filter's pass over a whole target, which the first screens may draw already (a title shown
// through a filter), is drawn in the frames' waits instead, from the first frame on, where it
// takes no frame's time (Draw_AheadInWait).
// Nothing of the frame changes: its targets, states, viewport, pixels and shader are put back,
// and a shader that does not compile is left for its first use to report.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// After the frame's views, which began at `viewsFrom` (the runner's clock; -1: now): draws the
// next set of the list ahead, unless there is no device, the frame's drawing is dropped
// (BW_NO_RASTER) or a shader is selected (a draw of the game's own waits for it). False when
// nothing was drawn.
bool Draw_AheadStep(int64_t viewsFrom = -1);
// Before the frame's views: draws the next program for switch values that play waits for (or,
// once the list is through, a guess at one it will need), on the same terms, so that the views
// draw with it (a shader's own program, which play draws with while it waits, shades far slower)
// and the frame whose views met it, which made its first draws there, draws none. False when
// none was drawn.
bool Draw_AheadStepWaiting();
// Then the next set of the window's back buffer when the frame is drawn there now (on the same
// terms, and not in a frame that drew one already). While
// frames go on on the window, its sets take their turns in the order of need with the others.
bool Draw_AheadStepOnWindow();
// In a frame's wait with `budgetMicros` left of it, from the first frame on: the pass of a
// filter the game describes (effects.h), over a whole target, drawn ahead as the filter draws it
// (filter_host.h), from a surface's texture of the kind of sides the application surface has (or
// the window, without one), so that the frame that first shows the filter makes none of its code.
// One a wait, each filter's once in each kind, in the order the filters were described, and only
// in a wait of 6 ms or more, with a device that draws and no shader selected; the frame's
// targets, states, matrices and pixels stay as they are. The wait left.
int64_t Draw_AheadInWait(int64_t budgetMicros);
// The sets not drawn yet (the list is made at the first step).
int32_t Draw_AheadLeft();

// Test support: every set drawn so far, as "PROGRAM BLEND TARGET TEXTURE": PROGRAM "textured",
// "untextured" or the shader's name; BLEND "normal", "add", "subtract" or "opaque"; TARGET
// "depth", "plain" or "window" (a clear of part of a target: "partial clear BUFFERS depth"); TEXTURE (none for the untextured program) "WxH" or "default", followed by
// "+WxH", the other stages' size, for a shader that samples more than its base stage (TEXTURE
// "surface WxH" from a surface's texture; a program for switch values ends in "switches" and each
// switch's four words, "1,0,0,0;0,0,0,0"; a filter's pass drawn in a wait "SHADER pass surface
// WxH"); and a fresh
// start (the tiny targets and textures freed, the list made again at the next step).
const std::vector<std::string>& Draw_AheadDrawn();
void Draw_AheadReset();
// A set drawn in less time than this (microseconds) made no code of the device's: the step draws
// the next one too, a few milliseconds of them at most (test support: 0, one set a step).
int64_t& Draw_AheadCheapSetMicros();

}  // namespace bw
