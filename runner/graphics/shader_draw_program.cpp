#include "runner/graphics/shader_draw_program.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runner/graphics/device_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/shaders.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

namespace {

constexpr const char kSwitchLine[] = "#pragma bw_switches";
constexpr const char kLightListLine[] = "#pragma bw_light_list";

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Calls f(lineStart, wordsStart, lineEnd) for each line of `text` that starts with `directive`.
template <typename F>
void ForEachLine(const std::string& text, const char* directive, F f) {
  size_t at = 0;
  const size_t length = std::strlen(directive);
  while ((at = text.find(directive, at)) != std::string::npos) {
    const size_t start = at;
    at += length;
    // The directive starts its line (after blanks) and ends at a blank or the line's end.
    size_t back = start;
    while (back > 0 && (text[back - 1] == ' ' || text[back - 1] == '\t')) --back;
    if ((back > 0 && text[back - 1] != '\n') || (at < text.size() && IsNameChar(text[at]))) continue;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    f(start, start + length, end);
    at = end;
  }
}

// The number of components of an integer or boolean scalar or vector type, else 0.
int32_t SwitchComponents(const std::string& type) {
  if (type == "int" || type == "bool") return 1;
  if (type.size() == 5 && (type.compare(0, 4, "ivec") == 0 || type.compare(0, 4, "bvec") == 0) && type[4] >= '2' &&
      type[4] <= '4')
    return type[4] - '0';
  return 0;
}

size_t SkipBlanks(const std::string& s, size_t at) {
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])) != 0) ++at;
  return at;
}

// Blanks within a line: a declaration written in as a constant is one line, so it keeps the text's
// line numbers.
size_t SkipSpaces(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  return at;
}

std::string WordAt(const std::string& s, size_t at) {
  size_t end = at;
  while (end < s.size() && IsNameChar(s[end])) ++end;
  return s.substr(at, end - at);
}

// The words of a directive line from `at` to `end`.
std::vector<std::string> Words(const std::string& text, size_t at, size_t end) {
  std::vector<std::string> words;
  while ((at = SkipBlanks(text, at)) < end) {
    const std::string word = WordAt(text, at);
    if (word.empty()) {
      ++at;
      continue;
    }
    at += word.size();
    words.push_back(word);
  }
  return words;
}

}  // namespace

ShaderDirectives Graphics_ShaderDirectivesRead(const std::string& vertexText, const std::string& pixelText) {
  ShaderDirectives d;
  for (const std::string* text : {&vertexText, &pixelText}) {
    ForEachLine(*text, kSwitchLine, [&](size_t, size_t words, size_t end) {
      for (const std::string& word : Words(*text, words, end)) {
        bool known = false;
        for (const std::string& n : d.switches) known |= n == word;
        if (!known) d.switches.push_back(word);
      }
    });
    ForEachLine(*text, kLightListLine, [&](size_t, size_t words, size_t end) {
      const std::vector<std::string> w = Words(*text, words, end);
      if (w.size() == 3) d.lightLists.push_back({w[0], w[1], w[2]});
      else Value_MainConsolePrintf("A shader's light list names its count, positions and colours, and no more\n");
    });
  }
  return d;
}

std::string Graphics_ShaderDirectivesSpecialise(const std::string& text, const std::vector<std::string>& names,
                                        const std::vector<int32_t>& components, const std::vector<int32_t>& values) {
  std::string out = text;
  for (const char* directive : {kSwitchLine, kLightListLine}) {
    ForEachLine(text, directive, [&](size_t start, size_t, size_t end) {
      for (size_t i = start; i < end; ++i) out[i] = ' ';
    });
  }
  // Declarations, from the last so that the places found stay where they are.
  std::vector<std::pair<size_t, size_t>> spans;  // start, end past ';'
  std::vector<std::string> made;
  for (size_t at = 0; (at = out.find("uniform", at)) != std::string::npos; at += 7) {
    if ((at > 0 && IsNameChar(out[at - 1])) || (at + 7 < out.size() && IsNameChar(out[at + 7]))) continue;
    size_t p = SkipSpaces(out, at + 7);
    const std::string type = WordAt(out, p);
    p = SkipSpaces(out, p + type.size());
    const std::string name = WordAt(out, p);
    p = SkipSpaces(out, p + name.size());
    const int32_t n = SwitchComponents(type);
    if (n == 0 || p >= out.size() || out[p] != ';') continue;
    for (size_t k = 0; k < names.size(); ++k) {
      if (names[k] != name || components[k] != n) continue;
      std::string decl = "const " + type + " " + name + " = " + type + "(";
      for (int32_t c = 0; c < n; ++c) {
        const int32_t v = values[static_cast<size_t>(k) * 4 + static_cast<size_t>(c)];
        if (c > 0) decl += ", ";
        decl += type[0] == 'b' ? (v != 0 ? "true" : "false") : std::to_string(v);
      }
      decl += ");";
      spans.emplace_back(at, p + 1);
      made.push_back(std::move(decl));
    }
  }
  for (size_t i = spans.size(); i-- > 0;) out.replace(spans[i].first, spans[i].second - spans[i].first, made[i]);
  return out;
}

namespace {

// The lights of the shader's list that are on, packed into the program's copy of the list, and
// their number into its count; true when anything changed.
bool PackLightList(const CompiledShader& shader, const CompiledShader::LightList& from, CompiledShader& program,
                   const CompiledShader::LightList& to) {
  const ShaderUniform& pos = shader.uniforms[static_cast<size_t>(from.positions)];
  const ShaderUniform& rgb = shader.uniforms[static_cast<size_t>(from.colours)];
  const bool lists = to.positions >= 0 && to.colours >= 0;
  uint8_t* outPos = lists ? program.uniforms[static_cast<size_t>(to.positions)].data : nullptr;
  uint8_t* outRgb = lists ? program.uniforms[static_cast<size_t>(to.colours)].data : nullptr;
  const size_t posBytes = static_cast<size_t>(pos.columns) * 4, rgbBytes = static_cast<size_t>(rgb.columns) * 4;
  bool changed = false;
  int32_t on = 0;
  for (int32_t e = 0; e < pos.elements; ++e) {
    const uint8_t* p = pos.data + static_cast<ptrdiff_t>(e) * pos.arrayStride;
    const uint8_t* c = rgb.data + static_cast<ptrdiff_t>(e) * rgb.arrayStride;
    float reach = 0, colour[3] = {0, 0, 0};
    std::memcpy(&reach, p + posBytes - 4, 4);
    std::memcpy(colour, c, 12);
    if (!(reach > 0) || (colour[0] == 0 && colour[1] == 0 && colour[2] == 0)) continue;
    if (lists) {
      uint8_t* q = outPos + static_cast<ptrdiff_t>(on) * pos.arrayStride;
      uint8_t* d = outRgb + static_cast<ptrdiff_t>(on) * rgb.arrayStride;
      if (std::memcmp(q, p, posBytes) != 0 || std::memcmp(d, c, rgbBytes) != 0) {
        std::memcpy(q, p, posBytes);
        std::memcpy(d, c, rgbBytes);
        changed = true;
      }
    }
    ++on;
  }
  if (to.count >= 0) {
    uint8_t* n = program.uniforms[static_cast<size_t>(to.count)].data;
    if (std::memcmp(n, &on, 4) != 0) {
      std::memcpy(n, &on, 4);
      changed = true;
    }
  }
  return changed;
}

int32_t IndexIn(const CompiledShader& program, const std::string& name) {
  for (size_t i = 0; i < program.uniforms.size(); ++i)
    if (program.uniforms[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

std::unique_ptr<ShaderSpecialisation> Specialise(CompiledShader* shader, const std::vector<int32_t>& values) {
  auto made = std::make_unique<ShaderSpecialisation>();
  made->values = values;
  std::vector<std::string> names;
  std::vector<int32_t> components;
  for (int32_t index : shader->switches) {
    names.push_back(shader->uniforms[static_cast<size_t>(index)].name);
    components.push_back(shader->uniforms[static_cast<size_t>(index)].columns);
  }
  auto program = std::make_unique<CompiledShader>();
  program->specialisedFrom = shader;
  program->vertexText = Graphics_ShaderDirectivesSpecialise(shader->vertexText, names, components, values);
  program->pixelText = Graphics_ShaderDirectivesSpecialise(shader->pixelText, names, components, values);
  if (program->CreateDeviceObjects() != 0) {
    Value_MainConsolePrintf("A shader's program for its switch values could not be made; it draws with all its code\n");
    return made;
  }
  // The light lists' uniforms are the runtime's to fill; every other one is taken as it is.
  std::vector<bool> listed(shader->uniforms.size(), false);
  for (const CompiledShader::LightList& list : shader->lightLists) {
    for (int32_t u : {list.count, list.positions, list.colours}) listed[static_cast<size_t>(u)] = true;
    const auto own = [&](int32_t u) { return IndexIn(*program, shader->uniforms[static_cast<size_t>(u)].name); };
    made->lightLists.push_back({own(list.count), own(list.positions), own(list.colours)});
  }
  for (size_t i = 0; i < program->uniforms.size(); ++i) {
    const ShaderUniform& to = program->uniforms[i];
    const int32_t j = IndexIn(*shader, to.name);
    if (j < 0 || listed[static_cast<size_t>(j)]) continue;
    const ShaderUniform& from = shader->uniforms[static_cast<size_t>(j)];
    if (from.size == to.size && from.type == to.type) made->shared.emplace_back(j, static_cast<int32_t>(i));
  }
  made->program = std::move(program);
  return made;
}

}  // namespace

namespace {

struct AheadState {
  std::vector<ShaderDrawAheadWait> waits;
  // The programs play is likely to need next, drawn after everything else (Graphics_ShaderDrawAheadGuesses).
  std::vector<ShaderDrawAheadWait> guesses;
  // Inside a draw of the draw-ahead: what it draws, and whether it is a guess.
  bool active = false, ownProgram = false, guess = false;
  const std::vector<int32_t>* values = nullptr;
};
// Never destroyed: a shader's destructor takes its waits off these lists, and shaders may be
// destroyed with the process's statics (a launch an uncaught script error ended leaves the
// shader table full), after a state destroyed at exit would already be gone.
AheadState& Ahead() {
  static AheadState* const a = new AheadState;
  return *a;
}

bool PowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The values and kind wait for the draw-ahead, once.
void Wait(CompiledShader* shader, const std::vector<int32_t>& values, const ShaderDrawKind& kind) {
  for (const ShaderDrawAheadWait& w : Ahead().waits)
    if (w.shader == shader && w.values == values && w.kind.Bits() == kind.Bits()) return;
  Ahead().waits.push_back({shader, values, kind});
}

// The program made for `values`, or null when none has been made.
ShaderSpecialisation* Made(CompiledShader* shader, const std::vector<int32_t>& values) {
  for (auto& made : shader->specialised)
    if (made->values == values) return made.get();
  return nullptr;
}

// The shader's own program for a draw: every light of its lists evaluated, where a light that is
// off adds nothing.
CompiledShader* OwnProgram(CompiledShader* shader) {
  for (const CompiledShader::LightList& list : shader->lightLists) {
    const int32_t all = shader->uniforms[static_cast<size_t>(list.positions)].elements;
    shader->SetUniformData(list.count, &all, 4);
  }
  return shader;
}

}  // namespace

int32_t ShaderDrawKind::Bits() const {
  return (blended ? 1 : 0) | (depth ? 2 : 0) | (powerOfTwo[0][0] ? 0 : 4) | (powerOfTwo[0][1] ? 0 : 8) |
         (powerOfTwo[1][0] ? 0 : 16) | (powerOfTwo[1][1] ? 0 : 32) | (mipStorage[0] ? 64 : 0) | (mipStorage[1] ? 128 : 0);
}

ShaderDrawKind Graphics_ShaderDrawKindNow(const CompiledShader* shader) {
  ShaderDrawKind kind;
  kind.blended = Graphics_D3DStateDesc().blendEnable != 0;
  kind.depth = Graphics_RenderTargetDepthAttached();
  const CompiledShader* own = shader->specialisedFrom != nullptr ? shader->specialisedFrom : shader;
  int32_t stages = 1;
  for (const ShaderSampler& sampler : own->samplers)
    if (sampler.slot == 1) stages = 2;
  for (int32_t stage = 0; stage < stages; ++stage) {
    const GPUTexture* t = Graphics_StageTexture(stage);
    if (t == nullptr) t = Graphics_DefaultTexture();
    if (t == nullptr) continue;
    kind.powerOfTwo[stage][0] = PowerOfTwo(t->width);
    kind.powerOfTwo[stage][1] = PowerOfTwo(t->height);
    kind.mipStorage[stage] = t->resources != nullptr && (t->resources->flags & 0x4u) != 0;
  }
  return kind;
}

namespace {

// Whether `a` and `b`, made from the same texts, lay out their uniforms alike: then one's values
// copied whole into the other's buffers are the same uniforms.
bool SameLayout(const CompiledShader& a, const CompiledShader& b) {
  if (a.buffers.size() != b.buffers.size() || a.uniforms.size() != b.uniforms.size() || a.samplers.size() != b.samplers.size())
    return false;
  for (size_t i = 0; i < a.buffers.size(); ++i)
    if (a.buffers[i].size != b.buffers[i].size || a.buffers[i].copy.size() != b.buffers[i].copy.size()) return false;
  for (size_t i = 0; i < a.uniforms.size(); ++i) {
    const ShaderUniform &x = a.uniforms[i], &y = b.uniforms[i];
    if (x.name != y.name || x.buffer != y.buffer || x.offset != y.offset || x.size != y.size) return false;
  }
  for (size_t i = 0; i < a.samplers.size(); ++i)
    if (a.samplers[i].name != b.samplers[i].name || a.samplers[i].slot != b.samplers[i].slot) return false;
  return true;
}

// The device program that draws `program` in the kind of draw about to be made. The software
// rasteriser keeps the code it makes for a program in the driver's cache on disk, keyed by the
// program as it stands when the code is made; and making a program's code for one kind changes
// that, so the key of every later kind depends on which kinds that program object was drawn in
// before. Play and the draw-ahead draw a program's kinds in an order that differs from run to run
// (how long each frame took decides it), so those keys missed the cache in every run and each
// start made that code again. A program object drawn in one kind only is always keyed alike:
// the program itself draws the first kind it meets, and each other kind a program made from the
// same texts, with the same uniform values copied in before each draw.
CompiledShader* ForKind(CompiledShader* program, const ShaderDrawKind& kind) {
  const int32_t bit = kind.Bits();
  if (program->firstKind < 0) program->firstKind = bit;
  if (program->firstKind == bit) return program;
  auto entry = std::find_if(program->kindPrograms.begin(), program->kindPrograms.end(),
                            [bit](const auto& known) { return known.first == bit; });
  CompiledShader* made = entry != program->kindPrograms.end() ? entry->second.get() : nullptr;
  if (entry == program->kindPrograms.end()) {
    auto fresh = std::make_unique<CompiledShader>();
    fresh->specialisedFrom = program->specialisedFrom;
    fresh->kindOf = program;
    fresh->vertexText = program->vertexText;
    fresh->pixelText = program->pixelText;
    if (fresh->CreateDeviceObjects() != 0 || !SameLayout(*fresh, *program)) {
      // The program itself draws this kind, as it would without: only the cache is missed.
      fresh->ReleaseDeviceObjects();
      fresh.reset();
    }
    made = fresh.get();
    program->kindPrograms.emplace_back(bit, std::move(fresh));
  }
  if (made == nullptr) return program;
  for (size_t i = 0; i < program->buffers.size(); ++i) {
    const ShaderConstantBuffer& from = program->buffers[i];
    ShaderConstantBuffer& to = made->buffers[i];
    if (std::memcmp(to.copy.data(), from.copy.data(), from.copy.size()) == 0) continue;
    std::memcpy(to.copy.data(), from.copy.data(), from.copy.size());
    to.dirty = 1;
  }
  return made;
}

// The program for the shader's switch values as the draw stands (Graphics_ShaderProgramForDraw), before
// the kind of draw picks its device program.
CompiledShader* ProgramForValues(CompiledShader* shader, const ShaderDrawKind& kind) {
  if (shader->switches.empty() && shader->lightLists.empty()) return shader;
  AheadState& ahead = Ahead();
  if (ahead.active && ahead.ownProgram) return OwnProgram(shader);
  // Four words a switch, whatever its size, so that one set of values compares as a whole.
  std::vector<int32_t>& values = shader->switchValues;
  if (ahead.active && ahead.values != nullptr) {
    values = *ahead.values;
  } else {
    values.assign(shader->switches.size() * 4, 0);
    for (size_t k = 0; k < shader->switches.size(); ++k) {
      const ShaderUniform& u = shader->uniforms[static_cast<size_t>(shader->switches[k])];
      std::memcpy(&values[k * 4], u.data, static_cast<size_t>(u.columns) * 4);
    }
  }
  ShaderSpecialisation* found = Made(shader, values);
  if (!ahead.active) {
    shader->drawnInPlay = true;
    // A frame of play: a program not drawn in this kind yet waits for the draw-ahead while the
    // shader's own program draws, when that one has been drawn in the kind.
    const int32_t bit = kind.Bits();
    const bool ready = found != nullptr && (found->program == nullptr || found->program->drawnKinds.test(bit));
    if (!ready && shader->drawnKinds.test(bit)) {
      Wait(shader, values, kind);
      return OwnProgram(shader);
    }
  }
  if (found == nullptr) {
    shader->specialised.push_back(Specialise(shader, values));
    found = shader->specialised.back().get();
  }
  CompiledShader* program = found->program.get();
  if (program == nullptr) return OwnProgram(shader);
  for (const auto& [from, to] : found->shared) {
    const ShaderUniform& a = shader->uniforms[static_cast<size_t>(from)];
    const ShaderUniform& b = program->uniforms[static_cast<size_t>(to)];
    if (std::memcmp(b.data, a.data, static_cast<size_t>(a.size)) == 0) continue;
    std::memcpy(b.data, a.data, static_cast<size_t>(a.size));
    program->buffers[static_cast<size_t>(b.buffer)].dirty = 1;
  }
  for (size_t k = 0; k < shader->lightLists.size(); ++k) {
    if (PackLightList(*shader, shader->lightLists[k], *program, found->lightLists[k])) program->buffers[0].dirty = 1;
  }
  return program;
}

}  // namespace

CompiledShader* Graphics_ShaderProgramForDraw(CompiledShader* shader, const ShaderDrawKind& kind) {
  return ForKind(ProgramForValues(shader, kind), kind);
}

namespace {

// Whether the program for `values` has been made and drawn in the kind of `bit`.
bool DrawnIn(CompiledShader* shader, const std::vector<int32_t>& values, size_t bit) {
  const ShaderSpecialisation* made = Made(shader, values);
  return made != nullptr && made->program != nullptr && made->program->drawnKinds.test(bit);
}

// A program for values play met, first drawn in a kind: the values with one switch turned off
// (a lit room left for an unlit one, a palette dropped) are guessed in the same kind.
void Guess(CompiledShader* program, const ShaderDrawKind& kind) {
  // The shader table's own record, which a wait names as play's draws do.
  auto* shader = const_cast<CompiledShader*>(program->specialisedFrom);
  const std::vector<int32_t>* values = nullptr;
  for (const auto& made : shader->specialised)
    if (made->program.get() == program) values = &made->values;
  if (values == nullptr) return;
  const size_t bit = static_cast<size_t>(kind.Bits());
  for (size_t k = 0; k + 4 <= values->size(); k += 4) {
    std::vector<int32_t> off = *values;
    if (off[k] == 0 && off[k + 1] == 0 && off[k + 2] == 0 && off[k + 3] == 0) continue;
    std::fill(off.begin() + static_cast<ptrdiff_t>(k), off.begin() + static_cast<ptrdiff_t>(k + 4), 0);
    if (DrawnIn(shader, off, bit)) continue;
    bool listed = false;
    for (const auto* list : {&Ahead().waits, &Ahead().guesses})
      for (const ShaderDrawAheadWait& w : *list)
        listed = listed || (w.shader == shader && w.values == off && static_cast<size_t>(w.kind.Bits()) == bit);
    if (!listed) Ahead().guesses.push_back({shader, off, kind});
  }
}

}  // namespace

void Graphics_ShaderProgramDrawn(CompiledShader* program, const ShaderDrawKind& kind) {
  // A kind's own device program stands for the program it was made from.
  if (program->kindOf != nullptr) program = program->kindOf;
  const size_t bit = static_cast<size_t>(kind.Bits());
  if (!program->drawnKinds.test(bit) && program->specialisedFrom != nullptr && !Ahead().active) ++Graphics_ShaderFirstDrawsInPlay();
  const bool first = !program->drawnKinds.test(bit);
  program->drawnKinds.set(bit);
  if (first && program->specialisedFrom != nullptr && !Ahead().guess) Guess(program, kind);
}

int32_t& Graphics_ShaderFirstDrawsInPlay() {
  static int32_t n = 0;
  return n;
}

const std::vector<ShaderDrawAheadWait>& Graphics_ShaderDrawAheadWaiting() { return Ahead().waits; }

ShaderDrawAheadWait Graphics_ShaderDrawAheadTake() {
  AheadState& a = Ahead();
  if (a.waits.empty()) return {};
  ShaderDrawAheadWait first = std::move(a.waits.front());
  a.waits.erase(a.waits.begin());
  return first;
}

const std::vector<ShaderDrawAheadWait>& Graphics_ShaderDrawAheadGuesses() { return Ahead().guesses; }

ShaderDrawAheadWait Graphics_ShaderDrawAheadTakeGuess() {
  std::vector<ShaderDrawAheadWait>& g = Ahead().guesses;
  while (!g.empty()) {
    ShaderDrawAheadWait first = std::move(g.front());
    g.erase(g.begin());
    // Play may have drawn it since.
    if (!DrawnIn(first.shader, first.values, static_cast<size_t>(first.kind.Bits()))) return first;
  }
  return {};
}

void Graphics_ShaderDrawAheadBegin(bool ownProgram, const std::vector<int32_t>* values, bool guess) {
  AheadState& a = Ahead();
  a.active = true;
  a.ownProgram = ownProgram;
  a.values = values;
  a.guess = guess;
}

void Graphics_ShaderDrawAheadEnd() {
  AheadState& a = Ahead();
  a.active = false;
  a.ownProgram = false;
  a.values = nullptr;
  a.guess = false;
}

void Graphics_ShaderDrawAheadDrawn(const ShaderDrawAheadWait& wait) {
  if (wait.shader == nullptr) return;
  if (ShaderSpecialisation* made = Made(wait.shader, wait.values); made != nullptr && made->program != nullptr)
    Graphics_ShaderProgramDrawn(made->program.get(), wait.kind);
}

void Graphics_ShaderDrawAheadForget(const CompiledShader* shader) {
  for (auto* list : {&Ahead().waits, &Ahead().guesses})
    std::erase_if(*list, [&](const ShaderDrawAheadWait& x) { return x.shader == shader; });
}

void Graphics_ShaderDrawAheadReset() {
  Ahead().waits.clear();
  Ahead().guesses.clear();
}

}  // namespace bw
