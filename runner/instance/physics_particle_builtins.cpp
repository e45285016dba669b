// The particle built-ins: system settings, single particles, groups, region deletes, data
// export and drawing.

#include <cmath>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_services.h"
#include "runner/base/draw_state.h"
#include "runner/draw/shapes.h"
#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_builtins_support.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

using namespace physics_builtins;

namespace {

// The current world, or null after "<name>() The current room does not have ...".
PhysicsWorld* PhysicsParticleWorld(const char* name) {
  // The lookup gives null both when there is no current room and when the room has no physics
  // world, so one report covers the two cases.
  PhysicsWorld* w = Instance_PhysicsWorldCurrent();
  if (w == nullptr) Runtime_ReportError("%s() %s", name, kNoWorld);
  return w;
}

// Turns a script's group index into its record in two hops: index to groupTable cell, cell to
// position in particles.groups. A cell of -1 marks a freed index and yields null, as does an index
// outside the table. The pointer goes straight into the groups vector, so it must not be kept
// across EndParticleGroup, which appends to that vector.
PhysicsParticleGroup* Group(PhysicsWorld* w, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(w->groupTable.size())) return nullptr;
  const int32_t g = w->groupTable[static_cast<size_t>(index)];
  return g < 0 ? nullptr : &w->particles.groups[static_cast<size_t>(g)];
}

// Statistics of a group's particles (metres).
struct GroupStats {
  // Everything here is in world units and radians; the built-ins that report a position or speed
  // divide by the world's scale themselves.
  float mass = 0, inertia = 0, angularVelocity = 0;
  b2Vec2 centre{0, 0}, velocity{0, 0};
};
// Needs two passes, because inertia and spin are measured about the centre that the first pass
// finds. Particles share one mass, so the plain mean is the centre of mass. With mass 4 at x = 0
// and x = 2, moving at y speeds -1 and 1, the centre is 1, the inertia 4 + 4 = 8, the angular sum
// 8 and the angular velocity 1.
GroupStats Stats(const PhysicsParticles& ps, const PhysicsParticleGroup& g) {
  GroupStats s;
  const int32_t n = g.last - g.first;
  // An empty run returns all zeros here, before the divisions by n.
  if (n <= 0) return s;
  const float m = ps.ParticleMass();
  for (int32_t i = g.first; i < g.last; ++i) {
    s.centre += ps.particles[static_cast<size_t>(i)].position;
    s.velocity += ps.particles[static_cast<size_t>(i)].velocity;
  }
  s.centre *= 1.0f / static_cast<float>(n);
  s.velocity *= 1.0f / static_cast<float>(n);
  s.mass = m * static_cast<float>(n);
  float angular = 0;
  for (int32_t i = g.first; i < g.last; ++i) {
    const PhysicsParticle& p = ps.particles[static_cast<size_t>(i)];
    const b2Vec2 r = p.position - s.centre;
    // Particles count as point masses: their own radius adds nothing, so a lone particle has zero
    // inertia.
    s.inertia += m * b2Dot(r, r);
    angular += m * b2Cross(r, p.velocity - s.velocity);
  }
  // Zero inertia means one particle or several at the same spot; the spin is then reported as 0
  // instead of dividing by zero.
  s.angularVelocity = s.inertia > 0 ? angular / s.inertia : 0;
  return s;
}

// Marks every particle inside the shape (placed by xf) for removal.
void DeleteInside(PhysicsWorld* w, const b2Shape& shape, const b2Transform& xf) {
  // Marking leaves the array as it is, so indexes and group ranges stay valid until RemoveMarked
  // runs at the start of the next particle step. The test uses the particle's centre, so one that
  // merely overlaps the edge is kept.
  for (PhysicsParticle& p : w->particles.particles)
    if (shape.TestPoint(xf, p.position)) p.flags |= PhysicsParticles::kZombie;
}

// Box2D polygons take three to eight vertices, hence the cap at 8 and the separate branch for
// shorter lists, which yields a box of half size 1 in world units.
b2PolygonShape PolygonOf(const std::vector<b2Vec2>& points) {
  b2PolygonShape poly;
  if (points.size() >= 3)
    poly.Set(points.data(), static_cast<int32>(std::min<size_t>(points.size(), 8)));
  else
    poly.SetAsBox(1, 1);
  return poly;
}

// Byte 0 goes lowest, which mirrors how physics_particle_create splits a colour: {0x10, 0x20,
// 0x30, 0xFF} packs to 0xFF302010. ExportRange packs the same bytes in another order, so the two
// are not interchangeable.
uint32_t PackColour(const uint8_t c[4]) {
  return static_cast<uint32_t>(c[3]) << 24 | static_cast<uint32_t>(c[2]) << 16 |
         static_cast<uint32_t>(c[1]) << 8 | c[0];
}

// Writes the particles of [first, last) back to back, each with the values whose bits are set in
// fields, in ascending bit order. With fields = 3 a particle gives flags, x and y; with 31 it
// gives seven values. No count or header is written, so a reader must know the range and the mask.
void ExportRange(PhysicsWorld* w, IBuffer* buffer, int32_t first, int32_t last, uint32_t fields) {
  // The value returned here is handed back to Seek after the loop, so that writing does not leave
  // the buffer's position past the exported data.
  const int32_t start = buffer->Seek(1, 0);
  const float k = 1 / w->scale;
  auto write = [&](int32_t type, double v) {
    RValue value;
    // Values travel as reals, and a double holds any 32-bit integer exactly, so flags and packed
    // colours lose nothing on the way.
    RValue_InitReal(&value, v);
    buffer->Write(type, value);
  };
  constexpr int32_t kU32 = 5, kS32 = 6, kF32 = 8;
  for (int32_t i = first; i < last; ++i) {
    const PhysicsParticle& p = w->particles.particles[static_cast<size_t>(i)];
    if (fields & 1) write(kU32, p.flags);
    if (fields & 2) {
      write(kF32, p.position.x * k);
      write(kF32, p.position.y * k);
    }
    if (fields & 4) {
      write(kF32, p.velocity.x * k);
      write(kF32, p.velocity.y * k);
    }
    // Here byte 0 lands in bits 16 to 23: {0x10, 0x20, 0x30, 0xFF} is exported as 0xFF102030.
    if (fields & 8)
      write(kU32, static_cast<uint32_t>(p.colour[3]) << 24 | static_cast<uint32_t>(p.colour[0]) << 16 |
                      static_cast<uint32_t>(p.colour[1]) << 8 | p.colour[2]);
    // The stored value is 64 bits wide; the export keeps its low 32.
    if (fields & 16) write(kS32, static_cast<int32_t>(p.userData));
  }
  buffer->Seek(0, start);
}

// Reports a bad index itself, so callers just test for null and stop.
IBuffer* BufferOrReport(const RValue* args, int i) {
  IBuffer* b = Buffer_Get(Arg_GetInt32(args, i));
  if (b == nullptr) Runtime_ReportError("Illegal Buffer Index");
  return b;
}

// A particle with no flags passes whatever mask is given; otherwise it must share at least one bit
// with the mask. Flags 0x20 pass a mask of 0x60 but not one of 0x40. Category 0 selects all
// categories.
bool Selected(const PhysicsParticle& p, uint32_t flags, int32_t category) {
  return (p.flags == 0 || (p.flags & flags) != 0) &&
         (category == 0 || static_cast<int32_t>(p.userData) == category);
}

// Each selected particle as the sprite frame's rectangle (two triangles) in its colour.
void Draw(PhysicsWorld* w, const RValue* args, bool ext) {
  const uint32_t flags = Arg_GetUInt32(args, 0);
  const int32_t category = Arg_GetInt32(args, 1);
  CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 2));
  // Leaving here is fine for the draw state, since the colour has not been touched yet.
  if (sprite == nullptr || sprite->frameCount <= 0) return;
  const float xscale = ext ? Arg_GetFloat(args, 4) : 1, yscale = ext ? Arg_GetFloat(args, 5) : 1;
  const float a = ext ? Arg_GetFloat(args, 6) * kPhysicsPi / 180 : 0;
  const float width = static_cast<float>(std::max(sprite->width, 1));
  const float height = static_cast<float>(std::max(sprite->height, 1));
  // Corners are offsets from the particle in room units, with the sprite's origin at zero. For
  // width 32, x origin 16 and x scale 2, the left edge is -32 and the right edge is -32 + 64 = 32.
  const float x0 = -static_cast<float>(sprite->xOrigin) * xscale, y0 = -static_cast<float>(sprite->yOrigin) * yscale;
  b2Vec2 corners[4] = {{x0, y0}, {x0 + width * xscale, y0}, {x0 + width * xscale, y0 + height * yscale},
                       {x0, y0 + height * yscale}};
  // The corners are turned once, ahead of the particle loop, and tiny angles skip the work. As y
  // grows downwards, a positive angle turns anticlockwise on screen: at 90 degrees (1, 0) becomes
  // (0, -1).
  if (std::fabs(a) >= 0.001f) {
    const float c = std::cos(a), s = std::sin(a);
    for (b2Vec2& v : corners) v = b2Vec2(v.x * c + v.y * s, -v.x * s + v.y * c);
  }
  // The loop sets a colour per particle, so the caller's colour is kept and put back at the end.
  const uint32_t saved = Draw_GetColour();
  const float k = 1 / w->scale;
  for (const PhysicsParticle& p : w->particles.particles) {
    if (!Selected(p, flags, category)) continue;
    Draw_SetColour(PackColour(p.colour));
    // The position is converted to room units before the corners are added, because the corners
    // are already in room units and must not be scaled.
    const b2Vec2 at = k * p.position;
    const b2Vec2 c0 = at + corners[0], c1 = at + corners[1], c2 = at + corners[2], c3 = at + corners[3];
    // The two triangles share the diagonal from c0 to c2, which together cover the quad.
    Draw_Triangle(c0.x, c0.y, c1.x, c1.y, c2.x, c2.y, false);
    Draw_Triangle(c0.x, c0.y, c2.x, c2.y, c3.x, c3.y, false);
  }
  Draw_SetColour(saved);
}

}  // namespace

// Opens a built-in's body: declares w and ps and returns from the built-in when there is no world.
// A built-in that must answer something in that case has to set its result before this line. The
// void cast keeps bodies that do not use ps free of warnings.
#define BW_PARTICLE_WORLD(name)           \
  PhysicsWorld* w = PhysicsParticleWorld(name);      \
  if (w == nullptr) return;               \
  PhysicsParticles& ps = w->particles;    \
  (void)ps;

// The result is the particle's position in the array, or -1 once a non-zero maxCount is reached.
// It is not a lasting handle: when particle 2 is removed at a step, the one at index 5 moves to 4.
BW_PHYSICS_BUILTIN(physics_particle_create) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_create")
  PhysicsParticle p;
  p.flags = Arg_GetUInt32(args, 0);
  // Script values are in room units and the solver works in world units, so positions and speeds
  // are multiplied by scale on the way in and divided on the way out.
  p.position.Set(Arg_GetFloat(args, 1) * w->scale, Arg_GetFloat(args, 2) * w->scale);
  p.velocity.Set(Arg_GetFloat(args, 3) * w->scale, Arg_GetFloat(args, 4) * w->scale);
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 5));
  p.colour[0] = colour & 0xFF;
  p.colour[1] = (colour >> 8) & 0xFF;
  p.colour[2] = (colour >> 16) & 0xFF;
  // Maps 0..1 to a byte, dropping the fraction: 0.5 gives 127. Nothing is clamped, so 1.5 becomes
  // 382 and wraps to 126.
  p.colour[3] = static_cast<uint8_t>(static_cast<int32_t>(Arg_GetFloat(args, 6) * 255));
  p.userData = Arg_GetInt32(args, 7);
  Value_ResultSetReal(result, ps.Create(p));
}
BW_PHYSICS_BUILTIN(physics_particle_delete) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_delete")
  const int32_t i = Arg_GetInt32(args, 0);
  // An index out of range is ignored without a report. A valid one is marked, and the particle
  // still counts until the next step.
  if (i >= 0 && i < static_cast<int32_t>(ps.particles.size()))
    ps.particles[static_cast<size_t>(i)].flags |= PhysicsParticles::kZombie;
}
BW_PHYSICS_BUILTIN(physics_particle_delete_region_circle) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_delete_region_circle")
  b2CircleShape circle;
  circle.m_radius = Arg_GetFloat(args, 2) * w->scale;
  const b2Transform xf(b2Vec2(Arg_GetFloat(args, 0) * w->scale, Arg_GetFloat(args, 1) * w->scale), b2Rot(0));
  DeleteInside(w, circle, xf);
}
BW_PHYSICS_BUILTIN(physics_particle_delete_region_box) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_delete_region_box")
  b2PolygonShape box;
  // SetAsBox takes half sizes, so an argument of 10 clears a strip 20 room units wide, centred on
  // the given point.
  box.SetAsBox(Arg_GetFloat(args, 2) * w->scale, Arg_GetFloat(args, 3) * w->scale);
  const b2Transform xf(b2Vec2(Arg_GetFloat(args, 0) * w->scale, Arg_GetFloat(args, 1) * w->scale), b2Rot(0));
  DeleteInside(w, box, xf);
}
BW_PHYSICS_BUILTIN(physics_particle_delete_region_poly) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_delete_region_poly")
  CDS_List* list = DsList_Get(Arg_GetInt32(args, 0));
  if (list == nullptr || list->Size() <= 0) return;
  std::vector<b2Vec2> points;
  // The list holds x and y in turn. The i + 1 test drops an unpaired last value, so seven items
  // make three points.
  for (int32_t i = 0; i + 1 < list->Size() && points.size() < 8; i += 2)
    points.emplace_back(static_cast<float>(RValue_ToReal(list->GetItem(i))) * w->scale,
                        static_cast<float>(RValue_ToReal(list->GetItem(i + 1))) * w->scale);
  const b2PolygonShape poly = PolygonOf(points);
  // The points are already in world coordinates, so the transform is the identity.
  DeleteInside(w, poly, b2Transform(b2Vec2(0, 0), b2Rot(0)));
}
BW_PHYSICS_BUILTIN(physics_particle_set_flags) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_set_flags")
  const int32_t i = Arg_GetInt32(args, 0);
  // The whole flag word is replaced, so a removal mark set since the last step is lost unless the
  // new value includes it.
  if (i >= 0 && i < static_cast<int32_t>(ps.particles.size()))
    ps.particles[static_cast<size_t>(i)].flags = Arg_GetUInt32(args, 1);
}
BW_PHYSICS_BUILTIN(physics_particle_set_category_flags) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_set_category_flags")
  const int32_t category = Arg_GetInt32(args, 0);
  // Read once before the loop; as above, the new value replaces each matching particle's flags
  // instead of being added to them.
  const uint32_t flags = Arg_GetUInt32(args, 1);
  for (PhysicsParticle& p : ps.particles)
    if (category == 0 || static_cast<int32_t>(p.userData) == category) p.flags = flags;
}
BW_PHYSICS_BUILTIN(physics_particle_draw) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particles_draw")
  Draw(w, args, false);
}
BW_PHYSICS_BUILTIN(physics_particle_draw_ext) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particles_draw")
  Draw(w, args, true);
}
BW_PHYSICS_BUILTIN(physics_particle_count) {
  BW_PHYSICS_UNUSED;
  // Set before the world check, so -1 means there is no world while 0 means a world without
  // particles.
  Value_ResultSetReal(result, -1);
  BW_PARTICLE_WORLD("physics_particle_count")
  Value_ResultSetReal(result, static_cast<double>(ps.particles.size()));
}
BW_PHYSICS_BUILTIN(physics_particle_get_data) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  BW_PARTICLE_WORLD("physics_particle_data")
  if (IBuffer* b = BufferOrReport(args, 0))
    ExportRange(w, b, 0, static_cast<int32_t>(ps.particles.size()), Arg_GetUInt32(args, 1));
}
BW_PHYSICS_BUILTIN(physics_particle_get_data_particle) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  BW_PARTICLE_WORLD("physics_particle_get_data_particle")
  const int32_t i = Arg_GetInt32(args, 0);
  IBuffer* b = BufferOrReport(args, 1);
  // The field mask is optional here. Without it the mask is 0 and nothing is written for the
  // particle.
  if (b != nullptr && i >= 0 && i < static_cast<int32_t>(ps.particles.size()))
    ExportRange(w, b, i, i + 1, argc > 2 ? Arg_GetUInt32(args, 2) : 0);
}

// Just fills in the pending definition; no particle exists until physics_particle_group_end. Shape
// calls in between set groupShape, and this call leaves any earlier shape in place.
BW_PHYSICS_BUILTIN(physics_particle_group_begin) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_begin")
  PhysicsWorld::GroupDefinition& d = w->groupDef;
  const float s = w->scale;
  d.particleFlags = Arg_GetUInt32(args, 0);
  d.groupFlags = Arg_GetUInt32(args, 1);
  d.position.Set(Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s);
  // Room angles turn the opposite way to the library's in these coordinates, hence the minus, as
  // in BindFixture.
  d.angle = -Arg_GetFloat(args, 4) * kPhysicsPi / 180;
  d.linearVelocity.Set(Arg_GetFloat(args, 5) * s, Arg_GetFloat(args, 6) * s);
  d.angularVelocity = Arg_GetFloat(args, 7) * kPhysicsPi / 180;
  const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(args, 8));
  d.colour[0] = colour & 0xFF;
  d.colour[1] = (colour >> 8) & 0xFF;
  d.colour[2] = (colour >> 16) & 0xFF;
  d.colour[3] = static_cast<uint8_t>(static_cast<int32_t>(Arg_GetFloat(args, 9) * 255));
  d.strength = Arg_GetFloat(args, 10);
  d.userData = Arg_GetInt32(args, 11);
}
BW_PHYSICS_BUILTIN(physics_particle_group_circle) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_circle")
  auto circle = std::make_unique<b2CircleShape>();
  // A negative radius is taken by its size.
  circle->m_radius = std::fabs(Arg_GetFloat(args, 0) * w->scale);
  w->groupShape = std::move(circle);
  // Starting a new shape drops points gathered for an earlier polygon.
  w->groupPoints.clear();
}
BW_PHYSICS_BUILTIN(physics_particle_group_box) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_box")
  float hw = Arg_GetFloat(args, 0), hh = Arg_GetFloat(args, 1);
  // Zero half sizes are replaced by 1 room unit, since a box with no extent is not a usable
  // polygon.
  if (hw == 0) hw = 1;
  if (hh == 0) hh = 1;
  auto box = std::make_unique<b2PolygonShape>();
  box->SetAsBox(hw * w->scale, hh * w->scale);
  w->groupShape = std::move(box);
  w->groupPoints.clear();
}
BW_PHYSICS_BUILTIN(physics_particle_group_polygon) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_polygon")
  auto poly = std::make_unique<b2PolygonShape>();
  // The polygon starts without vertices. Points collect in groupPoints and are handed over in one
  // go by EndParticleGroup, because Box2D builds the hull from the full set.
  poly->m_count = 0;
  w->groupShape = std::move(poly);
  w->groupPoints.clear();
}
BW_PHYSICS_BUILTIN(physics_particle_group_add_point) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_add_point")
  if (w->groupShape == nullptr || w->groupShape->GetType() != b2Shape::e_polygon || w->groupPoints.size() >= 8)
    return;
  // Points are relative to the group's position and angle, which are applied when the group is
  // filled. Calls after the eighth point, or with no polygon pending, do nothing.
  w->groupPoints.emplace_back(Arg_GetFloat(args, 0) * w->scale, Arg_GetFloat(args, 1) * w->scale);
}
BW_PHYSICS_BUILTIN(physics_particle_group_end) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_end")
  Value_ResultSetReal(result, w->EndParticleGroup());
}
BW_PHYSICS_BUILTIN(physics_particle_group_join) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_join")
  const int32_t a = Arg_GetInt32(args, 0), b = Arg_GetInt32(args, 1);
  // JoinParticleGroups uses both indexes unchecked, so dead or equal ones must be stopped here;
  // joining a group to itself would free its only index.
  if (Group(w, a) == nullptr || Group(w, b) == nullptr || a == b) return;
  w->JoinParticleGroups(a, b);
}
BW_PHYSICS_BUILTIN(physics_particle_group_delete) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_group_delete")
  const int32_t index = Arg_GetInt32(args, 0);
  PhysicsParticleGroup* g = Group(w, index);
  if (g == nullptr) return;
  for (int32_t i = g->first; i < g->last; ++i) ps.particles[static_cast<size_t>(i)].flags |= PhysicsParticles::kZombie;
  // The index is free for a new group at once, although the marked particles remain until the next
  // step. Their group field refers to the record and not to this cell, so reuse does not mix the
  // two groups.
  w->groupTable[static_cast<size_t>(index)] = -1;
}
BW_PHYSICS_BUILTIN(physics_particle_group_count) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  BW_PARTICLE_WORLD("physics_particle_group_count")
  const PhysicsParticleGroup* g = Group(w, Arg_GetInt32(args, 0));
  // An unknown group counts as 0, while -1 is left for a missing world.
  Value_ResultSetReal(result, g != nullptr ? g->last - g->first : 0);
}
BW_PHYSICS_BUILTIN(physics_particle_group_get_data) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  BW_PARTICLE_WORLD("physics_particle_group_get_data")
  const PhysicsParticleGroup* g = Group(w, Arg_GetInt32(args, 0));
  IBuffer* b = BufferOrReport(args, 1);
  if (b != nullptr && g != nullptr && g->last > g->first) ExportRange(w, b, g->first, g->last, Arg_GetUInt32(args, 2));
}

// Defines one getter per statistic; expr may use st, g, w and ps. The figures are worked out anew
// from the particles on each call, so the cost grows with the group. A missing group answers 0 and
// a missing world -1.
#define BW_GROUP_STAT(name, expr)                                   \
  BW_PHYSICS_BUILTIN(name) {                                        \
    BW_PHYSICS_UNUSED;                                              \
    Value_ResultSetReal(result, -1);                                     \
    BW_PARTICLE_WORLD(#name)                                        \
    const PhysicsParticleGroup* g = Group(w, Arg_GetInt32(args, 0)); \
    if (g == nullptr) return Value_ResultSetReal(result, 0);             \
    const GroupStats st = Stats(ps, *g);                    \
    (void)st;                                                       \
    Value_ResultSetReal(result, (expr));                                 \
  }
// Mass and inertia are returned in world units; the lengths and speeds below are divided by scale.
BW_GROUP_STAT(physics_particle_group_get_mass, st.mass)
BW_GROUP_STAT(physics_particle_group_get_inertia, st.inertia)
BW_GROUP_STAT(physics_particle_group_get_centre_x, st.centre.x / w->scale)
BW_GROUP_STAT(physics_particle_group_get_centre_y, st.centre.y / w->scale)
BW_GROUP_STAT(physics_particle_group_get_vel_x, st.velocity.x / w->scale)
BW_GROUP_STAT(physics_particle_group_get_vel_y, st.velocity.y / w->scale)
BW_GROUP_STAT(physics_particle_group_get_ang_vel, st.angularVelocity * 180 / kPhysicsPi)
BW_GROUP_STAT(physics_particle_group_get_x, g->position.x / w->scale)
BW_GROUP_STAT(physics_particle_group_get_y, g->position.y / w->scale)
BW_GROUP_STAT(physics_particle_group_get_angle, g->angle * 180 / kPhysicsPi)
BW_GROUP_STAT(physics_particle_get_group_flags, static_cast<double>(g->groupFlags))
#undef BW_GROUP_STAT

BW_PHYSICS_BUILTIN(physics_particle_set_group_flags) {
  BW_PHYSICS_UNUSED;
  BW_PARTICLE_WORLD("physics_particle_set_group_flags")
  if (PhysicsParticleGroup* g = Group(w, Arg_GetInt32(args, 0))) g->groupFlags = Arg_GetUInt32(args, 1);
}

// The reported name is passed separately because it differs from the function's own.
#define BW_SYSTEM_GET(fn, name, expr)  \
  BW_PHYSICS_BUILTIN(fn) {             \
    BW_PHYSICS_UNUSED;                 \
    Value_ResultSetReal(result, -1);        \
    BW_PARTICLE_WORLD(name)            \
    Value_ResultSetReal(result, (expr));    \
  }
// Radius is the one length among these settings, so it alone is converted by scale.
BW_SYSTEM_GET(physics_particle_get_max_count, "physics_particle_max_count", ps.maxCount)
BW_SYSTEM_GET(physics_particle_get_radius, "physics_particle_radius", ps.radius / w->scale)
BW_SYSTEM_GET(physics_particle_get_density, "physics_particle_density", ps.density)
BW_SYSTEM_GET(physics_particle_get_damping, "physics_particle_damping", ps.damping)
BW_SYSTEM_GET(physics_particle_get_gravity_scale, "physics_particle_gravity_scale", ps.gravityScale)
#undef BW_SYSTEM_GET

#define BW_SYSTEM_SET(fn, stmt)        \
  BW_PHYSICS_BUILTIN(fn) {             \
    BW_PHYSICS_UNUSED;                 \
    BW_PARTICLE_WORLD(#fn)             \
    stmt;                              \
  }
BW_SYSTEM_SET(physics_particle_set_max_count, ps.maxCount = std::max(0, Arg_GetInt32(args, 0)))
BW_SYSTEM_SET(physics_particle_set_radius, ps.radius = Arg_GetFloat(args, 0) * w->scale)
BW_SYSTEM_SET(physics_particle_set_density, ps.density = Arg_GetFloat(args, 0))
BW_SYSTEM_SET(physics_particle_set_damping, ps.damping = Arg_GetFloat(args, 0))
BW_SYSTEM_SET(physics_particle_set_gravity_scale, ps.gravityScale = Arg_GetFloat(args, 0))
#undef BW_SYSTEM_SET
#undef BW_PARTICLE_WORLD

}  // namespace bw
