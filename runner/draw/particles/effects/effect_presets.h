#pragma once
// The ready-made particle effects: twelve kinds (explosion, ring, ellipse, firework, smoke,
// rising smoke, star, spark, flare, cloud, rain, snow) in three sizes, tinted by a colour. They
// go into one of two persistent effect systems, below the scene (depth 50) and above it (depth
// -15000), or into a layer's own effect system. Speeds, growth, gravity and lives are scaled so
// that an effect lasts the same real time whatever the game speed.

#include <cstdint>

enum EffectKind : int32_t {
  kEffectExplosion = 0,
  kEffectRing,
  kEffectEllipse,
  kEffectFirework,
  kEffectSmoke,
  kEffectSmokeUp,
  kEffectStar,
  kEffectSpark,
  kEffectFlare,
  kEffectCloud,
  kEffectRain,
  kEffectSnow,
};

// Makes the two effect systems when they do not exist and the preset types once per run.
void Effect_EnsureReady();
// The preset of that kind into the system; kinds outside 0-11 do nothing. Sizes: 0 small,
// 2 large, anything else medium.
void Effect_Create(int32_t system, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Each preset by itself, with Effect_Create's arguments.
void Effect_Explosion(int32_t system, float x, float y, int32_t size, uint32_t colour);
namespace bw {
void Effect_Ring(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Ellipse(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Firework(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Smoke(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_SmokeUp(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Star(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Spark(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Flare(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Cloud(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Rain(int32_t system, float x, float y, int32_t size, uint32_t colour);
}  // namespace bw
void Effect_Snow(int32_t system, float x, float y, int32_t size, uint32_t colour);
// The particles of the two effect systems freed (layers' effect systems are left alone).
void Effect_Clear();
// 1 at 30 frames per second or below; else 30 over the game speed, or over the frames counted
// in the last second when the game falls well behind its speed.
float Effect_SpeedFactor();
struct RoomLayer;
namespace bw {
// The two effect systems' indexes (-1 while not made).
int32_t Effect_SystemBelow();
int32_t Effect_SystemAbove();
// The effect system of a layer of the layer-target room (made on first use); -1 when none can
// be made.
int32_t Effect_LayerSystem(RoomLayer* layer);
// Both effect systems forgotten as well (the system table was emptied).
void Effect_Reset();
}  // namespace bw
