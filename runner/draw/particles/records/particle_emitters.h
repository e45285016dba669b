#pragma once
// Particle emitters: where particles come from and where they live. Each particle system owns
// an array of emitter slots; an emitter has a region (rectangle, ellipse, diamond or line), a
// way of spreading particles over it, a type and a number, and either streams (emits its
// number every interval) or bursts (once, now or when a delay runs out). Every particle lives in
// the list of the emitter that made it; particles created straight into a system go into one of
// its emitters too. Every routine ignores an invalid system, an emitter index outside the
// slots, or an emitter that does not exist, unless it says otherwise.

#include <cstdint>
#include <vector>

// One particle. Plain values, kept by value in its emitter's flat list and reused slot by slot.
struct Particle {
  bool alive = false;
  int32_t type = 0;
  int32_t age = 0, life = 0;
  float x = 0, y = 0, xprevious = 0, yprevious = 0;
  float speed = 0;
  float direction = 0;  // degrees, counter-clockwise with y up
  float angle = 0;      // drawn angle in degrees
  int32_t colourMode = 0;
  uint32_t colourParams[6] = {};
  uint32_t colour = 0;
  float alpha = 0;
  float sizeX = 0, sizeY = 0;
  int32_t startFrame = 0;
  float frame = 0;
  int32_t seed = 0;  // 0-99999, the phase of every wiggle
  // The angle (radians) it last moved along and its cosine and sine: most particles keep theirs
  // from step to step, and the pair is worked out only when the angle changes.
  float motionAngle = __builtin_nanf(""), motionCos = 1, motionSin = 0;
};

enum PartEmitterMode : int32_t { kEmitStream = 0, kEmitBurst = 1 };
enum PartEmitterShape : int32_t {
  kRegionRectangle = 0,
  kRegionEllipse = 1,
  kRegionDiamond = 2,
  kRegionLine = 3
};
enum PartDistribution : int32_t {
  kDistLinear = 0,
  kDistGaussian = 1,
  kDistInverseGaussian = 2
};
enum PartTimeUnit : int32_t { kPartUnitSeconds = 0, kPartUnitFrames = 1 };

// One emitter: the same record for a live emitter and an emitter of a particle system asset.
// The initialisers are what create and clear restore (the particle list excepted).
struct PartEmitter {
  // The live particles are particles[0 .. count-1] in order of birth; the list grows (to
  // count + new + 100) and never shrinks until the system's particles are cleared.
  std::vector<Particle> particles;
  int32_t count = 0;
  bool exists = false;
  bool draining = false;       // destroyed, particles remain
  const char* name = nullptr;  // an asset emitter's name (owned by the asset), none for scripts'
  bool enabled = true;
  int32_t mode = -1;  // PartEmitterMode; -1 after clearing streams
  float number = 0;
  bool relative = false;  // the number is scaled by the region's area
  double delayMin = 0, delayMax = 0, delayCountdown = 0;
  int32_t delayUnit = kPartUnitFrames;
  double intervalMin = 0, intervalMax = 0, intervalCountdown = 0;
  int32_t intervalUnit = kPartUnitFrames;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t distribution = kDistLinear;
  int32_t shape = kRegionRectangle;
  int32_t type = 0;
};

namespace bw {
// ---- emitter slots ----
// Reuses the first slot that neither exists nor drains, else appends one; -1 for an invalid
// system.
int32_t PartEmitter_Create(int32_t system);
// The defaults restored; its particles stay and the draining flag is cleared.
void PartEmitter_Clear(int32_t system, int32_t emitter);
// No longer exists; its particles live on (drawn and updated) and the slot is freed once none
// remain.
void PartEmitter_Destroy(int32_t system, int32_t emitter);
void PartEmitter_DestroyAll(int32_t system);
// Deletes every emitter record (callers free the particles first with Particles_Clear).
void PartSystem_FreeEmitters(int32_t system);
bool PartEmitter_Exists(int32_t system, int32_t emitter);
// The emitter in that slot (existing, draining or free), null when outside the slots.
PartEmitter* Draw_PartEmitterGet(int32_t system, int32_t emitter);
// The process-wide count of emitters created and not yet destroyed.
int32_t Draw_PartEmitterCountLive();

// ---- emitter settings ----
void PartEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin,
                               float ymax, int32_t shape, int32_t distribution);
// Stores type and number (the emitter streams from then on); tests only the system and the
// slot range, each failure noted on the main console.
void PartEmitter_Stream(int32_t system, int32_t emitter, int32_t type, float number);
// Emits now over the emitter's region, when it exists and is enabled.
void PartEmitter_Burst(int32_t system, int32_t emitter, int32_t type, float number);
void PartEmitter_SetDelay(int32_t system, int32_t emitter, float min, float max, int32_t unit);
void PartEmitter_SetInterval(int32_t system, int32_t emitter, float min, float max,
                                 int32_t unit);
void PartEmitter_Enable(int32_t system, int32_t emitter, bool enabled);
void PartEmitter_SetRelative(int32_t system, int32_t emitter, bool relative);
// A countdown drawn from the range and unit.
void PartEmitter_RerollDelay(PartEmitter& e);
// The delay and stream timers of one step (run by the system's step after its particles).
void Draw_PartEmitterStepTimers(int32_t system, int32_t emitter);

// ---- emission ----
// Particles of the type at random points of the region, into the emitter's list.
void PartEmitter_EmitInRegion(int32_t system, int32_t emitter, float left, float top,
                                  float width, float height, int32_t shape, int32_t distribution,
                                  int32_t type, float number);
// A random value in [min, max] by the distribution; min when max is not above it.
float Particle_RandomInRange(float min, float max, int32_t distribution);
// Appends count particles of the type at (x, y) to the emitter's list; with a colour given they
// take that single colour from their first update on. A type that does not exist adds none.
void Particle_Spawn(int32_t system, int32_t emitter, float x, float y, int32_t type,
                        int32_t count, bool colourGiven, uint32_t colour);
void Particle_UpdateColour(Particle& p);
// Particles at (x, y) in the system's space, in its first enabled existing emitter (one is made
// when there is none); failures are noted on the main console.
void Particles_Create(int32_t system, float x, float y, int32_t type, int32_t number);
void Particles_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                                int32_t number);
// Every particle of every emitter slot freed; capacities and counts 0.
void Particles_Clear(int32_t system);
// Live particles of all emitter slots (existing, draining or disabled); 0 for an invalid system.
int32_t Particles_Count(int32_t system);
}  // namespace bw
