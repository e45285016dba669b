// Sprites made at run time: added from image files and web addresses, replaced, duplicated,
// assigned and merged, and made from surface contents.
//
// Invariants: script calls on the main thread. An add appends its slot first and gives it back
// (Sprite_TableDropLastSlot) when the file is missing or does not load, so a failed add leaves no
// slot behind; a web add keeps its slot at once, empty until the response fills it. A replace
// keeps the sprite's index. The name enters the name map only once the sprite holds something
// (or is waiting for the web). Copies read textures back from the GPU, so duplicating a sprite
// whose pixels live only in textures costs a readback per texture and blocks on it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/async/http_requests.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_image_requests.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/sprite_web_load.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

bool IsWebAddress(const char* name) {
  return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

// A local name is looked for in the save area first, then among the game's own files.
enum class Where { Nowhere, SaveArea, GameFiles };
Where Locate(const char* name) {
  if (LoadSave_SaveFileExists(name)) return Where::SaveArea;
  if (LoadSave_BundleFileExists(name)) return Where::GameFiles;
  return Where::Nowhere;
}

// A vector sprite file is known by its extension alone, in any case.
bool IsVectorFile(const char* name) {
  char* extension = Path_GetExtension(name);
  const bool vector = strcasecmp(extension, ".vxs") == 0;
  std::free(extension);
  return vector;
}

void PostLoadFailed(const char* name, double status) {
  const int32_t map = DsMap_CreateFromTriples(4, "filename", 0.0, name, "id", -1.0, nullptr,
                                              "http_status", 0.0, nullptr, "status", status,
                                              nullptr);
  Async_PostEvent(map, 60);
}

int32_t Flags(bool precise, bool removeBackground, bool smooth) {
  return (precise ? 1 : 0) | (removeBackground ? 2 : 0) | (smooth ? 4 : 0);
}

// The request owns the record until its free callback (SpriteLoadRecord_Free) runs.
void StartWebLoad(const char* url, int32_t index, int32_t frames, int32_t xOrigin,
                  int32_t yOrigin, int32_t flags) {
  auto* record = new SpriteLoadRecord{index, frames, xOrigin, yOrigin, flags};
  Async_HttpMarkUsed();
  LoadSave_HttpGet(url, Sprite_OnHttpImageLoaded, SpriteLoadRecord_Free, record,
                Async_HttpConnectTimeout());
}

// A copy of a texture made from its pixels read back; -1 when it is missing, borrowed or cannot
// be read.
int32_t CopyTexture(int32_t index) {
  if (index < 0) return -1;
  const TextureEntry* e = GR_Texture_Get(index, true, false, true, false);
  if (e == nullptr || e->borrowed || e->texture == nullptr) return -1;
  GPUTexture* g = e->texture;
  const int32_t bpp = Surface_FormatBytesPerPixel(g->format);
  const size_t need = size_t(std::max(g->width, 0)) * size_t(std::max(g->height, 0)) * size_t(std::max(bpp, 0));
  if (need == 0) return -1;
  const std::vector<uint8_t> pixels = Graphics::ReadTextureRect(g, 0, 0, g->width, g->height);
  if (pixels.size() < need) return -1;
  return GR_Texture_CreateFromData(g->width, g->height, pixels.data(), uint32_t(need), g->format);
}

// The position of `texture` among the sprite's textures, -1 when absent.
int32_t TexturePosition(const CSprite* s, int32_t texture) {
  for (int32_t j = 0; j < s->textureCount; ++j)
    if (s->textures[j] == texture) return j;
  return -1;
}

// Appends copies of the source's frame entries (the source's textures copied first), each
// entry's page re-pointed at this sprite's copy of the texture it drew from; the scale applies to
// the targets. `what` is the console line for an entry that cannot be re-pointed.
void AppendEntryCopies(CSprite* s, const CSprite* source, float sx, float sy, const char* what) {
  const int32_t firstTexture = s->textureCount;
  s->SetTextureCount(firstTexture + source->textureCount);
  for (int32_t j = 0; j < source->textureCount; ++j)
    s->textures[firstTexture + j] = CopyTexture(source->textures[j]);
  const int32_t have = s->ownsFrames ? s->frameEntryCount : 0;
  const int32_t add = source->frames == nullptr ? 0
                      : source->ownsFrames      ? source->frameEntryCount
                                                : source->frameCount;
  auto** grown = new const TexturePageEntry*[size_t(std::max(have + add, 1))];
  for (int32_t i = 0; i < have; ++i) grown[i] = s->frames[i];
  for (int32_t i = 0; i < add; ++i) {
    auto* e = new TexturePageEntry(source->frames[i] ? *source->frames[i] : TexturePageEntry{});
    e->xOffset = int16_t(float(e->xOffset) * sx);
    e->targetWidth = int16_t(float(e->targetWidth) * sx);
    e->yOffset = int16_t(float(e->yOffset) * sy);
    e->targetHeight = int16_t(float(e->targetHeight) * sy);
    const int32_t j = TexturePosition(source, e->textureIndex);
    if (j < 0) {
      Value_MainConsolePrintf(what, source->index);
      e->textureIndex = -1;
    } else {
      e->textureIndex = int16_t(s->textures[firstTexture + j]);
    }
    grown[have + i] = e;
  }
  if (s->ownsFrames) delete[] s->frames;
  s->frames = grown;
  s->ownsFrames = true;
  s->frameEntryCount = have + add;
}

}  // namespace
}  // namespace bw

int32_t bw::Sprite_Add(const char* name, int32_t n, bool precise, bool removeBackground, bool smooth,
                       int32_t xOrigin, int32_t yOrigin) {
  if (name == nullptr) return -1;
  auto* sprite = new CSprite();
  const int32_t index = bw::Sprite_TableAppendSlot(sprite, false);
  if (bw::IsWebAddress(name)) {
    bw::StartWebLoad(name, index, n, xOrigin, yOrigin,
                      bw::Flags(precise, removeBackground, smooth));
    bw::Sprite_TableRegisterName(index);
    return index;
  }
  if (bw::Locate(name) == bw::Where::Nowhere) {
    bw::Sprite_TableDropLastSlot();
    return -1;
  }
  const bool loaded = bw::IsVectorFile(name)
                          ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
                          : sprite->LoadFromFile(name, n, precise, removeBackground, smooth,
                                                 xOrigin, yOrigin, !removeBackground);
  if (!loaded) {
    bw::Sprite_TableDropLastSlot();
    return -1;
  }
  bw::Sprite_TableRegisterName(index);
  return index;
}

// The asynchronous add: the result is the slot, and the image-loaded event (60) follows, with
// status -3 when the file is nowhere and -4 when its load could not start (the slot is then given
// back at once).
int32_t bw::Sprite_AddExt(const char* name, int32_t n, int32_t xOrigin, int32_t yOrigin,
                          bool prefetch) {
  if (name == nullptr) return -1;
  if (n == 0) n = 1;
  auto* sprite = new CSprite();
  const int32_t index = bw::Sprite_TableAppendSlot(sprite, false);
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  if (bw::IsWebAddress(name) && m != nullptr) {
    auto* request = new SpriteImageRequest(name, index, n, xOrigin, yOrigin, prefetch);
    m->ProcessImageRequest(request, true);
    bw::Async_HttpMarkUsed();
    bw::LoadSave_HttpGet(name, Sprite_OnHttpImageRequest, SpriteRequestId_Free,
                      new int32_t(request->id), bw::Async_HttpConnectTimeout());
    bw::Sprite_TableRegisterName(index);
    return index;
  }
  const bw::Where where = bw::Locate(name);
  if (where == bw::Where::Nowhere) {
    bw::PostLoadFailed(name, -3.0);
    bw::Sprite_TableDropLastSlot();
    return -1;
  }
  // Vector files load at once; images through the loading manager.
  const bool started = bw::IsVectorFile(name)
                           ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
                           : sprite->LoadFromFileAsync(name, n, xOrigin, yOrigin, prefetch,
                                                       where == bw::Where::GameFiles);
  if (!started) {
    bw::PostLoadFailed(name, -4.0);
    bw::Sprite_TableDropLastSlot();
    return -1;
  }
  bw::Sprite_TableRegisterName(index);
  return index;
}

bool bw::Sprite_Replace(int32_t index, const char* name, int32_t n, bool precise,
                        bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin) {
  if (index < 0 || index >= bw::Sprite_TableSize() || name == nullptr) return false;
  if (bw::IsWebAddress(name)) {
    if (Sprite_Get(index) == nullptr) bw::Sprite_TablePlace(index, new CSprite());
    bw::StartWebLoad(name, index, n, xOrigin, yOrigin,
                      bw::Flags(precise, removeBackground, smooth) | 8);
    return false;
  }
  if (bw::Locate(name) == bw::Where::Nowhere) return false;
  if (Sprite_Get(index) == nullptr) bw::Sprite_TablePlace(index, new CSprite());
  CSprite* sprite = Sprite_Get(index);
  const bool ok = sprite->LoadFromFile(name, n, precise, removeBackground, smooth, xOrigin,
                                       yOrigin, !removeBackground);
  bw::Sprite_TableRegisterName(index);
  Sprite_MarkInstancesDirty(index);
  return ok;
}

// A copy with bitmaps of its own where they can be had: a game-data sprite's frames are read back
// from its pages (GenerateBitmaps) and made into textures of the copy; when they cannot be read
// back the copy keeps the source's entries. The entries' whole-number scale (target over stored
// width) carries over.
int32_t bw::Sprite_Duplicate(int32_t index) {
  const CSprite* source = Sprite_Get(index);
  if (source == nullptr) return -1;
  auto* copy = new CSprite();
  const int32_t to = bw::Sprite_TableAppendSlot(copy, true);
  source = Sprite_Get(index);  // the table's arrays moved; the sprite did not
  copy->Assign(source);
  if (copy->bitmapCount == 0 && copy->GenerateBitmaps()) {
    // The entries' scale (a page stored at reduced size) carries over to the new entries.
    std::vector<TexturePageEntry> saved;
    if (copy->frames != nullptr)
      for (int32_t i = 0; i < copy->frameCount; ++i)
        saved.push_back(copy->frames[i] ? *copy->frames[i] : TexturePageEntry{});
    if (!copy->ownsFrames) copy->frames = nullptr;
    copy->MakeTexturesFromBitmaps(false);
    copy->MakeFrameEntriesFromBitmaps();
    for (size_t i = 0; i < saved.size() && int32_t(i) < copy->frameEntryCount; ++i) {
      const int16_t k = saved[i].width != 0 ? int16_t(saved[i].targetWidth / saved[i].width) : 0;
      auto* e = const_cast<TexturePageEntry*>(copy->frames[i]);
      const int16_t w = e->targetWidth, h = e->targetHeight;
      e->targetWidth = e->boundingWidth = int16_t(k * w);
      e->targetHeight = e->boundingHeight = int16_t(k * h);
    }
  }
  bw::Sprite_TableRegisterName(to);
  return to;
}

bool bw::Sprite_Assign(int32_t destination, int32_t source) {
  const int32_t count = bw::Sprite_TableSize();
  if (destination < 0 || destination >= count || source < 0 || source >= count) return false;
  const CSprite* from = Sprite_Get(source);
  if (from == nullptr) return false;
  if (Sprite_Get(destination) == nullptr) bw::Sprite_TablePlace(destination, new CSprite());
  Sprite_Get(destination)->Assign(from);
  bw::Sprite_TableRegisterName(destination);
  return true;
}

// Makes this sprite a copy of a bitmap sprite, keeping its own slot and name: bitmaps are copied
// and get textures of their own; a game-data source's borrowed entries are shared, not copied;
// entries made at run time without bitmaps are copied with their textures. The nine-slice
// settings are copied into a new object.
bool CSprite::Assign(const CSprite* source) {
  if (source == nullptr || source->kind != SpriteKind::Bitmap) return false;
  if (source == this) return true;
  const int32_t keepIndex = index;
  const char* keepName = name;
  Free();
  index = keepIndex;
  name = keepName;
  width = source->width;
  height = source->height;
  std::copy(source->bbox, source->bbox + 4, bbox);
  transparent = source->transparent;
  smooth = source->smooth;
  preload = source->preload;
  bboxMode = source->bboxMode;
  collisionKind = source->collisionKind;
  xOrigin = source->xOrigin;
  yOrigin = source->yOrigin;
  frameCount = source->frameCount;
  cullRadius = source->cullRadius;
  if (source->frames != nullptr && source->ownsFrames && source->bitmapCount == 0) {
    // Frames made at run time without bitmaps: copies of the textures and the entries.
    FreeTextures();
    SetTextureCount(0);
    FreeOwnedFrames();
    bw::AppendEntryCopies(this, source, 1.0f, 1.0f,
                           "CSprite::Assign() Error duplicating TPE data for sprite %d\n");
  } else {
    if (source->frames != nullptr && !source->ownsFrames) frames = source->frames;
    SetBitmapCount(source->bitmapCount);
    for (int32_t i = 0; i < source->bitmapCount; ++i)
      bitmaps[i] = source->bitmaps[i]
                       ? new CBitmap32(CBitmap32::CreateCopy(*source->bitmaps[i]))
                       : nullptr;
    FreeTextures();
    if (frames == nullptr || ownsFrames) {
      SetTextureCount(frameCount);
      for (int32_t i = 0; i < frameCount; ++i) {
        const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
        textures[i] = b != nullptr && !b->Empty() ? bw::GR_Texture_CreateFromBitmap(b) : -1;
        if (preload && textures[i] >= 0) bw::GR_Texture_Preload(textures[i]);
      }
    }
    if (source->frames == nullptr || source->ownsFrames) MakeFrameEntriesFromBitmaps();
  }
  bw::Sprite_RebuildMasks(this);
  if (source->nineSlice != nullptr) {
    auto* copy = new CNineSliceData();
    const CNineSliceData* from = source->nineSlice;
    copy->left = from->left;
    copy->top = from->top;
    copy->right = from->right;
    copy->bottom = from->bottom;
    copy->enabled = from->enabled;
    std::copy(std::begin(from->tileModes), std::end(from->tileModes), copy->tileModes);
    copy->cacheDirty = true;
    SetNineSliceObject(copy);
  }
  return true;
}

// Appends the source's frames: as bitmap copies, resized to this sprite's size, when this sprite
// keeps bitmaps; else as copies of the entries (and their textures) scaled to this sprite's size,
// the box growing to hold the source's. The source's frames are read, never changed.
void CSprite::AddFromSprite(const CSprite* source) {
  if (source == nullptr) return;
  if (frameCount <= 0) {
    width = source->width;
    height = source->height;
  }
  if (fromGameData) {
    bw::Runtime_ReportError(
        "sprite_merge() requires the destination sprite to have been either duplicated or loaded "
        "dynamically");
    return;
  }
  if (bitmapCount > 0) {
    const int32_t first = frameCount;
    SetBitmapCount(frameCount + source->frameCount);
    for (int32_t j = 0; j < source->frameCount && first + j < bitmapCount; ++j) {
      const CBitmap32* from = j < source->bitmapCount ? source->bitmaps[j] : nullptr;
      CBitmap32* b = from != nullptr ? new CBitmap32(CBitmap32::CreateCopy(*from))
                                     : bw::Sprite_GenerateBitmapDataForFrame(source, j);
      if (b != nullptr && (b->width != width || b->height != height)) b->Resize(width, height);
      delete bitmaps[first + j];
      bitmaps[first + j] = b;
    }
    frameCount += source->frameCount;
    MakeTexturesFromBitmaps(false);
    MakeFrameEntriesFromBitmaps();
    bw::Sprite_RefreshBoxAndMasks(this);
    return;
  }
  if (frames != nullptr && !ownsFrames) {
    // The entries are shared with a game-data sprite and stay as they are: this sprite gets its
    // own copies before growing.
    const TexturePageEntry* const* shared = frames;
    auto** own = new const TexturePageEntry*[size_t(std::max(frameCount, 1))];
    for (int32_t i = 0; i < frameCount; ++i)
      own[i] = shared[i] ? new TexturePageEntry(*shared[i]) : new TexturePageEntry{};
    frames = own;
    ownsFrames = true;
    frameEntryCount = frameCount;
  }
  const float sx = source->width != 0 ? float(width) / float(source->width) : 1.0f;
  const float sy = source->height != 0 ? float(height) / float(source->height) : 1.0f;
  bw::AppendEntryCopies(this, source, sx, sy,
                         "CSprite::AddFromSprite() Error duplicating TPE data for sprite %d\n");
  frameCount += source->frameCount;
  bbox[0] = std::min(bbox[0], sx * source->bbox[0]);
  bbox[2] = std::max(bbox[2], sx * source->bbox[2]);
  bbox[1] = std::min(bbox[1], sy * source->bbox[1]);
  bbox[3] = std::max(bbox[3], sy * source->bbox[3]);
  bw::Sprite_RebuildMasks(this);
}

void CSprite::AddFromSurfaceBitmap(TBitmap* b, bool removeBackground, bool smoothArg, bool raw) {
  if (b == nullptr) return;
  if (frameCount <= 0) {
    width = b->GetWidth();
    height = b->GetHeight();
  }
  frameCount = std::max(frameCount, 0) + 1;
  SetBitmapCount(frameCount);
  CBitmap32*& last = bitmaps[frameCount - 1];
  delete last;
  last = new CBitmap32(raw ? CBitmap32::CreateFrom32BitBitmap(b, removeBackground, smoothArg)
                           : CBitmap32::CreateFromBitmap(b, removeBackground, smoothArg));
  FreeOwnedFrames();
  last->Resize(width, height);
  SetTextureCount(frameCount);
  if (textures[frameCount - 1] >= 0) bw::GR_Texture_Free(textures[frameCount - 1]);
  textures[frameCount - 1] = bw::GR_Texture_CreateFromBitmap(last);
  if (preload && textures[frameCount - 1] >= 0) bw::GR_Texture_Preload(textures[frameCount - 1]);
  MakeFrameEntriesFromBitmaps();
  if (bboxMode == 0) {
    float opaque[4];
    CBitmap32::GetOpaqueBounds(*last, opaque);
    bbox[0] = std::min(bbox[0], opaque[0]);
    bbox[1] = std::min(bbox[1], opaque[1]);
    bbox[2] = std::max(bbox[2], opaque[2]);
    bbox[3] = std::max(bbox[3], opaque[3]);
    bw::Sprite_RebuildMasks(this);
  } else {
    bw::Sprite_RefreshBoxAndMasks(this);
  }
}

namespace bw {
namespace {

// Empties the sprite, which keeps its table slot and name.
void EmptyKeepingSlot(CSprite* s) {
  const int32_t keepIndex = s->index;
  const char* keepName = s->name;
  s->Free();
  s->index = keepIndex;
  s->name = keepName;
}

// The emptied sprite becomes one frame of width x height holding frame's pixels.
void TakeOneFrame(CSprite* s, int32_t width, int32_t height, CBitmap32&& frame, bool precise,
                  bool removeBackground, bool smooth, bool preload, int32_t xo, int32_t yo) {
  s->frameCount = 1;
  s->width = width;
  s->height = height;
  s->bboxMode = 0;
  s->transparent = removeBackground;
  s->smooth = smooth;
  s->preload = preload;
  s->collisionKind = precise ? 1 : 0;
  s->xOrigin = xo;
  s->yOrigin = yo;
  s->SetBitmapCount(1);
  s->bitmaps[0] = new CBitmap32(std::move(frame));
  s->MakeTexturesFromBitmaps(false);
  s->MakeFrameEntriesFromBitmaps();
  bw::Sprite_RefreshBoxAndMasks(s);
}

}  // namespace
}  // namespace bw

void CSprite::CreateFromBitmap(TBitmap* b, bool precise, bool removeBackground, bool smoothArg,
                               bool preloadArg, int32_t xo, int32_t yo, bool raw) {
  bw::EmptyKeepingSlot(this);
  if (b == nullptr) return;
  bw::TakeOneFrame(this, b->GetWidth(), b->GetHeight(),
                  raw ? CBitmap32::CreateFrom32BitBitmap(b, removeBackground, smoothArg)
                      : CBitmap32::CreateFromBitmap(b, removeBackground, smoothArg),
                  precise, removeBackground, smoothArg, preloadArg, xo, yo);
}

void CSprite::CreateFromPixels(CBitmap32&& pixels, bool precise, bool removeBackground, bool smoothArg,
                               bool preloadArg, int32_t xo, int32_t yo, bool raw) {
  bw::EmptyKeepingSlot(this);
  if (pixels.Empty()) return;
  // What reading them from a 32-bit bitmap would make of them.
  if (!raw)
    for (uint32_t& p : pixels.pixels) p |= 0xFF000000u;
  if (removeBackground) pixels.RemoveBackground(smoothArg);
  const int32_t w = pixels.width, h = pixels.height;
  bw::TakeOneFrame(this, w, h, std::move(pixels), precise, removeBackground, smoothArg, preloadArg, xo, yo);
}

int32_t bw::Sprite_MakePlaceholder(int32_t index, uint32_t colour) {
  CSprite* sprite = Sprite_Get(index);
  if (sprite == nullptr) return -1;
  // A filled circle of radius 32 centred in a 64 x 64 image, in the colour given, on a
  // background of another colour that the background removal clears.
  constexpr int32_t kSize = 64;
  const uint32_t pixel = 0xFF000000u | (colour & 0xFFFFFFu);
  const uint32_t background = 0xFF000000u | (~colour & 0xFFFFFFu);
  CBitmap32 image(kSize, kSize, background);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const float dx = float(x) + 0.5f - 32, dy = float(y) + 0.5f - 32;
      if (dx * dx + dy * dy <= 32.0f * 32.0f) image.Row(y)[x] = pixel;
    }
  std::unique_ptr<TBitmap> bitmap(image.ToTBitmap());
  sprite->CreateFromBitmap(bitmap.get(), true, true, true, false, 0, 0, false);
  return index;
}
