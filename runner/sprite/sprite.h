#pragma once
// The sprite record: its kind, its frames and where their pixels live (texture page entries of
// the game data file, or per-frame bitmaps with one texture each for sprites made or changed at
// run time), its size, origin, bounding box and collision settings, its playback speed, and the
// objects attached to it.
//
// Invariants: sprites live in the sprite table (sprite_table.h), which owns them; only the main
// thread touches them. A frame is drawn from a page entry (`frames`: the game data's, borrowed,
// or the sprite's own) or, without entries, from the sprite's own texture; a run-time sprite
// keeps one bitmap per frame as the truth and rebuilds its textures, then its entries, from the
// bitmaps. Sizes and boxes are in image pixels, with the origin measured from the image's
// top-left corner. `Free` brings any record back to the empty bitmap sprite (1 x 1, no frames),
// clearing `name` and `index` too: a caller that refills a table slot puts them back.

#include <cstddef>
#include <cstdint>
#include <vector>

class CBitmap32;
class CDS_List;
class CInstance;
class CNineSliceData;
class CSequence;
class IBitmapLoader;
class Sprite_GCProxy;
class TBitmap;
class VxObjectBase;
struct Matrix4;
class SkeletonSpriteData;
struct SpriteMask;
struct SpriteImageRequest;
struct TexturePageEntry;
struct TileQuad;
struct VectorBitmapItem;
struct VectorItem;
struct VectorPlacement;
struct VectorShapeData;
struct VectorTimeline;
namespace bw {
class ChunkView;
}
namespace bw::kit {
class Skeleton;
}

// Sprite kinds (`kind`).
struct SpriteKind {
  enum : int32_t { Bitmap = 0, Vector = 1, Skeleton = 2, VectorShape = 3 };
};
// Playback speed units (`speedType`); every value other than 1 counts as frames per second.
struct SpriteSpeedType {
  enum : int32_t { FramesPerSecond = 0, FramesPerGameFrame = 1 };
};
// Collision kinds (`collisionKind`).
struct SpriteCollisionKind {
  enum : int32_t { BoundingBox = 0, Precise = 1, RotatedRectangle = 2, Skeleton = 3 };
};
// Bounding-box modes (`bboxMode`): 0 automatic (the opaque pixels of every frame), 1 full image,
// 2 manual (the rectangle the game set).

// What one frame is drawn from: the frame's texture page entry when the sprite has a `frames`
// array, else the frame's own texture index. None is no entry and texture -1.
struct FrameTexture {
  const TexturePageEntry* entry = nullptr;
  int32_t texture = -1;
  bool IsNone() const { return entry == nullptr && texture < 0; }
  // The texture the frame draws from: the entry's page or the frame's own texture; -1 none.
  int32_t TextureIndex() const;
};

struct CSprite {
  CSprite();
  virtual ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  int32_t runtimeMaskCount = 0;
  SpriteMask* runtimeMasks = nullptr;  // owned, masks made at run time
  int32_t bitmapCount = 0;
  CBitmap32** bitmaps = nullptr;  // owned, one per frame (run-time sprites)
  int32_t textureCount = 0;
  int32_t* textures = nullptr;  // owned, one texture index per frame made from bitmaps; -1 freed
  // One entry per frame of a bitmap sprite (inside the loaded file unless `ownsFrames`); the atlas
  // pages of a skeleton sprite; the bitmap fills of a vector sprite.
  const TexturePageEntry** frames = nullptr;
  SkeletonSpriteData* skeleton = nullptr;  // owned, skeleton sprites
  const uint8_t* maskData = nullptr;  // collision masks stored in the loaded game data file
  const char* name = nullptr;         // the table's copy
  VectorItem** vectorItems = nullptr;  // owned array of owned items, vector sprites
  VectorTimeline* vectorTimeline = nullptr;  // owned, vector sprites
  VectorShapeData* vectorShape = nullptr;    // owned, vector shape sprites
  CSequence* sequence = nullptr;
  CNineSliceData* nineSlice = nullptr;
  Sprite_GCProxy* scriptObject = nullptr;  // made when a nine-slice object is attached
  int32_t vectorItemCount = 0;
  int32_t bboxMode = 0;
  float bbox[4] = {0, 0, 0, 0};  // left, top, right, bottom; right and bottom the last pixel
  int32_t frameCount = 0;
  int32_t width = 1, height = 1;
  int32_t xOrigin = 0, yOrigin = 0;
  int32_t cullRadius = 0;       // radius around the origin that holds the whole image
  int32_t frameEntryCount = 0;  // entries of an owned `frames` array
  int32_t index = 0;            // the sprite's slot in the table
  int32_t maskCount = 0;        // masks in `maskData`
  float playbackSpeed = 30.0f;  // frames per `speedType` unit
  int32_t speedType = 0;        // SpriteSpeedType
  int32_t kind = 0;             // SpriteKind
  // Loaded from the game data file: its entries and masks are borrowed from the loaded file, and
  // run-time edits that need owned bitmaps (merging frames in) are refused. Free leaves it set, so
  // a record refilled later (a replace, an assign) still counts as one of the game data.
  bool fromGameData = false;
  int32_t collisionKind = 1;  // SpriteCollisionKind; precise until the record says otherwise
  // The masks in use are `runtimeMasks`, not the file's `maskData`.
  bool hasRuntimeMasks = false;
  bool transparent = true;  // the background was removed on loading (reported to scripts)
  bool smooth = false;      // edges were smoothed on loading
  bool preload = true;      // textures are uploaded when made, not at first draw
  // One mask per frame; false: one mask for all frames (frame 0's slot).
  bool separateMasks = true;
  // `frames` is the sprite's own array of frameEntryCount entries (deleted by FreeOwnedFrames),
  // not an array inside the loaded file.
  bool ownsFrames = false;

  // ---- record and lookups ----
  void Free();
  void FreeTextures();
  FrameTexture GetFrameTexture(int32_t frame) const;
  void GetFrameBounds(float box[4], int32_t frame) const;
  // The slots of the instance's skeleton under (x, y), topmost first, into the ds_list `list`;
  // false unless the instance exists, this is a skeleton sprite and the list exists.
  bool FindSkeletonSlotsAt(CInstance* instance, float x, float y, int32_t list);

  // ---- loading from the game data file ----
  // The record at `record` (an offset into the loaded file), every offset checked against it.
  void LoadFromGameData(uint32_t record, const bw::ChunkView& context);

  // ---- frames, bitmaps and image files ----
  void SetBitmapCount(int32_t n);
  void SetTextureCount(int32_t n);
  // Deletes the frame entries the sprite made itself; borrowed ones are only let go.
  void FreeOwnedFrames();
  void MakeFrameEntriesFromBitmaps();
  void MakeTexturesFromBitmaps(bool raw);
  bool GenerateBitmaps();
  TBitmap* GetFrameTBitmap(int32_t frame) const;
  void LoadStrip(IBitmapLoader* loader, bool removeBackground, bool smooth, int32_t frames,
                 bool raw);
  bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames,
                      bool precise, bool removeBackground, bool smooth, int32_t xOrigin,
                      int32_t yOrigin, bool raw);
  bool LoadFromFile(const char* path, int32_t frames, bool precise, bool removeBackground,
                    bool smooth, int32_t xOrigin, int32_t yOrigin, bool raw);
  bool LoadFromPNG(const uint8_t* data, int32_t size, int32_t frames, bool precise,
                   bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin, bool raw);
  bool LoadFromJPEG(const uint8_t* data, int32_t size, int32_t frames, bool precise,
                    bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin,
                    bool raw);
  bool LoadFromGIF(const uint8_t* data, int32_t size, int32_t frames, bool precise,
                   bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin, bool raw);
  // Bounds of a posed skeleton from the region and mesh attachments its slots show (left, top,
  // right, bottom); false, box unwritten, when none shows any. The bounds and size try the
  // current skin first, then every skin of the data in turn (the skeleton keeps the last tried).
  static bool ComputeAttachmentBounds(bw::kit::Skeleton* skeleton, float box[4]);
  static bool ComputeSkeletonBounds(bw::kit::Skeleton* skeleton, float box[4]);
  static bool ComputeSkeletonSize(bw::kit::Skeleton* skeleton, int32_t* width, int32_t* height);

  // ---- sprites made at run time ----
  bool Assign(const CSprite* source);
  void AddFromSprite(const CSprite* source);
  void AddFromSurfaceBitmap(TBitmap* bitmap, bool removeBackground, bool smooth, bool raw);
  void CreateFromBitmap(TBitmap* bitmap, bool precise, bool removeBackground, bool smooth,
                        bool preload, int32_t xOrigin, int32_t yOrigin, bool raw);
  // The same from pixels already held as 32-bit words, taken over without a bitmap in between:
  // raw keeps their alpha, otherwise they become opaque before the background is removed.
  void CreateFromPixels(CBitmap32&& pixels, bool precise, bool removeBackground, bool smooth,
                        bool preload, int32_t xOrigin, int32_t yOrigin, bool raw);
  bool LoadFromFileAsync(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                         bool prefetch, bool fromGameFiles);

  // ---- vector sprite data ----
  // The data's `size` bytes are all that is read: damaged data is refused with a console line
  // and false, leaving the sprite freed.
  bool LoadVectorData(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin);
  bool LoadVectorShape(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin);
  bool LoadVectorFile(const char* path, int32_t xOrigin, int32_t yOrigin);
  void CreateFillTexture(VectorBitmapItem* item, int32_t format, int32_t width, int32_t height,
                         uint32_t imageLength, uint32_t alphaLength, uint32_t paletteLength,
                         const uint8_t* image, const uint8_t* alpha, const uint8_t* palette,
                         const uint8_t* tables, uint32_t tablesLength);
  void FreeVectorData();
  void FreeVectorShapeData();

  // ---- bounding boxes and collision masks ----
  void ComputeBoundingBox();
  void ComputeCullRadius();
  const uint8_t* GetFrameMask(int32_t frame) const;
  bool MaskPixelSet(int32_t x, int32_t y, const uint8_t* mask) const;
  void BuildMasksFromBitmaps();
  void FreeRuntimeMasks();
  void SetCollisionMask(bool separateMasks, int32_t mode, float left, float top, float right,
                        float bottom, int32_t shape, uint32_t tolerance);
  void ComputeScaledBBox(float box[4], float xs, float ys) const;

  // ---- collision mask building ----
  uint8_t* BuildFrameMask(uint8_t* accumulated, uint8_t* out, const CBitmap32* frame,
                          int32_t ignored, int32_t shape, uint32_t tolerance);
  // Each stream reads at most its length in bytes.
  void DecodeMasks(const uint8_t* const* streams, const uint32_t* streamLengths, int32_t count);
  void SetManualBBox(const float rect[4]);
  void SetBBoxMode(int32_t mode);

  // ---- drawing ----
  void Render(float subimg, float x, float y);
  void RenderExt(float subimg, float x, float y, float xscale, float yscale, float angle,
                 int32_t colour, float alpha);
  void RenderInstance(CInstance* instance);
  void RenderInstanceSimple(CInstance* instance);
  void RenderStretched(float subimg, float x, float y, float width, float height, int32_t colour,
                       float alpha);
  void RenderTiled(float subimg, float x, float y, float xscale, float yscale, bool tileX,
                   bool tileY, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                   int32_t colour, float alpha);
  void RenderPart(float subimg, float left, float top, float width, float height, float x,
                  float y, float xscale, float yscale, int32_t colour, float alpha);
  void RenderGeneral(float subimg, float left, float top, float width, float height, float x,
                     float y, float xscale, float yscale, float angle, int32_t colour1,
                     int32_t colour2, int32_t colour3, int32_t colour4, float alpha);
  void RenderPos(float subimg, float x1, float y1, float x2, float y2, float x3, float y3,
                 float x4, float y4, int32_t colour, float alpha);

  // ---- vector sprite drawing ----
  void RenderVector(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xscale,
                    float yscale, float angle, int32_t colour, float alpha);
  // Colours are (red, green, blue, alpha) records.
  void RenderVectorPlacement(const VectorPlacement* placement, const Matrix4& draw,
                             const Matrix4& gradientBase, const int32_t colour[4],
                             const int32_t fringeColour[4], bool antiAlias);
  void RenderVectorShape(int32_t frame, float xOrigin, float yOrigin, float x, float y,
                         float xscale, float yscale, float angle, int32_t colour, float alpha);
  void RenderVectorShapeData(const VectorShapeData* shape, const Matrix4& draw,
                             const Matrix4& gradientBase, const int32_t colour[4],
                             const int32_t fringeColour[4], bool antiAlias);
  void RenderVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX,
                         bool tileY, float areaLeft, float areaTop, float areaWidth,
                         float areaHeight, int32_t colour, float alpha);
  void RenderVectorShapeTiled(int32_t frame, float x, float y, float xscale, float yscale,
                              bool tileX, bool tileY, float areaLeft, float areaTop,
                              float areaWidth, float areaHeight, int32_t colour, float alpha);

  // ---- script objects and utilities ----
  void SetNineSliceObject(CNineSliceData* object);
  void SetAlphaFromSprite(const CSprite* source);
  bool ApplyImageRequest(SpriteImageRequest* request);

  // ---- precise collision tests ----
  bool CollidesWithSprite(float frame1, const float box1[4], float x1, float y1, float xscale1,
                          float yscale1, float angle1, const CSprite* sprite2, float frame2,
                          const float box2[4], float x2, float y2, float xscale2, float yscale2,
                          float angle2) const;
  bool CollidesWithSpriteAtCentres(float frame1, const float box1[4], float x1, float y1,
                                   float xscale1, float yscale1, float angle1,
                                   const CSprite* sprite2, float frame2, const float box2[4],
                                   float x2, float y2, float xscale2, float yscale2,
                                   float angle2) const;
  bool CollidesWithPoint(float frame, const void* ignored, int32_t x, int32_t y, float xscale,
                         float yscale, float angle, int32_t px, int32_t py) const;
  bool CollidesWithPointAtCentres(float frame, const void* ignored, int32_t x, int32_t y,
                                  float xscale, float yscale, float angle, float px,
                                  float py) const;
  bool CollidesWithRectangle(float frame, const float box[4], int32_t x, int32_t y, float xscale,
                             float yscale, float angle, const float rect[4]) const;
  bool CollidesWithRectangleAtCentres(float frame, const float box[4], float x, float y,
                                      float xscale, float yscale, float angle,
                                      const float rect[4]) const;
  bool CollidesWithLine(float frame, const float box[4], int32_t x, int32_t y, float xscale,
                        float yscale, float angle, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) const;
  bool CollidesWithLineAtCentres(float frame, const float box[4], float x, float y, float xscale,
                                 float yscale, float angle, float x1, float y1, float x2,
                                 float y2) const;
  bool CollidesWithEllipse(float frame, const float box[4], int32_t x, int32_t y, float xscale,
                           float yscale, float angle, const float rect[4]) const;
  bool CollidesWithTile(float frame, const float box[4], float x, float y, float xscale,
                        float yscale, float angle, const TileQuad* roomQuad,
                        const TileQuad* imageQuad, const uint8_t* tilesetMask,
                        const CSprite* tileset) const;

  // The box follows the image in full-image mode; the other modes keep what was set or computed.
  void RefreshBounds();
  bool NineSliceEnabled() const;
  // When the sprite's sequence starts with a sprite-frames track holding a keyframe: true, with
  // that keyframe's start frame in `time`.
  bool FirstSequenceFramesKey(float* time) const;
};

namespace bw {
// The pixels of a bitmap sprite's frame read back from its texture page: a new bitmap of the
// frame's full (bounding) size, or none.
CBitmap32* Sprite_GenerateBitmapDataForFrame(const CSprite* sprite, int32_t frame);

// Recomputes the box by the sprite's mode and rebuilds its collision masks from the bitmaps.
void Sprite_RefreshBoxAndMasks(CSprite* sprite);
// Rebuilds the collision masks from the bitmaps for the box as it stands.
void Sprite_RebuildMasks(CSprite* sprite);

// Frames an element showing the sprite wraps by: 0 for no sprite, 1 for a skeletal sprite
// without skeleton data, else its frame count.
int32_t Sprite_GetFrameCount(int32_t spriteIndex);
}  // namespace bw
