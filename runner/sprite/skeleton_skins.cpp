// Skins and custom attachments of a skeleton state: skins by name or as objects, attachments shown
// in slots by name, and region attachments made from frames of bitmap sprites.
//
// Main thread only. A custom attachment is the state's (customAttachments) and gets an atlas of
// its own with one page that borrows the frame's texture, so freeing the attachment never frees
// the sprite's texture. A skin change drops the state's skin object first, so a state holds at
// most one use of one skin object.
#include <algorithm>
#include <cstring>

#include "runner/graphics/texture_table.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_skin.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Where a frame of a bitmap sprite lies on its texture.
struct FrameRegion {
  // Stays -1 until a frame fills it in; x, y, width and height are in texture pixels, since the
  // caller multiplies them by the texel size to get texture coordinates.
  int32_t texture = -1;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t xOffset = 0, yOffset = 0;
  int32_t fullWidth = 0, fullHeight = 0;  // uncropped size
};

// False when the sprite has no frames to take a region from.
bool SpriteFrameRegion(const CSprite* sprite, int32_t frame, FrameRegion* out) {
  // The sprite is used without a null test here, so the caller tests it first.
  const FrameTexture f = sprite->GetFrameTexture(frame);
  if (f.IsNone()) return false;
  if (const TexturePageEntry* e = f.entry; e != nullptr) {
    // The entry describes the stored, possibly cropped, rectangle, while its bounding size is the
    // uncropped one. The two differing is how the caller detects cropping.
    out->texture = e->textureIndex;
    out->x = e->x;
    out->y = e->y;
    out->width = e->width;
    out->height = e->height;
    out->xOffset = e->xOffset;
    out->yOffset = e->yOffset;
    out->fullWidth = e->boundingWidth;
    out->fullHeight = e->boundingHeight;
    return true;
  }
  // A frame made at run time has a texture of its own, the frame's whole size.
  out->texture = f.texture;
  // x, y and both offsets keep their zeros, and equal stored and full sizes mean such a frame
  // never counts as cropped.
  out->width = out->fullWidth = sprite->width;
  out->height = out->fullHeight = sprite->height;
  return true;
}

// Frees the page records by hand, because the dispose hook returns at once outside a
// SkeletonAtlasDisposal scope and would leave them allocated. The textures are not touched, as
// these records only borrow them. Call it before the atlas goes, since the records are reachable
// only through its pages.
void DropPageRecords(kit::Atlas* atlas) {
  for (auto& page : atlas->pages) {
    delete static_cast<SkeletonPageRecord*>(page->rendererObject);
    page->rendererObject = nullptr;
  }
}

}  // namespace
}  // namespace bw

// A new skin holding every attachment and bone of the named skins (attachments shared with
// them); a name the data lacks is reported on the console and skipped. The object made owns the
// new skin; the collector frees it once nothing holds the object.
CSkeletonSkin* SkeletonState::CreateSkin(const char* name, const std::vector<std::string>& skins) {
  if (skeletonData == nullptr) return nullptr;
  auto* skin = new bw::kit::Skin(name != nullptr ? name : "");
  for (const std::string& from : skins) {
    const bw::kit::Skin* found = skeletonData->FindSkin(from);
    if (found == nullptr) {
      bw::Value_MainConsolePrintf("Skin %s not found in skeleton\n", from.c_str());
      continue;
    }
    skin->AddSkin(*found);
  }
  // Passing true hands the new skin to the object, which deletes it; a list with no known name
  // still yields an object, with an empty skin.
  return new CSkeletonSkin(skin, true);
}

// Takes the skeleton off the object's skin before giving up the use. Once the last use is gone the
// global container no longer holds the object, and the skin it owns can be freed with it, so the
// skeleton must not still point there. With no skin object held this does nothing, and a skin set
// by name stays.
void SkeletonState::ReleaseSkinObject() {
  if (skinObject == nullptr) return;
  if (skeleton != nullptr) skeleton->SetSkin(nullptr);
  CSkeletonSkin* object = skinObject;
  skinObject = nullptr;
  object->ReleaseUse();
}

void SkeletonState::SetSkinObject(CSkeletonSkin* object) {
  if (object == nullptr || skeleton == nullptr) return;
  // Applying the skin already shown changes nothing: no second use is taken, and slots keep
  // whatever attachments they were given since.
  if (object->skin == skeleton->skin) return;
  ReleaseSkinObject();
  skinObject = object;
  // The use is taken before the skeleton points at the skin, so the object is held for as long as
  // the skeleton shows it.
  object->AddUse();
  skeleton->SetSkin(object->skin);
  bw::Skeleton_SetSlotsToSetupPose(skeleton.get());
}

// Null names the data's default skin. A change puts the slots back to their setup attachments,
// now looked up in the new skin.
void SkeletonState::SetSkinByName(const char* name) {
  // Runs before the name comparison below, so leaving a skin object clears the skeleton's skin and
  // a named skin is applied even when both share a name.
  ReleaseSkinObject();
  if (skeleton == nullptr || skeletonData == nullptr) return;
  std::string wanted;
  if (name != nullptr) wanted = name;
  else if (skeletonData->defaultSkin != nullptr) wanted = skeletonData->defaultSkin->name;
  else return;
  // Reached with a skin only when that skin was not a skin object. Setting the same name again
  // returns here and leaves the slots as they are.
  if (skeleton->skin != nullptr && skeleton->skin->name == wanted) return;
  skeleton->SetSkinByName(wanted);
  bw::Skeleton_SetSlotsToSetupPose(skeleton.get());
}

// The text belongs to the skin, so it is good only while that skin lives; no skin gives an empty
// string.
const char* SkeletonState::GetSkinName() const {
  return skeleton != nullptr && skeleton->skin != nullptr ? skeleton->skin->name.c_str() : "";
}

// Builds a one-page, one-region atlas around the given texture, has the kit's loader make a region
// attachment from it, then stores both at the same index of customAtlases and customAttachments.
// The new pair is complete before an old one is touched, so a failed build leaves a replaced
// attachment in use.
void SkeletonState::CreateCustomAttachment(const char* name, const char* pageName,
                                           int32_t texture, float width, float height, float u0,
                                           float v0, float u1, float v1, float x, float y,
                                           float xscale, float yscale, float rotation,
                                           const float colour[4], bool replace) {
  const std::string attachmentName = name != nullptr ? name : "";
  int32_t replaced = -1;
  // Names are unique among the custom attachments, so the first match is the only one. Without
  // replace, a taken name is a runtime error and nothing changes.
  for (size_t i = 0; i < customAttachments.size(); ++i) {
    if (customAttachments[i]->name != attachmentName) continue;
    if (!replace) {
      bw::Runtime_ReportError("Custom attachment with name '%s' already exists",
                                   attachmentName.c_str());
      return;
    }
    replaced = static_cast<int32_t>(i);
    break;
  }
  auto atlas = std::make_unique<bw::kit::Atlas>();
  bw::kit::AtlasPage* page = atlas->AddPage(pageName != nullptr ? pageName : "");
  if (const TextureEntry* e = bw::GR_Texture_GetEntry(texture); e != nullptr) {
    page->width = e->textureWidth;
    page->height = e->textureHeight;
  }
  // No entry, so the page draws with this texture index; the final 1 marks it as not owned.
  page->rendererObject = new SkeletonPageRecord{nullptr, texture, 1};
  bw::kit::AtlasRegion* region = atlas->AddRegion(page, attachmentName);
  region->u = u0;
  region->v = v0;
  region->u2 = u1;
  region->v2 = v1;
  // Sizes are cut to whole pixels, and the attachment takes its size from the region below, so
  // 31.9 gives 31.
  region->width = region->originalWidth = static_cast<int>(width);
  region->height = region->originalHeight = static_cast<int>(height);
  region->x = region->y = 0;
  region->offsetX = region->offsetY = 0;
  region->index = 0;
  region->degrees = 0;
  region->rotate = false;

  bw::kit::AtlasAttachmentLoader loader(atlas.get());
  bw::kit::Skin scratch("");
  // The loader needs a skin reference even for data without skins; the scratch skin fills that
  // place and ends with this call.
  bw::kit::Skin* skin = skeletonData != nullptr && !skeletonData->skins.empty()
                            ? skeletonData->skins[0].get()
                            : &scratch;
  std::shared_ptr<bw::kit::Attachment> made = loader.CreateAttachment(
      *skin, bw::kit::AttachmentType::Region, attachmentName, attachmentName);
  auto attachment = std::dynamic_pointer_cast<bw::kit::RegionAttachment>(made);
  if (attachment == nullptr) {
    bw::DropPageRecords(atlas.get());
    return;
  }
  attachment->width = static_cast<float>(region->width);
  attachment->height = static_cast<float>(region->height);
  attachment->x = x;
  attachment->y = y;
  attachment->scaleX = xscale;
  attachment->scaleY = yscale;
  attachment->rotation = rotation;
  attachment->color.Set(colour[0], colour[1], colour[2], colour[3]);
  attachment->color.Clamp();
  // Comes after size, position, scale and rotation are set, because the corner offsets are worked
  // out from them.
  attachment->UpdateOffset();

  if (replaced >= 0) {
    const size_t i = size_t(replaced);
    // Slots hold plain pointers, so those showing the old attachment move to the new one before
    // the assignments below free the old.
    ReplaceAttachmentOnSlots(customAttachments[i].get(), attachment.get());
    bw::DropPageRecords(customAtlases[i].get());
    customAtlases[i] = std::move(atlas);
    customAttachments[i] = std::move(attachment);
  } else {
    customAtlases.push_back(std::move(atlas));
    customAttachments.push_back(std::move(attachment));
  }
}

void SkeletonState::CreateAttachmentFromSprite(const char* name, const CSprite* sprite,
                                               int32_t frame, float x, float y, float xscale,
                                               float yscale, float rotation, uint32_t colour,
                                               float alpha, bool replace) {
  const char* spriteName = sprite != nullptr && sprite->name != nullptr ? sprite->name : "";
  bw::FrameRegion r;
  if (sprite == nullptr || !bw::SpriteFrameRegion(sprite, frame, &r)) {
    bw::Console_DebugPrintf("ERROR: Sprite '%s' is not valid for use as an attachment\n", spriteName);
    return;
  }
  float texelW = 0, texelH = 0;
  if (const TextureEntry* e = bw::GR_Texture_GetEntry(r.texture); e != nullptr) {
    // A texture without an entry leaves both texel sizes 0, so all four texture coordinates become
    // 0.
    texelW = e->texelWidth;
    texelH = e->texelHeight;
  }
  // Cropping only warns; the attachment is still made, from the cropped rectangle.
  if (r.width != r.fullWidth || r.height != r.fullHeight)
    bw::Value_MainConsolePrintf(
        "WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n", spriteName);
  // Red is the lowest byte: 0x0080FF gives red 255/255 = 1, green 128/255, about 0.5, and blue 0.
  // Alpha comes separately and is the one value the clamp below can change.
  const float c[4] = {static_cast<float>(colour & 0xFF) / 255.0f,
                      static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                      static_cast<float>((colour >> 16) & 0xFF) / 255.0f, alpha};
  float clamped[4];
  for (int i = 0; i < 4; ++i) clamped[i] = std::clamp(c[i], 0.0f, 1.0f);
  // Pixel edges become texture coordinates: x 64 and width 32 with a texel size of 1/256 give 0.25
  // to 0.375. The frame's offsets are subtracted from the position unscaled.
  CreateCustomAttachment(name, spriteName, r.texture, static_cast<float>(r.width),
                         static_cast<float>(r.height), r.x * texelW, r.y * texelH,
                         (r.x + r.width) * texelW, (r.y + r.height) * texelH, x - r.xOffset,
                         y - r.yOffset, xscale, yscale, rotation, clamped, replace);
}

bool SkeletonState::DestroyCustomAttachment(const char* name) {
  if (name == nullptr) return false;
  for (size_t i = 0; i < customAttachments.size(); ++i) {
    if (customAttachments[i]->name != name) continue;
    // Slots showing the attachment are emptied first, as erasing it would leave them with dangling
    // pointers.
    ReplaceAttachmentOnSlots(customAttachments[i].get(), nullptr);
    bw::DropPageRecords(customAtlases[i].get());
    // Both lists lose the same index, which keeps each attachment paired with its atlas.
    customAtlases.erase(customAtlases.begin() + static_cast<std::ptrdiff_t>(i));
    customAttachments.erase(customAttachments.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

// Searches the data's skins in their stored order, whatever skin is current, then the custom
// attachments, which belong to no slot. The result is the found attachment's own name, valid while
// that attachment lives, or null.
const char* SkeletonState::FindAttachment(const char* slot, const char* name,
                                          bool customOnly) const {
  if (name == nullptr) return nullptr;
  if (!customOnly && skeleton != nullptr && skeletonData != nullptr) {
    // A null slot searches the skins with index -1.
    const int slotIndex = slot != nullptr ? skeleton->FindSlotIndex(slot) : -1;
    for (const auto& skin : skeletonData->skins) {
      if (const bw::kit::Attachment* a = skin->GetAttachment(slotIndex, name); a != nullptr)
        return a->name.c_str();
    }
  }
  for (const auto& a : customAttachments)
    if (a->name == name) return a->name.c_str();
  return nullptr;
}

void SkeletonState::SetAttachment(const char* slot, const char* name, bool customOnly) {
  // A skeleton without a skin is refused even for clearing a slot or for a custom attachment.
  if (skeleton == nullptr || skeleton->skin == nullptr) {
    bw::Value_MainConsolePrintf(
        skeleton == nullptr
            ? "Skeleton instance invalid - attempting to set attachment \"%s\" on slot \"%s\"\n"
            : "Skeleton instance has no skin set so cannot set attachment \"%s\" on slot "
              "\"%s\"\n",
        name != nullptr ? name : "", slot != nullptr ? slot : "");
    return;
  }
  bw::kit::Slot* target = slot != nullptr ? skeleton->FindSlot(slot) : nullptr;
  if (target == nullptr) return;
  // A null name empties the slot.
  if (name == nullptr) {
    target->SetAttachment(nullptr);
    return;
  }
  if (!customOnly) {
    const int index = target->data.index;
    // The current skin wins over the others, so a name found in several skins shows the current
    // one's version.
    if (bw::kit::Attachment* a = skeleton->skin->GetAttachment(index, name); a != nullptr) {
      target->SetAttachment(a);
      return;
    }
    for (const auto& skin : skeletonData->skins) {
      // Already searched above. A script-made skin is not in this list, so then no skin is
      // skipped.
      if (skin.get() == skeleton->skin) continue;
      if (bw::kit::Attachment* a = skin->GetAttachment(index, name); a != nullptr) {
        target->SetAttachment(a);
        return;
      }
    }
  }
  // Custom attachments come last, so a skin's attachment of the same name hides one unless
  // customOnly is set. A name found nowhere leaves the slot unchanged.
  for (const auto& a : customAttachments) {
    if (a->name == name) {
      target->SetAttachment(a.get());
      return;
    }
  }
}

// Matches by pointer, not by name, and only on this state's skeleton; a null replacement empties
// the matching slots.
void SkeletonState::ReplaceAttachmentOnSlots(bw::kit::Attachment* from, bw::kit::Attachment* to) {
  if (skeleton == nullptr) return;
  for (const auto& slot : skeleton->slots)
    if (slot->attachment == from) slot->SetAttachment(to);
}
