// The per-instance skeleton (skeleton_state.h): making and copying states, the animation calls,
// and the frame conversion that poses the skeleton each frame (UpdateToFrame), plus the track
// queries in frames. Main thread only; posing runs once a frame per skeleton instance.
#include "runner/sprite/skeleton_state.h"

#include <cmath>
#include <cstring>

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/base/instance.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_skin.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_hooks.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/value_compare.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// The instance SkeletonInstanceScope set; main thread only.
CInstance* g_current = nullptr;
// Other events 58 (after the animation is applied, before the world transforms) and 59 (a user
// event of the animation, with its data in event_data).
constexpr int32_t kAnimationUpdate = 58;
constexpr int32_t kAnimationEvent = 59;
// Tracks a script may name: enough for any layering, small enough that a bad index cannot ask
// for an absurd track table.
constexpr int32_t kTrackLimit = 1024;

// f wrapped into [0, length) by floating modulo; unchanged for a length of 0 or less.
double SkeletonStateWrap(double f, double length) {
  if (length <= 0 || (f >= 0 && f < length)) return f;
  double r = std::fmod(f, length);
  if (r < 0) r += length;
  return r >= length ? 0 : r;
}

// The whole-number game speed the frame conversions of the track queries use.
int32_t WholeGameSpeed() { return static_cast<int32_t>(bw::Base_FrameTime().rate); }

void RewindMixingFrom(kit::TrackEntry* entry, double step) {
  kit::TrackEntry* from = entry->mixingFrom;
  if (from == nullptr) return;
  RewindMixingFrom(from, step);
  from->trackTime = static_cast<float>(std::max(0.0, from->trackTime + step * from->timeScale));
  entry->mixTime += static_cast<float>(std::fabs(step));
}

}  // namespace
}  // namespace bw

CInstance* bw::Sprite_SkeletonCurrentInstance() { return bw::g_current; }
void bw::Sprite_SkeletonSetCurrentInstance(CInstance* inst) { bw::g_current = inst; }

double bw::Sprite_SkeletonSecondsPerFrame(const CSprite* sprite) {
  if (sprite != nullptr && sprite->speedType != 1 && sprite->playbackSpeed != 0)
    return 1.0 / sprite->playbackSpeed;
  return 1.0 / bw::Base_FrameTime().rate;
}

void bw::Skeleton_SetSlotsToSetupPose(bw::kit::Skeleton* skeleton) {
  if (skeleton == nullptr) return;
  skeleton->drawOrder.clear();
  for (const auto& slot : skeleton->slots) skeleton->drawOrder.push_back(slot.get());
  for (const auto& slot : skeleton->slots) {
    slot->color = slot->data.color;
    if (slot->hasDarkColor) slot->darkColor = slot->data.darkColor;
    bw::kit::Attachment* attachment = nullptr;
    if (!slot->data.attachmentName.empty())
      attachment = skeleton->GetAttachment(slot->data.index, slot->data.attachmentName);
    slot->SetAttachment(attachment);
  }
}

SkeletonState::SkeletonState(SkeletonSpriteData* data) : spriteData(data) {
  if (data != nullptr && data->skeletonData != nullptr) Init(data->skeletonData.get());
}

SkeletonState::~SkeletonState() {
  ReleaseSkinObject();
  animationState.reset();
  animationStateData.reset();
  bounds.reset();
  skeleton.reset();
  for (auto& atlas : customAtlases) {
    for (auto& page : atlas->pages) {
      delete static_cast<SkeletonPageRecord*>(page->rendererObject);
      page->rendererObject = nullptr;
    }
  }
  customAtlases.clear();
  customAttachments.clear();
}

void SkeletonState::Init(bw::kit::SkeletonData* data) {
  skeletonData = data;
  if (data == nullptr) return;
  skeleton = std::make_unique<bw::kit::Skeleton>(*data);
  animationStateData = std::make_unique<bw::kit::AnimationStateData>(*data);
  animationState = std::make_unique<bw::kit::AnimationState>(*animationStateData);
  animationState->rendererObject = this;
  animationState->SetListener(&SkeletonState::OnAnimationStateEvent);
  if (!data->animations.empty()) SetAnimation(nullptr, true, nullptr);
  SetSkinByName(nullptr);
  bounds = std::make_unique<bw::kit::SkeletonBounds>();
}

bw::kit::TrackEntry* SkeletonState::TrackEntryAt(int32_t track) const {
  if (animationState == nullptr || track < 0 || track >= animationState->TrackCount())
    return nullptr;
  return animationState->GetCurrent(track);
}

bool SkeletonState::SetAnimation(const char* name, bool loop, CInstance* inst) {
  return SetAnimationOnTrack(name, 0, loop, inst);
}

// The result is not success: it is true only when track 0 now crossfades into the animation, so
// the instance's frame runs on; false tells the caller to reset the frame (track 0 without a mix)
// or that there is nothing to reset (another track, or no such animation). A null name on track
// 0 takes the data's first animation.
bool SkeletonState::SetAnimationOnTrack(const char* name, int32_t track, bool loop,
                                        CInstance* inst) {
  if (skeletonData == nullptr || animationState == nullptr || track < 0 ||
      track >= bw::kTrackLimit)
    return false;
  const bw::kit::Animation* animation = nullptr;
  if (name != nullptr) animation = skeletonData->FindAnimation(name);
  else if (track == 0 && !skeletonData->animations.empty())
    animation = skeletonData->animations[0].get();
  if (animation == nullptr) return false;
  bw::kit::TrackEntry* current = TrackEntryAt(track);
  if (current != nullptr && current->animation != nullptr &&
      animationStateData->GetMix(current->animation, animation) == 0) {
    // No crossfade: the old pose must not linger under the new animation's first frame.
    animationState->SetEmptyAnimation(track, 0);
    if (inst != nullptr && inst->imageSpeed == 0) animationState->Update(0.001f);
  }
  bw::kit::TrackEntry* entry = animationState->SetAnimation(track, animation, loop);
  if (track != 0) return false;
  currentAnimation = animation;
  if (entry == nullptr || entry->mixDuration == 0) {
    frame = 0;
    dirty = true;
    return false;
  }
  return true;
}

void SkeletonState::ClearTrack(int32_t track, bool toEmpty, float mix) {
  if (animationState == nullptr || track < 0 || track >= animationState->TrackCount()) return;
  if (toEmpty) animationState->SetEmptyAnimation(track, mix);
  else animationState->ClearTrack(track);
}

void SkeletonState::SetMix(const char* from, const char* to, float duration) {
  if (animationStateData == nullptr || from == nullptr || to == nullptr) return;
  animationStateData->SetMix(from, to, duration);
}

// The engine gives a frame; the kit wants a time step. The step is the frame difference times
// the seconds per frame, taken the short way round track 0's length unless the last change went
// the other way (so a looping animation running forward wraps forward). A step back rewinds
// every track's times by hand, as the kit only runs forward. Nothing is applied when neither the
// frame nor the placement changed and the state is clean; with an instance, its animation-update
// event runs either way. True when the skeleton was posed anew.
bool SkeletonState::UpdateToFrame(float F, float x, float y, float xscale, float yscale,
                                  float angleIn, CInstance* inst, CSprite* sprite) {
  if (skeleton == nullptr) return false;
  const bool frameChanged = std::fabs(static_cast<double>(frame) - F) > MathEpsilon;
  const bool changed = dirty || frameChanged || !(skeleton->x == x) || !(skeleton->y == y) ||
                       !(skeleton->scaleX == xscale) || !(skeleton->scaleY == yscale) ||
                       !(angle == angleIn);
  if (!changed && inst == nullptr) return false;
  bool result = false;
  if (changed) {
    const CSprite* speedSprite = sprite;
    if (speedSprite == nullptr && inst != nullptr) speedSprite = bw::Sprite_Get(inst->spriteIndex);
    const double spf = bw::Sprite_SkeletonSecondsPerFrame(speedSprite);
    double L = 0;
    if (bw::kit::TrackEntry* t0 = TrackEntryAt(0); t0 != nullptr && t0->animation != nullptr)
      L = t0->animation->duration / spf;
    const double V = frame;
    if (dirty && L == 0) {
      animationState->Update(1.0f);
    } else if (frameChanged && F != frame) {
      int32_t newDirection = 0;
      if (L * 0.5 > std::fabs(F - V)) newDirection = F > V ? 1 : -1;
      double target = F, start = V;
      if (direction > 0 && F < V) target = F + L;
      if (direction < 0 && F > V) start = V + L;
      const double step = (target - start) * spf;
      if (step < 0) {
        for (bw::kit::TrackEntry* entry : animationState->tracks) {
          if (entry == nullptr) continue;
          entry->trackTime = static_cast<float>(entry->trackTime + step);
          bw::RewindMixingFrom(entry, step);
          if (entry->trackTime < 0) {
            const float duration = entry->animation != nullptr ? entry->animation->duration : 0;
            if (entry->loop && duration > 0)
              entry->trackTime = duration - std::fmod(-entry->trackTime, duration);
            else
              entry->trackTime = 0;
          }
        }
        animationState->Update(0);
      } else {
        animationState->Update(static_cast<float>(step));
      }
      frame = static_cast<float>(bw::SkeletonStateWrap(F, L));
      direction = newDirection;
    } else if (dirty && F == frame) {
      animationState->Update(0);
    }
    animationState->Apply(*skeleton);
    skeleton->x = x;
    skeleton->y = y;
    skeleton->scaleX = xscale;
    skeleton->scaleY = yscale;
    angle = angleIn;
    dirty = false;
    result = true;
  }
  // The event runs through the instances, a floor above (Sprite_Hooks).
  if (inst != nullptr && inst->objectKind == OBJECT_KIND_INSTANCE &&
      bw::Sprite_Hooks().otherEvent != nullptr)
    bw::Sprite_Hooks().otherEvent(inst, bw::kAnimationUpdate);
  UpdateWorldAndBounds();
  return result;
}

void SkeletonState::SyncWithInstance(CInstance* inst) {
  if (inst == nullptr) return;
  const float f = bw::Sprite_InstanceGetImageIndex(inst) + inst->frameDelta;
  inst->frameDelta = 0;
  SkeletonInstanceScope current(inst);
  UpdateToFrame(f, inst->x, inst->y, inst->xscale, inst->yscale, inst->angle, nullptr,
                bw::Sprite_Get(inst->spriteIndex));
}

void SkeletonState::UpdateWorldAndBounds() {
  if (skeleton == nullptr) return;
  skeleton->UpdateWorldTransform();
  if (bounds == nullptr) return;
  bounds->Update(*skeleton, true);
  const double a = -static_cast<double>(angle) * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double X = skeleton->x, Y = skeleton->y;
  bool any = false;
  for (int i = 0; i < bounds->Count(); ++i) {
    bw::kit::SkeletonBounds::Polygon& p = bounds->GetPolygon(i);
    for (int k = 0; k + 1 < p.count; k += 2) {
      const double vx = p.vertices[size_t(k)] - X, vy = p.vertices[size_t(k) + 1] - Y;
      p.vertices[size_t(k)] = static_cast<float>(c * vx - s * vy + X);
      p.vertices[size_t(k) + 1] = static_cast<float>(s * vx + c * vy + Y);
      any = true;
    }
  }
  if (any) bounds->ComputeAabb();
}

// Counted at the sprite's own speed (Sprite_SkeletonSecondsPerFrame), while GetTrackFrame and
// SetTrackFrame below count at the whole game speed: the two agree only when the sprite plays at
// the game's speed.
float SkeletonState::GetTrackFrameCount(const CSprite* sprite, int32_t track) const {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  if (entry == nullptr || entry->animation == nullptr) return 0;
  return static_cast<float>(entry->animation->duration / bw::Sprite_SkeletonSecondsPerFrame(sprite));
}

float SkeletonState::GetTrackFrame(int32_t track) const {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  const int32_t n = bw::WholeGameSpeed();
  if (entry == nullptr || n <= 0) return 0;
  const double duration = entry->animation != nullptr ? entry->animation->duration : 0;
  return static_cast<float>(
      bw::SkeletonStateWrap(double(n) * entry->trackTime, n * duration));
}

void SkeletonState::SetTrackFrame(int32_t track, float f) {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  const int32_t n = bw::WholeGameSpeed();
  if (entry == nullptr || n <= 0) return;
  const double duration = entry->animation != nullptr ? entry->animation->duration : 0;
  double wrapped = bw::SkeletonStateWrap(f, n * duration);
  if (n * duration <= 0) wrapped = 0;
  entry->trackTime = static_cast<float>(wrapped / n);
  dirty = true;
}

bool SkeletonState::IsTrackFinished(int32_t track) const {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  if (entry == nullptr || entry->animation == nullptr) return false;
  return !entry->loop && entry->trackTime >= entry->animation->duration;
}

bool SkeletonState::IsTrackLooping(int32_t track) const {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  return entry != nullptr && entry->loop;
}

const char* SkeletonState::GetTrackAnimationName(int32_t track) const {
  bw::kit::TrackEntry* entry = TrackEntryAt(track);
  if (entry == nullptr || entry->animation == nullptr) return "";
  return entry->animation->name.c_str();
}

float SkeletonState::GetAnimationDuration(const char* name) const {
  const bw::kit::Animation* a =
      skeletonData != nullptr && name != nullptr ? skeletonData->FindAnimation(name) : nullptr;
  if (a == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Could not find animation \"%s\"\n", name ? name : "");
    return 0;
  }
  return a->duration;
}

int32_t SkeletonState::GetAnimationFrames(const char* name) const {
  const bw::kit::Animation* a =
      skeletonData != nullptr && name != nullptr ? skeletonData->FindAnimation(name) : nullptr;
  if (a == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Could not find animation \"%s\"\n", name ? name : "");
    return 0;
  }
  return static_cast<int32_t>(bw::WholeGameSpeed() * a->duration + 0.5);
}

bool SkeletonState::GetEventFrames(const char* animation, const char* event,
                                   std::vector<float>* frames) const {
  frames->clear();
  const char* a = animation != nullptr ? animation : "";
  const char* e = event != nullptr ? event : "";
  const bw::kit::Animation* found =
      skeletonData != nullptr ? skeletonData->FindAnimation(a) : nullptr;
  if (found == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Could not find animation \"%s\"\n", a);
    return false;
  }
  if (found->timelines.empty()) {
    bw::Value_MainConsolePrintf("WARNING: Animation \"%s\" has no timelines\n", a);
    return false;
  }
  const bw::kit::EventTimeline* timeline = nullptr;
  for (const auto& t : found->timelines) {
    if (t->type == bw::kit::TimelineType::Event) {
      timeline = static_cast<const bw::kit::EventTimeline*>(t.get());
      break;
    }
  }
  if (timeline == nullptr) {
    bw::Value_MainConsolePrintf("WARNING: Could not find any events in animation \"%s\"\n", a);
    return false;
  }
  const double speed = bw::Base_FrameTime().rate;
  for (const bw::kit::Event& key : timeline->events)
    if (key.data != nullptr && key.data->name == e)
      frames->push_back(static_cast<float>(speed * key.time));
  if (frames->empty()) {
    bw::Value_MainConsolePrintf("WARNING: Could not find event with name \"%s\" in animation \"%s\"\n",
                           e, a);
    return false;
  }
  return true;
}

// Only user events reach scripts: as other event 59 of the current skeleton instance, with a new
// ds_map in event_data for the event's length only (destroyed after it unless the script already
// did).
void SkeletonState::OnAnimationStateEvent(bw::kit::AnimationState*, bw::kit::EventType type,
                                          bw::kit::TrackEntry* entry,
                                          const bw::kit::Event* event) {
  CInstance* inst = bw::g_current;
  if (type != bw::kit::EventType::Event || event == nullptr || event->data == nullptr ||
      inst == nullptr)
    return;
  const char* text = event->hasString ? event->stringValue.c_str()
                                      : event->data->stringValue.c_str();
  const int32_t map = bw::DsMap_CreateFromTriples(
      5, "name", 0.0, event->data->name.c_str(), "track",
      static_cast<double>(entry != nullptr ? entry->trackIndex : 0), nullptr, "integer",
      static_cast<double>(event->intValue), nullptr, "float",
      static_cast<double>(event->floatValue), nullptr, "string", 0.0, text);
  bw::g_gameVars.eventDataMap = map;
  if (bw::Sprite_Hooks().otherEvent != nullptr) bw::Sprite_Hooks().otherEvent(inst, bw::kAnimationEvent);
  {
    bw::DsLock lock;
    const int32_t held = bw::g_gameVars.eventDataMap;
    if (held >= 0 && bw::DsMap_Get(held) != nullptr) bw::Ds_MapDestroyIndex(held);
  }
  bw::g_gameVars.eventDataMap = -1;
}

void SkeletonState::CopyFrom(const SkeletonState& source) {
  spriteData = source.spriteData;
  if (source.skeletonData == nullptr) return;
  Init(source.skeletonData);
  if (skeleton == nullptr || source.skeleton == nullptr) return;
  if (bw::kit::TrackEntry* e = source.TrackEntryAt(0); e != nullptr && e->animation != nullptr)
    SetAnimation(e->animation->name.c_str(), true, nullptr);
  if (source.skinObject != nullptr) {
    SetSkinObject(source.skinObject);
  } else {
    const std::string* name = nullptr;
    if (source.skeleton->skin != nullptr) name = &source.skeleton->skin->name;
    else if (skeletonData->defaultSkin != nullptr) name = &skeletonData->defaultSkin->name;
    if (name != nullptr) {
      if (skeleton->skin == nullptr || skeleton->skin->name != *name)
        skeleton->SetSkinByName(*name);
      bw::Skeleton_SetSlotsToSetupPose(skeleton.get());
    }
  }
  for (size_t i = 0; i < source.customAttachments.size(); ++i) {
    const bw::kit::RegionAttachment& a = *source.customAttachments[i];
    const bw::kit::AtlasRegion* r = a.region;
    if (r == nullptr) continue;
    const float colour[4] = {a.color.r, a.color.g, a.color.b, a.color.a};
    CreateCustomAttachment(a.name.c_str(), r->page != nullptr ? r->page->name.c_str() : "",
                           bw::Sprite_SkeletonPageTexture(r->page), static_cast<float>(r->width),
                           static_cast<float>(r->height), r->u, r->v, r->u2, r->v2, a.x, a.y,
                           a.scaleX, a.scaleY, a.rotation, colour, false);
  }
  for (const auto& slotData : skeletonData->slots) {
    bw::kit::Slot* from = source.skeleton->FindSlot(slotData->name);
    if (from == nullptr || from->attachment == nullptr || from->attachment->name.empty())
      continue;
    SetAttachment(slotData->name.c_str(), from->attachment->name.c_str(), false);
  }
  if (source.animationStateData != nullptr) {
    animationStateData->defaultMix = source.animationStateData->defaultMix;
    for (const auto& mix : source.animationStateData->Mixes())
      animationStateData->SetMix(mix.from, mix.to, mix.duration);
  }
  drawCollision = source.drawCollision;
  // A position other than the source's (unless it is 0), so the pose below counts as a change.
  skeleton->x = -source.skeleton->x;
  const bw::kit::Bone* root = source.skeleton->GetRootBone();
  UpdateToFrame(source.frame, source.skeleton->x, source.skeleton->y,
                root != nullptr ? root->scaleX : 1.0f, root != nullptr ? root->scaleY : 1.0f,
                source.angle, nullptr, nullptr);
  direction = 0;
  dirty = false;
}
