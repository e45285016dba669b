#pragma once
// The sprite record: frames (run-time frames are editable bitmaps with one texture each), the
// bounding box, the collision mask and the settings the asset built-ins read and write.

#include <cstdint>
#include <vector>

class CBitmap32;
class CInstance;
class CNineSliceData;
class CSequence;
struct SpriteImageRequest;
class SkeletonSpriteData;

struct CSprite {
  int32_t kind = 0;  // 0 bitmap, 1 vector, 2 skeleton, 3 vector
  int32_t frameCount = 1;
  int32_t width = 0, height = 0;
  int32_t originX = 0, originY = 0;
  float bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t collisionKind = 0;  // 0 rectangle, 1 precise, 2 rotated rectangle, 3 skeleton
  bool nineSlice = false;  // the attached nine-slice settings are enabled
  SkeletonSpriteData* skeleton = nullptr;
  bool sequenceHasFramesKey = false;  // attached sequence's first sprite-frames key exists
  float sequenceFirstKeyTime = 0;
  // Per-frame pixel mask, width × height, row-major, shared by all frames (test support).
  std::vector<uint8_t> mask;

  void ComputeScaledBBox(float box[4], float xs, float ys) const;
  bool MaskCollidesWithPoint(float frame, const CInstance* inst, float px, float py) const;
  bool MaskCollidesWithRect(float frame, const CInstance* inst, float x1, float y1, float x2,
                            float y2) const;
  bool MaskCollidesWithEllipse(float frame, const CInstance* inst, float x1, float y1, float x2,
                               float y2) const;
  bool MaskCollidesWithLine(float frame, const CInstance* inst, float x1, float y1, float x2,
                            float y2) const;
  bool MaskCollidesWithSprite(float frame, const CInstance* inst, const CSprite* other,
                              float oframe, const CInstance* otherInst) const;

  // ---- what the asset built-ins read and write ----
  CSprite();
  ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  int32_t index = -1;
  const char* name = nullptr;  // the table's copy
  int32_t bboxMode = 0;        // 0 automatic, 1 full image, 2 manual
  float playbackSpeed = 30.0f;
  int32_t playbackSpeedType = 0;  // 1 per game frame, else per second
  CSequence* sequence = nullptr;  // attached sequence, its speed and type win when present
  int32_t maskKind = 0;           // collision-mask kind marker: 0 rectangle, 1 other, 3 skeleton
  CNineSliceData* nineSliceData = nullptr;  // kept alive by the global object container
  bool separateMasks = false;
  bool fromGameData = false;      // frames live on texture pages of the game data file
  bool duplicated = false;        // made editable by duplication or loading
  // Texture index of each frame (-1 none); the frames' bitmaps while the sprite is editable.
  std::vector<int32_t> textures;
  std::vector<CBitmap32*> bitmaps;

  // Fills the frames from a strip: frames side by side, each width / frames wide.
  void LoadFromBitmap(const CBitmap32& bitmap, int32_t frames, bool removeBackground, bool smooth,
                      int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
  // Appends one editable frame (resized to the sprite's size once it has one).
  void AddFrameFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smooth,
                          bool keepAlpha);
  // A copy of an editable frame of a bitmap sprite; null otherwise. The caller deletes it.
  CBitmap32* GetFrameBitmap(int32_t frame) const;
  // False when the copy fails (the source is not a bitmap sprite).
  bool Assign(const CSprite* source);
  void AddFromSprite(const CSprite* source);
  void SetBBox(const float rect[4]);
  void SetBBoxMode(int32_t mode);
  void RefreshBounds();
  void ComputeMasks(bool separate, int32_t mode, const float rect[4], int32_t kind,
                    uint32_t tolerance);
  void SetAlphaFromSprite(const CSprite* source);
  void SetNineSlice(CNineSliceData* settings);
  int32_t GetFrameTexture(int32_t frame) const;  // texture index, -1 for vector kinds
  // Starts reading and decoding an image file for this sprite through a sprite image request of
  // the texture loading manager (from the game's files, or else the save area); true.
  bool LoadFromFileAsync(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                         bool prefetch, bool fromGameFiles);
  // Builds the frames from a request's decoded strip (main thread); false without pixels.
  bool ApplyImageRequest(SpriteImageRequest* request);
  void FreeFrames();
};

// Frames an element showing the sprite wraps by: 0 for no sprite, 1 for a skeletal sprite
// without skeleton data, else its frame count.
int32_t Sprite_GetFrameCount(int32_t spriteIndex);
