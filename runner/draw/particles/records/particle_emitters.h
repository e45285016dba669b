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
int32_t Draw_PartEmitterCreate(int32_t system);
// The defaults restored; its particles stay and the draining flag is cleared.
void Draw_PartEmitterClear(int32_t system, int32_t emitter);
// No longer exists; its particles live on (drawn and updated) and the slot is freed once none
// remain.
void Draw_PartEmitterDestroy(int32_t system, int32_t emitter);
void Draw_PartEmitterDestroyAll(int32_t system);
// Deletes every emitter record (callers free the particles first with Draw_ParticlesClear).
void Draw_PartSystemFreeEmitters(int32_t system);
bool Draw_PartEmitterExists(int32_t system, int32_t emitter);
// The emitter in that slot (existing, draining or free), null when outside the slots.
PartEmitter* Draw_PartEmitterGet(int32_t system, int32_t emitter);
// The process-wide count of emitters created and not yet destroyed.
int32_t Draw_PartEmitterCountLive();

// ---- emitter settings ----
void Draw_PartEmitterSetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin,
                               float ymax, int32_t shape, int32_t distribution);
// Stores type and number (the emitter streams from then on); tests only the system and the
// slot range, each failure noted on the main console.
void Draw_PartEmitterStream(int32_t system, int32_t emitter, int32_t type, float number);
// Emits now over the emitter's region, when it exists and is enabled.
void Draw_PartEmitterBurst(int32_t system, int32_t emitter, int32_t type, float number);
void Draw_PartEmitterSetDelay(int32_t system, int32_t emitter, float min, float max, int32_t unit);
void Draw_PartEmitterSetInterval(int32_t system, int32_t emitter, float min, float max,
                                 int32_t unit);
void Draw_PartEmitterEnable(int32_t system, int32_t emitter, bool enabled);
void Draw_PartEmitterSetRelative(int32_t system, int32_t emitter, bool relative);
// A countdown drawn from the range and unit.
void Draw_PartEmitterRerollDelay(PartEmitter& e);
// The delay and stream timers of one step (run by the system's step after its particles).
void Draw_PartEmitterStepTimers(int32_t system, int32_t emitter);

// ---- emission ----
// Particles of the type at random points of the region, into the emitter's list.
void Draw_PartEmitterEmitInRegion(int32_t system, int32_t emitter, float left, float top,
                                  float width, float height, int32_t shape, int32_t distribution,
                                  int32_t type, float number);
// A random value in [min, max] by the distribution; min when max is not above it.
float Draw_ParticleRandomInRange(float min, float max, int32_t distribution);
// Appends count particles of the type at (x, y) to the emitter's list; with a colour given they
// take that single colour from their first update on. A type that does not exist adds none.
void Draw_ParticleSpawn(int32_t system, int32_t emitter, float x, float y, int32_t type,
                        int32_t count, bool colourGiven, uint32_t colour);
void Draw_ParticleUpdateColour(Particle& p);
// Particles at (x, y) in the system's space, in its first enabled existing emitter (one is made
// when there is none); failures are noted on the main console.
void Draw_ParticlesCreate(int32_t system, float x, float y, int32_t type, int32_t number);
void Draw_ParticlesCreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                                int32_t number);
// Every particle of every emitter slot freed; capacities and counts 0.
void Draw_ParticlesClear(int32_t system);
// Live particles of all emitter slots (existing, draining or disabled); 0 for an invalid system.
int32_t Draw_ParticlesCount(int32_t system);
}  // namespace bw
