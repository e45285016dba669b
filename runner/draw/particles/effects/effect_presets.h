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

namespace bw {
// Makes the two effect systems when they do not exist and the preset types once per run.
void Effect_EnsureReady();
// The preset of that kind into the system; kinds outside 0-11 do nothing. Sizes: 0 small,
// 2 large, anything else medium.
void Effect_Create(int32_t system, int32_t kind, float x, float y, int32_t size, uint32_t colour);
// Each preset by itself, with Effect_Create's arguments.
void Effect_Explosion(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectRing(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectEllipse(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectFirework(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectSmoke(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectSmokeUp(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectStar(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectSpark(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectFlare(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectCloud(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Draw_EffectRain(int32_t system, float x, float y, int32_t size, uint32_t colour);
void Effect_Snow(int32_t system, float x, float y, int32_t size, uint32_t colour);
// The particles of the two effect systems freed (layers' effect systems are left alone).
void Effect_Clear();
// 1 at 30 frames per second or below; else 30 over the game speed, or over the frames counted
// in the last second when the game falls well behind its speed.
float Effect_SpeedFactor();
}  // namespace bw
struct RoomLayer;
namespace bw {
// The two effect systems' indexes (-1 while not made).
int32_t Draw_EffectSystemBelow();
int32_t Draw_EffectSystemAbove();
// The effect system of a layer of the layer-target room (made on first use); -1 when none can
// be made.
int32_t Draw_EffectLayerSystem(RoomLayer* layer);
// Both effect systems forgotten as well (the system table was emptied).
void Draw_EffectReset();
}  // namespace bw
