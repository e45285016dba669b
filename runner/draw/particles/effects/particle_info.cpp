// The particle info structs: keys in the order scripts list them, every number a real.
#include "runner/draw/particles/effects/particle_info.h"

#include <cstddef>

#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// A new plain struct in v.
VxObjectBase* NewStruct(RValue* v) {
  // Callers pass values that are not yet initialised, so the flags are cleared before the struct
  // is made. Whatever v held is overwritten without being released; a caller reusing a value must
  // release it first. The returned pointer is the object v refers to.
  v->flags = 0;
  RValue_InitNewStruct(v);
  Struct_InitPlain(v->obj);
  return v->obj;
}

// Stores v as the member name and lets go of the caller's reference.
void Take(VxObjectBase* s, const char* name, RValue* v) {
  // The member is set before the release, while v still keeps its object alive. The caller must
  // not use v afterwards.
  VxObjectBase::SetValue(s, name, v, 0);
  RValue_ReleaseIfRef(v);
}

void PutType(VxObjectBase* s, int32_t index) {
  // A destroyed type is described with a new type's values.
  static const PartType kDefaults;
  const PartType* found = Draw_PartTypeGet(index);
  const PartType& t = found != nullptr ? *found : kDefaults;
  // The index asked for is reported even when the type is gone and the default values follow.
  s->SetReal("ind", index, 0);
  s->SetReal("sprite", t.sprite, 0);
  s->SetReal("frame", t.subimage, 0);
  s->SetBool("animate", t.animate, 0);
  s->SetBool("stretch", t.stretch, 0);
  s->SetBool("random", t.random, 0);
  s->SetReal("shape", t.shape, 0);
  // The table keeps the keys in listing order. The integer fields need their explicit double
  // casts, since a braced initialiser does not accept a run-time int32 as a double; floats widen
  // without one.
  const struct {
    const char* key;
    double value;
  } reals[] = {
      {"size_xmin", t.sizeXMin}, {"size_xmax", t.sizeXMax}, {"size_ymin", t.sizeYMin},
      {"size_ymax", t.sizeYMax}, {"size_xincr", t.sizeXIncrement},
      {"size_yincr", t.sizeYIncrement}, {"size_xwiggle", t.sizeXWiggle},
      {"size_ywiggle", t.sizeYWiggle}, {"xscale", t.xscale}, {"yscale", t.yscale},
      {"life_min", double(t.lifeMin)}, {"life_max", double(t.lifeMax)},
      {"death_type", double(t.deathType)}, {"death_number", double(t.deathNumber)},
      {"step_type", double(t.stepType)}, {"step_number", double(t.stepNumber)},
      {"speed_min", t.speedMin}, {"speed_max", t.speedMax}, {"speed_incr", t.speedIncrement},
      {"speed_wiggle", t.speedWiggle}, {"dir_min", t.directionMin}, {"dir_max", t.directionMax},
      {"dir_incr", t.directionIncrement}, {"dir_wiggle", t.directionWiggle},
      {"grav_amount", t.gravityAmount}, {"grav_dir", t.gravityDirection},
      {"ang_min", t.orientationMin}, {"ang_max", t.orientationMax},
      {"ang_incr", t.orientationIncrement}, {"ang_wiggle", t.orientationWiggle},
  };
  for (const auto& r : reals) s->SetReal(r.key, r.value, 0);
  s->SetBool("ang_relative", t.orientationRelative, 0);
  // The whole 32-bit word is given, including any top byte; a double holds it exactly.
  s->SetReal("color1", t.colour[0], 0);
  s->SetReal("color2", t.colour[1], 0);
  s->SetReal("color3", t.colour[2], 0);
  s->SetReal("alpha1", t.alpha[0], 0);
  s->SetReal("alpha2", t.alpha[1], 0);
  s->SetReal("alpha3", t.alpha[2], 0);
  s->SetBool("additive", t.additive, 0);
}

// Appends the emitter's struct to the array value `list` (made an array on first use).
void AppendEmitter(RValue* list, const PartEmitter& e) {
  // The caller starts the list as the number 0, so the first call finds no array and makes one.
  if (list->Kind() != KIND_ARRAY) Value_ResultSetNewArray(*list, 0);
  RValue v;
  VxObjectBase* s = NewStruct(&v);
  // The length before the append, so the structs are numbered 0, 1, 2 by their place in this list.
  // For a live system that differs from the slot: of three emitters, slot 2 is listed as 0.
  s->SetReal("ind", ArrayValue_Length(list), 0);
  s->SetString("name", e.name != nullptr ? e.name : "", 0);
  s->SetReal("mode", e.mode, 0);
  s->SetReal("number", e.number, 0);
  s->SetBool("relative", e.relative, 0);
  s->SetReal("delay_min", e.delayMin, 0);
  s->SetReal("delay_max", e.delayMax, 0);
  s->SetReal("delay_unit", e.delayUnit, 0);
  s->SetReal("interval_min", e.intervalMin, 0);
  s->SetReal("interval_max", e.intervalMax, 0);
  s->SetReal("interval_unit", e.intervalUnit, 0);
  s->SetReal("xmin", e.xmin, 0);
  s->SetReal("xmax", e.xmax, 0);
  s->SetReal("ymin", e.ymin, 0);
  s->SetReal("ymax", e.ymax, 0);
  s->SetReal("distribution", e.distribution, 0);
  s->SetReal("shape", e.shape, 0);
  s->SetBool("enabled", e.enabled, 0);
  // The type gets a value of its own, which Take then hands over to the emitter's struct.
  RValue type;
  PutType(NewStruct(&type), e.type);
  Take(s, "parttype", &type);
  ArrayValue_Append(list, &v);
  // Released only after the append, so the local reference keeps the struct alive until the array
  // has it.
  RValue_ReleaseIfRef(&v);
}

}  // namespace
}  // namespace bw

// The flag decides whether the index means a live system or an asset, and only that table is
// searched. When nothing is found, result is left untouched.
void bw::PartSystem_GetInfo(RValue& result, int32_t index, bool live) {
  const PartSystem* system = live ? bw::Draw_PartSystemGet(index) : nullptr;
  const PartSystemAsset* asset = live ? nullptr : bw::Draw_PartSystemAssetGet(index);
  if (system == nullptr && asset == nullptr) return;
  // The emitters first, so that the info struct is never left holding a half-built list.
  RValue emitters;
  emitters.flags = 0;
  // Stays the number 0 when no emitter is listed, and is stored like that under "emitters".
  bw::RValue_InitReal(&emitters, 0);
  if (live) {
    // From the last slot to the first: an asset's first emitter sits in the highest slot.
    for (size_t i = system->emitters.size(); i-- > 0;) bw::AppendEmitter(&emitters, *system->emitters[i]);
  } else {
    // Indexes without an asset emitter are skipped, and the numbering of the listed ones stays
    // unbroken.
    for (int32_t e : asset->emitters)
      if (const PartEmitter* from = bw::Draw_PartEmitterAssetGet(e)) bw::AppendEmitter(&emitters, *from);
  }
  // NewStruct overwrites its target, so the old value of result has to be released before it.
  bw::RValue_ReleaseIfRef(&result);
  VxObjectBase* s = bw::NewStruct(&result);
  if (live) {
    // A live system holds no name itself; it takes that of the asset it was made from, or an empty
    // one when its asset index is not in the table.
    const PartSystemAsset* from = bw::Draw_PartSystemAssetGet(system->asset);
    s->SetString("name", from != nullptr ? from->name.c_str() : "", 0);
    s->SetReal("xorigin", system->x, 0);
    s->SetReal("yorigin", system->y, 0);
    s->SetBool("oldtonew", system->oldToNew, 0);
    s->SetBool("global_space", system->globalSpace, 0);
  } else {
    s->SetString("name", asset->name.c_str(), 0);
    s->SetReal("xorigin", asset->originX, 0);
    s->SetReal("yorigin", asset->originY, 0);
    // The same rule that Instantiate uses to set oldToNew, so an asset and a system fresh from it
    // report the same order.
    s->SetBool("oldtonew", asset->drawOrder == 0, 0);
    s->SetBool("global_space", asset->globalSpace, 0);
  }
  // Added last, which also makes it the final key, and gives up the local reference to the list.
  bw::Take(s, "emitters", &emitters);
}
