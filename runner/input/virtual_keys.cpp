/*
 * Keeps a fixed table of on-screen keys and turns pointer contacts on them into keyboard and mouse
 * button input. The table must be created or loaded before the other operations have any effect.
 * Each update builds a bit mask of the touched keys and compares it with the mask of the update
 * before, which yields presses and releases. Drawing and saving work from the same table, and
 * loading replaces its records.
 */
#include "runner/input/virtual_keys.h"

#include <cmath>

#include "runner/graphics/display_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/input/input_state.h"
#include "runner/graphics/window_to_gui.h"
#include "runner/io/buffer.h"
#include "runner/base/shared_runner_block.h"
#include "runner/input/pointer_records.h"
#include "runner/graphics/window_placement.h"

namespace bw {
namespace {

VirtualKey g_table[kVirtualKeyTableSize];
bool g_created = false;
int32_t g_count = 0;
// Bit k is set when key k was touched in the last update.
uint32_t g_previousMask = 0;
constexpr int32_t kMagic = 853;

using Graphics::ColourVertex;

}  // namespace

void VirtualKey_Draw() {
  if (!g_created || !Graphics_DeviceExists()) return;
  int32_t shown = 0;
  // Counted first because the vertex block is requested in one piece, six vertices per key: two
  // shown keys need 12. The loop that fills it tests the same flag, so both counts agree.
  for (int32_t i = 0; i < g_count; ++i) shown += (g_table[i].flags & 2) != 0;
  if (shown == 0) return;
  const SharedRunnerBlock* b = Graphics_WindowBlock();
  const DisplayState& ds = Graphics_DisplayGetState();
  // Key positions are relative to the application surface; the window's client size takes its
  // place while the surface has no size.
  const float surfaceW = static_cast<float>(ds.appSurfaceWidth > 0 ? ds.appSurfaceWidth : b->clientWidth);
  const float surfaceH = static_cast<float>(ds.appSurfaceHeight > 0 ? ds.appSurfaceHeight : b->clientHeight);
  const float windowW = static_cast<float>(b->clientWidth), windowH = static_cast<float>(b->clientHeight);
  if (surfaceW <= 0 || surfaceH <= 0 || windowW <= 0 || windowH <= 0) return;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
  const float ox = static_cast<float>(left), oy = static_cast<float>(top);
  // Screen space: window pixels, top-left origin; the previous matrices come back afterwards.
  Matrix4 world, view, projection, identity;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);
  Graphics_MatrixIdentity(&identity);
  Graphics::SetMatrices(&identity, nullptr, nullptr);
  GR_SetView2D(0, 0, windowW, windowH, 0);
  auto* v = static_cast<ColourVertex*>(
      Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, shown * 6));
  // A failed allocation skips only the filling, so the saved matrices are still restored below.
  if (v != nullptr) {
    for (int32_t i = 0; i < g_count; ++i) {
      const VirtualKey& k = g_table[i];
      if (!(k.flags & 2)) continue;
      // Scales from the surface to the window area between the margins, taking the right margin as
      // equal to the left. With x 320, surface 640, window 1000 and margin 100 this gives 0.5 *
      // 800 + 100 = 500.
      const float x0 = static_cast<float>(k.x) / surfaceW * (windowW - 2 * ox) + ox;
      const float y0 = static_cast<float>(k.y) / surfaceH * (windowH - 2 * oy) + oy;
      const float x1 = static_cast<float>(k.right) / surfaceW * (windowW - 2 * ox) + ox;
      const float y1 = static_cast<float>(k.bottom) / surfaceH * (windowH - 2 * oy) + oy;
      // Two triangles that share the diagonal from the top left to the bottom right.
      const ColourVertex corners[6] = {{x0, y0, 0.5f, 0xFFFFFFFFu}, {x1, y0, 0.5f, 0xFFFFFFFFu},
                                            {x1, y1, 0.5f, 0xFFFFFFFFu}, {x1, y1, 0.5f, 0xFFFFFFFFu},
                                            {x0, y1, 0.5f, 0xFFFFFFFFu}, {x0, y0, 0.5f, 0xFFFFFFFFu}};
      for (const ColourVertex& c : corners) *v++ = c;
    }
  }
  Graphics::SetMatrices(&world, &view, &projection);
}

void Input_VirtualKeyCreateTable() {
  for (int32_t i = 0; i < kVirtualKeyTableSize; ++i) {
    g_table[i] = VirtualKey{};
    g_table[i].index = static_cast<uint16_t>(i);
  }
  // The count is the number of slots open to searching, not of keys in use, so a new table has 128
  // with all of them free.
  g_count = kVirtualKeyTableSize;
  g_previousMask = 0;
  g_created = true;
}

void Input_VirtualKeyFreeTable() {
  g_created = false;
  g_count = 0;
}

VirtualKey* Input_VirtualKeyTable() { return g_created ? g_table : nullptr; }
int32_t Input_VirtualKeyCount() { return g_count; }

VirtualKey* VirtualKey_FindFree() {
  if (!g_created) return nullptr;
  for (int32_t i = 0; i < g_count; ++i) {
    // A slot is free when all its flags are clear. The search does not reserve it, so the caller
    // must set flags before the next search or get the same slot again.
    if (g_table[i].flags == 0) return &g_table[i];
  }
  return nullptr;
}

void VirtualKey_Delete(int32_t index) {
  // Only the flags are cleared; the rectangle and key code stay in the slot until it is reused.
  if (g_created && index >= 0 && index < g_count) g_table[index].flags = 0;
}

void VirtualKey_DeleteAll() {
  if (!g_created) return;
  for (int32_t i = 0; i < g_count; ++i) g_table[i].flags = 0;
}

void VirtualKey_Update() {
  if (!g_created) return;
  // One bit per key in a 32-bit mask, so the shift by k must stay below 32.
  const int32_t used = g_count < 32 ? g_count : 32;
  uint32_t mask = 0;
  PointerRecord* pointers = Input_WindowPreviousPointerRecords();
  for (int32_t p = 0; p < kPointerRecordCount; ++p) {
    // The top bit marks a record with a contact to handle; others are passed over unchanged.
    if (!(pointers[p].state & 0x80000000u)) continue;
    float fx = 0, fy = 0;
    Graphics_GuiWindowToGui(static_cast<float>(pointers[p].x), static_cast<float>(pointers[p].y), &fx, &fy);
    const int32_t gx = static_cast<int32_t>(fx), gy = static_cast<int32_t>(fy);
    for (int32_t k = 0; k < used; ++k) {
      const VirtualKey& v = g_table[k];
      // The left and top edges belong to the key, the right and bottom do not: x 10 and right 20
      // cover 10 to 19, so adjoining keys never share a point. Keys that overlap are all touched.
      if ((v.flags & 1) && v.x <= gx && gx < v.right && v.y <= gy && gy < v.bottom) mask |= 1u << k;
    }
    pointers[p].state = 0;  // each contact is consumed once
  }
  InputStepState& s = Input_Step();
  for (int32_t k = 0; k < used; ++k) {
    const VirtualKey& v = g_table[k];
    if (!(v.flags & 1)) continue;
    const bool inside = (mask >> k) & 1u;
    const bool changed = inside != (((g_previousMask >> k) & 1u) != 0);
    if (v.key != 0) {
      // The range check keeps the code a valid index into the key arrays.
      if (v.key < 0 || v.key > 255) continue;
      if (inside) {
        // Held is written on every update while the contact lasts, pressed only on the first.
        // Leaving the key clears held and sets released once.
        s.keyHeld[v.key] = 1;
        if (changed) s.keyPressed[v.key] = 1;
      } else if (changed) {
        s.keyHeld[v.key] = 0;
        s.keyReleased[v.key] = 1;
      }
    } else {
      if (v.button < 1 || v.button > 5) continue;
      const int32_t b = v.button - 1;
      // Buttons differ from keys: the first update sets only pressed, and held follows from the
      // second one on. Button 1 uses index 0.
      if (inside && changed) s.buttonPressed[b] = 1;
      else if (inside) s.buttonHeld[b] = 1;
      else if (changed) s.buttonReleased[b] = 1;
    }
  }
  // Stored after the loop, which still needs the older mask to find changes.
  g_previousMask = mask;
}

void VirtualKey_SaveState(IBuffer* buffer) {
  Io_BufferWriteNumber(buffer, buffer_s32, kMagic);
  Io_BufferWriteNumber(buffer, buffer_s32, g_count);
  for (int32_t i = 0; i < g_count; ++i) {
    const VirtualKey& v = g_table[i];
    // Written as signed 16-bit, so flags 0x8001 go out as -32767; the casts on loading turn that
    // back into 0x8001. The order of fields here must match the indexes used there.
    Io_BufferWriteNumber(buffer, buffer_s16, static_cast<int16_t>(v.flags));
    Io_BufferWriteNumber(buffer, buffer_s16, static_cast<int16_t>(v.index));
    for (int32_t f : {v.x, v.y, v.right, v.bottom, v.width, v.height, v.reserved[0], v.reserved[1], v.key, v.button})
      Io_BufferWriteNumber(buffer, buffer_s32, f);
  }
}

bool VirtualKey_LoadState(IBuffer* buffer) {
  double magic = 0, count = 0;
  if (!Io_BufferReadNumber(buffer, buffer_s32, &magic) || magic != kMagic) return false;
  if (!Io_BufferReadNumber(buffer, buffer_s32, &count)) return false;
  // The table holds 128 records: a larger saved count reads only those.
  const int32_t n = count < 0 ? 0 : count > kVirtualKeyTableSize ? kVirtualKeyTableSize : static_cast<int32_t>(count);
  // Records are gathered here first, so a failed read can return with the live table untouched.
  VirtualKey read[kVirtualKeyTableSize];
  for (int32_t i = 0; i < n; ++i) {
    double f[12] = {};
    if (!Io_BufferReadNumber(buffer, buffer_s16, &f[0]) || !Io_BufferReadNumber(buffer, buffer_s16, &f[1])) return false;
    for (int j = 2; j < 12; ++j)
      if (!Io_BufferReadNumber(buffer, buffer_s32, &f[j])) return false;
    VirtualKey& v = read[i];
    v.flags = static_cast<uint16_t>(static_cast<int16_t>(f[0]));
    v.index = static_cast<uint16_t>(static_cast<int16_t>(f[1]));
    v.x = static_cast<int32_t>(f[2]);
    v.y = static_cast<int32_t>(f[3]);
    v.right = static_cast<int32_t>(f[4]);
    v.bottom = static_cast<int32_t>(f[5]);
    v.width = static_cast<int32_t>(f[6]);
    v.height = static_cast<int32_t>(f[7]);
    v.reserved[0] = static_cast<int32_t>(f[8]);
    v.reserved[1] = static_cast<int32_t>(f[9]);
    v.key = static_cast<int32_t>(f[10]);
    v.button = static_cast<int32_t>(f[11]);
  }
  // A cut block changes nothing.
  for (int32_t i = 0; i < n; ++i) g_table[i] = read[i];
  // Slots from n on keep their old content but are out of reach, as the searches and loops stop at
  // g_count. Loading also counts as creating the table.
  g_count = n;
  g_created = true;
  return true;
}

}  // namespace bw
