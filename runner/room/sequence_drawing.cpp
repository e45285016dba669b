#include "runner/room/sequence_drawing.h"

#include <algorithm>
#include <cmath>

#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/text_block.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_timing.h"
#include "runner/room/layer_walks.h"
#include "runner/base/layers.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/sequence_playback_mode.h"
#include "runner/sequence/sequence_update.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/sequence/track_links.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_masks.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

// Track types by number.
constexpr int32_t kGraphic = 1, kSequence = 7, kClipMask = 8, kMask = 9, kSubject = 10, kSpriteFrames = 13,
                  kInstance = 14, kText = 17, kParticle = 18;

// Nesting of clip masks being drawn; 0 outside them. The stencil reference of a mask is its level.
int32_t g_clipLevel = 0;

// What every track of one element's walk shares.
struct Walk {
  const RoomLayer* layer;
  const SequenceElement* element;
  CSequenceInstance* instance;
};

// Parameter and audio-effect tracks never draw and have no node.
bool NeverDrawn(int32_t type) { return (type >= 3 && type <= 6) || type == 19; }

class WorldScope {
 public:
  WorldScope() { Graphics::GetMatrix(kMatrixWorld, &saved_); }
  ~WorldScope() { Graphics::SetMatrix(kMatrixWorld, &saved_); }
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;
  const Matrix4& Saved() const { return saved_; }
  // world = m x saved (m applied first).
  void Prepend(const Matrix4& m) const {
    Matrix4 world;
    Matrix_Multiply(&world, &m, &saved_);
    Graphics::SetMatrix(kMatrixWorld, &world);
  }

 private:
  Matrix4 saved_;
};

Matrix4 Translation(float x, float y) {
  Matrix4 m;
  Graphics_MatrixBuildTranslation(&m, x, y, 0);
  return m;
}

// The keyframe whose span holds the head, from the store the track plays (its link chain's end),
// found by the store's own search so that drawing pairs the keys evaluation used.
const KeyframeBase* ActiveKey(const CSequenceBaseTrack* track, float head, float sequenceLength) {
  const IKeyframeStore* store = track != nullptr ? track->GetLinkedKeyframeStore() : nullptr;
  return Sequence_KeyframeStoreAt(store, Sequence_KeyframeStoreFindKeyframeAt(store, head, sequenceLength));
}

// The keyframe's first key when it belongs to that track type.
template <class K>
const K* ChannelKey(const KeyframeBase* frame, int32_t type) {
  return Base_TrackKeyAs<const K>(Sequence_KeyframeFirstKey(frame), type);
}

// The element's blend colour scaled by the node's factors, and its alpha likewise (at most 1).
void TrackColour(const SequenceElement* e, const TrackEvalNode* node, int32_t* colour, float* alpha) {
  int32_t c = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const float channel = static_cast<float>((e->blend >> (8 * i)) & 0xFF) * node->ColourFactor(i);
    c |= static_cast<int32_t>(std::clamp(channel, 0.0f, 255.0f)) << (8 * i);
  }
  *colour = c;
  *alpha = std::min(e->alpha * node->ColourFactor(3), 1.0f);
}

// The frame a sprite made from a sequence shows at that head of its sequence: the value of its
// sprite-frames track (the track appended last), 0 without one, -1 when no key holds the head.
int32_t SpriteSequenceFrame(const CSequence* own, float head) {
  const CSequenceBaseTrack* last = own->tracks;
  while (last != nullptr && last->next != nullptr) last = last->next;
  if (last == nullptr || last->type != kSpriteFrames || last->store == nullptr) return 0;
  const auto* key = ChannelKey<CSpriteFramesTrackKey>(ActiveKey(last, head, own->length), kSpriteFrames);
  return key != nullptr ? key->imageIndex : -1;
}

void Sequence_DrawTracksAtOrigin(const Walk& w, const TrackEvalNode* nodes, float head, float previous,
                        float direction, const CSequence* sequence, bool nested);
const TrackEvalNode* Sequence_DrawTracks(const Walk& w, const TrackEvalNode* node, float head,
                                   float previous, float direction, const CSequenceBaseTrack* track,
                                   const CSequence* sequence);

void Sequence_DrawGraphicTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
                      float head, const CSequence* sequence) {
  const KeyframeBase* frame = ActiveKey(track, head, sequence->length);
  const auto* key = ChannelKey<CGraphicTrackKey>(frame, kGraphic);
  if (key == nullptr) return;
  CSprite* sprite = Sprite_Get(key->spriteIndex);
  if (sprite == nullptr) return;

  int32_t image = 0;
  const int32_t n = sprite->frameCount;
  if (n >= 2) {
    const float t = std::min(std::max(head, frame->frame), frame->frame + frame->length) - frame->frame;
    float rate = 0;  // a sequence that does not play shows its first frame
    if (sequence->playbackSpeed != 0) {
      if (sprite->sequence != nullptr) {
        const float s = sprite->sequence->playbackSpeed;
        rate = sprite->sequence->playbackSpeedType == 1
                   ? s * (static_cast<float>(bw::Base_FrameTime().rate) / sequence->playbackSpeed)
                   : s / sequence->playbackSpeed;
      } else if (sprite->playbackSpeed == 0) {
        rate = 1;
      } else {
        rate = sprite->speedType == SpriteSpeedType::FramesPerGameFrame
                   ? sprite->playbackSpeed
                   : sprite->playbackSpeed / sequence->playbackSpeed;
      }
    }
    float f = rate * t;
    if ((node->valueFlags & kNodeImageSpeedSet) && node->imageTime >= 0) f = node->imageTime * rate;
    if (node->valueFlags & kNodeImageIndexSet) {
      image = static_cast<int32_t>(std::clamp(node->imageindex, 0.0f, static_cast<float>(n - 1)));
    } else if (sprite->sequence != nullptr) {
      image = SpriteSequenceFrame(sprite->sequence, Sequence_FoldHead(sprite->sequence, f));
    } else {
      // Beyond what a frame number can hold the frame cannot be told: the first is shown.
      image = std::isfinite(f) && std::fabs(f) < 1e15f ? Sprite_WrapFrame(static_cast<int64_t>(f), n) : 0;
    }
  }

  int32_t colour;
  float alpha;
  TrackColour(w.element, node, &colour, &alpha);
  float x = static_cast<float>(sprite->xOrigin), y = static_cast<float>(sprite->yOrigin);
  if (w.layer != nullptr) x += w.layer->xoffset, y += w.layer->yoffset;

  // Nine-slice sprites stretch their middle instead of scaling their borders: the node's scale
  // leaves the world matrix and becomes the drawn size.
  if (sprite->nineSlice != nullptr && sprite->nineSlice->enabled) {
    const float* m = node->matrix.m;
    const float sx = std::hypot(m[0], m[1]), sy = std::hypot(m[4], m[5]);
    const auto unit = [](float s) { return s >= 0.999f && s <= 1.001f; };
    if ((!unit(sx) || !unit(sy)) && sx > 0 && sy > 0) {
      WorldScope scope;
      Matrix4 world = scope.Saved();
      world.m[0] /= sx, world.m[1] /= sx, world.m[4] /= sy, world.m[5] /= sy;
      Graphics::SetMatrix(kMatrixWorld, &world);
      sprite->RenderExt(static_cast<float>(image), x * sx, y * sy, sx, sy, 0, colour, std::max(alpha, 0.0f));
      return;
    }
  }
  sprite->RenderExt(static_cast<float>(image), x, y, 1, 1, 0, colour, std::max(alpha, 0.0f));
}

void Sequence_DrawSequenceTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
                       float head, float previous, const CSequence* sequence) {
  const KeyframeBase* frame = ActiveKey(track, head, sequence->length);
  const auto* key = ChannelKey<CSequenceTrackKey>(frame, kSequence);
  if (key == nullptr) return;
  const CSequence* nested = Sequence_Get(key->sequence);
  if (nested == nullptr) return;
  SequenceEvalStack_Push(const_cast<KeyframeBase*>(frame));
  SequenceEvalStack_Push(const_cast<CTrackKeyBase*>(static_cast<const CTrackKeyBase*>(key)));
  SequenceEvalStack_Push(const_cast<CSequence*>(nested));

  const float start = frame->frame;
  float length = frame->length;
  if (frame->stretch) {
    const auto& keys = track->store->keyframes;
    const auto at = std::find(keys.begin(), keys.end(), static_cast<const VxObjectBase*>(frame));
    const float end = at != keys.end() && at + 1 != keys.end()
                          ? static_cast<const KeyframeBase*>(*(at + 1))->frame
                          : sequence->length;
    length = end - start;
  }
  const float whole = std::trunc(head);
  if (start <= whole && whole < start + length) {
    const auto local = [&](float h) { return std::min(std::max(h, start), start + length - 1) - start; };
    float rate = 1;
    if (sequence->playbackSpeed != 0) {
      rate = nested->playbackSpeed;
      if (sequence->playbackSpeedType != 1) rate /= sequence->playbackSpeed;
    }
    float localHead = local(head) * rate;
    const float localPrevious = local(previous) * rate;
    const float direction = localHead < localPrevious ? -1.0f : 1.0f;
    localHead = Sequence_FoldHead(nested, localHead);
    Sequence_DrawTracksAtOrigin(w, node->firstChild, localHead, localPrevious, direction, nested, true);
  }
  SequenceEvalStack_PopOne();
  SequenceEvalStack_PopOne();
  SequenceEvalStack_PopOne();
}

// A frame size in whole pixels, kept within what the text layout can take.
int32_t WholePixels(float v) {
  return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1e9f, 1e9f)) : -1;
}

void Sequence_DrawTextTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
                   float head, const CSequence* sequence) {
  const auto* key = ChannelKey<CTextTrackKey>(ActiveKey(track, head, sequence->length), kText);
  if (key == nullptr) return;
  int32_t colour;
  float alpha;
  TrackColour(w.element, node, &colour, &alpha);
  const uint64_t o = node->setFlags;
  const bool frame = (o & Sequence_ParamBit(kParamFrameSize)) != 0;
  Text_DrawBlock(key->text.c_str(), key->fontIndex, static_cast<uint32_t>(colour), std::max(alpha, 0.0f),
                     frame ? WholePixels(node->frameSizeX) : -1, frame ? WholePixels(node->frameSizeY) : -1,
                     key->alignment, key->wrap,
                     (o & Sequence_ParamBit(kParamCharacterSpacing)) ? node->characterSpacing : 0,
                     (o & Sequence_ParamBit(kParamLineSpacing)) ? node->lineSpacing : 0,
                     (o & Sequence_ParamBit(kParamParagraphSpacing)) ? node->paragraphSpacing : 0, key, true);
}

// The states of a pass over the mask tracks: only the stencil is written, where the stencil
// holds the reference, by the pass operation.
void MaskStates(int32_t reference, int32_t stencilPass) {
  RenderStateManager& rs = Graphics_RenderStates();
  rs.SetRenderState(kRsAlphaTestEnable, 1);
  rs.SetRenderState(kRsAlphaTestRef, 0);
  rs.SetRenderState(kRsAlphaTestFunc, 5);  // greater
  rs.SetRenderState(kRsStencilEnable, 1);
  rs.SetRenderState(kRsStencilFunc, 3);  // equal
  rs.SetRenderState(kRsColorWriteEnable, 0);
  rs.SetRenderState(kRsZWriteEnable, 0);
  rs.SetRenderState(kRsStencilRef, reference);
  rs.SetRenderState(kRsStencilPass, stencilPass);
}

// Drawing where the stencil holds the reference: the colour, depth and alpha-test states the
// outermost clip mask found, the stencil kept.
void SubjectStates(int32_t reference) {
  RenderStateManager& rs = Graphics_RenderStates();
  for (const int32_t s : {kRsColorWriteEnable, kRsZWriteEnable, kRsAlphaTestEnable, kRsAlphaTestRef, kRsAlphaTestFunc})
    rs.SetRenderState(s, rs.PeekPrevState(s));
  rs.SetRenderState(kRsStencilRef, reference);
  rs.SetRenderState(kRsStencilPass, 1);  // keep
}

// The mask and subject sub-tracks of a clip mask and their nodes.
struct ClipParts {
  const CSequenceBaseTrack *mask = nullptr, *subject = nullptr;
  const TrackEvalNode *maskNode = nullptr, *subjectNode = nullptr;
};

// Pairs the sub-tracks with their nodes (one per enabled track that can draw, in list order).
void FindClipParts(const CSequenceBaseTrack* track, const TrackEvalNode* node, ClipParts* parts) {
  for (; track != nullptr && node != nullptr; track = track->next) {
    if (NeverDrawn(track->type) || !track->IsEnabled()) continue;
    if (track->type == kMask && parts->mask == nullptr) parts->mask = track, parts->maskNode = node;
    if (track->type == kSubject && parts->subject == nullptr) parts->subject = track, parts->subjectNode = node;
    node = node->next;
  }
}

void Sequence_DrawClipMaskTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
                       float head, float previous, float direction, const CSequence* sequence) {
  ClipParts parts;
  FindClipParts(track->tracks, node->firstChild, &parts);
  const CSequenceBaseTrack *mask = parts.mask, *subject = parts.subject;
  const TrackEvalNode *maskNode = parts.maskNode, *subjectNode = parts.subjectNode;
  const auto drawMask = [&] {
    if (mask != nullptr && maskNode != nullptr)
      Sequence_DrawTracks(w, maskNode->firstChild, head, previous, direction, mask->tracks, sequence);
  };

  // A clip mask at level L counts its mask into the stencil from L to L + 1, draws its subject
  // where the stencil holds L + 1 (so a clip mask inside the subject works from there), then
  // takes its mask out again. Only the outermost one keeps and gives back the render states.
  const int32_t level = g_clipLevel;
  RenderStateManager& rs = Graphics_RenderStates();
  if (level == 0) rs.PushStates();
  MaskStates(level, 7);  // increment
  g_clipLevel = level + 1;
  drawMask();
  SubjectStates(level + 1);
  if (subject != nullptr && subjectNode != nullptr)
    Sequence_DrawTracks(w, subjectNode->firstChild, head, previous, direction, subject->tracks, sequence);
  MaskStates(level + 1, 8);  // decrement
  drawMask();
  g_clipLevel = level;
  if (level == 0) {
    Graphics::FlushBatch();
    rs.PopStates(false);
  } else {
    SubjectStates(level);  // the enclosing clip mask's subject goes on
  }
}

// The instances the track's key drives, each found through the draw stack's path to its
// channel, drawn in room space when the sequence draws them and they are drawable.
void Sequence_DrawInstanceTrack(const Walk& w, const CSequenceBaseTrack* track, float head,
                                const CSequence* sequence) {
  const KeyframeBase* frame = ActiveKey(track, head, sequence->length);
  if (frame == nullptr) return;
  SequenceEvalStack_Push(const_cast<KeyframeBase*>(frame));
  if (w.instance != nullptr) {
    WorldScope scope;
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrix(kMatrixWorld, &identity);
    for (const auto& [channel, key] : frame->channelMap) {
      if (key == nullptr) continue;
      SequenceEvalStack_Push(key);
      CInstance* inst = Instance_FindById(Sequence_InstanceFindInstanceAtStack(w.instance));
      if (inst != nullptr && inst->HasFlag(INSTANCE_DRAWN_BY_SEQUENCE) && Room_InstanceIsDrawable(inst))
        Room_InstanceDrawOnLayer(inst);
      SequenceEvalStack_PopOne();
    }
  }
  SequenceEvalStack_PopOne();
}

// The live system the track keeps, -1 for none. One that has gone (the room it was made in
// ended) or whose slot now holds another system no longer counts.
int32_t LiveTrackSystem(const CSequenceInstance* instance, int32_t trackId, int32_t asset) {
  const int32_t system = Sequence_TrackParticleMapGet(instance->particleMap, trackId);
  const PartSystem* s = Draw_PartSystemGet(system);
  return s != nullptr && s->asset == asset ? system : -1;
}

// The particle system of the key's asset, kept live for the track while the key's asset stays
// the same and drawn under the track's transform; the sequence steps it, not the frame.
void Sequence_DrawParticleTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
                                float head, const CSequence* sequence) {
  const auto* key = ChannelKey<CParticleTrackKey>(ActiveKey(track, head, sequence->length), kParticle);
  const int32_t asset = key != nullptr ? key->particleSystemIndex : -1;
  CSequenceInstance* instance = w.instance;
  if (instance == nullptr) return;
  const int32_t id = track->id;
  const int32_t remembered = Sequence_TrackParticleMapGet(instance->particleAssetMap, id);
  int32_t system = LiveTrackSystem(instance, id, remembered);
  if (remembered != asset && system != -1) {
    PartSystem_Destroy(system);
    system = -1;
  }
  if (system == -1) {
    instance->particleMap.Insert(id, -1);
    if (asset != -1) system = Draw_PartSystemAssetInstantiate(asset, -1, false);
    if (system == -1) {
      instance->particleAssetMap.Insert(id, asset);
      return;
    }
    Draw_PartSystemSetAutomaticUpdate(system, false);
    Draw_PartSystemSetAutomaticDraw(system, false);
    instance->particleMap.Insert(id, system);
  }
  int32_t colour;
  float alpha;
  TrackColour(w.element, node, &colour, &alpha);
  PartSystem_Draw(system, static_cast<uint32_t>(colour), std::max(alpha, 0.0f));
  instance->particleAssetMap.Insert(id, asset);
}

void DrawTrack(const Walk& w, const TrackEvalNode* node, const CSequenceBaseTrack* track,
               float head, float previous, float direction, const CSequence* sequence) {
  switch (track->type) {
    case kGraphic:
      Sequence_DrawGraphicTrack(w, node, track, head, sequence);
      break;
    case kSequence:
      Sequence_DrawSequenceTrack(w, node, track, head, previous, sequence);
      break;
    case kClipMask:
      Sequence_DrawClipMaskTrack(w, node, track, head, previous, direction, sequence);
      break;
    case kText:
      Sequence_DrawTextTrack(w, node, track, head, sequence);
      break;
    case kInstance:
      Sequence_DrawInstanceTrack(w, track, head, sequence);
      break;
    case kParticle:
      Sequence_DrawParticleTrack(w, node, track, head, sequence);
      break;
    default:
      break;
  }
}

// Pairs each enabled track that can draw with the next node (both in list order) and draws the
// list from the track appended last back to the first; answers the node after the ones this list
// used.
const TrackEvalNode* Sequence_DrawTracks(const Walk& w, const TrackEvalNode* node, float head,
                                   float previous, float direction, const CSequenceBaseTrack* track,
                                   const CSequence* sequence) {
  if (track == nullptr) return node;
  const bool hasNode = !NeverDrawn(track->type) && track->IsEnabled();
  if (hasNode && node == nullptr) return nullptr;
  const TrackEvalNode* rest =
      Sequence_DrawTracks(w, hasNode ? node->next : node, head, previous, direction, track->next, sequence);
  if (!hasNode) return rest;
  if (track->IsVisible()) {
    SequenceEvalStack_Push(const_cast<CSequenceBaseTrack*>(track));
    if (track->type != kMask && track->type != kSubject) {
      WorldScope scope;
      scope.Prepend(node->matrix);
      DrawTrack(w, node, track, head, previous, direction, sequence);
      Sequence_DrawTracks(w, node->firstChild, head, previous, direction, track->tracks, sequence);
    }
    SequenceEvalStack_PopOne();
  }
  return rest;
}

void Sequence_DrawTracksAtOrigin(const Walk& w, const TrackEvalNode* nodes, float head, float previous,
                        float direction, const CSequence* sequence, bool nested) {
  if (nested || (sequence->xorigin == 0 && sequence->yorigin == 0)) {
    Sequence_DrawTracks(w, nodes, head, previous, direction, sequence->tracks, sequence);
    return;
  }
  WorldScope scope;
  scope.Prepend(Translation(-sequence->xorigin, -sequence->yorigin));
  Sequence_DrawTracks(w, nodes, head, previous, direction, sequence->tracks, sequence);
}

}  // namespace

void Layer_DrawSequence(const RoomLayer* layer, SequenceElement* element) {
  if (element->changeFlags != 0) bw::Sequence_UpdateElement(element, true, layer);
  CSequenceInstance* instance = bw::SequenceInstance_Get(element->instance);
  if (instance == nullptr || instance->activeTracks == nullptr) return;
  CSequence* sequence = bw::Sequence_Get(instance->sequence);
  if (sequence == nullptr) return;
  const bw::Walk w{layer, element, instance};
  const auto draw = [&] {
    bw::SequenceEvalStack_Push(sequence);
    bw::Sequence_DrawTracksAtOrigin(w, instance->activeTracks, instance->headPosition, instance->previousHeadPosition,
                            instance->headDirection, sequence, false);
    bw::SequenceEvalStack_PopOne();
  };
  if (element->x == 0 && element->y == 0 && element->angle == 0 && element->xscale == 1 &&
      element->yscale == 1) {
    draw();
    return;
  }
  Matrix4 scale, rotate, placed;
  bw::Graphics_MatrixBuildScale(&scale, element->xscale, element->yscale, 1);
  bw::Matrix_BuildRotationZ(&rotate, element->angle);
  bw::Matrix_Multiply(&placed, &scale, &rotate);
  placed.m[12] = element->x;
  placed.m[13] = element->y;
  bw::WorldScope scope;
  scope.Prepend(placed);
  draw();
}
}  // namespace bw
