#include "runner/graphics/shaders.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gl_device.h"
#include "platform/gl_program.h"
#include "runner/graphics/batch_hooks.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/device_matrices.h"
#include "runner/graphics/shader_draw_program.h"
#include "runner/graphics/vertex_format.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The vertices batched so far were made for the values the setters are about to change: they
// are drawn first. Values set again as they stand break no batch.
void FlushBatchFirst() { Graphics_BatchFlush(); }

std::vector<std::unique_ptr<CompiledShader>> g_shaders;
ShaderAsset* g_current = nullptr;

// User uniform blocks take binding points after the built-in programs' own.
constexpr int32_t kFirstUserBinding = kBindingTarget + 1;

constexpr const char* kSemanticNames[] = {"POSITION", "COLOR", "NORMAL", "TEXCOORD", "BLENDWEIGHT",
                                          "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                          "TESSFACTOR", "POSITIONT", "FOG"};

// A program's text with `declarations` put after its version line, the author's main renamed
// and a main of ours (`main`, which calls bw_AuthorMain) appended; line numbers of errors stay
// the author's.
std::string WrapMain(const char* text, const char* declarations, const char* main) {
  std::string s = text;
  size_t at = 0;
  const size_t version = s.find("#version");
  if (version != std::string::npos) {
    const size_t end = s.find('\n', version);
    at = end == std::string::npos ? s.size() : end + 1;
  }
  const int32_t line = static_cast<int32_t>(std::count(s.begin(), s.begin() + static_cast<ptrdiff_t>(at), '\n')) + 1;
  const std::string head = std::string("layout(std140) uniform DeviceTarget { vec4 bw_TargetFlip; };\n") +
                           declarations + "#define main bw_AuthorMain\n#line " + std::to_string(line) + "\n";
  if (at == s.size() && !s.empty() && s.back() != '\n') s += '\n';
  s.insert(at, head);
  s += "\n#undef main\n";
  s += main;
  return s;
}

// The vertex program wrapped so that it draws like the built-in programs: its clip position
// goes from the device's depth range 0..w to the target's -w..w and turns over on targets kept
// bottom-up. The author's main runs first.
std::string WrapVertexText(const char* text) {
  return WrapMain(text, "",
                  "void main() {\n"
                  "  bw_AuthorMain();\n"
                  "  gl_Position.y *= bw_TargetFlip.x;\n"
                  "  gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n"
                  "}\n");
}

// The pixel program wrapped so that what it reads of its place on the target is the same on
// every target: on a back buffer drawn as the frame (bw_TargetFlip.y its rows, else 0) the
// window position and the slopes down the target are turned to the rows of a framebuffer
// object. A program that declares its own position input is left as written.
std::string WrapPixelText(const char* text) {
  if (std::strstr(text, "vec4 gl_FragCoord") != nullptr) return text;
  return WrapMain(text,
                  "vec4 bw_FragCoord;\n"
                  "#define gl_FragCoord bw_FragCoord\n"
                  "#define dFdy(p) (bw_TargetFlip.z * dFdy(p))\n",
                  "#undef gl_FragCoord\n"
                  "void main() {\n"
                  "  bw_FragCoord = gl_FragCoord;\n"
                  "  if (bw_TargetFlip.y > 0.0) bw_FragCoord.y = bw_TargetFlip.y - gl_FragCoord.y;\n"
                  "  bw_AuthorMain();\n"
                  "}\n");
}

int32_t TypeOf(int32_t kind) {
  switch (kind) {
    case kGlUniformFloat: return kShaderTypeFloat;
    case kGlUniformInt: return kShaderTypeInt;
    case kGlUniformBool: return kShaderTypeBool;
    default: return kShaderTypeOther;
  }
}

int32_t Align16(int32_t n) { return (n + 15) & ~15; }

// The shader's buffers, samplers, uniforms and inputs from its linked program. Buffers that
// already exist (a program made again after a device loss) keep their copies.
void Reflect(CompiledShader& s) {
  const uint32_t p = s.program;
  const bool keep = !s.buffers.empty();
  // Blocks: the ones the vertex stage reads first.
  std::vector<GlProgramBlock> blocks;
  std::vector<int32_t> blockBuffer;
  GlProgramBlock b;
  for (int32_t i = 0; GlProgram_Block(p, i, &b); ++i) blocks.push_back(b);
  blockBuffer.assign(blocks.size(), -1);
  std::vector<ShaderConstantBuffer> made;
  made.emplace_back();  // the loose uniforms, laid out below
  made[0].stage = 0;
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i].name == "DeviceTarget") {
        GlProgram_BindBlock(p, static_cast<int32_t>(i), kBindingTarget);
        continue;
      }
      if ((pass == 0) != blocks[i].vertex) continue;
      ShaderConstantBuffer cb;
      cb.slot = kFirstUserBinding + static_cast<int32_t>(made.size()) - 1;
      cb.size = blocks[i].size;
      cb.stage = blocks[i].vertex ? 0 : 1;
      GlProgram_BindBlock(p, static_cast<int32_t>(i), cb.slot);
      blockBuffer[i] = static_cast<int32_t>(made.size());
      made.push_back(std::move(cb));
    }
  }
  // Uniforms: loose ones get registers in the first buffer, block members keep their places.
  s.samplers.clear();
  s.uniforms.clear();
  GlProgramUniform gu;
  int32_t looseEnd = 0;
  int32_t unit = 0;
  size_t scratch = 0;
  for (int32_t i = 0; GlProgram_Uniform(p, i, &gu); ++i) {
    if (gu.kind == kGlUniformSampler) {
      if (gu.location < 0) continue;
      // A program made for switch values reads its samplers from the stages the shader's
      // callers set, whichever samplers its compiler kept.
      int32_t at = unit++;
      if (s.specialisedFrom != nullptr) {
        at = static_cast<int32_t>(s.specialisedFrom->samplers.size() + s.samplers.size());
        for (const ShaderSampler& from : s.specialisedFrom->samplers)
          if (from.name == gu.name) at = from.slot;
      }
      GlProgram_SetSampler(p, gu.location, at);
      s.samplers.push_back({gu.name, at, 1});
      continue;
    }
    if (gu.kind == kGlUniformOther || gu.name.compare(0, 3, "gl_") == 0) continue;
    ShaderUniform u;
    u.name = gu.name;
    u.type = TypeOf(gu.kind);
    u.columns = gu.columns;
    u.rows = gu.rows;
    u.elements = gu.isArray ? gu.arraySize : 0;
    const bool matrix = gu.rows > 1;
    const int32_t count = std::max(u.elements, 1);
    if (gu.block < 0) {
      if (gu.location < 0) continue;
      u.buffer = 0;
      u.location = gu.location;
      u.matrixStride = 16;
      u.arrayStride = matrix ? gu.columns * 16 : 16;
      u.offset = Align16(looseEnd);
      const int32_t element = matrix ? (gu.columns - 1) * 16 + gu.rows * 4 : gu.columns * 4;
      u.size = (count - 1) * u.arrayStride + element;
      looseEnd = u.offset + u.size;
      scratch = std::max(scratch, static_cast<size_t>(count * gu.columns * gu.rows));
    } else {
      if (static_cast<size_t>(gu.block) >= blocks.size() || blockBuffer[static_cast<size_t>(gu.block)] < 0) continue;
      u.buffer = blockBuffer[static_cast<size_t>(gu.block)];
      u.offset = gu.offset;
      u.arrayStride = gu.arrayStride;
      u.matrixStride = gu.matrixStride;
      const int32_t element = matrix ? (gu.columns - 1) * gu.matrixStride + gu.rows * 4 : gu.columns * 4;
      u.size = (count - 1) * gu.arrayStride + element;
    }
    s.uniforms.push_back(std::move(u));
  }
  made[0].size = Align16(looseEnd);
  if (!keep || s.buffers.size() != made.size()) {
    for (ShaderConstantBuffer& cb : made) cb.copy.assign(static_cast<size_t>(cb.size), 0);
    s.buffers = std::move(made);
  } else {
    for (size_t i = 0; i < made.size(); ++i) {
      s.buffers[i].slot = made[i].slot;
      s.buffers[i].stage = made[i].stage;
      s.buffers[i].copy.resize(static_cast<size_t>(made[i].size), 0);
      s.buffers[i].size = made[i].size;
    }
  }
  // A variable that does not lie within its buffer is dropped.
  std::vector<ShaderUniform> kept;
  for (ShaderUniform& u : s.uniforms) {
    ShaderConstantBuffer& cb = s.buffers[static_cast<size_t>(u.buffer)];
    if (u.offset < 0 || u.size <= 0 || u.offset + u.size > cb.size) continue;
    u.data = cb.copy.data() + u.offset;
    kept.push_back(std::move(u));
  }
  s.uniforms = std::move(kept);
  for (ShaderConstantBuffer& cb : s.buffers) {
    cb.dirty = 1;
    cb.sent.clear();  // a program made afresh holds none of the values sent to the one before
    if (cb.slot >= 0 && cb.buffer == 0) cb.buffer = GlDevice_CreateBuffer(1, std::max(cb.size, 16), false, nullptr);
  }
  s.scratch.assign(scratch, 0);
  // Inputs.
  s.inputs.clear();
  GlProgramAttrib a;
  for (int32_t i = 0; GlProgram_Attrib(p, i, &a); ++i) {
    if (a.location < 0 || a.location >= 16 || a.name.compare(0, 3, "gl_") == 0) continue;
    ShaderInputSemantic in;
    in.code = Graphics_ShaderSemanticCode(a.name.c_str(), &in.index);
    in.location = a.location;
    s.inputs.push_back(in);
  }
  std::sort(s.inputs.begin(), s.inputs.end(),
            [](const ShaderInputSemantic& x, const ShaderInputSemantic& y) { return x.location < y.location; });
}

// The current compiled shader and one of its uniforms, or null.
CompiledShader* CurrentWith(int32_t uniform) {
  if (uniform < 0 || g_current == nullptr) return nullptr;
  CompiledShader* s = Graphics_ShaderCompiled(g_current->compiledIndex);
  if (s == nullptr || static_cast<size_t>(uniform) >= s->uniforms.size()) return nullptr;
  return s;
}

bool SetVector(int32_t uniform, int32_t count, const double* values, bool integer) {
  CompiledShader* s = CurrentWith(uniform);
  if (s == nullptr) return false;
  const int32_t n = std::clamp(count, 0, 4);
  uint32_t words[4] = {0, 0, 0, 0};
  for (int32_t k = 0; k < n; ++k) {
    if (integer) {
      const double t = std::trunc(values[k]);
      const int32_t v = std::isfinite(t) ? static_cast<int32_t>(std::clamp(t, -2147483648.0, 2147483647.0)) : 0;
      std::memcpy(&words[k], &v, 4);
    } else {
      const float v = static_cast<float>(values[k]);
      std::memcpy(&words[k], &v, 4);
    }
  }
  s->SetUniformData(uniform, words, n * 4, &FlushBatchFirst);
  return true;
}

template <typename T>
bool SetArray(int32_t uniform, int32_t count, const T* values, const char* tooLarge) {
  CompiledShader* s = CurrentWith(uniform);
  if (s == nullptr) return false;
  const ShaderUniform& u = s->uniforms[static_cast<size_t>(uniform)];
  if (count > u.rows * u.columns * std::max(u.elements, 1)) Runtime_ReportErrorText(tooLarge);
  s->SetUniformData(uniform, values, std::max(count, 0) * 4, &FlushBatchFirst);
  return true;
}

}  // namespace

CompiledShader* Graphics_ShaderCompiled(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_shaders.size()) return nullptr;
  return g_shaders[static_cast<size_t>(index)].get();
}


namespace {

// Writes n bytes over dst unless they are there already; true when anything changed. A setter
// that writes what the copy holds leaves its buffer clean, so the draw that follows uploads
// nothing: a game that sets the same uniforms before every draw pays the upload once. The first
// write that changes anything runs `*before` first, once.
bool WriteChanged(uint8_t* dst, const uint8_t* src, size_t n, void (**before)()) {
  // A vector of a table (a light's position, 12 bytes) is compared in place: games set tables of
  // dozens of them before every draw, where a library call per vector cost more than the rest.
  if (n <= 16 && n % 4 == 0) {
    uint32_t differ = 0;
    for (size_t k = 0; k < n; k += 4) {
      uint32_t a, b;
      std::memcpy(&a, dst + k, 4);
      std::memcpy(&b, src + k, 4);
      differ |= a ^ b;
    }
    if (differ == 0) return false;
  } else if (std::memcmp(dst, src, n) == 0) {
    return false;
  }
  if (*before != nullptr) {
    void (*run)() = *before;
    *before = nullptr;
    run();
  }
  std::memcpy(dst, src, n);
  return true;
}


// Whether the n vectors of `columns` words at src, one after another, are those that start the
// registers at dst (16 bytes each).
bool VectorsHold(const uint8_t* dst, const uint8_t* src, int32_t n, int32_t columns) {
  const size_t element = static_cast<size_t>(columns) * 4;
  uint32_t differ = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* d = dst + 16 * static_cast<size_t>(i);
    const uint8_t* v = src + element * static_cast<size_t>(i);
    for (size_t k = 0; k < element; k += 4) {
      uint32_t a, b;
      std::memcpy(&a, d + k, 4);
      std::memcpy(&b, v + k, 4);
      differ |= a ^ b;
    }
    // Checked a vector at a time: a changed table is usually changed from its first light.
    if (differ != 0) return false;
  }
  return true;
}

}  // namespace
}  // namespace bw

void CompiledShader::SetUniformData(int32_t index, const void* data, int32_t bytes, void (*beforeChange)()) {
  if (index < 0 || static_cast<size_t>(index) >= uniforms.size() || data == nullptr || bytes <= 0) return;
  ShaderUniform& u = uniforms[static_cast<size_t>(index)];
  ShaderConstantBuffer& b = buffers[static_cast<size_t>(u.buffer)];
  const auto* src = static_cast<const uint8_t*>(data);
  uint8_t* dst = u.data;
  if (u.columns != 4 && u.elements != 0 && u.rows == 1) {
    // An array of vectors: each element starts a register of its own.
    const int32_t element = u.columns * 4;
    const int32_t n = bytes / element;
    if (n < 1) {
      bw::Value_MainConsolePrintf("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
      return;
    }
    if (static_cast<int64_t>(n) * 16 - 16 + element > u.size) {
      bw::Value_MainConsolePrintf("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
      return;
    }
    const int32_t rest = std::min(bytes - n * element, u.size - 16 * n);
    // Games set the same table of lights before every draw: one pass over its words finds it
    // unchanged, where a compare per vector cost more than the rest of the set.
    if (bw::VectorsHold(dst, src, n, u.columns) &&
        (rest <= 0 || std::memcmp(dst + 16 * n, src + element * n, static_cast<size_t>(rest)) == 0))
      return;
    bool changed = false;
    for (int32_t i = 0; i < n; ++i) changed |= bw::WriteChanged(dst + 16 * i, src + element * i, static_cast<size_t>(element), &beforeChange);
    if (rest > 0) changed |= bw::WriteChanged(dst + 16 * n, src + element * n, static_cast<size_t>(rest), &beforeChange);
    if (changed) b.dirty = 1;
    return;
  }
  const ShaderAsset* asset = bw::Graphics_ShaderCurrent();
  if (asset != nullptr && asset->sourceLanguage == 1 && u.type == kShaderTypeFloat && u.rows == u.columns &&
      u.rows >= 2 && u.rows <= 4) {
    // Matrices that arrive column by column: each whole matrix is stored with its columns as
    // the registers' rows.
    const int32_t dim = u.rows;
    const int32_t in = dim * dim * 4;
    const int32_t out = dim == 4 ? 64 : dim * 16;
    float m[16];
    bool changed = false;
    for (int32_t k = 0; (k + 1) * in <= bytes; ++k) {
      std::memcpy(m, src + k * in, static_cast<size_t>(in));
      float reg[16] = {};
      for (int32_t r = 0; r < dim; ++r)
        for (int32_t c = 0; c < dim; ++c) reg[r * 4 + c] = m[c * dim + r];
      const int32_t room = u.size - k * out;
      if (room <= 0) break;
      changed |= bw::WriteChanged(dst + k * out, reinterpret_cast<const uint8_t*>(reg), static_cast<size_t>(std::min(out, room)), &beforeChange);
    }
    if (changed) b.dirty = 1;
    return;
  }
  if (bw::WriteChanged(dst, src, static_cast<size_t>(std::min(bytes, u.size)), &beforeChange)) b.dirty = 1;
}

void CompiledShader::BindConstantBuffers() {
  for (size_t i = 0; i < buffers.size(); ++i) {
    ShaderConstantBuffer& b = buffers[i];
    if (b.slot >= 0) {
      if (b.dirty) {
        bw::GlDevice_UpdateBuffer(1, b.buffer, 0, b.size, b.copy.data());
        b.dirty = 0;
      }
      bw::GlDevice_BindUniformBuffer(b.slot, b.buffer);
      continue;
    }
    if (!b.dirty) continue;
    b.dirty = 0;
    // A game that changes one value (an alpha, the hero's light) before a draw would otherwise
    // send tables of dozens of lights again with it.
    const bool sendAll = b.sent.size() != b.copy.size();
    // Loose uniforms: each element (and matrix column) packed from its register.
    for (const ShaderUniform& u : uniforms) {
      if (u.buffer != static_cast<int32_t>(i) || u.location < 0) continue;
      if (!sendAll && std::memcmp(b.sent.data() + u.offset, u.data, static_cast<size_t>(u.size)) == 0) continue;
      const int32_t count = std::max(u.elements, 1);
      const int32_t columns = u.rows > 1 ? u.columns : 1;
      const int32_t per = u.rows > 1 ? u.rows : u.columns;
      uint32_t* out = scratch.data();
      for (int32_t e = 0; e < count; ++e) {
        for (int32_t c = 0; c < columns; ++c) {
          std::memcpy(out, u.data + e * u.arrayStride + c * u.matrixStride, static_cast<size_t>(per) * 4);
          out += per;
        }
      }
      const int32_t kind = u.type == kShaderTypeFloat ? bw::kGlUniformFloat : bw::kGlUniformInt;
      bw::GlProgram_SetUniform(u.location, kind, u.columns, u.rows, count, scratch.data());
    }
    b.sent = b.copy;
  }
}

const DeviceInputLayout* CompiledShader::GetInputLayout(uint32_t format) {
  return bw::Graphics::GetInputLayout(format, &lastLayout, &layouts, inputs.data(),
                                      static_cast<int32_t>(inputs.size()), program);
}

int32_t CompiledShader::CreateDeviceObjects() {
  std::string log;
  bool pixelFailed = false;
  const std::string vertex = bw::WrapVertexText(vertexText.c_str());
  const std::string pixel = bw::WrapPixelText(pixelText.c_str());
  program = bw::GlDevice_CreateProgram(vertex.c_str(), pixel.c_str(), &log, &pixelFailed);
  if (program == 0) {
    // The compiler's own words help the author; the shader's error text stays the device's.
    bw::Value_MainConsolePrintf("%s", log.c_str());
    return pixelFailed ? -2 : -1;
  }
  bw::Reflect(*this);
  if (specialisedFrom == nullptr && kindOf == nullptr) FindDrawDirectives();
  return 0;
}

void CompiledShader::FindDrawDirectives() {
  switches.clear();
  lightLists.clear();
  const auto find = [&](const std::string& name) -> const ShaderUniform* {
    for (const ShaderUniform& u : uniforms)
      if (u.name == name) return &u;
    return nullptr;
  };
  const auto indexOf = [&](const ShaderUniform* u) { return static_cast<int32_t>(u - uniforms.data()); };
  const bw::ShaderDirectives directives = bw::Graphics_ShaderDirectivesRead(vertexText, pixelText);
  for (const std::string& name : directives.switches) {
    // A name the compiler dropped (the program never reads it) switches nothing.
    const ShaderUniform* u = find(name);
    if (u == nullptr) continue;
    // Only a loose integer or boolean scalar or vector can be written in as a constant.
    if ((u->type != kShaderTypeInt && u->type != kShaderTypeBool) || u->rows != 1 || u->elements != 0 || u->buffer != 0) {
      bw::Value_MainConsolePrintf("Shader switch %s is not an integer or boolean uniform of its own\n", name.c_str());
      continue;
    }
    switches.push_back(indexOf(u));
  }
  for (const bw::ShaderDirectives::LightList& list : directives.lightLists) {
    const ShaderUniform* count = find(list.count);
    const ShaderUniform* pos = find(list.positions);
    const ShaderUniform* rgb = find(list.colours);
    // A list the program never reads needs no packing.
    if (count == nullptr || pos == nullptr || rgb == nullptr) continue;
    const auto vectors = [](const ShaderUniform* u) {
      return u->type == kShaderTypeFloat && u->rows == 1 && u->columns >= 3 && u->elements > 0 && u->buffer == 0;
    };
    if (count->type != kShaderTypeInt || count->columns != 1 || count->elements != 0 || count->buffer != 0 ||
        !vectors(pos) || !vectors(rgb) || pos->elements != rgb->elements) {
      bw::Value_MainConsolePrintf("Shader light list %s is not an integer count of two loose float vector arrays of one length\n",
                             list.count.c_str());
      continue;
    }
    lightLists.push_back({indexOf(count), indexOf(pos), indexOf(rgb)});
  }
}

CompiledShader::CompiledShader() = default;
CompiledShader::~CompiledShader() { bw::Graphics_ShaderDrawAheadForget(this); }

void CompiledShader::ReleaseDeviceObjects() {
  // The programs made for switch values are made again from the texts when a draw needs them.
  for (auto& made : specialised)
    if (made->program != nullptr) made->program->ReleaseDeviceObjects();
  specialised.clear();
  for (auto& [kind, made] : kindPrograms)
    if (made != nullptr) made->ReleaseDeviceObjects();
  kindPrograms.clear();
  firstKind = -1;
  bw::Graphics_ShaderDrawAheadForget(this);
  drawnKinds.reset();
  drawnInPlay = false;
  bw::GlDevice_DeleteProgram(program);
  program = 0;
  for (ShaderConstantBuffer& b : buffers) {
    bw::GlDevice_DeleteBuffer(b.buffer);
    b.buffer = 0;
  }
  samplers.clear();
  uniforms.clear();
  inputs.clear();
  layouts.clear();
  lastLayout = -1;
}

namespace bw::Graphics {

int32_t Shader_Create(const char* vertexText, const char* pixelText) {
  if (vertexText == nullptr) return -1;
  if (pixelText == nullptr) return -2;
  auto shader = std::make_unique<CompiledShader>();
  shader->vertexText = vertexText;
  shader->pixelText = pixelText;
  const int32_t made = shader->CreateDeviceObjects();
  if (made < 0) return made;
  bw::g_shaders.push_back(std::move(shader));
  return static_cast<int32_t>(bw::g_shaders.size() - 1);
}

bool Shader_Compile(ShaderAsset* a) {
  a->compiledIndex = -1;
  if (a->vertexText != nullptr && a->pixelText != nullptr) {
    const int32_t index = Shader_Create(a->vertexText, a->pixelText);
    if (index >= 0) {
      a->compiledIndex = index;
      return true;
    }
    a->errorInPixel = index == -2 ? 1 : 0;
    a->errorText = index == -2 ? "Pixel shader not compatible with this device"
                               : "Vertex shader not compatible with this device";
    return false;
  }
  if (a->vertexText != nullptr) {
    a->errorText = a->vertexText;
    a->errorInPixel = 0;
  } else if (a->pixelText != nullptr) {
    a->errorText = a->pixelText;
    a->errorInPixel = 1;
  }
  return false;
}

int32_t Shader_GetSamplerIndex(const ShaderAsset* asset, const char* name) {
  const CompiledShader* s = asset != nullptr && name != nullptr ? bw::Graphics_ShaderCompiled(asset->compiledIndex) : nullptr;
  if (s == nullptr) return -1;
  const std::string prefixed = std::string("sampler__") + name;
  for (const ShaderSampler& sampler : s->samplers) {
    if (sampler.name == name || sampler.name == prefixed) return sampler.slot;
  }
  return -1;
}

int32_t Shader_GetUniformIndex(const ShaderAsset* asset, const char* name) {
  const CompiledShader* s = asset != nullptr && name != nullptr ? bw::Graphics_ShaderCompiled(asset->compiledIndex) : nullptr;
  if (s == nullptr) return -1;
  const std::string prefixed = std::string("_") + name;
  for (size_t i = 0; i < s->uniforms.size(); ++i) {
    if (s->uniforms[i].name == name || s->uniforms[i].name == prefixed) return static_cast<int32_t>(i);
  }
  return -1;
}

void Shaders_ReleaseDeviceObjects() {
  for (auto& s : bw::g_shaders) s->ReleaseDeviceObjects();
}

void Shaders_RecreateDeviceObjects() {
  for (auto& s : bw::g_shaders) {
    if (s->program == 0) s->CreateDeviceObjects();
  }
}

bool Shader_SetUniformF(int32_t uniform, int32_t count, const double* values) {
  return bw::SetVector(uniform, count, values, false);
}
bool Shader_SetUniformI(int32_t uniform, int32_t count, const double* values) {
  return bw::SetVector(uniform, count, values, true);
}
bool Shader_SetUniformIAlt(int32_t uniform, int32_t count, const double* values) {
  return bw::SetVector(uniform, count, values, true);
}
bool Shader_SetUniformFArray(int32_t uniform, int32_t count, const float* values) {
  return bw::SetArray(uniform, count, values, "shader_set_uniform_f_array: Array too large for shader");
}
bool Shader_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values) {
  return bw::SetArray(uniform, count, values, "shader_set_uniform_i_array: Array too large for shader");
}
bool Shader_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices) {
  CompiledShader* s = bw::CurrentWith(uniform);
  if (s == nullptr) return false;
  s->SetUniformData(uniform, matrices, std::max(count, 0) * 64, &bw::FlushBatchFirst);
  return true;
}

const DeviceInputLayout* GetInputLayout(uint32_t format, int32_t* lastUsed,
                                        std::vector<InputLayoutCacheEntry>* cache,
                                        const ShaderInputSemantic* semantics, int32_t semanticCount,
                                        uint32_t program) {
  if (cache == nullptr || lastUsed == nullptr || semantics == nullptr || semanticCount <= 0 || program == 0)
    return nullptr;
  if (*lastUsed >= 0 && static_cast<size_t>(*lastUsed) < cache->size() &&
      (*cache)[static_cast<size_t>(*lastUsed)].format == format)
    return (*cache)[static_cast<size_t>(*lastUsed)].layout.get();
  for (size_t i = 0; i < cache->size(); ++i) {
    if ((*cache)[i].format == format) {
      *lastUsed = static_cast<int32_t>(i);
      return (*cache)[i].layout.get();
    }
  }
  auto layout = std::make_unique<DeviceInputLayout>();
  int32_t fed = 0;
  for (int32_t k = 0; k < semanticCount; ++k) {
    const ShaderInputSemantic& in = semantics[k];
    bw::GlVertexAttrib a{in.location, 0, 0};
    if (format & kVertexFormatIdBit) {
      const VertexFormat* f = VertexFormat_Get(format);
      for (int32_t e = 0; f != nullptr && e < f->elementCount; ++e) {
        if (f->inputs[e].usage == in.code && f->inputs[e].semanticIndex == in.index) {
          a.type = f->elements[e].type;
          a.offset = f->elements[e].offset;
          break;
        }
      }
    } else if (format == 16) {
      if (in.code == 1) a = {in.location, 3, 0};
      else if (in.code == 2) a = {in.location, 5, 12};
    } else if (format == 24) {
      if (in.code == 4) a = {in.location, 2, 0};
      else if (in.code == 2) a = {in.location, 5, 8};
      else if (in.code == 1) a = {in.location, 3, 12};
    } else if (format == 36) {
      if (in.code == 1) a = {in.location, 3, 0};
      else if (in.code == 3) a = {in.location, 3, 12};
      else if (in.code == 2) a = {in.location, 5, 24};
      else if (in.code == 4) a = {in.location, 2, 28};
    }
    if (a.type != 0) {
      layout->attribs[layout->count++] = a;
      ++fed;
    }
  }
  InputLayoutCacheEntry entry;
  entry.format = format;
  if (fed > 0 && fed == semanticCount) {
    entry.layout = std::move(layout);
  } else if (fed > 0) {
    // The program reads an input the format lacks: the device refuses such a layout.
    bw::Value_MainConsolePrintf(
        "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
  }
  cache->push_back(std::move(entry));
  *lastUsed = static_cast<int32_t>(cache->size() - 1);
  return cache->back().layout.get();
}

}  // namespace bw::Graphics

namespace bw {
ShaderAsset*& Graphics_ShaderCurrent() { return g_current; }

CompiledShader* Graphics_ShaderCurrentCompiled() {
  if (g_current == nullptr) return nullptr;
  CompiledShader* s = Graphics_ShaderCompiled(g_current->compiledIndex);
  return s != nullptr && s->program != 0 ? s : nullptr;
}

void Graphics_ShaderUploadMatrices() {
  const ShaderAsset* a = g_current;
  if (a == nullptr || a->builtins[kShaderMatrices] < 0) return;
  Matrix4 m[5];
  for (int32_t k = 0; k < 5; ++k) Graphics::GetMatrix(k, &m[k]);
  Graphics::Shader_SetUniformMatrix(a->builtins[kShaderMatrices], 5, &m[0].m[0]);
}

int32_t Graphics_ShaderSemanticCode(const char* name, int32_t* index) {
  std::string n = name != nullptr ? name : "";
  if (n.size() > 3 && strncasecmp(n.c_str(), "in_", 3) == 0) n.erase(0, 3);
  size_t digits = n.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(n[digits - 1]))) --digits;
  *index = digits < n.size() ? std::atoi(n.c_str() + digits) : 0;
  n.resize(digits);
  if (strcasecmp(n.c_str(), "Colour") == 0) return 2;
  if (strcasecmp(n.c_str(), "TextureCoord") == 0) return 4;
  for (int32_t i = 0; i < 12; ++i) {
    if (strcasecmp(n.c_str(), kSemanticNames[i]) == 0) return i + 1;
  }
  return 4;
}

void Graphics_ShadersClear() {
  Graphics::Shaders_ReleaseDeviceObjects();
  g_shaders.clear();
  g_current = nullptr;
}
}  // namespace bw

bool bw::Shader_InitBuiltinUniforms(ShaderAsset* a) {
  if (!Graphics::Shader_Compile(a)) return false;
  static const char* const kNames[kShaderBuiltinCount] = {
      "bw_BaseTexture", "bw_Matrices", "bw_Lights_Direction", "bw_Lights_PosRange", "bw_Lights_Colour",
      "bw_AmbientColour", "bw_LightingEnabled", "bw_VS_FogEnabled", "bw_PS_FogEnabled", "bw_FogStart",
      "bw_RcpFogRange", "bw_FogColour", "bw_AlphaTestEnabled", "bw_AlphaRefValue"};
  a->builtins[0] = Graphics::Shader_GetSamplerIndex(a, kNames[0]);
  for (int32_t i = 1; i < kShaderBuiltinCount; ++i) a->builtins[i] = Graphics::Shader_GetUniformIndex(a, kNames[i]);
  return true;
}

void bw::Shader_ReportCompileError(const ShaderAsset* a) {
  if (a == nullptr || a->errorText.empty()) return;
  bw::ShaderCompileContext& context = bw::Graphics_ShaderCompileContext();
  const bw::ShaderCompileContext saved = context;
  context = {true, a->name.c_str(), a->errorInPixel != 0};
  struct Restore {
    bw::ShaderCompileContext& context;
    bw::ShaderCompileContext saved;
    ~Restore() { context = saved; }
  } restore{context, saved};
  bw::Runtime_ReportError("%s", a->errorText.c_str());
}

namespace bw {
ShaderCompileContext& Graphics_ShaderCompileContext() {
  static ShaderCompileContext context;
  return context;
}
}  // namespace bw
