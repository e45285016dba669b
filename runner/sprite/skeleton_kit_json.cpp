// The skeleton JSON reader (skeleton_kit_json.h). The sections are read in an order fixed by
// their references: bones (a parent only among the bones before it), slots (by bone), IK
// constraints (by bones), skins (by slot and bone), the linked meshes (by skin, once every skin
// is in), events, then animations (by every earlier name). Every lookup by name is linear, so a
// text of n bones costs O(n^2) name compares; loading is once per sprite, never per frame.
// Numbers must be finite and within float range; lengths are multiplied by the reader's scale
// as they are read.
#include "runner/sprite/skeleton_kit_json.h"

#include <json-c/json.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "runner/sprite/skeleton_kit_animation.h"
#include "runner/sprite/skeleton_kit_atlas.h"
#include "runner/sprite/skeleton_kit_attachments.h"
#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_kit_ik.h"

namespace bw::kit {

namespace {

// Limits that keep damaged texts from asking for absurd amounts of memory.
constexpr int kMaxVertexCount = 65535;  // mesh triangles index vertices with 16 bits
// Bounds a weighted vertex's bone count before it is turned into an int and multiplied by the four
// numbers each bone takes, so one vertex claims at most 1024 numbers.
constexpr int kMaxBonesPerVertex = 256;

// Walks a parsed document; the first failure sets the error text and every reader returns false.
class SkeletonJsonReader {
 public:
  // Keeps references to the loader and the error text, so both must outlive the reader. One reader
  // serves one Read: the finished data is moved out of data_ at the end, and the scale stays fixed
  // for the whole document.
  SkeletonJsonReader(AttachmentLoader& loader, float scale, std::string& error)
      : loader_(loader), scale_(scale), error_(error) {}

  std::unique_ptr<SkeletonData> Read(json_object* root);

 private:
  // A link noted while skins are read and settled later by ResolveLinkedMeshes. The names are
  // copied; `mesh` is a plain pointer to an attachment that its skin keeps alive through a
  // shared_ptr. hasSkin tells a link that names a skin from one that names none and so means the
  // default skin.
  struct LinkedMesh {
    MeshAttachment* mesh;
    std::string skin;
    bool hasSkin;
    int slotIndex;
    std::string parent;
    bool inheritDeform;
  };

  // Keeps the first message only, so a caller that fails because of a nested failure cannot
  // overwrite the precise cause. The constant false lets a reader write `return Fail(...)`; Read
  // turns that false into a null result.
  bool Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
  }

  // ---- value access ----
  static json_object* Get(json_object* obj, const char* key) {
    // A missing key, a JSON null and a parent that is not an object all give null here, so
    // optional members fall back to their defaults in all three cases. This is also why callers
    // may pass an array element on without checking its type first.
    json_object* value = nullptr;
    if (obj == nullptr || !json_object_is_type(obj, json_type_object)) return nullptr;
    if (!json_object_object_get_ex(obj, key, &value)) return nullptr;
    if (value != nullptr && json_object_is_type(value, json_type_null)) return nullptr;
    return value;
  }
  bool IsNumber(json_object* v) {
    return v && (json_object_is_type(v, json_type_double) || json_object_is_type(v, json_type_int));
  }
  // Accepts JSON integers and doubles, not numbers written as strings. The bound of 3.0e38 lies
  // just under the largest float (about 3.4e38), so the narrowing below cannot overflow, and later
  // code can rely on finite input values.
  bool Number(json_object* v, const char* what, float* out) {
    if (!IsNumber(v)) return Fail(std::string("Expected a number: ") + what);
    const double d = json_object_get_double(v);
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Fail(std::string("Invalid number: ") + what);
    *out = static_cast<float>(d);
    return true;
  }
  bool Float(json_object* obj, const char* key, float def, float* out) {
    json_object* v = Get(obj, key);
    if (v == nullptr) {
      *out = def;
      return true;
    }
    return Number(v, key, out);
  }
  // Reads through Float and cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The limit of 2.0e9 is
  // below the int maximum of 2147483647 and is tested before the conversion, because converting an
  // out-of-range float to int is undefined.
  bool Int(json_object* obj, const char* key, int def, int* out) {
    float f;
    if (!Float(obj, key, static_cast<float>(def), &f)) return false;
    if (f < -2.0e9f || f > 2.0e9f) return Fail(std::string("Invalid number: ") + key);
    *out = static_cast<int>(f);
    return true;
  }
  // Besides true and false a number is taken, with zero as false and everything else as true. A
  // string such as "true" is refused rather than guessed at.
  bool Bool(json_object* obj, const char* key, bool def, bool* out) {
    json_object* v = Get(obj, key);
    if (v == nullptr) {
      *out = def;
      return true;
    }
    if (json_object_is_type(v, json_type_boolean)) {
      *out = json_object_get_boolean(v) != 0;
      return true;
    }
    if (IsNumber(v)) {
      *out = json_object_get_double(v) != 0;
      return true;
    }
    return Fail(std::string("Expected true or false: ") + key);
  }
  // A string member: null when absent; a failure when not a string. The text belongs to the
  // parsed document and lives only as long as it: readers copy what they keep.
  bool String(json_object* obj, const char* key, const char** out) {
    json_object* v = Get(obj, key);
    *out = nullptr;
    if (v == nullptr) return true;
    if (!json_object_is_type(v, json_type_string)) return Fail(std::string("Expected a string: ") + key);
    *out = json_object_get_string(v);
    return true;
  }
  // Unlike FloatArray, a value of the wrong kind counts as absent here and raises no error: a
  // "bones" member holding an object reads as no bones at all. Object below works the same way.
  // Callers that must refuse a wrong kind use Get and test the type themselves.
  json_object* Array(json_object* obj, const char* key) {
    json_object* v = Get(obj, key);
    return v && json_object_is_type(v, json_type_array) ? v : nullptr;
  }
  static json_object* Object(json_object* obj, const char* key) {
    json_object* v = Get(obj, key);
    return v && json_object_is_type(v, json_type_object) ? v : nullptr;
  }
  // An absent array succeeds and leaves the vector empty, so a caller that must tell "absent" from
  // "empty" has to ask Get as well, as ReadDeformTimelines does. One element that is not a number
  // fails the whole array; the vector is then partly filled and must not be used.
  bool FloatArray(json_object* obj, const char* key, std::vector<float>* out) {
    out->clear();
    json_object* array = Get(obj, key);
    if (array == nullptr) return true;
    if (!json_object_is_type(array, json_type_array))
      return Fail(std::string("Expected an array: ") + key);
    const size_t n = json_object_array_length(array);
    out->resize(n);
    for (size_t i = 0; i < n; ++i)
      if (!Number(json_object_array_get_idx(array, i), key, &(*out)[i])) return false;
    return true;
  }
  bool Color(json_object* obj, const char* key, bool withAlpha, kit::Color* out, bool* present);

  // ---- sections ----
  bool ReadBones(json_object* root);
  bool ReadSlots(json_object* root);
  bool ReadIkConstraints(json_object* root);
  bool ReadIkTimelines(json_object* ik, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadSkins(json_object* root);
  bool ReadSkin(const char* name, json_object* skinMap);
  bool ReadAttachment(Skin& skin, int slotIndex, const char* name, json_object* map,
                      std::shared_ptr<Attachment>* out);
  bool ReadVertices(json_object* map, VertexAttachment& attachment, int verticesLength);
  bool ResolveLinkedMeshes();
  bool ReadEvents(json_object* root);
  bool ReadAnimations(json_object* root);
  bool ReadAnimation(const char* name, json_object* map);
  bool ReadCurve(json_object* curve, Timeline& timeline, int frame, int value, float time1,
                 float time2, float value1, float value2, float scale);
  bool ReadSlotTimelines(json_object* slots, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadBoneTimelines(json_object* bones, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadDeformTimelines(json_object* deform, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadDrawOrderTimeline(json_object* keys, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadEventTimeline(json_object* keys, std::vector<std::unique_ptr<Timeline>>& timelines);
  bool ReadCurveTimeline(json_object* keys, Timeline& timeline, int channels,
                         const char* const* names, float defaultValue, float scale);

  AttachmentLoader& loader_;
  float scale_;
  std::string& error_;
  std::unique_ptr<SkeletonData> data_;
  std::vector<LinkedMesh> linkedMeshes_;
};

// Gives 0 to 15, or -1 for a character that is not a hex digit: 'b' is 'b' - 'a' + 10 = 11.
// ParseHexColor relies on the negative value to spot bad digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Components of an "rrggbb" or "rrggbbaa" text; false when malformed.
bool ParseHexColor(const char* text, int components, float* out) {
  // The length test keeps the digit pairs below inside the text. Longer texts pass and their tail
  // is ignored, so "ff8000cc" read as three components yields the first three. "ff8000" has 6
  // characters and fails when four components, or 8 characters, are asked for.
  if (text == nullptr || static_cast<int>(std::strlen(text)) < components * 2) return false;
  for (int i = 0; i < components; ++i) {
    const int hi = HexDigit(text[i * 2]), lo = HexDigit(text[i * 2 + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make a byte, scaled to 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.502; "ff" gives exactly 1.
    out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}

// When the key is absent `out` is left alone, so the default in the record stands, such as the
// grey of BoneData. `present`, if given, reports whether a text was there; ReadSlots uses it to
// set hasDarkColor. Without alpha the last component becomes 1, whatever the record held before.
bool SkeletonJsonReader::Color(json_object* obj, const char* key, bool withAlpha, kit::Color* out,
                               bool* present) {
  const char* text;
  if (!String(obj, key, &text)) return false;
  if (present) *present = text != nullptr;
  if (text == nullptr) return true;
  float c[4] = {1, 1, 1, 1};
  if (!ParseHexColor(text, withAlpha ? 4 : 3, c)) return Fail(std::string("Invalid colour: ") + text);
  out->Set(c[0], c[1], c[2], withAlpha ? c[3] : 1.0f);
  return true;
}

// Builds the data in data_ and hands it over only if every section succeeds. On a failure the
// half-built data stays in the reader and is freed with it, so a caller gets either a complete
// skeleton or null. The "skeleton" object is optional; without it the defaults of SkeletonData
// remain.
std::unique_ptr<SkeletonData> SkeletonJsonReader::Read(json_object* root) {
  data_ = std::make_unique<SkeletonData>();
  if (json_object* skeleton = Object(root, "skeleton")) {
    const char* text;
    if (!String(skeleton, "hash", &text)) return nullptr;
    if (text) data_->hash = text;
    if (!String(skeleton, "spine", &text)) return nullptr;
    if (text) data_->version = text;
    if (!String(skeleton, "images", &text)) return nullptr;
    if (text) data_->imagesPath = text;
    if (!String(skeleton, "audio", &text)) return nullptr;
    if (text) data_->audioPath = text;
    // These values are stored as written: scale_ is not applied to x, y, width or height, unlike
    // the lengths of bones and attachments.
    if (!Float(skeleton, "x", 0, &data_->x) || !Float(skeleton, "y", 0, &data_->y) ||
        !Float(skeleton, "width", 0, &data_->width) ||
        !Float(skeleton, "height", 0, &data_->height) || !Float(skeleton, "fps", 30, &data_->fps))
      return nullptr;
  }
  // The chain stops at the first section that fails. Its order matters because each section looks
  // up names in data_ that earlier ones stored; moving skins ahead of slots, for example, would
  // make every slot lookup in ReadSkin fail.
  if (!ReadBones(root) || !ReadSlots(root) || !ReadIkConstraints(root) || !ReadSkins(root) || !ResolveLinkedMeshes() ||
      !ReadEvents(root) || !ReadAnimations(root))
    return nullptr;
  return std::move(data_);
}

// Appends bones in document order, which makes a bone's index its position in the vector. The
// records sit behind unique_ptr, so the BoneData pointers handed to children, slots and
// constraints stay valid while the vector grows.
bool SkeletonJsonReader::ReadBones(json_object* root) {
  json_object* bones = Array(root, "bones");
  if (bones == nullptr) return true;
  const size_t n = json_object_array_length(bones);
  for (size_t i = 0; i < n; ++i) {
    json_object* map = json_object_array_get_idx(bones, i);
    const char* name;
    const char* parentName;
    if (!String(map, "name", &name) || !String(map, "parent", &parentName)) return false;
    if (name == nullptr) return Fail("Bone without a name");
    auto bone = std::make_unique<BoneData>();
    bone->index = static_cast<int>(data_->bones.size());
    bone->name = name;
    if (parentName != nullptr) {
      // The new bone is not in the list yet, so it can find neither itself nor a later bone as its
      // parent. That rules out cycles and keeps each parent's index lower than its child's, which
      // lets code walk the bones front to back with parents ready first.
      bone->parent = data_->FindBone(parentName);
      if (bone->parent == nullptr) return Fail(std::string("Parent bone not found: ") + parentName);
    }
    if (!Float(map, "length", 0, &bone->length) || !Float(map, "x", 0, &bone->x) ||
        !Float(map, "y", 0, &bone->y) || !Float(map, "rotation", 0, &bone->rotation) ||
        !Float(map, "scaleX", 1, &bone->scaleX) || !Float(map, "scaleY", 1, &bone->scaleY) ||
        !Float(map, "shearX", 0, &bone->shearX) || !Float(map, "shearY", 0, &bone->shearY) ||
        !Bool(map, "skin", false, &bone->skinRequired) ||
        !Color(map, "color", true, &bone->color, nullptr))
      return false;
    // Only lengths and positions carry units, so only these three are scaled. With scale_ 0.5, a
    // bone at x 40 with length 100 becomes x 20 and length 50, while its rotation, scale factors
    // and shear stay as read.
    bone->length *= scale_;
    bone->x *= scale_;
    bone->y *= scale_;
    const char* transform;
    if (!String(map, "transform", &transform)) return false;
    if (transform != nullptr) {
      const std::string_view t = transform;
      // A name that matches none of these leaves the mode at Normal; it is not an error.
      if (t == "onlyTranslation") bone->transformMode = TransformMode::OnlyTranslation;
      else if (t == "noRotationOrReflection") bone->transformMode = TransformMode::NoRotationOrReflection;
      else if (t == "noScale") bone->transformMode = TransformMode::NoScale;
      else if (t == "noScaleOrReflection") bone->transformMode = TransformMode::NoScaleOrReflection;
    }
    data_->bones.push_back(std::move(bone));
  }
  return true;
}

// Document order becomes both the slot index and the setup draw order. Skins, animations and
// clipping ends refer to slots by name and are turned into these indexes or pointers, so the slots
// must be complete before those sections are read.
bool SkeletonJsonReader::ReadSlots(json_object* root) {
  json_object* slots = Array(root, "slots");
  if (slots == nullptr) return true;
  const size_t n = json_object_array_length(slots);
  for (size_t i = 0; i < n; ++i) {
    json_object* map = json_object_array_get_idx(slots, i);
    const char *name, *boneName, *attachment, *blend;
    if (!String(map, "name", &name) || !String(map, "bone", &boneName) ||
        !String(map, "attachment", &attachment) || !String(map, "blend", &blend))
      return false;
    if (name == nullptr) return Fail("Slot without a name");
    // A slot must have a bone: a missing "bone" member and an unknown name both end in the same
    // failure, so later code can follow boneData without a null test.
    BoneData* bone = boneName ? data_->FindBone(boneName) : nullptr;
    if (bone == nullptr)
      return Fail(std::string("Slot bone not found: ") + (boneName ? boneName : "(none)"));
    auto slot = std::make_unique<SlotData>();
    slot->index = static_cast<int>(data_->slots.size());
    slot->name = name;
    slot->boneData = bone;
    if (!Color(map, "color", true, &slot->color, nullptr) ||
        !Color(map, "dark", false, &slot->darkColor, &slot->hasDarkColor))
      return false;
    // Only the name is kept, as the skins that hold the attachments are not read yet. It is not
    // checked against them later in this reader either, so a name with no matching attachment
    // still loads.
    if (attachment != nullptr) slot->attachmentName = attachment;
    if (blend != nullptr) {
      const std::string_view b = blend;
      // Other blend names, "normal" among them, keep BlendMode::Normal without an error.
      if (b == "additive") slot->blendMode = BlendMode::Additive;
      else if (b == "multiply") slot->blendMode = BlendMode::Multiply;
      else if (b == "screen") slot->blendMode = BlendMode::Screen;
    }
    data_->slots.push_back(std::move(slot));
  }
  return true;
}

// Reads the constraints' setup values. Bones and target are stored as pointers into data_->bones,
// and a name that does not resolve fails the load, so IkConstraint's constructor can use their
// indexes directly.
bool SkeletonJsonReader::ReadIkConstraints(json_object* root) {
  json_object* list = Array(root, "ik");
  if (list == nullptr) return true;
  const size_t n = json_object_array_length(list);
  for (size_t i = 0; i < n; ++i) {
    json_object* map = json_object_array_get_idx(list, i);
    const char *name, *targetName;
    if (!String(map, "name", &name) || !String(map, "target", &targetName)) return false;
    if (name == nullptr) return Fail("IK constraint without a name");
    auto ik = std::make_unique<IkConstraintData>();
    ik->name = name;
    bool bendPositive;
    if (!Int(map, "order", 0, &ik->order) || !Bool(map, "skin", false, &ik->skinRequired) ||
        !Float(map, "mix", 1, &ik->mix) || !Float(map, "softness", 0, &ik->softness) ||
        !Bool(map, "bendPositive", true, &bendPositive) ||
        !Bool(map, "compress", false, &ik->compress) ||
        !Bool(map, "stretch", false, &ik->stretch) || !Bool(map, "uniform", false, &ik->uniform))
      return false;
    // Softness is a distance, so it is scaled like a bone length; mix is a ratio and is not. The
    // keys in ReadIkTimelines get the same treatment and must stay in step with this, since the
    // timeline blends between key and setup values.
    ik->softness *= scale_;
    ik->bendDirection = bendPositive ? 1 : -1;
    if (json_object* bones = Array(map, "bones")) {
      const size_t count = json_object_array_length(bones);
      for (size_t b = 0; b < count; ++b) {
        // An entry that is not a string is treated like an unknown name and refused, so the list
        // holds no null pointers.
        json_object* v = json_object_array_get_idx(bones, b);
        BoneData* bone = v && json_object_is_type(v, json_type_string)
                             ? data_->FindBone(json_object_get_string(v))
                             : nullptr;
        if (bone == nullptr) return Fail(std::string("IK bone not found in constraint: ") + name);
        ik->bones.push_back(bone);
      }
    }
    // The solver turns one bone, or a parent and its own child.
    if (ik->bones.empty() || ik->bones.size() > 2 ||
        (ik->bones.size() == 2 && ik->bones[1]->parent != ik->bones[0]))
      return Fail(std::string("Invalid IK bones in constraint: ") + name);
    ik->target = targetName ? data_->FindBone(targetName) : nullptr;
    if (ik->target == nullptr)
      return Fail(std::string("IK target bone not found: ") + (targetName ? targetName : "(none)"));
    data_->ikConstraints.push_back(std::move(ik));
  }
  return true;
}

// Each member is a constraint name with an array of keys and becomes one timeline. The keys are
// read first into separate arrays, because a curve needs the time and values of both its own key
// and the next one.
bool SkeletonJsonReader::ReadIkTimelines(json_object* ik,
                                         std::vector<std::unique_ptr<Timeline>>& timelines) {
  json_object_object_foreach(ik, constraintName, keys) {
    int index = -1;
    // The scan does not stop at a match, so if two constraints share a name the last one gets the
    // timeline.
    for (size_t i = 0; i < data_->ikConstraints.size(); ++i)
      if (data_->ikConstraints[i]->name == constraintName) index = static_cast<int>(i);
    if (index < 0) return Fail(std::string("IK constraint not found: ") + constraintName);
    if (!json_object_is_type(keys, json_type_array))
      return Fail(std::string("Expected an array: ") + constraintName);
    const int frameCount = static_cast<int>(json_object_array_length(keys));
    // A timeline without keys is dropped: IkConstraintTimeline::Apply looks at frames[0] straight
    // away and needs at least one key.
    if (frameCount == 0) continue;
    auto timeline = std::make_unique<IkConstraintTimeline>(frameCount, index);
    std::vector<float> times(frameCount), mixes(frameCount), softnesses(frameCount);
    for (int frame = 0; frame < frameCount; ++frame) {
      json_object* key = json_object_array_get_idx(keys, frame);
      bool bendPositive, compress, stretch;
      if (!Float(key, "time", 0, &times[frame]) || !Float(key, "mix", 1, &mixes[frame]) ||
          !Float(key, "softness", 0, &softnesses[frame]) ||
          !Bool(key, "bendPositive", true, &bendPositive) ||
          !Bool(key, "compress", false, &compress) || !Bool(key, "stretch", false, &stretch))
        return false;
      softnesses[frame] *= scale_;
      timeline->SetFrame(frame, times[frame], mixes[frame], softnesses[frame],
                         bendPositive ? 1 : -1, compress, stretch);
    }
    for (int frame = 0; frame + 1 < frameCount; ++frame) {
      json_object* curve = Get(json_object_array_get_idx(keys, frame), "curve");
      if (curve == nullptr) continue;
      // Two channels are curved, mix as 0 and softness as 1, so a curve array needs eight numbers:
      // the first four shape mix, the next four softness. Softness control values get scale_
      // because the key values were scaled above. Bend direction, compress and stretch have no
      // curve; they switch at the key.
      if (!ReadCurve(curve, *timeline, frame, 0, times[frame], times[frame + 1], mixes[frame],
                     mixes[frame + 1], 1) ||
          !ReadCurve(curve, *timeline, frame, 1, times[frame], times[frame + 1],
                     softnesses[frame], softnesses[frame + 1], scale_))
        return false;
    }
    timelines.push_back(std::move(timeline));
  }
  return true;
}

// Skins come as an array of named skins, or (the older form) as an object of skin name ->
// attachments by slot, which is read through the same ReadSkin by wrapping each entry.
bool SkeletonJsonReader::ReadSkins(json_object* root) {
  json_object* skins = Get(root, "skins");
  if (skins == nullptr) return true;
  if (json_object_is_type(skins, json_type_array)) {
    const size_t n = json_object_array_length(skins);
    for (size_t i = 0; i < n; ++i) {
      // An element that is not an object yields no name through String and is refused just below,
      // so ReadSkin receives an object here.
      json_object* map = json_object_array_get_idx(skins, i);
      const char* name;
      if (!String(map, "name", &name)) return false;
      if (name == nullptr) return Fail("Skin without a name");
      if (!ReadSkin(name, map)) return false;
    }
    return true;
  }
  if (!json_object_is_type(skins, json_type_object)) return Fail("Expected an array: skins");
  // The older form: skin name -> attachments by slot.
  json_object_object_foreach(skins, skinName, slotsMap) {
    json_object* wrapper = json_object_new_object();
    // json_object_object_add takes over one reference, while slotsMap still belongs to the
    // document. The extra json_object_get supplies that reference; without it, releasing the
    // wrapper would free a part of the tree that the document releases again.
    json_object_object_add(wrapper, "attachments", json_object_get(slotsMap));
    const bool ok = ReadSkin(skinName, wrapper);
    // Released before the result is tested, so that a failed skin does not leak the wrapper.
    json_object_put(wrapper);
    if (!ok) return false;
  }
  return true;
}

// Builds one skin on the side and adds it to data_ only when all its bones and attachments were
// read. Attachments are filed under the slot index and the key used in the text, which may differ
// from the attachment's own name.
bool SkeletonJsonReader::ReadSkin(const char* name, json_object* skinMap) {
  auto skin = std::make_unique<Skin>(name);
  if (json_object* bones = Array(skinMap, "bones")) {
    const size_t n = json_object_array_length(bones);
    for (size_t i = 0; i < n; ++i) {
      json_object* v = json_object_array_get_idx(bones, i);
      BoneData* bone = v && json_object_is_type(v, json_type_string)
                           ? data_->FindBone(json_object_get_string(v))
                           : nullptr;
      // As with IK bones, an unknown name or an element that is not a string fails the load.
      if (bone == nullptr) return Fail(std::string("Skin bone not found in skin: ") + name);
      skin->bones.push_back(bone);
    }
  }
  if (json_object* attachments = Object(skinMap, "attachments")) {
    json_object_object_foreach(attachments, slotName, slotMap) {
      SlotData* slot = data_->FindSlot(slotName);
      if (slot == nullptr) return Fail(std::string("Skin slot not found: ") + slotName);
      if (!json_object_is_type(slotMap, json_type_object))
        return Fail(std::string("Expected an object: ") + slotName);
      json_object_object_foreach(slotMap, attachmentName, attachmentMap) {
        std::shared_ptr<Attachment> attachment;
        if (!ReadAttachment(*skin, slot->index, attachmentName, attachmentMap, &attachment))
          return false;
        if (attachment) skin->SetAttachment(slot->index, attachmentName, std::move(attachment));
      }
    }
  }
  // The plain pointer is taken first because `skin` is empty after the move; the object itself
  // stays where it is. A skin called "default" also becomes defaultSkin, and a later one of the
  // same name would take its place.
  Skin* raw = skin.get();
  data_->skins.push_back(std::move(skin));
  if (std::strcmp(name, "default") == 0) data_->defaultSkin = raw;
  return true;
}

// A vertex list of exactly verticesLength numbers (x, y per vertex) is unweighted; any other
// length is read as the weighted form, whose every count and bone index is checked before use.
bool SkeletonJsonReader::ReadVertices(json_object* map, VertexAttachment& attachment,
                                      int verticesLength) {
  // Decides between the two vertex forms by length alone. For 4 vertices, verticesLength is 8, and
  // exactly 8 numbers are x, y pairs. If every weighted vertex has a bone, it takes at least 5
  // numbers, so such a list is longer than 2 per vertex and cannot be confused with pairs. A
  // missing list with a nonzero length falls through to the weighted branch and fails on the
  // vertex count.
  std::vector<float> vertices;
  if (!FloatArray(map, "vertices", &vertices)) return false;
  attachment.worldVerticesLength = verticesLength;
  if (static_cast<int>(vertices.size()) == verticesLength) {
    for (float& v : vertices) v *= scale_;
    attachment.vertices = std::move(vertices);
    // An empty bone list is the mark of an unweighted attachment; ReadDeformTimelines tests it to
    // choose the meaning of its offsets.
    attachment.bones.clear();
    return true;
  }
  // Weighted: per vertex a bone count, then (bone index, x, y, weight) per bone.
  const int boneCount = static_cast<int>(data_->bones.size());
  // The weighted form is split in two. With scale_ 1, the vertex 2, 0, 10, 0, 0.5, 1, -10, 0, 0.5
  // adds 2, 0, 1 to bones (the count, then the bone indexes) and 10, 0, 0.5, -10, 0, 0.5 to
  // weights (x, y and weight per bone).
  std::vector<int> bones;
  std::vector<float> weights;
  int vertexGroups = 0;
  for (size_t i = 0, n = vertices.size(); i < n;) {
    const float countValue = vertices[i++];
    // The range is tested on the float, since converting a huge value to int would be undefined. A
    // fraction is cut: 2.5 counts as 2 bones.
    if (countValue < 0 || countValue > kMaxBonesPerVertex)
      return Fail("Invalid vertex weights in attachment: " + attachment.name);
    const int count = static_cast<int>(countValue);
    // Makes sure that all four numbers of each claimed bone exist, so the inner loop can read up
    // to i + 3. A count of 2 needs 8 more numbers; with 7 left the list is refused.
    if (i + static_cast<size_t>(count) * 4 > n)
      return Fail("Invalid vertex weights in attachment: " + attachment.name);
    bones.push_back(count);
    for (size_t end = i + static_cast<size_t>(count) * 4; i < end; i += 4) {
      const int bone = static_cast<int>(vertices[i]);
      if (vertices[i] < 0 || bone >= boneCount)
        return Fail("Invalid vertex bone in attachment: " + attachment.name);
      bones.push_back(bone);
      // The position is relative to its bone and is scaled as a length; the weight is a share and
      // stays as written. Weights are not required to add up to 1.
      weights.push_back(vertices[i + 1] * scale_);
      weights.push_back(vertices[i + 2] * scale_);
      weights.push_back(vertices[i + 3]);
    }
    ++vertexGroups;
  }
  // Each vertex read stands for one x, y pair of the result, so 4 vertices must match a
  // verticesLength of 8. The attachment receives its arrays only after this test.
  if (vertexGroups * 2 != verticesLength)
    return Fail("Vertex count does not match in attachment: " + attachment.name);
  attachment.bones = std::move(bones);
  attachment.vertices = std::move(weights);
  return true;
}

// Creates one attachment through the loader and fills it from the text. The loader picks the
// object; this method owns the checks and the scaling. On success `out` takes the shared pointer,
// and on a failure it stays as the caller passed it.
bool SkeletonJsonReader::ReadAttachment(Skin& skin, int slotIndex, const char* key,
                                        json_object* map, std::shared_ptr<Attachment>* out) {
  if (!json_object_is_type(map, json_type_object))
    return Fail(std::string("Expected an object: ") + key);
  const char *nameText, *pathText, *typeText;
  if (!String(map, "name", &nameText) || !String(map, "path", &pathText) ||
      !String(map, "type", &typeText))
    return false;
  // The names fall back in a chain: a missing "name" takes the key, and a missing "path" takes
  // that name. For key "head" with name "head2" and no path, the loader is asked for path "head2".
  // Without a type the attachment is a region.
  const std::string name = nameText ? nameText : key;
  const std::string path = pathText ? pathText : name;
  const std::string_view typeName = typeText ? typeText : "region";
  AttachmentType type;
  if (typeName == "region") type = AttachmentType::Region;
  else if (typeName == "boundingbox") type = AttachmentType::BoundingBox;
  else if (typeName == "mesh" || typeName == "skinnedmesh" || typeName == "weightedmesh") type = AttachmentType::Mesh;
  else if (typeName == "linkedmesh") type = AttachmentType::LinkedMesh;
  else if (typeName == "path") type = AttachmentType::Path;
  else if (typeName == "point") type = AttachmentType::Point;
  else if (typeName == "clipping") type = AttachmentType::Clipping;
  else return Fail("Unknown attachment type: " + std::string(typeName) + " (" + name + ")");

  std::shared_ptr<Attachment> attachment = loader_.CreateAttachment(skin, type, name, path);
  // The loader's own message is preferred, because it knows why the attachment could not be made;
  // the general text is used only when the loader left none.
  if (attachment == nullptr) {
    return Fail(loader_.Error().empty() ? "Attachment could not be made: " + name
                                        : loader_.Error());
  }
  // Shared by the kinds that state their size. With the upper limit of 65535, the callers' count *
  // 2 is at most 131070 and cannot overflow an int. An absent count is 0, which then accepts only
  // an empty vertex list.
  auto vertexCount = [&](int* count) {
    if (!Int(map, "vertexCount", 0, count)) return false;
    if (*count < 0 || *count > kMaxVertexCount)
      return Fail("Invalid vertex count in attachment: " + name);
    return true;
  };

  switch (type) {
    case AttachmentType::Region: {
      // The loader can be supplied by the caller, so the kind it returned is compared before the
      // static_cast; a cast to the wrong class would write into fields that are not there. The
      // other cases repeat this test for the same reason.
      if (attachment->type != AttachmentType::Region) return Fail("Attachment kind mismatch: " + name);
      auto& region = static_cast<RegionAttachment&>(*attachment);
      region.path = path;
      if (!Float(map, "x", 0, &region.x) || !Float(map, "y", 0, &region.y) ||
          !Float(map, "scaleX", 1, &region.scaleX) || !Float(map, "scaleY", 1, &region.scaleY) ||
          !Float(map, "rotation", 0, &region.rotation) ||
          !Float(map, "width", 32, &region.width) || !Float(map, "height", 32, &region.height) ||
          !Color(map, "color", true, &region.color, nullptr))
        return false;
      region.x *= scale_;
      region.y *= scale_;
      region.width *= scale_;
      region.height *= scale_;
      // Called once the fields are read and scaled, so that it works from the final position and
      // size rather than the raw ones.
      region.UpdateOffset();
      break;
    }
    case AttachmentType::BoundingBox: {
      if (attachment->type != AttachmentType::BoundingBox) return Fail("Attachment kind mismatch: " + name);
      auto& box = static_cast<BoundingBoxAttachment&>(*attachment);
      int count;
      if (!vertexCount(&count) || !ReadVertices(map, box, count * 2) ||
          !Color(map, "color", true, &box.color, nullptr))
        return false;
      break;
    }
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh: {
      // Both kinds are held in a MeshAttachment, so a loader must return type Mesh for a linked
      // mesh too. ResolveLinkedMeshes also looks for that type when it searches for parents.
      if (attachment->type != AttachmentType::Mesh) return Fail("Attachment kind mismatch: " + name);
      auto& mesh = static_cast<MeshAttachment&>(*attachment);
      mesh.path = path;
      if (!Color(map, "color", true, &mesh.color, nullptr) ||
          !Float(map, "width", 0, &mesh.width) || !Float(map, "height", 0, &mesh.height))
        return false;
      mesh.width *= scale_;
      mesh.height *= scale_;
      const char* parent;
      if (!String(map, "parent", &parent)) return false;
      // A "parent" member makes a link even when the type says plain mesh. Colour, path and size
      // were read above and stay the link's own; the geometry is not read here, and the break
      // skips it until the parent can be found.
      if (type == AttachmentType::LinkedMesh || parent != nullptr) {
        if (parent == nullptr) return Fail("Linked mesh without a parent: " + name);
        const char* skinName;
        bool inheritDeform;
        if (!String(map, "skin", &skinName) || !Bool(map, "deform", true, &inheritDeform))
          return false;
        linkedMeshes_.push_back(LinkedMesh{&mesh, skinName ? skinName : "", skinName != nullptr,
                                           slotIndex, parent, inheritDeform});
        break;
      }
      std::vector<float> uvs;
      if (!FloatArray(map, "uvs", &uvs)) return false;
      if (uvs.size() % 2 != 0 || uvs.size() / 2 > static_cast<size_t>(kMaxVertexCount))
        return Fail("Invalid texture coordinates in mesh: " + name);
      // The number of texture coordinates sets the number of vertices: 8 values mean 4 vertices,
      // and ReadVertices refuses a vertex list that does not describe the same 4. The two arrays
      // can therefore be walked side by side.
      if (!ReadVertices(map, mesh, static_cast<int>(uvs.size()))) return false;
      std::vector<float> triangles;
      if (!FloatArray(map, "triangles", &triangles)) return false;
      if (triangles.size() % 3 != 0) return Fail("Invalid triangles in mesh: " + name);
      // Must be taken before uvs is moved into the mesh further down, as the moved-from vector no
      // longer has a dependable size.
      const size_t vertices = uvs.size() / 2;
      mesh.triangles.resize(triangles.size());
      for (size_t i = 0; i < triangles.size(); ++i) {
        // An index must be below the vertex count, tested before the cast to 16 bits. With 4
        // vertices, 3 passes and 4 is refused. As there are at most 65535 vertices, the largest
        // index is 65534 and fits. A mesh without coordinates can have no triangles, since even
        // index 0 fails.
        if (triangles[i] < 0 || triangles[i] >= static_cast<float>(vertices))
          return Fail("Invalid triangles in mesh: " + name);
        mesh.triangles[i] = static_cast<uint16_t>(triangles[i]);
      }
      mesh.regionUVs = std::move(uvs);
      mesh.UpdateUVs();
      int hull;
      if (!Int(map, "hull", 0, &hull)) return false;
      // The text counts hull vertices while the mesh counts floats, hence the doubling: hull 4
      // gives 8. Out-of-range values are clamped rather than refused, so -3 gives 0.
      mesh.hullLength = std::clamp(hull, 0, kMaxVertexCount) * 2;
      std::vector<float> edges;
      if (!FloatArray(map, "edges", &edges)) return false;
      // Clamped before the narrowing so the value fits in 16 bits: -1 becomes 0 and 70000 becomes
      // 65535.
      for (float e : edges) mesh.edges.push_back(static_cast<uint16_t>(std::clamp(e, 0.0f, 65535.0f)));
      break;
    }
    case AttachmentType::Path: {
      if (attachment->type != AttachmentType::Path) return Fail("Attachment kind mismatch: " + name);
      auto& pathAttachment = static_cast<PathAttachment&>(*attachment);
      int count;
      if (!Bool(map, "closed", false, &pathAttachment.closed) ||
          !Bool(map, "constantSpeed", true, &pathAttachment.constantSpeed) ||
          !vertexCount(&count) || !ReadVertices(map, pathAttachment, count * 2) ||
          !FloatArray(map, "lengths", &pathAttachment.lengths) ||
          !Color(map, "color", true, &pathAttachment.color, nullptr))
        return false;
      // The path's lengths are distances along the same curve as its vertices, so they must be
      // scaled by the same factor.
      for (float& l : pathAttachment.lengths) l *= scale_;
      break;
    }
    case AttachmentType::Point: {
      if (attachment->type != AttachmentType::Point) return Fail("Attachment kind mismatch: " + name);
      auto& point = static_cast<PointAttachment&>(*attachment);
      if (!Float(map, "x", 0, &point.x) || !Float(map, "y", 0, &point.y) ||
          !Float(map, "rotation", 0, &point.rotation) ||
          !Color(map, "color", true, &point.color, nullptr))
        return false;
      point.x *= scale_;
      point.y *= scale_;
      break;
    }
    case AttachmentType::Clipping: {
      if (attachment->type != AttachmentType::Clipping) return Fail("Attachment kind mismatch: " + name);
      auto& clip = static_cast<ClippingAttachment&>(*attachment);
      const char* end;
      if (!String(map, "end", &end)) return false;
      if (end != nullptr) {
        // All slots are known by now, so the end may be a slot earlier or later in the draw order
        // than the one that clips. A text without "end" leaves endSlot as the attachment was
        // created.
        clip.endSlot = data_->FindSlot(end);
        if (clip.endSlot == nullptr) return Fail(std::string("Clipping end slot not found: ") + end);
      }
      int count;
      if (!vertexCount(&count) || !ReadVertices(map, clip, count * 2) ||
          !Color(map, "color", true, &clip.color, nullptr))
        return false;
      break;
    }
  }
  *out = std::move(attachment);
  return true;
}

// A linked mesh borrows its parent mesh's vertices, triangles and UVs; the parent may sit in any
// skin, so links are settled only after every skin is read. A parent that is itself an unsettled
// link is refused, so a chain of links cannot leave a mesh without vertices.
bool SkeletonJsonReader::ResolveLinkedMeshes() {
  for (const LinkedMesh& linked : linkedMeshes_) {
    // A link that names no skin looks in the default skin, not in the skin that holds the link. A
    // null result covers both an unknown name and a skeleton that has no default skin.
    Skin* skin = linked.hasSkin ? data_->FindSkin(linked.skin) : data_->defaultSkin;
    if (skin == nullptr) return Fail("Skin not found: " + linked.skin);
    // The parent is searched under the link's own slot index, so a mesh of the right name in
    // another slot is not found.
    Attachment* parent = skin->GetAttachment(linked.slotIndex, linked.parent);
    if (parent == nullptr || parent->type != AttachmentType::Mesh)
      return Fail("Parent mesh not found: " + linked.parent);
    auto* parentMesh = static_cast<MeshAttachment*>(parent);
    if (parentMesh->parentMesh != nullptr && parentMesh->regionUVs.empty() &&
        parentMesh->vertices.empty())
      return Fail("Parent mesh not found: " + linked.parent);
    linked.mesh->SetParentMesh(parentMesh);
    // Chooses whose deform keys move this mesh: the parent's when deform is inherited, otherwise
    // the keys made for the mesh itself. It is set after SetParentMesh, so this choice is the one
    // that remains.
    linked.mesh->deformAttachment =
        linked.inheritDeform ? static_cast<VertexAttachment*>(parentMesh) : linked.mesh;
    // Run after the parent is attached, because the coordinates it works from are borrowed from
    // the parent.
    linked.mesh->UpdateUVs();
  }
  // The entries hold plain pointers into the skins and have served their purpose.
  linkedMeshes_.clear();
  return true;
}

// Reads the defaults that ReadEventTimeline later hands to each key. An event with no members is
// valid and gets 0, no text, volume 1 and balance 0. The strings are copied because the parsed
// document is released after the read.
bool SkeletonJsonReader::ReadEvents(json_object* root) {
  json_object* events = Object(root, "events");
  if (events == nullptr) return true;
  json_object_object_foreach(events, name, map) {
    auto event = std::make_unique<EventData>();
    event->name = name;
    const char *text, *audio;
    if (!Int(map, "int", 0, &event->intValue) || !Float(map, "float", 0, &event->floatValue) ||
        !String(map, "string", &text) || !String(map, "audio", &audio) ||
        !Float(map, "volume", 1, &event->volume) || !Float(map, "balance", 0, &event->balance))
      return false;
    if (text) event->stringValue = text;
    if (audio) event->audioPath = audio;
    data_->events.push_back(std::move(event));
  }
  return true;
}

// Comes last because timelines refer to slots, bones, skins, events and constraints by name.
// Deform timelines need the linked meshes settled as well, since they copy the attachment's
// vertices.
bool SkeletonJsonReader::ReadAnimations(json_object* root) {
  json_object* animations = Object(root, "animations");
  if (animations == nullptr) return true;
  json_object_object_foreach(animations, name, map) {
    if (!json_object_is_type(map, json_type_object))
      return Fail(std::string("Expected an object: ") + name);
    if (!ReadAnimation(name, map)) return false;
  }
  return true;
}

// A key's curve to the next key: "stepped", or four numbers per value channel (the bezier's two
// control points, time and value each; the values scaled like the channel). Absent or any other
// text keeps the timeline's linear default.
bool SkeletonJsonReader::ReadCurve(json_object* curve, Timeline& timeline, int frame, int value,
                                   float time1, float time2, float value1, float value2,
                                   float scale) {
  if (json_object_is_type(curve, json_type_string)) {
    if (std::strcmp(json_object_get_string(curve), "stepped") == 0) timeline.SetStepped(frame);
    return true;
  }
  if (!json_object_is_type(curve, json_type_array)) return Fail("Invalid curve");
  // One array holds the numbers of all channels in a row: channel 0 uses 0 to 3, channel 1 uses 4
  // to 7. Callers pass the same array once per channel, so extra numbers are allowed but too few
  // for the requested channel fail.
  const size_t i = static_cast<size_t>(value) * 4;
  if (json_object_array_length(curve) < i + 4) return Fail("Invalid curve");
  float c[4];
  for (size_t k = 0; k < 4; ++k)
    if (!Number(json_object_array_get_idx(curve, i + k), "curve", &c[k])) return false;
  // Only the value parts c[1] and c[3] are scaled; c[0] and c[2] are times. For a translation with
  // scale 0.5, the curve 0.1, 20, 0.3, 40 gives control points (0.1, 10) and (0.3, 20). value1 and
  // value2 must arrive already scaled.
  timeline.SetBezier(frame, value, time1, value1, c[0], c[1] * scale, c[2], c[3] * scale, time2,
                     value2);
  return true;
}

// Keys with `channels` values named by `names` (null names: the values come from the caller's
// SetFrame through ColorTimeline and are read separately).
bool SkeletonJsonReader::ReadCurveTimeline(json_object* keys, Timeline& timeline, int channels,
                                           const char* const* names, float defaultValue,
                                           float scale) {
  // Walks the keys with a two-key window, `values` for the current key and `next` for the
  // following one, so each key is parsed once. At least one key is required, as key 0 is read
  // before the loop; ReadBoneTimelines skips empty arrays for that reason.
  const size_t n = json_object_array_length(keys);
  std::vector<float> values(static_cast<size_t>(channels)), next(values.size());
  float time = 0;
  auto readKey = [&](json_object* key, float* t, std::vector<float>& out) {
    if (!Float(key, "time", 0, t)) return false;
    for (int c = 0; c < channels; ++c) {
      if (!Float(key, names[c], defaultValue, &out[c])) return false;
      // The default is multiplied too. That does not matter for the scaled kinds in
      // ReadBoneTimelines, whose default is 0; a scaled kind with another default would have it
      // changed here.
      out[c] *= scale;
    }
    return true;
  };
  if (!readKey(json_object_array_get_idx(keys, 0), &time, values)) return false;
  for (size_t frame = 0;; ++frame) {
    // Writes straight into the timeline's flat array: the time first, then the channels. With
    // three entries per frame, frame 2 starts at index 6 with its time, and its x and y follow at
    // 7 and 8.
    float* f = &timeline.frames[frame * timeline.frameEntries];
    f[0] = time;
    for (int c = 0; c < channels; ++c) f[1 + c] = values[c];
    // The last key is stored but its curve is not looked at, as there is no following key to run
    // to.
    if (frame + 1 >= n) break;
    json_object* key = json_object_array_get_idx(keys, frame);
    float time2;
    if (!readKey(json_object_array_get_idx(keys, frame + 1), &time2, next)) return false;
    if (json_object* curve = Get(key, "curve")) {
      for (int c = 0; c < channels; ++c)
        if (!ReadCurve(curve, timeline, static_cast<int>(frame), c, time, time2, values[c],
                       next[c], scale))
          return false;
    }
    // The following key becomes the current one. Swapping reuses both buffers, and the next
    // readKey overwrites every channel of the old one.
    time = time2;
    values.swap(next);
  }
  return true;
}

// Turns each slot's named key arrays into timelines. Attachment keys have no curves and are
// finished in their own branch; the colour kinds share the code below it.
bool SkeletonJsonReader::ReadSlotTimelines(json_object* slots,
                                           std::vector<std::unique_ptr<Timeline>>& timelines) {
  json_object_object_foreach(slots, slotName, slotMap) {
    SlotData* slot = data_->FindSlot(slotName);
    if (slot == nullptr) return Fail(std::string("Slot not found: ") + slotName);
    if (!json_object_is_type(slotMap, json_type_object))
      return Fail(std::string("Expected an object: ") + slotName);
    json_object_object_foreach(slotMap, timelineName, keys) {
      if (!json_object_is_type(keys, json_type_array))
        return Fail(std::string("Expected an array: ") + timelineName);
      const int frameCount = static_cast<int>(json_object_array_length(keys));
      if (frameCount == 0) continue;
      const std::string_view kind = timelineName;
      if (kind == "attachment") {
        auto timeline = std::make_unique<AttachmentTimeline>(frameCount, slot->index);
        for (int frame = 0; frame < frameCount; ++frame) {
          json_object* key = json_object_array_get_idx(keys, frame);
          float time;
          const char* name;
          if (!Float(key, "time", 0, &time) || !String(key, "name", &name)) return false;
          // The flag records whether the key had a name, which tells a key that shows nothing from
          // one that names an attachment. The name is not checked against the skins.
          timeline->SetFrame(frame, time, name ? name : "", name != nullptr);
        }
        timelines.push_back(std::move(timeline));
        continue;
      }
      TimelineType type;
      // "color" and "twoColor" are second names for "rgba" and "rgba2" and are read in exactly the
      // same way.
      if (kind == "rgba") type = TimelineType::Rgba;
      else if (kind == "rgb") type = TimelineType::Rgb;
      else if (kind == "alpha") type = TimelineType::Alpha;
      else if (kind == "rgba2") type = TimelineType::Rgba2;
      else if (kind == "rgb2") type = TimelineType::Rgb2;
      else if (kind == "color") type = TimelineType::Rgba;
      else if (kind == "twoColor") type = TimelineType::Rgba2;
      else return Fail("Invalid timeline type for a slot: " + std::string(kind) + " (" + slotName + ")");
      auto timeline = std::make_unique<ColorTimeline>(type, frameCount, slot->index);
      // The first entry of a frame is its time and the rest are channels. The count must match
      // what the loop below writes: 1 for alpha, 3 for rgb, 4 for rgba, 6 for rgb2 and 7 for
      // rgba2.
      const int channels = timeline->frameEntries - 1;
      // Values of every key first, then the curves between them.
      std::vector<float> values(static_cast<size_t>(frameCount) * channels);
      std::vector<float> times(frameCount);
      for (int frame = 0; frame < frameCount; ++frame) {
        json_object* key = json_object_array_get_idx(keys, frame);
        float* v = &values[static_cast<size_t>(frame) * channels];
        if (!Float(key, "time", 0, &times[frame])) return false;
        if (type == TimelineType::Alpha) {
          if (!Float(key, "value", 0, &v[0])) return false;
        } else {
          const bool lightAlpha = type == TimelineType::Rgba || type == TimelineType::Rgba2;
          const char* lightKey =
              type == TimelineType::Rgba2 || type == TimelineType::Rgb2 ? "light" : "color";
          const char* text;
          if (!String(key, lightKey, &text)) return false;
          // A key without a colour text counts as opaque white, and one without "dark" as black. A
          // text that is present but malformed fails the load instead.
          float c[4] = {1, 1, 1, 1};
          if (text && !ParseHexColor(text, lightAlpha ? 4 : 3, c))
            return Fail(std::string("Invalid colour: ") + text);
          // k advances only for the components this kind has, so the dark colour follows the light
          // one without a gap: at channels 4 to 6 for rgba2 and at 3 to 5 for rgb2.
          int k = 0;
          v[k++] = c[0];
          v[k++] = c[1];
          v[k++] = c[2];
          if (lightAlpha) v[k++] = c[3];
          if (type == TimelineType::Rgba2 || type == TimelineType::Rgb2) {
            float dark[3] = {0, 0, 0};
            if (!String(key, "dark", &text)) return false;
            if (text && !ParseHexColor(text, 3, dark))
              return Fail(std::string("Invalid colour: ") + text);
            v[k++] = dark[0];
            v[k++] = dark[1];
            v[k++] = dark[2];
          }
        }
        timeline->SetFrame(frame, times[frame], v);
      }
      for (int frame = 0; frame + 1 < frameCount; ++frame) {
        json_object* curve = Get(json_object_array_get_idx(keys, frame), "curve");
        if (curve == nullptr) continue;
        // The keys lie one after another, so v[c + channels] is the same channel in the next key.
        // With 4 channels, key 1 starts at 4 and its red runs from values[4] to values[8]. The
        // loop stops before the last key, which keeps that access inside the array.
        const float* v = &values[static_cast<size_t>(frame) * channels];
        for (int c = 0; c < channels; ++c)
          if (!ReadCurve(curve, *timeline, frame, c, times[frame], times[frame + 1], v[c],
                         v[c + channels], 1))
            return false;
      }
      timelines.push_back(std::move(timeline));
    }
  }
  return true;
}

// Timeline names map to kinds by the table below; translations are scaled like the skeleton's
// lengths, rotations, scales and shears are not.
bool SkeletonJsonReader::ReadBoneTimelines(json_object* bones,
                                           std::vector<std::unique_ptr<Timeline>>& timelines) {
  static const char* const kValue[] = {"value"};
  static const char* const kXY[] = {"x", "y"};
  json_object_object_foreach(bones, boneName, boneMap) {
    BoneData* bone = data_->FindBone(boneName);
    if (bone == nullptr) return Fail(std::string("Bone not found: ") + boneName);
    if (!json_object_is_type(boneMap, json_type_object))
      return Fail(std::string("Expected an object: ") + boneName);
    json_object_object_foreach(boneMap, timelineName, keys) {
      if (!json_object_is_type(keys, json_type_array))
        return Fail(std::string("Expected an array: ") + timelineName);
      // Keys are taken in document order and are neither sorted nor checked for rising times.
      const int frameCount = static_cast<int>(json_object_array_length(keys));
      if (frameCount == 0) continue;
      const std::string_view kind = timelineName;
      struct Kind {
        std::string_view name;
        TimelineType type;
        bool two;
        float defaultValue;
        bool scaled;
      };
      static constexpr Kind kKinds[] = {
          {"rotate", TimelineType::Rotate, false, 0, false},
          {"translate", TimelineType::Translate, true, 0, true},
          {"translatex", TimelineType::TranslateX, false, 0, true},
          {"translatey", TimelineType::TranslateY, false, 0, true},
          {"scale", TimelineType::Scale, true, 1, false},
          {"scalex", TimelineType::ScaleX, false, 1, false},
          {"scaley", TimelineType::ScaleY, false, 1, false},
          {"shear", TimelineType::Shear, true, 0, false},
          {"shearx", TimelineType::ShearX, false, 0, false},
          {"sheary", TimelineType::ShearY, false, 0, false},
      };
      const Kind* found = nullptr;
      for (const Kind& k : kKinds)
        if (k.name == kind) found = &k;
      if (found == nullptr)
        return Fail("Invalid timeline type for a bone: " + std::string(kind) + " (" + boneName + ")");
      // The factor goes to the key values and to the curve control values alike, through
      // ReadCurveTimeline. With scale_ 0.5, a translatex key of 30 is stored as 15, while a rotate
      // key of 30 stays 30.
      const float scale = found->scaled ? scale_ : 1.0f;
      std::unique_ptr<Timeline> timeline;
      if (found->two)
        timeline = std::make_unique<BoneTimeline2>(found->type, frameCount, bone->index);
      else
        timeline = std::make_unique<BoneTimeline1>(found->type, frameCount, bone->index);
      // Rotate keys of older texts name their value "angle".
      const char* const* names = found->two ? kXY : kValue;
      if (found->type == TimelineType::Rotate) {
        json_object* first = json_object_array_get_idx(keys, 0);
        static const char* const kAngle[] = {"angle"};
        // The first key decides for the whole timeline. "value" wins if it is there; otherwise an
        // "angle" switches all keys to that name.
        if (Get(first, "value") == nullptr && Get(first, "angle") != nullptr) names = kAngle;
      }
      if (!ReadCurveTimeline(keys, *timeline, found->two ? 2 : 1, names, found->defaultValue,
                             scale))
        return false;
      timelines.push_back(std::move(timeline));
    }
  }
  return true;
}

// Each key's vertices are stored whole: the setup positions plus the key's offsets for an
// unweighted attachment, the offsets alone (per bone vertex) for a weighted one, so applying a
// key needs no setup lookup. A key's offsets must fit the attachment from their start index.
// The curve of a deform key runs from 0 to 1: it is the blend between the two keys' vertices.
bool SkeletonJsonReader::ReadDeformTimelines(json_object* deform,
                                             std::vector<std::unique_ptr<Timeline>>& timelines) {
  json_object_object_foreach(deform, skinName, skinMap) {
    Skin* skin = data_->FindSkin(skinName);
    if (skin == nullptr) return Fail(std::string("Skin not found: ") + skinName);
    if (!json_object_is_type(skinMap, json_type_object))
      return Fail(std::string("Expected an object: ") + skinName);
    json_object_object_foreach(skinMap, slotName, slotMap) {
      SlotData* slot = data_->FindSlot(slotName);
      if (slot == nullptr) return Fail(std::string("Slot not found: ") + slotName);
      if (!json_object_is_type(slotMap, json_type_object))
        return Fail(std::string("Expected an object: ") + slotName);
      json_object_object_foreach(slotMap, attachmentName, keys) {
        Attachment* found = skin->GetAttachment(slot->index, attachmentName);
        // Region and point attachments have no vertex list, so they are turned away before the
        // cast to VertexAttachment below.
        if (found == nullptr || found->type == AttachmentType::Region ||
            found->type == AttachmentType::Point)
          return Fail(std::string("Deform attachment not found: ") + attachmentName);
        if (!json_object_is_type(keys, json_type_array))
          return Fail(std::string("Expected an array: ") + attachmentName);
        auto* attachment = static_cast<VertexAttachment*>(found);
        const bool weighted = !attachment->bones.empty();
        const std::vector<float>& setup = attachment->vertices;
        // A weighted attachment stores x, y and weight per bone of a vertex but is deformed in x
        // and y only. Four vertices with two bones each hold 24 floats, which makes 16 offsets;
        // the same four vertices unweighted hold 8 floats and take 8 offsets.
        const size_t deformLength = weighted ? setup.size() / 3 * 2 : setup.size();
        const int frameCount = static_cast<int>(json_object_array_length(keys));
        if (frameCount == 0) continue;
        auto timeline = std::make_unique<DeformTimeline>(frameCount, slot->index, attachment);
        std::vector<float> times(frameCount);
        for (int frame = 0; frame < frameCount; ++frame) {
          json_object* key = json_object_array_get_idx(keys, frame);
          if (!Float(key, "time", 0, &times[frame])) return false;
          std::vector<float> offsets;
          if (!FloatArray(key, "vertices", &offsets)) return false;
          std::vector<float> vertices;
          // A key without "vertices" means the undeformed shape: zero offsets when weighted, the
          // setup positions themselves when not.
          if (Get(key, "vertices") == nullptr) {
            vertices = weighted ? std::vector<float>(deformLength, 0.0f) : setup;
          } else {
            int start;
            if (!Int(key, "offset", 0, &start)) return false;
            // start is tested for a negative value before it is cast to size_t, which would turn
            // it into a huge number. With deformLength 8 and start 6, two offsets fit and three
            // are refused.
            if (start < 0 || static_cast<size_t>(start) + offsets.size() > deformLength)
              return Fail(std::string("Deform keys out of range: ") + attachmentName);
            vertices.assign(deformLength, 0.0f);
            // With start 2, offsets 3 and 4 and scale_ 0.5, entries 2 and 3 become 1.5 and 2 and
            // the rest stay 0. The setup positions added next were already scaled by ReadVertices,
            // so they must not be scaled again.
            for (size_t i = 0; i < offsets.size(); ++i) vertices[start + i] = offsets[i] * scale_;
            if (!weighted)
              for (size_t i = 0; i < deformLength; ++i) vertices[i] += setup[i];
          }
          timeline->SetFrame(frame, times[frame], std::move(vertices));
        }
        for (int frame = 0; frame + 1 < frameCount; ++frame) {
          json_object* curve = Get(json_object_array_get_idx(keys, frame), "curve");
          if (curve != nullptr &&
              !ReadCurve(curve, *timeline, frame, 0, times[frame], times[frame + 1], 0, 1, 1))
            return false;
        }
        timelines.push_back(std::move(timeline));
      }
    }
  }
  return true;
}

// Each key lists the slots that move, in setup order, with how far each moves; every other slot
// keeps its relative order in the places left. A key without offsets is the setup order (an
// empty list). Any offset that would put two slots in one place, or a slot outside the list, is
// refused: the timeline's orders are always permutations of the slots.
bool SkeletonJsonReader::ReadDrawOrderTimeline(json_object* keys,
                                               std::vector<std::unique_ptr<Timeline>>& timelines) {
  if (!json_object_is_type(keys, json_type_array)) return Fail("Expected an array: drawOrder");
  const int frameCount = static_cast<int>(json_object_array_length(keys));
  if (frameCount == 0) return true;
  const int slotCount = static_cast<int>(data_->slots.size());
  auto timeline = std::make_unique<DrawOrderTimeline>(frameCount);
  // For slots a, b, c, d and the single entry a with offset 2, a goes to place 2, and 1, 2, 3 are
  // collected as unchanged. Filling the free places from the back gives [1, 2, 0, 3], which draws
  // b, c, a, d.
  for (int frame = 0; frame < frameCount; ++frame) {
    json_object* key = json_object_array_get_idx(keys, frame);
    float time;
    if (!Float(key, "time", 0, &time)) return false;
    std::vector<int> drawOrder;
    if (json_object* offsets = Array(key, "offsets")) {
      const int offsetCount = static_cast<int>(json_object_array_length(offsets));
      // Tested first, because the size of `unchanged` is the difference of the two counts and must
      // not be negative.
      if (offsetCount > slotCount) return Fail("Invalid draw order");
      // -1 marks a place that is still free. An "offsets" array with no entries therefore ends as
      // the full list 0, 1, 2 and so on, not as an empty one.
      drawOrder.assign(slotCount, -1);
      std::vector<int> unchanged(slotCount - offsetCount);
      int originalIndex = 0, unchangedIndex = 0;
      for (int i = 0; i < offsetCount; ++i) {
        json_object* offsetMap = json_object_array_get_idx(offsets, i);
        const char* slotName;
        int offset;
        if (!String(offsetMap, "slot", &slotName) || !Int(offsetMap, "offset", 0, &offset))
          return false;
        SlotData* slot = slotName ? data_->FindSlot(slotName) : nullptr;
        if (slot == nullptr)
          return Fail(std::string("Slot not found: ") + (slotName ? slotName : "(none)"));
        // originalIndex is already one past the last slot handled, so this refuses a slot listed
        // twice as well as one listed out of order.
        if (slot->index < originalIndex) return Fail("Invalid draw order");
        // Slots before this one keep their relative order.
        while (originalIndex != slot->index) {
          // Stops a write past the end of `unchanged`. With three slots and two entries it has one
          // place; if the first entry names slot 2, slots 0 and 1 would both have to go in, and
          // the key is refused here, before the second entry is seen.
          if (unchangedIndex >= static_cast<int>(unchanged.size())) return Fail("Invalid draw order");
          unchanged[unchangedIndex++] = originalIndex++;
        }
        const long target = static_cast<long>(originalIndex) + offset;
        // The range is tested before the place is looked up. A place that no longer holds -1 was
        // claimed by an earlier entry, as when a moves by 1 and b by 0.
        if (target < 0 || target >= slotCount || drawOrder[target] != -1)
          return Fail("Invalid draw order");
        drawOrder[target] = originalIndex++;
      }
      // The slots after the last listed one have not moved either and join the unchanged ones.
      while (originalIndex < slotCount) {
        if (unchangedIndex >= static_cast<int>(unchanged.size())) return Fail("Invalid draw order");
        unchanged[unchangedIndex++] = originalIndex++;
      }
      // Runs from the back and takes the unchanged slots from their end, which keeps their
      // relative order in the places left.
      for (int i = slotCount - 1; i >= 0; --i) {
        if (drawOrder[i] != -1) continue;
        if (unchangedIndex <= 0) return Fail("Invalid draw order");
        drawOrder[i] = unchanged[--unchangedIndex];
      }
    }
    timeline->SetFrame(frame, time, std::move(drawOrder));
  }
  timelines.push_back(std::move(timeline));
  return true;
}

// Each key starts from the defaults of its event and replaces only what it states. An unknown
// event fails the load, so event.data is not null in a stored key; it points into data_->events
// and lives as long as the skeleton data.
bool SkeletonJsonReader::ReadEventTimeline(json_object* keys,
                                           std::vector<std::unique_ptr<Timeline>>& timelines) {
  if (!json_object_is_type(keys, json_type_array)) return Fail("Expected an array: events");
  const int frameCount = static_cast<int>(json_object_array_length(keys));
  if (frameCount == 0) return true;
  auto timeline = std::make_unique<EventTimeline>(frameCount);
  for (int frame = 0; frame < frameCount; ++frame) {
    json_object* key = json_object_array_get_idx(keys, frame);
    const char* name;
    if (!String(key, "name", &name)) return false;
    const EventData* eventData = name ? data_->FindEvent(name) : nullptr;
    if (eventData == nullptr) return Fail(std::string("Event not found: ") + (name ? name : "(none)"));
    Event event;
    event.data = eventData;
    const char* text;
    if (!Float(key, "time", 0, &event.time) ||
        !Int(key, "int", eventData->intValue, &event.intValue) ||
        !Float(key, "float", eventData->floatValue, &event.floatValue) ||
        !String(key, "string", &text) || !Float(key, "volume", eventData->volume, &event.volume) ||
        !Float(key, "balance", eventData->balance, &event.balance))
      return false;
    // stringValue is filled either way; hasString alone tells whether the text came from the key
    // or from the event's default.
    event.hasString = text != nullptr;
    event.stringValue = text ? text : eventData->stringValue;
    timeline->SetFrame(frame, std::move(event));
  }
  timelines.push_back(std::move(timeline));
  return true;
}

// Collects the timelines of one animation in a fixed order: slots, bones, deform, draw order,
// events, IK. They move into the Animation only if all sections succeed; otherwise the local
// vector frees them.
bool SkeletonJsonReader::ReadAnimation(const char* name, json_object* map) {
  std::vector<std::unique_ptr<Timeline>> timelines;
  if (json_object* slots = Object(map, "slots"))
    if (!ReadSlotTimelines(slots, timelines)) return false;
  if (json_object* bones = Object(map, "bones"))
    if (!ReadBoneTimelines(bones, timelines)) return false;
  if (json_object* deform = Object(map, "deform"))
    if (!ReadDeformTimelines(deform, timelines)) return false;
  // Draw order and events are fetched with Get so that their readers can refuse a value that is
  // not an array. The sections fetched with Object are skipped when they have the wrong kind.
  json_object* drawOrder = Get(map, "drawOrder");
  if (drawOrder == nullptr) drawOrder = Get(map, "draworder");
  if (drawOrder != nullptr && !ReadDrawOrderTimeline(drawOrder, timelines)) return false;
  if (json_object* events = Get(map, "events"))
    if (!ReadEventTimeline(events, timelines)) return false;
  if (json_object* ik = Object(map, "ik"))
    if (!ReadIkTimelines(ik, timelines)) return false;
  // Transform and path constraint timelines are not applied by this kit.
  float duration = 0;
  // The animation lasts as long as its longest timeline: durations of 0.5 and 1.2 s give 1.2 s.
  // With no timelines it is 0. This has to happen before the timelines are moved away in the next
  // statement.
  for (const auto& timeline : timelines) duration = std::max(duration, timeline->Duration());
  data_->animations.push_back(std::make_unique<Animation>(name, std::move(timelines), duration));
  return true;
}

}  // namespace

// Makes and owns a loader that draws from the atlas. loader_ takes its pointer from ownLoader_, so
// ownLoader_ has to be initialised first; the order of the members in the class decides that, not
// the order written here.
SkeletonJson::SkeletonJson(Atlas* atlas)
    : ownLoader_(std::make_unique<AtlasAttachmentLoader>(atlas)), loader_(ownLoader_.get()) {}

// The loader stays the caller's and must live until the last read. A null pointer is accepted here
// and reported as an error by ReadSkeletonData.
SkeletonJson::SkeletonJson(AttachmentLoader* loader) : loader_(loader) {}

SkeletonJson::~SkeletonJson() = default;

// Parses the text, walks the tree and returns the finished data, or null with error_ set. The
// error is cleared first, so it describes the latest call only. The length is passed explicitly,
// so the text needs no terminating NUL.
std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(const char* text, size_t length) {
  error_.clear();
  if (text == nullptr || length == 0) {
    error_ = "Invalid skeleton JSON: empty text";
    return nullptr;
  }
  // json_tokener_parse_ex takes its length as an int, so a longer text could not be passed on
  // correctly.
  if (length > static_cast<size_t>(INT_MAX)) {
    error_ = "Invalid skeleton JSON: text too long";
    return nullptr;
  }
  // Nesting deeper than 64 levels is refused by the parser: the format nests a few levels, and
  // a crafted text must not exhaust the stack.
  json_tokener* tokener = json_tokener_new_ex(64);
  if (tokener == nullptr) {
    error_ = "Invalid skeleton JSON: out of memory";
    return nullptr;
  }
  json_object* root = json_tokener_parse_ex(tokener, text, static_cast<int>(length));
  // The status must be fetched while the tokener exists. The parsed tree is separate from it and
  // survives the free on the next line.
  const json_tokener_error status = json_tokener_get_error(tokener);
  json_tokener_free(tokener);
  if (root == nullptr) {
    // json_tokener_continue means that the parser wanted more input, so a text cut off in the
    // middle gets its own message.
    error_ = std::string("Invalid skeleton JSON: ") +
             (status == json_tokener_continue ? "unexpected end of text"
                                              : json_tokener_error_desc(status));
    return nullptr;
  }
  if (!json_object_is_type(root, json_type_object)) {
    json_object_put(root);
    error_ = "Invalid skeleton JSON: the text is not an object";
    return nullptr;
  }
  std::unique_ptr<SkeletonData> data;
  if (loader_ == nullptr) {
    error_ = "No attachment loader";
  } else {
    // The reader writes its message straight into error_ through the reference. The fallback on
    // the line after Read ensures that a null result does not come with an empty error.
    SkeletonJsonReader reader(*loader_, scale, error_);
    data = reader.Read(root);
    if (data == nullptr && error_.empty()) error_ = "Invalid skeleton JSON";
  }
  // Releases the whole tree on both outcomes. What the data keeps from the text has been copied by
  // now, since strings obtained from the tree are gone after this call.
  json_object_put(root);
  return data;
}

}  // namespace bw::kit
