#pragma once
// The per-instance side of a skeleton sprite: the kit skeleton posed for one instance, its
// animation tracks and mixes, its bounding polygons, the skin object it applies and the custom
// attachments made for it. It turns the engine's frame-based animation (image_index advancing by
// image_speed) into the kit's time-based animation and raises the skeleton events on the instance.
//
// Invariants: a state belongs to one instance (or to a sprite's drawing state) and is used on the
// main thread only. It points into its sprite's SkeletonSpriteData (skeletonData, the atlas),
// which the sprite owns: the instance keeps the state only while its sprite still holds that data
// (Sprite_InstanceKeepSpriteSkeletonFor), since a replaced sprite frees it. Frames are the engine's
// (image_index units); seconds per frame come from the sprite's speed (Sprite_SkeletonSecondsPerFrame).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw::kit {
class Animation;
class AnimationState;
class AnimationStateData;
class Atlas;
class Attachment;
class RegionAttachment;
class Skeleton;
class SkeletonBounds;
class SkeletonData;
struct Event;
struct TrackEntry;
enum class EventType : int32_t;
}  // namespace bw::kit

class CInstance;
class CSkeletonSkin;
struct CSprite;
class SkeletonSpriteData;

class SkeletonState {
 public:
  // A state of the sprite data's skeleton (no skeleton when the data has none).
  explicit SkeletonState(SkeletonSpriteData* spriteData);
  ~SkeletonState();
  SkeletonState(const SkeletonState&) = delete;
  SkeletonState& operator=(const SkeletonState&) = delete;

  void Init(bw::kit::SkeletonData* data);
  // Fills this fresh state as a copy of the source (animation on track 0, skin, custom
  // attachments, slot attachments, mixes, placement).
  void CopyFrom(const SkeletonState& source);

  // ---- animation ----
  bool SetAnimation(const char* name, bool loop, CInstance* inst);
  bool SetAnimationOnTrack(const char* name, int32_t track, bool loop, CInstance* inst);
  void ClearTrack(int32_t track, bool toEmpty, float mix);
  void SetMix(const char* from, const char* to, float duration);
  bool UpdateToFrame(float frame, float x, float y, float xscale, float yscale, float angle,
                     CInstance* inst, CSprite* sprite);
  void SyncWithInstance(CInstance* inst);
  void UpdateWorldAndBounds();

  float GetTrackFrameCount(const CSprite* sprite, int32_t track) const;
  float GetTrackFrame(int32_t track) const;
  void SetTrackFrame(int32_t track, float frame);
  bool IsTrackFinished(int32_t track) const;
  bool IsTrackLooping(int32_t track) const;
  const char* GetTrackAnimationName(int32_t track) const;
  float GetAnimationDuration(const char* name) const;
  int32_t GetAnimationFrames(const char* name) const;
  // False (with a console warning) when there is nothing to list.
  bool GetEventFrames(const char* animation, const char* event, std::vector<float>* frames) const;

  // ---- skins and custom attachments ----
  CSkeletonSkin* CreateSkin(const char* name, const std::vector<std::string>& skins);
  void SetSkinObject(CSkeletonSkin* object);
  void SetSkinByName(const char* name);
  const char* GetSkinName() const;
  void CreateCustomAttachment(const char* name, const char* pageName, int32_t texture,
                              float width, float height, float u0, float v0, float u1, float v1,
                              float x, float y, float xscale, float yscale, float rotation,
                              const float colour[4], bool replace);
  void CreateAttachmentFromSprite(const char* name, const CSprite* sprite, int32_t frame, float x,
                                  float y, float xscale, float yscale, float rotation,
                                  uint32_t colour, float alpha, bool replace);
  bool DestroyCustomAttachment(const char* name);
  const char* FindAttachment(const char* slot, const char* name, bool customOnly) const;
  void SetAttachment(const char* slot, const char* name, bool customOnly);
  void ReplaceAttachmentOnSlots(bw::kit::Attachment* from, bw::kit::Attachment* to);
  // Drops the skin object this state holds (the skeleton shows no skin afterwards).
  void ReleaseSkinObject();
  // The track's entry; null for a track out of range or without one.
  bw::kit::TrackEntry* TrackEntryAt(int32_t track) const;

  // ---- bounds and collisions ----
  bool ComputeBoundingBox(float out[4], float frame, float x, float y, float xscale, float yscale,
                          float angle);
  bool GetBoundsMinMax(float* left, float* top, float* right, float* bottom);
  int32_t GetBoundsCount();
  bool GetBoundsPolygon(int32_t index, std::string* name, int32_t* count,
                        std::vector<float>* vertices);
  bool CollidesWithPoint(float frame, float x, float y, float xscale, float yscale, float angle,
                         float px, float py);
  bool CollidesWithLine(float frame, float x, float y, float xscale, float yscale, float angle,
                        float x1, float y1, float x2, float y2);
  bool CollidesWithRectangle(float frame, float x, float y, float xscale, float yscale,
                             float angle, float x1, float y1, float x2, float y2);
  bool CollidesWithEllipse(float frame, float x, float y, float xscale, float yscale, float angle,
                           const float rect[4]);
  bool CollidesWithSkeleton(float frame, float x, float y, float xscale, float yscale,
                            float angle, SkeletonState* other, float oframe, float ox, float oy,
                            float oxscale, float oyscale, float oangle);
  bool CollidesWithMask(float frame, float x, float y, float xscale, float yscale, float angle,
                        const CSprite* sprite, const float box[4], float oframe, float ox,
                        float oy, float oxscale, float oyscale, float oangle);

  // ---- bones and slots ----
  bool GetBoneData(const char* bone, int32_t map);
  bool SetBoneData(const char* bone, int32_t map);
  bool GetBoneState(CInstance* inst, const char* bone, int32_t map);
  bool SetBoneState(CInstance* inst, const char* bone, int32_t map);
  float GetSlotAlpha(const char* slot) const;
  uint32_t GetSlotColour(const char* slot) const;
  void SetSlotColour(const char* slot, uint32_t colour);
  void SetSlotAlpha(const char* slot, float alpha);
  const char* GetSlotAttachmentName(const char* slot) const;
  void ListSlotStates(int32_t list) const;

  // The kit listener: user events become the instance's animation-event (Other 59) with a map.
  static void OnAnimationStateEvent(bw::kit::AnimationState* state, bw::kit::EventType type,
                                    bw::kit::TrackEntry* entry, const bw::kit::Event* event);

  // ---- the record ----
  SkeletonSpriteData* spriteData = nullptr;  // the sprite's shared data (may be null)
  // The frame the skeleton was last posed at, wrapped into track 0's length in frames.
  float frame = 0;
  // The way the last frame change went (+1 forward, -1 back, 0 a jump of half the animation or
  // more): a wrap past the end is read as going on in that direction, not as a jump back.
  int32_t direction = 0;
  bool drawCollision = false;  // draw the bounding polygons (skeleton_collision_draw_set)
  // The pose must be applied again even at the same frame and placement (an animation, skin or
  // attachment changed).
  bool dirty = false;
  float angle = 0;  // the instance's angle at the last pose, degrees
  // Attachments made by script calls, shared with the skin entries that show them.
  std::vector<std::shared_ptr<bw::kit::RegionAttachment>> customAttachments;
  std::vector<std::unique_ptr<bw::kit::Atlas>> customAtlases;  // one per custom attachment
  std::unique_ptr<bw::kit::Skeleton> skeleton;
  std::unique_ptr<bw::kit::SkeletonBounds> bounds;
  const bw::kit::Animation* currentAnimation = nullptr;
  std::unique_ptr<bw::kit::AnimationStateData> animationStateData;
  std::unique_ptr<bw::kit::AnimationState> animationState;
  bw::kit::SkeletonData* skeletonData = nullptr;
  // The script skin struct applied; the state holds one use of it (AddUse) until
  // ReleaseSkinObject, so the skin it shows outlives the script's references.
  CSkeletonSkin* skinObject = nullptr;
};

namespace bw {
// The instance whose skeleton is being updated or drawn (null when none): skeleton events go to
// it. Setters restore the previous value; SkeletonInstanceScope does that.
CInstance* Sprite_SkeletonCurrentInstance();
void Sprite_SkeletonSetCurrentInstance(CInstance* inst);
}  // namespace bw
class SkeletonInstanceScope {
 public:
  explicit SkeletonInstanceScope(CInstance* inst) : previous_(bw::Sprite_SkeletonCurrentInstance()) {
    bw::Sprite_SkeletonSetCurrentInstance(inst);
  }
  ~SkeletonInstanceScope() { bw::Sprite_SkeletonSetCurrentInstance(previous_); }
  SkeletonInstanceScope(const SkeletonInstanceScope&) = delete;
  SkeletonInstanceScope& operator=(const SkeletonInstanceScope&) = delete;

 private:
  CInstance* previous_;
};

namespace bw {
// Seconds per frame of a sprite: its own speed unless it counts frames per game frame, else the
// game speed's.
double Sprite_SkeletonSecondsPerFrame(const CSprite* sprite);
void Skeleton_SetSlotsToSetupPose(bw::kit::Skeleton* skeleton);
}  // namespace bw

namespace bw::kit {
class Slot;
}
class CDS_Dictionary;
