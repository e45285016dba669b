// The particle asset tables, the PSEM and PSYS readers, instancing and bursting an asset.
#include "runner/draw/particles/effects/particle_assets.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/base/game_data_view.h"
#include "runner/base/layers.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Turns the two particle chunks of the game data into lookup tables, then turns table entries into
// live systems or single bursts. Emitter records are read into one table, each with its own new
// particle type, and system records into another, where they refer to emitters by index. Those
// indexes are resolved only when an asset is instantiated or burst, so a bad one is skipped at
// that point. Both tables sit in one function-local static, and reading a chunk replaces the
// contents of its table.
constexpr uint32_t kEmitterEntrySize = 236;
// The emitter index list starts right after these 24 bytes, at 0x18.
constexpr uint32_t kSystemEntryHead = 24;

// An asset emitter and the name text its record points at.
struct AssetEmitter {
  // Its name points into the string below. Moving a short string can move its characters, so the
  // pair is held through a unique_ptr and keeps its address while the table is handled.
  PartEmitter record;
  std::string name;
};

struct Tables {
  std::vector<std::unique_ptr<AssetEmitter>> emitters;  // by entry index; null: no entry
  std::vector<PartSystemAsset> systems;
};

Tables& T() {
  static Tables tables;
  return tables;
}

// Float fields that the file stores for integers: truncated toward zero, held inside int32.
int32_t Truncate(float v) {
  // NaN would pass both range tests below, and converting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  // As a float this constant rounds up to 2147483648, so the test catches each value too big for
  // int32; the next float down, 2147483520, still converts.
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Both chunks keep their entry list at body offset 4, after a word the reader skips; each entry
// must lie in the chunk's body.
constexpr uint32_t kEntryList = 4;

// Offsets are measured from the start of the file image. The first test must come before the
// subtraction, which is unsigned and would wrap to a huge offset for an entry lying before the
// body.
void NeedEntryInBody(const ChunkView& c, uint32_t entry, uint64_t size, const char* what) {
  if (entry < c.BodyOffset()) c.Fail(std::string(what) + " lies before the chunk");
  c.NeedInBody(entry - c.BodyOffset(), size, what);
}

// The type an emitter entry describes, made as part_type_create does.
int32_t ReadType(const ChunkView& c, uint64_t at) {
  // Each call adds a type to the global type table, and the emitter keeps only its index.
  const int32_t index = PartType_Create();
  PartType* t = Draw_PartTypeGet(index);
  auto f = [&](uint32_t offset) { return c.F32(at + offset); };
  auto flag = [&](uint32_t offset) { return c.U32(at + offset) != 0; };
  t->sprite = c.I32(at + 0x48);
  t->shape = c.I32(at + 0x4C);
  t->subimage = Truncate(f(0x50));
  t->animate = flag(0x54);
  t->stretch = flag(0x58);
  t->random = flag(0x5C);
  // An entry holds three colours, so the mode is fixed here and not read.
  t->colourMode = kPartColourThree;
  for (int k = 0; k < 3; ++k) {
    t->colour[k] = c.U32(at + 0x60 + 4 * k);
    // The top byte of the colour word is the alpha: 0x80 gives 128 / 255, about 0.5.
    t->alpha[k] = static_cast<float>(t->colour[k] >> 24) / 255.0f;
  }
  t->additive = flag(0x6C);
  t->lifeMin = Truncate(f(0x70));
  t->lifeMax = Truncate(f(0x74));
  t->xscale = f(0x78);
  t->yscale = f(0x7C);
  // The order of this list is the file's layout: 22 floats in a row from 0x80 to 0xD4, just before
  // the flag at 0xD8. Gravity amount, at position 12, is read from 0x80 + 48 = 0xB0. Reordering
  // the list would load values into the wrong fields.
  float* sizes[] = {&t->sizeXMin, &t->sizeXMax, &t->sizeYMin, &t->sizeYMax,
                    &t->sizeXIncrement, &t->sizeYIncrement, &t->sizeXWiggle, &t->sizeYWiggle,
                    &t->speedMin, &t->speedMax, &t->speedIncrement, &t->speedWiggle,
                    &t->gravityAmount, &t->gravityDirection, &t->directionMin, &t->directionMax,
                    &t->directionIncrement, &t->directionWiggle, &t->orientationMin,
                    &t->orientationMax, &t->orientationIncrement, &t->orientationWiggle};
  for (size_t k = 0; k < std::size(sizes); ++k) *sizes[k] = f(static_cast<uint32_t>(0x80 + 4 * k));
  t->orientationRelative = flag(0xD8);
  t->deathType = c.I32(at + 0xDC);
  t->deathNumber = c.I32(at + 0xE0);
  t->stepType = c.I32(at + 0xE4);
  t->stepNumber = c.I32(at + 0xE8);
  return index;
}

}  // namespace

void Draw_PartEmittersLoadChunk(const bw::ChunkView& c) {
  const uint32_t count = c.ListCount(kEntryList);
  auto& table = T().emitters;
  table.clear();
  // Slots start out null and table positions equal entry indexes, because the systems refer to
  // emitters by those numbers. An empty entry therefore leaves a gap and does not shift the later
  // ones.
  table.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = c.ListEntry(i, kEntryList);
    if (at == 0) continue;
    // One check covers the emitter's fields and the type's, as the last word read, at 0xE8, ends
    // at byte 236.
    NeedEntryInBody(c, at, kEmitterEntrySize, "a particle emitter entry");
    auto asset = std::make_unique<AssetEmitter>();
    PartEmitter& e = asset->record;
    if (const char* name = c.String(c.U32(at))) {
      asset->name = name;
      e.name = asset->name.c_str();
    }
    e.enabled = c.U32(at + 0x04) != 0;
    e.mode = c.I32(at + 0x08);
    e.number = c.F32(at + 0x0C);
    e.relative = c.U32(at + 0x10) != 0;
    e.delayMin = c.F32(at + 0x14);
    e.delayMax = c.F32(at + 0x18);
    e.delayUnit = c.I32(at + 0x1C);
    e.intervalMin = c.F32(at + 0x20);
    e.intervalMax = c.F32(at + 0x24);
    e.intervalUnit = c.I32(at + 0x28);
    e.distribution = c.I32(at + 0x2C);
    e.shape = c.I32(at + 0x30);
    // The file gives the region as centre and size, the record as edges: centre 100 and width 40
    // become 80 to 120.
    const float cx = c.F32(at + 0x34), cy = c.F32(at + 0x38);
    const float w = c.F32(at + 0x3C), h = c.F32(at + 0x40);
    e.xmin = cx - w / 2;
    e.xmax = cx + w / 2;
    e.ymin = cy - h / 2;
    e.ymax = cy + h / 2;
    e.type = ReadType(c, at);
    // Stored last, so an entry that fails while being read leaves its slot null.
    table[i] = std::move(asset);
  }
}

void Draw_PartSystemsLoadChunk(const bw::ChunkView& c) {
  const uint32_t count = c.ListCount(kEntryList);
  auto& table = T().systems;
  table.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = c.ListEntry(i, kEntryList);
    // Unlike in the emitter table, an empty entry takes no slot here, so later systems move down:
    // with entry 1 empty, entry 2 gets id 1.
    if (at == 0) continue;
    // The head is checked first because the emitter count is read from it; the second check then
    // covers the list too. Three emitters need 24 + 12 = 36 bytes, worked out in 64 bits so that a
    // large count cannot wrap.
    NeedEntryInBody(c, at, kSystemEntryHead, "a particle system entry");
    const int32_t n = c.I32(uint64_t{at} + 0x14);
    if (n < 0) c.Fail("a particle system entry has a negative emitter count");
    NeedEntryInBody(c, at, kSystemEntryHead + uint64_t(n) * 4, "a particle system entry");
    PartSystemAsset a;
    if (const char* name = c.String(c.U32(at))) {
      a.name = name;
      a.hasName = true;
    }
    a.originX = c.I32(uint64_t{at} + 0x04);
    a.originY = c.I32(uint64_t{at} + 0x08);
    a.drawOrder = c.I32(uint64_t{at} + 0x0C);
    a.globalSpace = c.U32(uint64_t{at} + 0x10) != 0;
    a.id = static_cast<int32_t>(table.size());
    a.emitters.resize(static_cast<size_t>(n));
    // The indexes are stored unchecked; Draw_PartEmitterAssetGet returns null for a bad one and
    // its callers skip it.
    for (int32_t k = 0; k < n; ++k) a.emitters[k] = c.I32(uint64_t{at} + 0x18 + 4 * uint64_t(k));
    table.push_back(std::move(a));
  }
}

// The particle types made for the emitters stay in the global type table; PartType_FreeAll is what
// frees them.
void Draw_PartSystemAssetsFree() {
  T().emitters.clear();
  T().systems.clear();
}

}  // namespace bw

bool bw::PartSystemAsset_Exists(int32_t asset) { return bw::Draw_PartSystemAssetGet(asset) != nullptr; }

namespace bw {

// The pointer leads into the table's vector, so it must not be kept across a new load or a free.
const PartSystemAsset* Draw_PartSystemAssetGet(int32_t asset) {
  const auto& t = T().systems;
  return asset >= 0 && static_cast<size_t>(asset) < t.size() ? &t[asset] : nullptr;
}

const PartEmitter* Draw_PartEmitterAssetGet(int32_t index) {
  const auto& t = T().emitters;
  if (index < 0 || static_cast<size_t>(index) >= t.size() || t[index] == nullptr) return nullptr;
  return &t[index]->record;
}

}  // namespace bw

// Builds the system first, then copies each emitter's settings and starts those that are enabled.
int32_t PartSystemAsset::Instantiate(int32_t layerId, bool persistent,
                                     ParticleSystemElement* element) const {
  const int32_t system = element != nullptr ? bw::PartSystem_Create(-1, persistent, element)
                                            : bw::PartSystem_CreateOnLayer(layerId, persistent);
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return -1;
  s->asset = id;
  s->oldToNew = drawOrder == 0;
  s->globalSpace = globalSpace;
  // The last listed emitter becomes emitter 0, as the info of a live system lists them back.
  for (size_t k = emitters.size(); k-- > 0;) {
    // With a list of 4, 7, 9, asset emitter 9 becomes emitter 0, 7 becomes 1 and 4 becomes 2. One
    // that is missing is skipped without leaving a gap.
    const PartEmitter* from = bw::Draw_PartEmitterAssetGet(emitters[k]);
    if (from == nullptr) continue;
    const int32_t index = bw::PartEmitter_Create(system);
    PartEmitter* to = bw::Draw_PartEmitterGet(system, index);
    if (to == nullptr) continue;
    // Only the pointer is copied; the text stays in the asset table, which has to outlive the
    // system.
    to->name = from->name;
    to->enabled = from->enabled;
    to->mode = from->mode;
    to->number = from->number;
    to->relative = from->relative;
    to->distribution = from->distribution;
    to->shape = from->shape;
    to->xmin = from->xmin;
    to->xmax = from->xmax;
    to->ymin = from->ymin;
    to->ymax = from->ymax;
    // The type is shared, not copied: a change to it shows in each system made from this asset.
    to->type = from->type;
    // Delay and interval go through their setters, and before the start below, which tests
    // delayCountdown.
    bw::PartEmitter_SetDelay(system, index, static_cast<float>(from->delayMin),
                                 static_cast<float>(from->delayMax), from->delayUnit);
    bw::PartEmitter_SetInterval(system, index, static_cast<float>(from->intervalMin),
                                    static_cast<float>(from->intervalMax), from->intervalUnit);
    // A disabled emitter keeps its settings but starts nothing.
    if (!to->enabled) continue;
    if (to->mode == kEmitStream)
      bw::PartEmitter_Stream(system, index, to->type, to->number);
    else if (to->delayCountdown <= 0)
      bw::PartEmitter_Burst(system, index, to->type, to->number);
  }
  return system;
}

namespace bw {

int32_t Draw_PartSystemAssetInstantiate(int32_t asset, int32_t layerId, bool persistent,
                                    ParticleSystemElement* element) {
  const PartSystemAsset* a = Draw_PartSystemAssetGet(asset);
  return a != nullptr ? a->Instantiate(layerId, persistent, element) : -1;
}

const char* Draw_PartSystemAssetGetName(int32_t asset) {
  const PartSystemAsset* a = Draw_PartSystemAssetGet(asset);
  return a != nullptr ? a->name.c_str() : nullptr;
}

// The lowest id wins when names repeat, and assets without a name are never matched. The name must
// not be null.
int32_t Draw_PartSystemAssetFindByName(const char* name) {
  for (const PartSystemAsset& a : T().systems)
    if (a.hasName && a.name == name) return a.id;
  return -1;
}

// Appends to the list without clearing it.
void Draw_PartSystemAssetListIds(std::vector<int32_t>& out) {
  for (const PartSystemAsset& a : T().systems) out.push_back(a.id);
}

}  // namespace bw

void bw::Particles_BurstAsset(int32_t system, float x, float y, int32_t asset) {
  if (!PartSystem_Exists(system)) {
    bw::Value_MainConsolePrintf("part_particles_burst :: particle system does not exist!\n");
    return;
  }
  const PartSystemAsset* a = bw::Draw_PartSystemAssetGet(asset);
  if (a == nullptr) {
    bw::Value_MainConsolePrintf("part_particles_burst :: particle system asset does not exist!\n");
    return;
  }
  // Each asset emitter needs a live one to fire through: the enabled ones are used first, in slot
  // order, and new ones are made for the shortfall. If one cannot be made, nothing is fired.
  const size_t n = a->emitters.size();
  std::vector<int32_t> into;
  for (int32_t i = 0; const PartEmitter* e = bw::Draw_PartEmitterGet(system, i); ++i)
    if (e->enabled) into.push_back(i);
  while (into.size() < n) {
    const int32_t made = PartEmitter_Create(system);
    if (made == -1) return;
    into.push_back(made);
  }
  for (size_t k = 0; k < n; ++k) {
    // Pairs from the end of the list, the same order as Instantiate. A disabled or missing asset
    // emitter still uses up its position k, so the other pairs do not shift.
    const PartEmitter* from = bw::Draw_PartEmitterAssetGet(a->emitters[n - 1 - k]);
    if (from == nullptr || !from->enabled) continue;
    // Takes a corner and a size, not two corners: edges -20 and 20 with x at 100 give left 80 and
    // width 40. The asset's mode, delay and interval play no part, so a streaming emitter also
    // fires just once.
    PartEmitter_EmitInRegion(system, into[k], from->xmin + x, from->ymin + y,
                                 from->xmax - from->xmin, from->ymax - from->ymin, from->shape,
                                 from->distribution, from->type, from->number);
  }
}
