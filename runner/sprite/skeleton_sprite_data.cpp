// A skeleton sprite's shared data (skeleton_sprite_data.h): building it from the game data's
// payload or from files, and the queries scripts make of it. The payload is outside data: every
// length is checked against the chunk before it is read. Main thread only, except the parse of an
// image request, which runs in a job on data that nothing else sees yet.
#include "runner/sprite/skeleton_sprite_data.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include <strings.h>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_services.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_load_errors.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_scrambler.h"
#include "runner/sprite/sprite.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Puts the word together from single bytes, lowest first, so neither the host's byte order nor the
// alignment of p matters; page records follow texts of any length and can start at an odd address.
// Bytes 40 00 00 00 (hex) give 64. The caller must have checked that four bytes are there.
uint32_t SkeletonSpriteDataWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The release pairs with RValue_InitString, which gives the local value its text; AddReal needs
// none because a number holds nothing to give back.
void AddString(CDS_List* list, const std::string& text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text.c_str());
  list->Add(&v);
  RValue_Release(&v);
}

void AddReal(CDS_List* list, double value) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, value);
  list->Add(&v);
}

}  // namespace

// The length test comes first so that path + n - 5 cannot point before the text: "a.json" has n =
// 6 and is compared from index 1, while a null path counts as length 0 and is refused.
bool Sprite_SkeletonSpriteNamesFile(const char* path) {
  const size_t n = path != nullptr ? std::strlen(path) : 0;
  return n > 4 && strncasecmp(path + n - 5, ".json", 5) == 0;
}

const TexturePageEntry* Sprite_SkeletonSpritePageEntry(const CSprite* sprite, int32_t page) {
  if (sprite == nullptr || sprite->frames == nullptr || page < 0) return nullptr;
  // The frame block holds one entry per atlas page; a table that names more pages than the
  // sprite has entries gives the surplus pages none.
  const int32_t entries = sprite->frameEntryCount > 0 ? sprite->frameEntryCount : sprite->frameCount;
  // A skeleton sprite's frameCount can be INT32_MAX, which bounds nothing, so frameEntryCount
  // decides whenever it is set and frameCount is only the fallback.
  return page < entries ? sprite->frames[page] : nullptr;
}
}  // namespace bw

// Defined here because the header only forward declares the kit types, and the unique_ptr members
// need them complete.
SkeletonSpriteData::SkeletonSpriteData() = default;

// The order is deliberate. The json reader was made with a pointer to the atlas, and the skeleton
// data was read against it, so the atlas goes last. Left to the members' own reverse declaration
// order, the atlas would go before both of them.
SkeletonSpriteData::~SkeletonSpriteData() {
  skeletonData.reset();
  json.reset();
  clipper.reset();
  // Only this disposal frees the textures the atlas's pages own.
  bw::SkeletonAtlasDisposal disposing;
  atlas.reset();
}

// A failed Build can leave the atlas and the reader behind without skeleton data, so all three are
// tested. The clipper does not count, as it is only made while drawing.
bool SkeletonSpriteData::IsValid() const {
  return json != nullptr && skeletonData != nullptr && atlas != nullptr;
}

// Reads the atlas, then the skeleton text against it. The page textures are made through the
// page hooks while the atlas is read, from the pending page table the caller set (the chunk
// forms) or from files beside the atlas. False with `error` set; whatever was built stays for the
// destructor.
bool SkeletonSpriteData::Build(const char* jsonText, size_t jsonLength, const char* atlasText,
                               size_t atlasLength, const char* folder, void* context) {
  // Has to come before Atlas::Create, which calls these hooks for each page it reads.
  bw::Sprite_SkeletonPagesInstallHooks();
  {
    // An atlas refused half-way gives back the textures its pages already made.
    bw::SkeletonAtlasDisposal disposing;
    atlas = bw::kit::Atlas::Create(atlasText, atlasLength, folder, context, &error);
  }
  if (atlas == nullptr) {
    // Create may fail without giving a text; this one keeps GetError() from being empty after a
    // refused atlas.
    if (error.empty()) error = "the atlas text cannot be read";
    return false;
  }
  // The reader borrows the atlas to find the regions that attachments name; an attachment whose
  // region is not in the atlas makes the read below fail.
  json = std::make_unique<bw::kit::SkeletonJson>(atlas.get());
  skeletonData = json->ReadSkeletonData(jsonText, jsonLength);
  if (skeletonData == nullptr) {
    error = json->Error();
    return false;
  }
  // Drops any text left by an earlier failed load into this record.
  error.clear();
  return true;
}

bool SkeletonSpriteData::LoadFromChunk(const uint8_t* payload, size_t available,
                                       int32_t jsonLength, int32_t atlasLength,
                                       int32_t textureIndex, int32_t pageWidth,
                                       int32_t pageHeight) {
  // Negative lengths are refused before the sum is trusted, and the sum is taken in 64 bits
  // because two large int32_t lengths would overflow. With lengths 100 and 50, an available of 149
  // is refused and 150 passes.
  if (payload == nullptr || jsonLength < 0 || atlasLength < 0 ||
      uint64_t(uint32_t(jsonLength)) + uint32_t(atlasLength) > available) {
    error = "the skeleton payload is shorter than its texts";
    bw::Sprite_SkeletonSetLastError(error.c_str());
    return false;
  }
  // The texts are unscrambled in a copy: the game data image stays as it was read.
  std::string texts(reinterpret_cast<const char*>(payload), size_t(jsonLength) + atlasLength);
  bw::Sprite_SkeletonUnscramble(reinterpret_cast<uint8_t*>(texts.data()), size_t(jsonLength));
  bw::Sprite_SkeletonUnscramble(reinterpret_cast<uint8_t*>(texts.data()) + jsonLength,
                          size_t(atlasLength));
  bw::SkeletonPendingPage page;
  page.width = pageWidth;
  page.height = pageHeight;
  page.texture = textureIndex;
  // Build takes no page argument: the page hook finds size and texture in this table, so it must
  // be filled before the call.
  bw::Sprite_SkeletonPagesSetTable({page});
  const bool built = Build(texts.data(), size_t(jsonLength), texts.data() + jsonLength,
                           size_t(atlasLength), "", nullptr);
  // Cleared whether or not the build worked, so that a later load cannot pick up this payload's
  // page.
  bw::Sprite_SkeletonPagesClearTable();
  if (!built) bw::Sprite_SkeletonSetLastError(error.c_str());
  return built;
}

bool SkeletonSpriteData::LoadFromChunkPaged(const uint8_t* payload, size_t available,
                                            int32_t jsonLength, int32_t atlasLength,
                                            int32_t pageCount, CSprite* sprite) {
  // Worked out before the signs are checked: a length of -1 becomes 4294967295 here, but the test
  // below returns before textEnd is used. Each page adds 12 bytes, so texts of 100 and 50 bytes
  // with two pages need 150 + 24 = 174.
  const uint64_t textEnd = uint64_t(uint32_t(jsonLength)) + uint32_t(atlasLength);
  if (payload == nullptr || jsonLength < 0 || atlasLength < 0 || pageCount < 0 ||
      textEnd + uint64_t(uint32_t(pageCount)) * 12 > available) {
    error = "the skeleton payload is shorter than its texts and pages";
    bw::Sprite_SkeletonSetLastError(error.c_str());
    return false;
  }
  std::string texts(reinterpret_cast<const char*>(payload), size_t(textEnd));
  bw::Sprite_SkeletonUnscramble(reinterpret_cast<uint8_t*>(texts.data()), size_t(jsonLength));
  bw::Sprite_SkeletonUnscramble(reinterpret_cast<uint8_t*>(texts.data()) + jsonLength,
                          size_t(atlasLength));
  // Holds at least one row, so a payload with pageCount 0 still gives the hook a default page
  // instead of an empty table.
  std::vector<bw::SkeletonPendingPage> pages(size_t(pageCount > 0 ? pageCount : 1));
  for (int32_t i = 0; i < pageCount; ++i) {
    const uint8_t* record = payload + textEnd + size_t(i) * 12;
    pages[size_t(i)].width = static_cast<int32_t>(bw::SkeletonSpriteDataWord(record));
    pages[size_t(i)].height = static_cast<int32_t>(bw::SkeletonSpriteDataWord(record + 4));
    // Null when there is no sprite or it has too few frame entries; the page then has only its
    // size.
    pages[size_t(i)].entry = bw::Sprite_SkeletonSpritePageEntry(sprite, i);
  }
  bw::Sprite_SkeletonPagesSetTable(pages);
  const bool built = Build(texts.data(), size_t(jsonLength), texts.data() + jsonLength,
                           size_t(atlasLength), "", nullptr);
  bw::Sprite_SkeletonPagesClearTable();
  if (!built) bw::Sprite_SkeletonSetLastError(error.c_str());
  return built;
}

// Splits the path in one scan from its end, which stops at the last separator, so a dot in a
// folder name is never taken for the extension. "data/hero.old.json" gives start 5 and end 13:
// folder "data/", base "hero.old", extension ".json".
bool SkeletonSpriteData::LoadFromFiles(const char* path, int32_t requestId) {
  const std::string text = path != nullptr ? path : "";
  size_t end = text.size();
  size_t start = 0;
  bool dotSeen = false;
  // The decrement sits in the test because i is unsigned: the last pass sees index 0, and an empty
  // text never enters the loop.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '\\' || c == '/') {
      start = i + 1;
      break;
    }
    if (c == '.' && !dotSeen) {
      dotSeen = true;
      end = i;
    }
  }
  const std::string folder = text.substr(0, start);
  // A name that is empty or starts with its only dot has end equal to start and gives an empty
  // base.
  const std::string base = text.substr(start, end > start ? end - start : 0);
  // "hero.JSON" keeps ".JSON" for the read, while "hero" and "hero.txt" both fall back to ".json".
  const bool ownExtension = dotSeen && bw::Sprite_SkeletonSpriteNamesFile(path);
  const std::string extension = ownExtension ? text.substr(end) : ".json";
  // With no pending page the hooks take the page images from the files in the folder.
  bw::Sprite_SkeletonPagesClearTable();
  if (requestId < 0) return LoadFromFilesSync(base, folder, extension);
  return LoadFromFilesAsync(base, folder, requestId, extension);
}

bool SkeletonSpriteData::LoadFromFilesSync(const std::string& baseName,
                                           const std::string& folder,
                                           const std::string& jsonExtension) {
  int32_t atlasSize = 0, jsonSize = 0;
  // Both files are read before either is tested, so one pair of frees below serves every outcome;
  // freeing null does nothing.
  uint8_t* atlasText = bw::Io_LoadSaveReadFile((folder + baseName + ".atlas").c_str(), &atlasSize);
  uint8_t* jsonText = bw::Io_LoadSaveReadFile((folder + baseName + jsonExtension).c_str(), &jsonSize);
  bool built = false;
  if (atlasText != nullptr && jsonText != nullptr) {
    bw::Sprite_SkeletonPagesClearTable();
    built = Build(reinterpret_cast<const char*>(jsonText), size_t(jsonSize),
                  reinterpret_cast<const char*>(atlasText), size_t(atlasSize), folder.c_str(),
                  nullptr);
    if (built) {
      // An atlas can be read without regions and a skeleton can lack a default skin, so the log
      // lines are skipped unless all three exist; indexing an empty vector would be undefined.
      if (!atlas->regions.empty() && !atlas->pages.empty() &&
          skeletonData->defaultSkin != nullptr) {
        const bw::kit::AtlasRegion& region = *atlas->regions[0];
        const bw::kit::AtlasPage& page = *atlas->pages[0];
        bw::Value_MainConsolePrintf("First region name: %s, x: %d, y: %d\n", region.name.c_str(),
                               region.x, region.y);
        bw::Value_MainConsolePrintf("First page name: %s, size: %d, %d\n", page.name.c_str(),
                               page.width, page.height);
        bw::Value_MainConsolePrintf("Default skin name: %s\n",
                               skeletonData->defaultSkin->name.c_str());
      }
    } else {
      bw::Value_MainConsolePrintf("Error: %s\n", error.c_str());
    }
  }
  // The texts end here, so nothing that Build makes may point into them.
  std::free(atlasText);
  std::free(jsonText);
  return built;
}

bool SkeletonSpriteData::IsPremultiplied() const { return premultiplied != 0; }

int32_t SkeletonSpriteData::GetAtlasPageCount() const {
  return atlas != nullptr ? static_cast<int32_t>(atlas->pages.size()) : 0;
}

// An index outside the pages falls back to page 0: with two pages, 5 and -3 both give the first
// page's texture. The result is -1 when there is no atlas, no page, or no record on the page.
int32_t SkeletonSpriteData::GetAtlasPageTexture(int32_t n) const {
  if (atlas == nullptr || atlas->pages.empty()) return -1;
  if (n <= 0 || n >= static_cast<int32_t>(atlas->pages.size())) n = 0;
  const bw::kit::AtlasPage* page = atlas->pages[size_t(n)].get();
  if (page->rendererObject == nullptr) return -1;
  return bw::Sprite_SkeletonPageTexture(page);
}

// Gathers the slot's entries from every skin; the set drops names that several skins share and
// sorts the rest by byte value. An unknown slot gives an empty result.
std::vector<std::string> SkeletonSpriteData::GetSlotAttachmentNames(const char* slotName) const {
  std::vector<std::string> names;
  if (skeletonData == nullptr || slotName == nullptr) return names;
  const bw::kit::SlotData* slot = skeletonData->FindSlot(slotName);
  if (slot == nullptr) return names;
  std::set<std::string> sorted;
  for (const auto& skin : skeletonData->skins)
    for (const auto& entry : skin->SlotEntries(slot->index)) sorted.insert(entry.name);
  names.assign(sorted.begin(), sorted.end());
  return names;
}

// Appends in data order without clearing the list first, as the other list queries do; an unknown
// list or a record without skeleton data changes nothing.
void SkeletonSpriteData::ListAnimationNames(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeletonData == nullptr) return;
  for (const auto& a : skeletonData->animations)
    bw::AddString(l, a->name);
}

void SkeletonSpriteData::ListBoneNames(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeletonData == nullptr) return;
  for (const auto& b : skeletonData->bones) bw::AddString(l, b->name);
}

void SkeletonSpriteData::ListSkinNames(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeletonData == nullptr) return;
  for (const auto& s : skeletonData->skins) bw::AddString(l, s->name);
}

void SkeletonSpriteData::ListSlotNames(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeletonData == nullptr) return;
  for (const auto& s : skeletonData->slots) bw::AddString(l, s->name);
}

// Makes one new map per slot and appends its id as a real, so a reader gets the map back through
// DsMap_Get. A slot with no setup attachment reports "(none)", and one without a bone reports an
// empty text.
void SkeletonSpriteData::ListSlotData(int32_t list) const {
  CDS_List* l = bw::DsList_Get(list);
  if (l == nullptr || skeletonData == nullptr) return;
  for (const auto& s : skeletonData->slots) {
    const char* bone = s->boneData != nullptr ? s->boneData->name.c_str() : "";
    const char* attachment = s->attachmentName.empty() ? "(none)" : s->attachmentName.c_str();
    const int32_t map = bw::DsMap_CreateFromTriples(3, "name", 0.0, s->name.c_str(), "bone", 0.0, bone,
                                                    "attachment", 0.0, attachment);
    bw::AddReal(l, map);
  }
}
