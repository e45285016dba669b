#version 330 core
// shPixelRender: palette swap, tint, alpha and the darkness-and-lights of the dungeon rooms.
// Alpha: the texel's alpha times the Alpha uniform; the draw alpha does not count.
//
// Palette: the palette sprite's frame holds the source colours in its first column and one
// replacement column per palette; a texel whose colour is found in the first column takes the
// colour of the same row in column u_paletteId. u_Uvs' corner already sits on a texel centre.
// Tint: a colour of 0 or more replaces the texel's colour (a flash); -3 on every channel
// inverts it (the shock flash), -2 turns it into a dim violet grey (the curse).
// Lighting: a pixel belongs to the room whose rectangle holds it (room 1's rectangle is only
// current while a lit room is scrolled into). In a lit room its colour is scaled by the room's base colour plus the
// room's 48 point lights and the hero's light, whose radii are strengths in units of
// kPixelsPerRadius room pixels; Lighting_Status.y = 0 keeps only the base colour
// (the ceiling). A light of colour 0 or radius 0 is off: the runtime hands each room's lights
// over as light lists, only those that are on, with their number in Lighting_LightsOn0/1, so the
// slots that are off are not evaluated. The switches are written in as constants for each draw:
// a draw with the lighting off, or in no lit room, runs without the lighting code at all.
#pragma bw_switches Lighting_Status Lighting_RoomStatus PaletteStatus Color_Status
#pragma bw_light_list Lighting_LightsOn0 Lighting_LightArray_Pos0 Lighting_LightArray_RGB0
#pragma bw_light_list Lighting_LightsOn1 Lighting_LightArray_Pos1 Lighting_LightArray_RGB1
uniform sampler2D bw_BaseTexture;
uniform sampler2D u_palTexture;

uniform ivec2 Lighting_Status;
uniform ivec2 Lighting_RoomStatus;
uniform vec4 Lighting_RoomBoundary0;
uniform vec4 Lighting_RoomBoundary1;
uniform vec4 Lighting_RoomRGB0;
uniform vec4 Lighting_RoomRGB1;
uniform vec3 Lighting_LightArray_Pos0[48];
uniform vec3 Lighting_LightArray_Pos1[48];
uniform vec3 Lighting_LightArray_RGB0[48];
uniform vec3 Lighting_LightArray_RGB1[48];
uniform int Lighting_LightsOn0;
uniform int Lighting_LightsOn1;
uniform vec3 Lighting_Tavin_Pos;
uniform vec3 Lighting_Tavin_RGB;
uniform float Alpha;
uniform int PaletteStatus;
uniform vec2 u_pixelSize;
uniform vec4 u_Uvs;
uniform float u_paletteId;
uniform int Color_Status;
uniform vec4 Color_Tint;

in vec4 v_Colour;
in vec2 v_Texcoord;
in vec2 v_RoomPos;
out vec4 o_Colour;

// The longest palette column searched; palettes are short strips.
const int kPaletteRows = 64;
// Colours of 8-bit sources match within half a step.
const float kPaletteMatch = 0.5 / 255.0;

// A software rasteriser runs both sides of every branch, even one all its pixels skip, but it
// leaves a loop as soon as none of its pixels go on: what a uniform switches off is written as a
// loop that it ends before the first pass (PaletteStatus here, the lights' switches below).
vec3 PaletteSwap(vec3 c) {
  float x0 = u_Uvs.x;
  float x = u_Uvs.x + u_paletteId * u_pixelSize.x;
  float y = u_Uvs.y;
  for (int i = 0; PaletteStatus != 0 && i < kPaletteRows && y < u_Uvs.w; ++i) {
    vec3 source = texture(u_palTexture, vec2(x0, y)).rgb;
    if (all(lessThan(abs(source - c), vec3(kPaletteMatch)))) return texture(u_palTexture, vec2(x, y)).rgb;
    y += u_pixelSize.y;
  }
  return c;
}

vec3 Tint(vec3 c) {
  if (Color_Tint.r <= -2.5) return vec3(1.0) - c;
  if (Color_Tint.r <= -1.5) return vec3(dot(c, vec3(0.299, 0.587, 0.114))) * vec3(0.55, 0.4, 0.7);
  return Color_Tint.rgb;
}

bool InRect(vec4 r) {
  return v_RoomPos.x >= r.x && v_RoomPos.y >= r.y && v_RoomPos.x <= r.z + 1.0 && v_RoomPos.y <= r.w + 1.0;
}

// A light's radius is the strength the scripts give it (about 0.5 for a spark, 1.8 for a
// torch, 3 for the hero's brightest lamp), not a length: each unit reaches this many room
// pixels. Read as pixels, a torch would light a pool a pixel or two across in a black room.
const float kPixelsPerRadius = 48.0;

// A light adds its colour fully at its centre, fading to nothing at its reach; one of radius 0
// or less is off, and so is one of colour 0, which adds nothing.
vec3 PointLight(vec3 pos, vec3 rgb) {
  float f = clamp(1.0 - distance(v_RoomPos, pos.xy) / (pos.z * kPixelsPerRadius), 0.0, 1.0);
  return pos.z > 0.0 ? rgb * (f * f) : vec3(0.0);
}

// The base colour of the room the pixel is in, its lights that are on and the hero's. Each room's
// lights are a loop of their own that only its pixels enter: while no room is scrolled into, no
// pixel takes the second loop, and the ceiling (Lighting_Status.y 0) takes neither; the hero's
// light is skipped while it is off (colour 0 or radius 0), as it then adds nothing.
vec3 RoomLight(bool second) {
  vec3 light = second ? Lighting_RoomRGB1.rgb : Lighting_RoomRGB0.rgb;
  bool lights = Lighting_Status.y != 0;
  int count0 = clamp(Lighting_LightsOn0, 0, 48), count1 = clamp(Lighting_LightsOn1, 0, 48);
  for (int i = 0; lights && !second && i < count0; ++i) light += PointLight(Lighting_LightArray_Pos0[i], Lighting_LightArray_RGB0[i]);
  for (int i = 0; lights && second && i < count1; ++i) light += PointLight(Lighting_LightArray_Pos1[i], Lighting_LightArray_RGB1[i]);
  bool hero = lights && Lighting_Tavin_Pos.z > 0.0 && any(notEqual(Lighting_Tavin_RGB, vec3(0.0)));
  for (int i = 0; hero && i < 1; ++i) light += PointLight(Lighting_Tavin_Pos, Lighting_Tavin_RGB);
  return light;
}

void main() {
  vec4 c = texture(bw_BaseTexture, v_Texcoord);
  c.rgb = PaletteSwap(c.rgb);
  // The draw colour tints; the alpha is the texel's times the Alpha uniform alone. The scripts
  // hand this shader its alpha through that uniform and draw through it at a draw alpha of their
  // own (the hero's body at 0.5), which must not make what it draws see-through.
  c.rgb *= v_Colour.rgb;
  if (Color_Status != 0) c.rgb = Tint(c.rgb);
  if (Lighting_Status.x != 0) {
    // The current room's rectangle first; outside both rectangles lies an unlit room being
    // scrolled into: drawn as it is.
    // Each room's lighting is a loop of its own, so that a room that is not lit (a switch of the
    // draw) leaves none of its code in the program.
    bool first = InRect(Lighting_RoomBoundary0);
    bool lit0 = first && Lighting_RoomStatus.x != 0;
    bool lit1 = !first && Lighting_RoomStatus.y != 0 && InRect(Lighting_RoomBoundary1);
    // A clear texel adds nothing to the picture and is left unlit: most of a tile layer is clear.
    vec3 light = vec3(1.0);
    for (int k = 0; lit0 && c.a > 0.0 && k < 1; ++k) light = clamp(RoomLight(false), 0.0, 1.0);
    for (int k = 0; lit1 && c.a > 0.0 && k < 1; ++k) light = clamp(RoomLight(true), 0.0, 1.0);
    c.rgb *= light;
  }
  o_Colour = vec4(c.rgb, c.a * Alpha);
}
