/*
 * Parses the extension chunk into a table of packages, files, functions and options, and answers
 * look-ups on it. Reading goes top down through one Image, which bounds the accesses and throws
 * Damage; the chunk reader catches that, drops the whole table and keeps the reason. Each change
 * of the table is followed by publishing the function names and ids to the value runtime again. A
 * load binds the native libraries right after the read, and calls by id reach native code through
 * the index table that binding builds.
 */
#include "runner/extensions/extension_packages.h"
#include "runner/value/objects/function_registry.h"

#include <cstdlib>
#include <cstring>

#include "runner/io/base64.h"
#include "runner/extensions/native_calls.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// A package's position here is the index that Extension_FindByName returns and the option queries
// take. Null entries are kept as place holders, so code that walks the vector has to test each
// pointer.
std::vector<std::unique_ptr<CExtensionPackage>> g_packages;

// A damaged chunk ends the read: ReadChunk turns this into the loader's chunk damage.
struct Damage {
  std::string what;
};

// Reads of the chunk. Its records and lists must lie in the chunk body [bodyStart, bodyEnd) (file
// offsets), so no count can name more records than the body has room for; strings may lie
// anywhere in the file. What the records and their texts take is charged to a budget
// proportional to the body's size, so lists that share records cannot multiply past it.
struct Image {
  const uint8_t* bytes;
  uint32_t size;
  uint64_t bodyStart;
  uint64_t bodyEnd;
  uint64_t budget;

  [[noreturn]] static void Fail(const std::string& what) { throw Damage{what}; }
  // The offset is checked against the end first, so the subtraction cannot wrap as offset + n
  // could. With a body of [100, 200), a 4-byte field at 196 passes and one at 198 fails, because
  // only 2 bytes remain.
  void NeedInBody(uint64_t offset, uint64_t n, const char* what) const {
    if (offset < bodyStart || offset > bodyEnd || n > bodyEnd - offset) {
      // Built in one string appended to: the compiler's bounds warning misreads the temporaries
      // of a chain of + once this is inlined into every reader.
      std::string message = what;
      message += " at offset ";
      message += std::to_string(offset);
      message += " lies outside the chunk";
      Fail(message);
    }
  }
  // Called before the memory is taken. The compare comes before the subtraction, so the budget can
  // reach zero but cannot wrap round to a huge allowance.
  void Charge(uint64_t bytes) {
    if (bytes > budget) Fail("its records need more memory than a chunk of its size can hold");
    budget -= bytes;
  }
  uint32_t U32(uint64_t offset) const {
    NeedInBody(offset, 4, "a field");
    uint32_t v;
    // Nothing requires offsets to be aligned, so the value is copied out rather than read through
    // a cast pointer.
    std::memcpy(&v, bytes + offset, 4);
    return v;
  }
  // Offset 0 stands for no text and gives an empty string. The search for the terminating zero
  // stops at the file's end, and the length is charged before the copy is made, so records that
  // share one long text each pay for it.
  std::string Text(uint32_t offset) {
    if (offset == 0) return {};
    if (offset >= size) Fail("the string at offset " + std::to_string(offset) + " lies outside the file");
    const void* end = std::memchr(bytes + offset, 0, size - offset);
    if (end == nullptr) Fail("the string at offset " + std::to_string(offset) + " has no end");
    const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(end) - (bytes + offset));
    Charge(n);
    return std::string(reinterpret_cast<const char*>(bytes + offset), n);
  }
  // The count of a list at offset, whose entries (`entry` bytes each) must fit in the body.
  uint32_t Count(uint32_t offset, uint32_t entry = 4) const {
    // A zero offset is an absent list and reads as empty, so the callers' loops do not run.
    if (offset == 0) return 0;
    const uint32_t n = U32(offset);
    // U32 has shown that the count itself fits, so the subtraction cannot wrap, and the product is
    // 64-bit so a large count cannot overflow. With the body ending at 200 and a list at 180, 16
    // bytes follow the count: 4 entries of 4 bytes pass, 5 fail.
    if (uint64_t{n} * entry > bodyEnd - offset - 4)
      Fail("a list of " + std::to_string(n) + " entries at offset " + std::to_string(offset) +
           " runs past the chunk's end");
    return n;
  }
  template <typename T>
  std::unique_ptr<T> Make() {
    Charge(sizeof(T));
    return std::make_unique<T>();
  }
};

void ReadFunction(Image& f, uint32_t at, CExtensionFunction* fn) {
  // A zero offset leaves the record at its defaults: an empty name and id -1.
  if (at == 0) return;
  fn->name = f.Text(f.U32(at));
  fn->id = static_cast<int32_t>(f.U32(at + 4));
  fn->kind = static_cast<int32_t>(f.U32(at + 8));
  fn->returnKind = static_cast<int32_t>(f.U32(at + 12));
  fn->externalName = f.Text(f.U32(at + 16));
  // The declared count is kept as the file has it, while at most 16 kinds are stored. A function
  // declaring 20 arguments keeps argCount 20 and fills argKinds[0] to [15]; ArgKind answers 2 for
  // the rest.
  fn->argCount = static_cast<int32_t>(f.U32(at + 20));
  const uint32_t stored = std::min<uint32_t>(f.Count(at + 20), CExtensionFunction::kMaxArgs);
  for (uint32_t i = 0; i < stored; ++i) fn->argKinds[i] = static_cast<int32_t>(f.U32(at + 24 + 4 * i));
}

void ReadFile(Image& f, uint32_t at, CExtensionFile* file) {
  if (at == 0) return;
  file->fileName = f.Text(f.U32(at));
  file->finalName = f.Text(f.U32(at + 4));
  file->initName = f.Text(f.U32(at + 8));
  file->kind = static_cast<int32_t>(f.U32(at + 12));
  // The function list lies inside the file record itself: its count is at +16 and the record
  // offsets follow from +20.
  const uint32_t n = f.Count(at + 16);
  for (uint32_t i = 0; i < n; ++i) {
    // Make charges the record before its offset is followed, so a list that names one record many
    // times pays for each copy.
    auto fn = f.Make<CExtensionFunction>();
    ReadFunction(f, f.U32(at + 20 + 4 * i), fn.get());
    file->functions.push_back(std::move(fn));
  }
}

void ReadPackage(Image& f, uint32_t at, CExtensionPackage* p) {
  p->folder = f.Text(f.U32(at));
  p->name = f.Text(f.U32(at + 4));
  p->version = f.Text(f.U32(at + 8));
  p->className = f.Text(f.U32(at + 12));
  // The file and option lists are reached through offsets stored in the package, so their entries
  // start 4 bytes after that offset, past the count.
  const uint32_t files = f.U32(at + 16);
  for (uint32_t i = 0, n = f.Count(files); i < n; ++i) {
    auto file = f.Make<CExtensionFile>();
    ReadFile(f, f.U32(files + 4 + 4 * i), file.get());
    p->files.push_back(std::move(file));
  }
  const uint32_t options = f.U32(at + 20);
  for (uint32_t i = 0, n = f.Count(options); i < n; ++i) {
    auto option = f.Make<CExtensionOption>();
    // A zero entry still yields a nameless option with default values, so positions and the option
    // count match the file.
    if (const uint32_t o = f.U32(options + 4 + 4 * i)) {
      option->name = f.Text(f.U32(o));
      option->value = f.Text(f.U32(o + 4));
      option->type = static_cast<int32_t>(f.U32(o + 8));
    }
    p->options.push_back(std::move(option));
  }
}

std::string g_damage;

// Null for an index outside the table, such as the -1 of a failed Extension_FindByName, and for a
// null entry, so callers need one test for both.
CExtensionPackage* PackageAt(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_packages.size()) return nullptr;
  return g_packages[index].get();
}

// The function table answers extension names from the value runtime's copy of their ids.
void PublishFunctionIds() {
  bw::Value_ClearExtensionFunctions();
  for (const auto& package : g_packages) {
    if (!package) continue;
    for (const auto& file : package->files)
      for (const auto& fn : file->functions) bw::Value_AddExtensionFunction(fn->name.c_str(), fn->id);
  }
}

// Runs the named function of every file, in package and file order.
bool RunEntries(bool initialise) {
  for (const auto& package : g_packages) {
    if (!package) continue;
    for (const auto& file : package->files) {
      const std::string& name = initialise ? file->initName : file->finalName;
      // Files without an entry of this kind are skipped. A named entry that cannot be found, or a
      // script that fails, ends the run, so the files after it are not reached.
      if (name.empty()) continue;
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      // Self and other of the file's function: a throw-away instance of its own.
      CInstance* scratch = Value_RuntimeHooks().scratchInstance ? Value_RuntimeHooks().scratchInstance() : nullptr;
      // A script of that name runs in place of a native function of the same name.
      const int script = Script_FindByName(("bws_Script_" + name).c_str());
      if (script >= 0) {
        const bool ran = Script_Run(script, scratch, scratch, 0, &result, nullptr);
        RValue_ReleaseIfRef(&result);
        if (!ran) {
          Runtime_ReportError("%s", Value_LastErrorText() ? Value_LastErrorText() : "");
          return false;
        }
        continue;
      }
      // The search covers the file's own package only; an equal name in another package is no
      // substitute.
      CExtensionFunction* fn = package->FindFunction(name.c_str());
      if (fn == nullptr) {
        Runtime_ReportError(initialise ? "Could not locate initialization function %s"
                                       : "Could not locate finalization function %s",
                            name.c_str());
        return false;
      }
      Extension_Call(scratch, scratch, fn->id, 0, nullptr, &result);
      RValue_ReleaseIfRef(&result);
    }
  }
  return true;
}

}  // namespace
}  // namespace bw

CExtensionFunction* CExtensionPackage::FindFunction(const char* functionName) const {
  for (const auto& file : files)
    for (const auto& fn : file->functions)
      if (fn->name == functionName) return fn.get();
  return nullptr;
}

CExtensionOption* CExtensionPackage::FindOption(const char* optionName) const {
  for (const auto& option : options)
    if (option->name == optionName) return option.get();
  return nullptr;
}

bool bw::Extensions_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image,
                              uint32_t imageSize) {
  const bool read = bw::Extensions_ExtensionReadChunk(body, length, image, imageSize);
  // Binding runs even after a refused read: the package table is then empty, and rebuilding from
  // it empties the native index tables too, so ids of an earlier chunk no longer resolve.
  Extension_BindNative();
  return read;
}

bool bw::Extensions_ExtensionReadChunk(const uint8_t* body, uint32_t length, const uint8_t* image,
                             uint32_t imageSize) {
  bw::g_packages.clear();
  bw::g_damage.clear();
  const uint64_t bodyStart = static_cast<uint64_t>(body - image);
  // Many times what an undamaged chunk's records and texts take, with a floor for small chunks
  // whose option values are long.
  constexpr uint64_t kBudgetFloor = uint64_t{1} << 20;
  // A chunk of 1000 bytes gets 1048576 + 256000 = 1304576 bytes.
  constexpr uint64_t kBudgetPerByte = 256;
  bw::Image file{image, imageSize, bodyStart, bodyStart + length, kBudgetFloor + kBudgetPerByte * length};
  try {
    // This has to precede the first read, since Image takes its bounds as given. The sum is
    // 64-bit, so a large length cannot wrap past the test.
    if (body < image || bodyStart + length > imageSize) bw::Image::Fail("the chunk lies outside the file");
    if (length < 4) bw::Image::Fail("it is too short for its package count");
    const uint32_t count = file.Count(static_cast<uint32_t>(bodyStart));
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t at = file.U32(bodyStart + 4 + 4 * uint64_t{i});
      std::unique_ptr<CExtensionPackage> package;
      if (at != 0) {
        package = file.Make<CExtensionPackage>();
        bw::ReadPackage(file, at, package.get());
      }
      // Null is pushed for a zero offset, so later packages keep the index of their place in the
      // chunk.
      bw::g_packages.push_back(std::move(package));
    }
  } catch (const bw::Damage& d) {
    // Packages read before the damage are dropped as well, and the ids are published again so that
    // the function table forgets those of the former chunk.
    bw::g_packages.clear();
    bw::g_damage = d.what;
    bw::PublishFunctionIds();
    return false;
  }
  bw::PublishFunctionIds();
  return true;
}

const std::string& bw::Extensions_ExtensionChunkDamage() { return bw::g_damage; }

bool bw::Extension_Initialize() {
  if (!bw::RunEntries(true)) return false;
  bw::Value_MainConsolePrintf("Done Extension_Initialize\n");
  return true;
}

bool bw::Extension_Finalize() { return bw::RunEntries(false); }

bool bw::Extension_Call(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args,
                         RValue* result) {
  // The native index turns the package function's id into a slot of DLL_Call's table. When this
  // returns false, result has not been touched.
  const int32_t native = bw::Extensions_ExtensionNativeIndex(id);
  if (native < 0) return false;
  DLL_Call(self, other, native, argc, args, result);
  return true;
}

int bw::Extension_FindFunctionId(const char* name) {
  if (name == nullptr) return -1;
  for (const auto& package : bw::g_packages) {
    if (!package) continue;
    if (CExtensionFunction* fn = package->FindFunction(name)) return fn->id;
  }
  return -1;
}

int32_t bw::Extension_FindByName(const char* name) {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < bw::g_packages.size(); ++i)
    if (bw::g_packages[i] && bw::g_packages[i]->name == name) return static_cast<int32_t>(i);
  return -1;
}

void bw::Extension_GetVersion(int32_t index, RValue* out) {
  CExtensionPackage* p = bw::PackageAt(index);
  if (p == nullptr) return bw::Value_InitUndefined(out);
  RValue_InitString(out, p->version.c_str());
}

void bw::Extension_GetOptionCount(int32_t index, RValue* out) {
  CExtensionPackage* p = bw::PackageAt(index);
  if (p == nullptr) return bw::Value_InitUndefined(out);
  bw::RValue_InitReal(out, double(p->options.size()));
}

void bw::Extension_GetOptionNames(int32_t index, RValue* out) {
  bw::Value_InitUndefined(out);
  CExtensionPackage* p = bw::PackageAt(index);
  if (p == nullptr) return;
  // Counts down, so the first store is at the highest index: three options are stored at 2, 1 and
  // 0.
  for (size_t i = p->options.size(); i-- > 0;) {
    RValue name;
    name.flags = 0;
    RValue_InitString(&name, p->options[i]->name.c_str());
    bw::RValue_SetIndexed(out, &name, nullptr, static_cast<int32_t>(i));
    RValue_Release(&name);
  }
  // With no options the loop stores nothing and out would stay undefined, which already means that
  // there is no such package; an empty array tells the two apart.
  if (p->options.empty()) {
    out->arr = ScriptArray_Create();
    out->kind = KIND_ARRAY;
  }
}

void bw::Extension_GetOptionValue(int32_t index, const char* option, RValue* out) {
  bw::Value_InitUndefined(out);
  CExtensionPackage* p = bw::PackageAt(index);
  CExtensionOption* o = p && option ? p->FindOption(option) : nullptr;
  if (o) bw::Extensions_ExtensionOptionDecode(*o, out);
}

void bw::Extension_GetOptions(int32_t index, RValue* out) {
  bw::Value_InitUndefined(out);
  CExtensionPackage* p = bw::PackageAt(index);
  if (p == nullptr) return;
  bw::RValue_InitNewStruct(out);
  out->obj->className = "___struct___";
  for (const auto& option : p->options) {
    RValue value;
    value.flags = 0;
    // The value is looked up by name, so of two options with one name both passes read the first
    // one's value.
    Extension_GetOptionValue(index, option->name.c_str(), &value);
    VxObjectBase::SetValue(out->obj, option->name.c_str(), &value, 0);
    bw::RValue_ReleaseIfRef(&value);
  }
}

namespace bw {

const std::vector<std::unique_ptr<CExtensionPackage>>& Extensions_ExtensionPackages() { return g_packages; }

void Extensions_ExtensionClear() {
  g_packages.clear();
  // Without this the function table would go on answering names of the dropped packages.
  PublishFunctionIds();
}

void Extensions_ExtensionOptionDecode(const CExtensionOption& option, RValue* out) {
  Value_InitUndefined(out);
  // Four base64 characters decode to three bytes, and the spare bytes stay zero to end the text: 8
  // characters give a block of 10 for at most 6 decoded bytes.
  const int32_t size = static_cast<int32_t>(option.value.size() * 3 / 4 + 4);
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  Base64_Decode(option.value.c_str(), size, block.data(), true);
  const char* text = reinterpret_cast<const char*>(block.data());
  switch (option.type) {
    case 0:
      // The match is exact, so "true" or "1" gives false.
      RValue_InitBool(out, std::strcmp(text, "True") == 0);
      break;
    case 1:
      // Text that does not start with a number gives 0.
      RValue_InitReal(out, std::strtod(text, nullptr));
      break;
    case 2:
      RValue_InitString(out, text);
      break;
    default:
      // Other type numbers leave out undefined.
      break;
  }
}


}  // namespace bw
