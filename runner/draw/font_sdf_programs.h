#pragma once
// The GLSL programs of the three distance-field font shaders that a game data file carries as
// "__vx_sdf_shader", "__vx_sdf_effect_shader" and "__vx_sdf_blur_shader". Glyph images hold
// distances with the outline at 0.5 and larger values inside; thresholds come as uniforms.

extern const char kFontSdfVertex[];       // shared by the three
extern const char kFontSdfPlainPixel[];   // the glyph's core in the vertex colour
extern const char kFontSdfEffectPixel[];  // core, outline and glow
extern const char kFontSdfBlurPixel[];    // the soft drop shadow
