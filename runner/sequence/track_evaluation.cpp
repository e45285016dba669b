/*
 * Walks a list of sibling tracks, pairs each enabled non-parameter track with a node, and fills
 * that node for the given head. For one track the order is fixed: parameter values, then origins
 * from the graphic or sequence handler, then the local matrix, then values inherited from the
 * parent node, then the handlers that need the world matrix, and last the children. The first
 * steps run only when the head moved or the caller forces them, so values written to a node in
 * between survive. Children rely on their parent's flags and origin being finished before they
 * start.
 */
#include "runner/sequence/track_evaluation.h"

#include <strings.h>

#include "runner/sequence/audio_tracks.h"
#include "runner/sequence/track_links.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_handlers.h"
#include "runner/value/heap/gc.h"

namespace bw {
namespace {

constexpr int32_t kGraphic = 1, kAudio = 2, kReal = 3, kColour = 4, kBool = 5, kString = 6, kSequence = 7,
                  kInstance = 14, kText = 17, kParticle = 18, kAudioEffect = 19;

struct ParameterKindName {
  const char* name;
  int32_t kind;
};
// Compared in this order; the first match wins.
constexpr ParameterKindName kKindNames[] = {
    {"position", 14}, {"scale", 15}, {"gain", 5}, {"pitch", 6}, {"falloff", 7}, {"rotation", 8},
    {"blend_add", 9}, {"blend_multiply", 10}, {"mask", 12}, {"subject", 13}, {"origin", 16},
    {"image_speed", 17}, {"image_index", 18}, {"image_angle", 8}, {"image_blend", 10},
    {"frameSize", 20}, {"characterSpacing", 21}, {"lineSpacing", 22}, {"paragraphSpacing", 23},
    {"frame_size", 20}, {"character_spacing", 21}, {"line_spacing", 22}, {"paragraph_spacing", 23},
    {"texteffect_thickness", 24}, {"texteffect_coreColour", 25}, {"texteffect_glowStart", 26},
    {"texteffect_glowEnd", 27}, {"texteffect_glowColour", 28}, {"texteffect_outlineDist", 29},
    {"texteffect_outlineColour", 30}, {"textEffect_shadowSoftness", 31}, {"textEffect_shadowOffset", 32},
    {"textEffect_shadowColour", 33}, {"audioEffect_bus", 34}, {"audioEffect_bitcrusher", 35},
    {"audioEffect_compressor", 36}, {"audioEffect_delay", 37}, {"audioEffect_gain", 38},
    {"audioEffect_hishelf", 39}, {"audioEffect_hpf2", 40}, {"audioEffect_loshelf", 41},
    {"audioEffect_lpf2", 42}, {"audioEffect_peakeq", 43}, {"audioEffect_reverb1", 44},
    {"audioEffect_tremolo", 45},
};

// Whether a parameter track of this type may drive the kind.
bool Accepts(int32_t type, int32_t kind) {
  switch (kind) {
    case 8: case 9: case 10: case 14: case 15: case 16:
      return type == kReal || type == kColour || type == kAudioEffect;
    case 25: case 28: case 30: case 33:
      return type == kColour;
    case 5: case 6: case 7: case 17: case 18: case 20: case 21: case 22: case 23: case 24: case 26: case 27:
    case 29: case 31: case 32:
      return type == kReal;
    default:
      // Bus and effect kinds, 34 to 45, need an audio effect track. Mask (12) and subject (13)
      // also end up here and are refused, being below 34.
      return kind >= kParamAudioBus && kind <= kParamAudioEffectLast && type == kAudioEffect;
  }
}

// The end of the parameter track's link chain; null when the chain ends on a track without
// channels (a link may name a track of any type), which then gives no value.
CSequenceParameterTrack* LinkedParameter(CSequenceBaseTrack* p) {
  CSequenceBaseTrack* last = Sequence_TrackGetLinkedTrack(p);
  const int32_t type = last != nullptr ? last->type : 0;
  return type == kReal || type == kColour || type == kAudioEffect ? static_cast<CSequenceParameterTrack*>(last)
                                                                    : nullptr;
}


// A colour from a colour track, or a real track's value read as a packed colour.
bool Colour(CSequenceParameterTrack* p, float head, float length, uint32_t* out) {
  CSequenceParameterTrack* last = LinkedParameter(p);
  if (last == nullptr) return false;
  if (last->type == kColour) return last->EvaluateColour(head, length, out);
  float v = 0;
  // The cast goes through a signed 64-bit integer because converting a negative float straight to
  // unsigned is undefined; this way -1 becomes 0xFFFFFFFF.
  if (!last->EvaluateValue(0, head, length, &v)) return false;
  *out = static_cast<uint32_t>(static_cast<int64_t>(v));
  return true;
}

// Red is the lowest byte and alpha the highest: 0xFFFFFF80 gives red 128 / 255, about 0.502, and 1
// for the other three.
void UnpackColour(uint32_t colour, float* rgba) {
  for (int32_t i = 0; i < 4; ++i) rgba[i] = static_cast<float>((colour >> (8 * i)) & 0xFF) / 255.0f;
}

// A text-effect colour: the colour as packed, its alpha apart.
void TextColour(uint32_t colour, uint32_t* stored, float* alpha) {
  *stored = colour;
  *alpha = static_cast<float>(colour >> 24) / 255.0f;
}

// The frames of image animation since the owning graphic or instance track's current key began.
void ImageTime(CSequenceBaseTrack* owner, CSequenceParameterTrack* speed, float head, float length,
               TrackEvalNode* node) {
  // For other owners imageTime keeps the value it had.
  if (owner->type != kGraphic && owner->type != kInstance) return;
  const IKeyframeStore* store = owner->GetLinkedKeyframeStore();
  const KeyframeBase* key = Sequence_KeyframeStoreAt(store, Sequence_KeyframeStoreFindKeyframeAt(store, head, length));
  // Set before the checks below, so a missing key or a speed track without a value leaves -1.
  // Otherwise the speed is integrated from the key's first frame up to the head.
  node->imageTime = -1;
  if (key == nullptr) return;
  CSequenceParameterTrack* last = LinkedParameter(speed);
  float t = 0;
  if (last != nullptr && last->IntegrateChannel(0, key->frame, head, &t)) node->imageTime = t;
}

// Writes the kind's channels into the node; false when the track gave nothing.
bool EvaluateKind(CSequenceBaseTrack* owner, CSequenceParameterTrack* p, int32_t kind, float head, float length,
                  TrackEvalNode* n) {
  TextEffectRecord& te = n->textEffects;
  uint32_t colour = 0;
  bool any = false;
  // The |= does not short-circuit, so every channel asked for is evaluated, and one that gives a
  // value is enough for a true result. When the link chain ends on a track without channels, the
  // field keeps its old value.
  const auto one = [&](int32_t channel, float* field) {
    any |= Sequence_TrackEvaluateLinkedChannel(p, channel, head, length, field);
  };
  switch (kind) {
    case kParamGain: one(0, &n->gain); break;
    case kParamPitch: one(0, &n->pitch); break;
    case kParamFalloff:
      one(0, &n->falloffRef), one(1, &n->falloffMax), one(2, &n->falloffFactor);
      break;
    case kParamRotation: one(0, &n->rotation); break;
    case kParamBlendAdd:
      colour = 0;
      if ((any = Colour(p, head, length, &colour))) UnpackColour(colour, n->coloradd);
      break;
    case kParamBlendMultiply:
      colour = 0xFFFFFFFFu;
      if ((any = Colour(p, head, length, &colour))) UnpackColour(colour, n->colormultiply);
      break;
    case kParamPosition: one(0, &n->posx), one(1, &n->posy); break;
    case kParamScale: one(0, &n->scalex), one(1, &n->scaley); break;
    case kParamOrigin: one(0, &n->xorigin), one(1, &n->yorigin); break;
    case kParamImageSpeed:
      one(0, &n->imagespeed);
      n->valueFlags |= kNodeImageSpeedSet;
      ImageTime(owner, p, head, length, n);
      break;
    case kParamImageIndex:
      one(0, &n->imageindex);
      n->valueFlags |= kNodeImageIndexSet;
      break;
    case kParamFrameSize: one(0, &n->frameSizeX), one(1, &n->frameSizeY); break;
    case kParamCharacterSpacing: one(0, &n->characterSpacing); break;
    case kParamLineSpacing: one(0, &n->lineSpacing); break;
    case kParamParagraphSpacing: one(0, &n->paragraphSpacing); break;
    case kParamTextThickness: one(0, &te.thickness); break;
    case kParamTextGlowStart: one(0, &te.glowStart); break;
    case kParamTextGlowEnd: one(0, &te.glowEnd); break;
    case kParamTextOutlineDist: one(0, &te.outlineDist); break;
    case kParamTextShadowSoftness: one(0, &te.shadowSoftness); break;
    case kParamTextShadowOffset: one(0, &te.shadowOffsetX), one(1, &te.shadowOffsetY); break;
    case kParamTextCoreColour:
    case kParamTextGlowColour:
    case kParamTextOutlineColour:
    case kParamTextShadowColour: {
      // The four kinds share one lookup. When it fails, the stored colour and its alpha both stay
      // as they were.
      if (!(any = Colour(p, head, length, &colour))) break;
      if (kind == kParamTextCoreColour) TextColour(colour, &te.coreColour, &te.coreAlpha);
      if (kind == kParamTextGlowColour) TextColour(colour, &te.glowColour, &te.glowAlpha);
      if (kind == kParamTextOutlineColour) TextColour(colour, &te.outlineColour, &te.outlineAlpha);
      if (kind == kParamTextShadowColour) TextColour(colour, &te.shadowColour, &te.shadowAlpha);
      break;
    }
    default: break;
  }
  return any;
}

// Inheritance of the values that combine down the tree (the transform goes through the matrices).
void Inherit(TrackEvalNode* n, const TrackEvalNode* p) {
  // Saved before the merge on the next line, after which a kind of the node's own can't be told
  // from an inherited one. The merged flags are what let a grandchild inherit through a node that
  // sets nothing itself.
  const uint64_t own = n->setFlags;
  n->setFlags |= p->setFlags;
  const auto take = [&](int32_t kind) { return (p->setFlags & Sequence_ParamBit(kind)) && !(own & Sequence_ParamBit(kind)); };
  const auto set = [&](int32_t kind) { return (n->setFlags & Sequence_ParamBit(kind)) != 0; };
  // A kind set by neither node is left alone. With a gain of 0.5 on both, the node ends at 0.25.
  // With a gain on the parent only, the value is copied, not multiplied: the parameter pass
  // doesn't reset the field, so multiplying would shrink it again at each new head.
  const auto product = [&](int32_t kind, float* mine, const float* theirs, int32_t count) {
    if (!set(kind)) return;
    for (int32_t i = 0; i < count; ++i) mine[i] = take(kind) ? theirs[i] : mine[i] * theirs[i];
  };
  product(kParamBlendMultiply, n->colormultiply, p->colormultiply, 4);
  if (set(kParamBlendAdd))
    for (int32_t i = 0; i < 4; ++i) n->coloradd[i] = take(kParamBlendAdd) ? p->coloradd[i] : n->coloradd[i] + p->coloradd[i];
  product(kParamGain, &n->gain, &p->gain, 1);
  product(kParamPitch, &n->pitch, &p->pitch, 1);
  product(kParamFalloff, &n->falloffRef, &p->falloffRef, 1);
  product(kParamFalloff, &n->falloffMax, &p->falloffMax, 1);
  product(kParamFalloff, &n->falloffFactor, &p->falloffFactor, 1);
  product(kParamImageSpeed, &n->imagespeed, &p->imagespeed, 1);
  if (set(kParamImageIndex)) n->imageindex = take(kParamImageIndex) ? p->imageindex : n->imageindex + p->imageindex;
}

void EvaluateOne(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode* n, TrackEvalNode* parent,
                 const Matrix4& world, CSequenceBaseTrack* parentTrack, CSequenceBaseTrack* t, float head,
                 float previousHead, float direction, bool force) {
  bool changed = false;
  // A new node's cachedHead is -1, so an unforced evaluation at head -1 leaves it at its starting
  // values.
  if (force || n->cachedHead != head) {
    // A clear bit marks a kind the parent supplies afresh. The child then may not hold its
    // creation-only value for that kind, since that value already has the parent's factor in it,
    // and must evaluate it again before Inherit. Kinds the parent itself holds from an earlier
    // pass stay set, as do all kinds for a root node.
    const uint64_t inherited = parent != nullptr ? (~parent->setFlags | parent->appliedOnceMask) : ~uint64_t{0};
    SequenceParameters_Evaluate(t, head, sequence->length, n, inherited);
    n->cachedHead = head;
    changed = true;
  }
  // The handlers add the sprite's or nested sequence's origin to the one the parameter pass
  // just reset; without that pass the origin already holds it.
  if (t->type == kGraphic) GraphicTrack_Evaluate(ctx, n, t, sequence, head, previousHead, direction, changed);
  // Sequence tracks are handled twice: here, before the matrix is built from the origin, and again
  // in the switch below, once the world matrix is known.
  if (t->type == kSequence && changed)
    SequenceTrack_Evaluate(ctx, sequence, n, world, t, head, previousHead, direction, false, changed);
  if (changed) {
    // The build multiplies onto the matrix it is given, so without this the previous head's
    // transform would be applied as well.
    Graphics_MatrixIdentity(&n->matrix);
    Sequence_TrackEvalNodeBuildLocalMatrix(&n->matrix, n->posx, n->posy, n->scalex, n->scaley, n->rotation, n->xorigin,
                                   n->yorigin);
    // The parent's matrix starts by subtracting its origin. Adding that origin here cancels it, so
    // children are placed from the parent's position: with a parent origin of 8, a child's x = 0
    // becomes 8, then 0 again inside the parent. The lowest traits bit of the parent's track turns
    // this off.
    if (parent != nullptr && (parentTrack == nullptr || (parentTrack->traits & 1) == 0)) {
      Matrix4 shift, product;
      Graphics_MatrixBuildTranslation(&shift, parent->xorigin, parent->yorigin, 0);
      Matrix_Multiply(&product, &n->matrix, &shift);
      n->matrix = product;
    }
    // Must stay within the changed branch: run again on the same values, a gain already combined
    // to 0.25 with a parent at 0.5 would drop to 0.125.
    if (parent != nullptr) Inherit(n, parent);
  }
  Matrix4 w;
  // Done even when nothing changed, because the caller's world matrix may differ while the head
  // stays put.
  Matrix_Multiply(&w, &n->matrix, &world);
  switch (t->type) {
    case kAudio: AudioTrack_Evaluate(ctx, sequence, n, w, t, head, previousHead, direction); break;
    case kSequence: SequenceTrack_Evaluate(ctx, sequence, n, w, t, head, previousHead, direction, true, changed); break;
    case kInstance: InstanceTrack_Evaluate(ctx, sequence, n, w, t, head); break;
    case kText: TextTrack_Evaluate(n, t, head, sequence->length); break;
    case kParticle: ParticleTrack_Evaluate(ctx, sequence, n, w, t, head); break;
    default: break;
  }
  // Passing changed as the force flag makes the children evaluate again whenever this node did, as
  // their values and matrices build on it. A list holding only parameter tracks makes no nodes and
  // leaves firstChild untouched.
  if (t->tracks != nullptr)
    SequenceTracks_Evaluate(ctx, sequence, &n->firstChild, n, w, t, t->tracks, head, previousHead, direction, changed);
}

}  // namespace
}  // namespace bw


bool bw::Sequence_TrackEvaluateLinkedChannel(CSequenceBaseTrack* track, int32_t channel, float head, float length,
                                         float* out) {
  CSequenceParameterTrack* last = LinkedParameter(track);
  return last != nullptr && last->EvaluateValue(channel, head, length, out);
}

// Names are compared without case; the first match wins.
int32_t bw::Sequence_TrackParameterKindOfName(const char* name) {
  if (name == nullptr) return 0;
  for (const bw::ParameterKindName& k : bw::kKindNames)
    if (strcasecmp(name, k.name) == 0) return k.kind;
  return 0;
}

// Bool and string tracks count, so they get no node, although SequenceParameters_Evaluate takes no
// value from them either.
bool bw::Sequence_TrackIsParameterTrack(const CSequenceBaseTrack* track) {
  const int32_t t = track->type;
  return t == kReal || t == kColour || t == kBool || t == kString || t == kAudioEffect;
}

void bw::SequenceTracks_Evaluate(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode** slot,
                             TrackEvalNode* parent, const Matrix4& world, CSequenceBaseTrack* parentTrack,
                             CSequenceBaseTrack* first, float head, float previousHead, float direction,
                             bool force) {
  // The slot's owner keeps new nodes alive: the parent node, or the instance for the roots.
  VxObjectBase* owner = parent != nullptr ? static_cast<VxObjectBase*>(parent) : ctx.instance;
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
    // A skipped track doesn't advance the slot, so nodes match positions among the enabled tracks.
    // Disabling one moves the later tracks onto earlier nodes.
    if (bw::Sequence_TrackIsParameterTrack(t) || !t->IsEnabled()) continue;
    bw::SequenceEvalStackScope onStack(t);
    TrackEvalNode* n = *slot;
    if (n == nullptr) {
      n = new TrackEvalNode();
      n->parent = parent;
      if (parent != nullptr) bw::GC_WriteBarrier(parent, n);
      *slot = n;
      if (owner != nullptr) bw::GC_WriteBarrier(owner, n);
    }
    if (n->track != t) {
      n->track = t;
      bw::GC_WriteBarrier(n, t);
    }
    EvaluateOne(ctx, sequence, n, parent, world, parentTrack, t, head, previousHead, direction, force);
    // The next node hangs off this one's next link, so this node becomes the owner named in the
    // write barrier.
    slot = &n->next;
    owner = n;
  }
}

void bw::SequenceParameters_Evaluate(CSequenceBaseTrack* track, float head, float length, TrackEvalNode* n,
                                 uint64_t inherited) {
  // A script's pinned origin stays; the rest starts again.
  if (!(n->valueFlags & kNodeXOriginPinned)) n->xorigin = 0;
  if (!(n->valueFlags & kNodeYOriginPinned)) n->yorigin = 0;
  n->setFlags = 0;
  n->valueFlags &= kNodeXOriginPinned | kNodeYOriginPinned;
  // The origin was just reset to 0, so a creation-only origin can't be held from an earlier pass
  // and has to be evaluated each time.
  const uint64_t never = ~bw::Sequence_ParamBit(kParamOrigin);
  uint64_t mask = n->appliedOnceMask & inherited & never;
  for (CSequenceBaseTrack* s = track->tracks; s != nullptr; s = s->next) {
    if (!bw::Sequence_TrackIsParameterTrack(s) || !s->IsEnabled()) continue;
    if (s->type == kBool || s->type == kString) continue;
    auto* p = static_cast<CSequenceParameterTrack*>(s);
    const int32_t kind = p->subType;
    // The kind is used as a shift into a 64-bit mask, which is only defined for 0 to 63.
    if (kind < 0 || kind > 63) continue;
    const uint64_t bit = bw::Sequence_ParamBit(kind);
    // The mask holds kinds whose creation-only value is already in the node. The first such track
    // claims its kind and later ones are skipped, in this pass and the following ones. A plain
    // track releases the claim and writes its value, so the last plain track wins, and a
    // creation-only track after it is refused below because the kind is already set.
    if (p->creationOnly) {
      if (mask & bit) continue;
      if (!(n->setFlags & bit)) mask |= bit;
    } else {
      mask &= ~bit;
    }
    if (!Accepts(p->type, kind) || (p->creationOnly && (n->setFlags & bit))) continue;
    // These kinds go to the audio effect code instead of the node. Their bit stays out of
    // setFlags, so Inherit doesn't pass them to children.
    if (kind >= kParamAudioBus) {
      bw::Sequence_AudioEffectParametersEvaluate(track, p, kind, head, length, false);
      continue;
    }
    EvaluateKind(track, p, kind, head, length, n);
    // Set whatever EvaluateKind returns, so a track whose link gives no value still counts as
    // having set its kind.
    n->setFlags |= bit;
  }
  // Dropping the kinds the parent supplies makes the next pass evaluate their creation-only tracks
  // again.
  n->appliedOnceMask = mask & inherited & never;
}
