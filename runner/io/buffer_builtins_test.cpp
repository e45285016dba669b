/*
 * Checks the buffer built-ins and the runner's own buffer functions by calling them directly with
 * hand-made RValues and null instances. A test makes buffers through the create built-in, keeps
 * their table indexes and passes those back as references or bare numbers. BufferCall runs one
 * routine and holds either its result or the text of the error it threw; inside an
 * ErrorSuppressionScope the tested faults give a failure value instead. The buffer table is shared
 * between tests, so the fixture empties it before and after each one, and the expected indexes and
 * counts depend on that.
 */
#include "runner/value/memory/handle_type.h"
#include "runner/io/buffer_builtins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_exception.h"

namespace bw {
namespace {

using Routine = void (*)(RValue&, CInstance*, CInstance*, int, RValue*);

// Serves for plain numbers and also for a buffer index without a type tag, which the built-ins
// accept beside a tagged reference.
RValue BufferNum(double d) {
  RValue v;
  v.real = d;
  v.flags = 0;
  v.kind = KIND_REAL;
  return v;
}

RValue Undef() {
  RValue v;
  v.i64 = 0;
  v.flags = 0;
  v.kind = KIND_UNDEFINED;
  return v;
}

// Packs the handle type into the high 32 bits and the index into the low 32, the layout
// BufferCall::Index() takes apart again. Type 0x2000002 with index 1 gives 0x0200000200000001. The
// index goes through uint32_t first, because a negative one would otherwise sign-extend over the
// type.
RValue BufferRef(uint32_t type, int32_t index) {
  RValue v;
  v.i64 = static_cast<int64_t>((uint64_t(type) << 32) | uint32_t(index));
  v.flags = 0;
  v.kind = KIND_REF;
  return v;
}

// Owns one string value for as long as a call needs it. A temporary written inside an argument
// list lives until the end of the full expression, so it outlasts a BufferCall constructed in that
// same expression.
struct BufferStr {
  RValue v;
  explicit BufferStr(const char* s) {
    v.flags = 0;
    RValue_InitString(&v, s);
  }
  ~BufferStr() { RValue_Release(&v); }
};

// Calls a built-in; returns its result (the caller releases strings) and the text of the first
// runtime error it raised, if any.
struct BufferCall {
  // Starts as undefined so that the destructor has a valid value to release when the routine
  // throws before storing a result. An undefined result can therefore also mean that nothing was
  // stored.
  RValue result = Undef();
  std::string error;
  BufferCall(Routine routine, std::initializer_list<RValue> args) {
    // Room for eight arguments, which buffer_copy_stride uses in full; there is no bounds check,
    // so a longer list needs a larger array.
    RValue a[8];
    int n = 0;
    for (const RValue& v : args) a[n++] = v;
    try {
      routine(result, nullptr, nullptr, n, a);
    } catch (const VxBWSException& e) {
      error = bw::testing_io::ThrownMessage(e.Value());
    }
  }
  ~BufferCall() { RValue_Release(&result); }
  // The kind check does not stop the test: on a mismatch the failure is recorded and the payload
  // is still returned, read as a double.
  double Real() const {
    EXPECT_EQ(result.Kind(), KIND_REAL);
    return result.real;
  }
  // Checks that the high half of the reference carries the buffer type, then returns the low half,
  // which is the index into the buffer table.
  int32_t Index() const {
    EXPECT_EQ(result.Kind(), KIND_REF);
    EXPECT_EQ(static_cast<uint32_t>(uint64_t(result.i64) >> 32), bw::kHandleBuffer);
    return static_cast<int32_t>(result.i64 & 0xffffffff);
  }
  std::string Text() const {
    EXPECT_EQ(result.Kind(), KIND_STRING);
    const char* t = bw::Value_StringText(&result);
    return t ? t : "";
  }
};

class BufferBuiltins : public bw::testing_io::GameFolders {
 protected:
  // The folders are set up first and taken down last, so the table is emptied while they are still
  // in place.
  void SetUp() override {
    GameFolders::SetUp();
    Buffer_DeleteAll();
  }
  void TearDown() override {
    Buffer_DeleteAll();
    GameFolders::TearDown();
  }
  // Goes through the built-in, so a thrown error shows up as a failed kind check in Index().
  // Releasing the returned reference when the call object dies does not delete the buffer; it
  // stays in the table until it is deleted by index or the table is cleared.
  int32_t Create(int size, int kind, int alignment) {
    BufferCall c(Io_Builtin_buffer_create, {BufferNum(size), BufferNum(kind), BufferNum(alignment)});
    return c.Index();
  }
};

// Three buffers are in use at the end and the highest index is 2, so they fill 0, 1 and 2 without
// a gap: the fourth creation took the freed slot instead of extending to 3. The capacity of 32 is
// the size of the table, not the number of live buffers.
TEST_F(BufferBuiltins, FreedIndexIsReusedFirst) {
  const int32_t a = Create(4, buffer_fixed, 1);
  Create(4, buffer_fixed, 1);
  Create(4, buffer_fixed, 1);
  BufferCall(Io_Builtin_buffer_delete, {BufferRef(bw::kHandleBuffer, a)});
  EXPECT_EQ(Create(8, buffer_grow, 1), a);
  int32_t highest = 0, capacity = 0;
  EXPECT_EQ(Buffer_CountUsed(&highest, &capacity), 3);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(capacity, 32);
}

TEST_F(BufferBuiltins, CreateChecksItsArguments) {
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_create, {BufferNum(-1), BufferNum(0), BufferNum(1)}).error,
            "buffer_create: Illegal size -1");
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_create, {BufferNum(4), BufferNum(0), BufferNum(2000)}).error,
            "buffer_create: Illegal alignment size 2000");
  bw::ErrorSuppressionScope quiet;
  // Cleared first so that the flag checked below can only come from this call.
  Value_SetErrorPending(false);
  BufferCall bad(Io_Builtin_buffer_create, {BufferNum(4), BufferNum(7), BufferNum(1)});
  EXPECT_TRUE(Value_ErrorPending());
  // With errors suppressed, creation still hands back a well-formed buffer reference although no
  // buffer was made. A reference alone is no proof of success, which is why buffer_exists is asked
  // next.
  const int32_t index = bad.Index();
  BufferCall exists(Io_Builtin_buffer_exists, {BufferRef(bw::kHandleBuffer, index)});
  // A bool result keeps its value in the real field, so it is compared there and not through
  // Real(), which insists on KIND_REAL.
  EXPECT_EQ(exists.result.Kind(), KIND_BOOL);
  EXPECT_EQ(exists.result.real, 0.0);
}

TEST_F(BufferBuiltins, UnknownKindReportsTheKindList) {
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_create, {BufferNum(4), BufferNum(9), BufferNum(1)}).error,
            "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
            "buffer_fast, buffer_vbuffer");
  EXPECT_EQ(Buffer_CountUsed(nullptr, nullptr), 0);  // the index was left empty
}

TEST_F(BufferBuiltins, ExistsAndPropertyReadersStayQuiet) {
  const int32_t b = Create(4, buffer_wrap, 8);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_exists, {BufferNum(b)}).result.real, 1.0);
  // The index is that of a live buffer, so only the type in the high half can make the answer
  // false.
  BufferCall other(Io_Builtin_buffer_exists, {BufferRef(0x2000002, b)});  // a ds_map reference
  EXPECT_EQ(other.error, "");
  EXPECT_EQ(other.result.real, 0.0);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_exists, {Undef()}).result.real, 0.0);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_get_type, {BufferNum(b)}).Real(), buffer_wrap);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_get_alignment, {BufferNum(b)}).Real(), 8);
  // Index b + 5 lies inside the 32-entry table but holds no buffer, so the reader answers -1.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_get_type, {BufferNum(b + 5)}).Real(), -1);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_sizeof, {BufferNum(buffer_f64)}).Real(), 8);
}

TEST_F(BufferBuiltins, WriteReadPeekAndTheirErrors) {
  const int32_t b = Create(4, buffer_fixed, 1);
  const RValue ref = BufferRef(bw::kHandleBuffer, b);
  // The four bytes are used up in steps: the s16 takes bytes 0 and 1, and the s32 would then need
  // bytes 2 to 5, which a fixed buffer of size 4 refuses with -2. The refused write leaves the
  // position at 2.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_write, {ref, BufferNum(buffer_s16), BufferNum(-7)}).Real(), 0);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_write, {ref, BufferNum(buffer_s32), BufferNum(1)}).Real(), -2);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_write, {ref, BufferNum(buffer_u8), Undef()}).error,
            "buffer_write: argument 3 incorrect type (undefined) expecting a Number (ZaDA)");
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_seek, {ref, BufferNum(buffer_seek_start), BufferNum(0)}).Real(), 0);
  BufferCall read(Io_Builtin_buffer_read, {ref, BufferNum(buffer_s16)});
  // A small integer type comes back as KIND_INT32, so it is read from i32; Real() would fail its
  // kind check here.
  EXPECT_EQ(read.result.Kind(), KIND_INT32);
  EXPECT_EQ(read.result.i32, -7);
  // The position is 2 after the s16, so an f64 would need bytes 2 to 9 of a 4-byte buffer.
  BufferCall past(Io_Builtin_buffer_read, {ref, BufferNum(buffer_f64)});
  EXPECT_EQ(past.error, "Attempting to read from outside the buffer, returning 0");
  {
    bw::ErrorSuppressionScope quiet;
    EXPECT_EQ(BufferCall(Io_Builtin_buffer_read, {ref, BufferNum(buffer_f64)}).Real(), 0);
  }
  // A negative offset gives undefined, unlike an out-of-range buffer_read, which gives the number
  // 0 when errors are suppressed.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_peek, {ref, BufferNum(-1), BufferNum(buffer_u8)}).result.Kind(), KIND_UNDEFINED);
  // -7 as an s16 is 0xFFF9 and is stored low byte first, so byte 0 is 0xF9.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_peek, {ref, BufferNum(0), BufferNum(buffer_u8)}).result.i32, 0xF9);
  BufferCall(Io_Builtin_buffer_poke, {ref, BufferNum(3), BufferNum(buffer_u8), BufferNum(5)});
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_peek, {ref, BufferNum(3), BufferNum(buffer_u8)}).result.i32, 5);
  // Still 2, where the s16 read ended: the failed reads, the peeks and the poke have not moved the
  // position.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_tell, {ref}).Real(), 2);
  // An index outside the table is refused by the handle reader before the built-in's own check.
  EXPECT_NE(BufferCall(Io_Builtin_buffer_get_size, {BufferNum(40)}).error.find(
                "invalid reference to (buffer) - requested 40 max is 32"),
            std::string::npos);

  // The first read consumes the only byte. The second is past the end, and a fast buffer answers 0
  // without raising the error that the fixed buffer raised above.
  const int32_t fast = Create(1, buffer_fast, 1);
  BufferCall fastRead(Io_Builtin_buffer_read, {BufferNum(fast), BufferNum(buffer_u8)});
  BufferCall fastPast(Io_Builtin_buffer_read, {BufferNum(fast), BufferNum(buffer_u8)});
  EXPECT_EQ(fastPast.error, "");
  EXPECT_EQ(fastPast.Real(), 0);
}

TEST_F(BufferBuiltins, DeleteKeepsABufferWithQueuedLoads) {
  const int32_t b = Create(4, buffer_fixed, 1);
  // Set by hand to stand for two pending users. Deletion is refused while the count is not zero,
  // and the number appears in the message.
  Buffer_Get(b)->m_UserCount = 2;
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_delete, {BufferNum(b)}).error,
            "Cannot delete buffer, it's in use by 2 others");
  EXPECT_NE(Buffer_Get(b), nullptr);
  Buffer_Get(b)->m_UserCount = 0;
  BufferCall(Io_Builtin_buffer_delete, {BufferNum(b)});
  EXPECT_EQ(Buffer_Get(b), nullptr);
}

// An empty entry inside the table (never made, or deleted) is the built-in's own case: each
// reports its own text, not the handle reader's, and gives its failure value.
TEST_F(BufferBuiltins, DeletedBufferGivesEachBuiltinsOwnMessage) {
  const int32_t keep = Create(4, buffer_fixed, 1);
  const int32_t gone = Create(4, buffer_fixed, 1);
  BufferCall(Io_Builtin_buffer_delete, {BufferNum(gone)});
  // The rest depends on this slot being empty while its index is still within the table; otherwise
  // a different check would answer.
  ASSERT_EQ(Buffer_Get(gone), nullptr);
  const RValue ref = BufferRef(bw::kHandleBuffer, gone);
  // The message carries the index, so it is built from the slot that was really freed.
  const std::string illegal = "Illegal Buffer Index " + std::to_string(gone);
  BufferStr name("deleted.bin");
  // One row per call. The arguments are complete and of the right types, so the empty slot is the
  // fault that gets reported; the copy rows use the live buffer on the other side to tell source
  // and destination apart.
  struct Case {
    const char* what;
    Routine routine;
    std::vector<RValue> args;
    std::string error;
  } cases[] = {
      {"get_size", Io_Builtin_buffer_get_size, {ref}, illegal},
      {"tell", Io_Builtin_buffer_tell, {ref}, illegal},
      {"write", Io_Builtin_buffer_write, {ref, BufferNum(buffer_u8), BufferNum(1)}, illegal},
      {"read", Io_Builtin_buffer_read, {ref, BufferNum(buffer_u8)}, illegal},
      {"poke", Io_Builtin_buffer_poke, {ref, BufferNum(0), BufferNum(buffer_u8), BufferNum(1)}, illegal},
      {"peek", Io_Builtin_buffer_peek, {ref, BufferNum(0), BufferNum(buffer_u8)}, illegal},
      {"seek", Io_Builtin_buffer_seek, {ref, BufferNum(buffer_seek_start), BufferNum(0)}, illegal},
      {"save", Io_Builtin_buffer_save, {ref, name.v}, illegal},
      {"fill", Io_Builtin_buffer_fill, {ref, BufferNum(0), BufferNum(buffer_u8), BufferNum(1), BufferNum(1)}, illegal},
      {"resize", Io_Builtin_buffer_resize, {ref, BufferNum(8)}, illegal},
      {"md5", Io_Builtin_buffer_md5, {ref, BufferNum(0), BufferNum(-1)}, illegal},
      {"base64_encode", Io_Builtin_buffer_base64_encode, {ref, BufferNum(0), BufferNum(-1)}, illegal},
      {"set_used_size", Io_Builtin_buffer_set_used_size, {ref, BufferNum(1)}, illegal},
      {"get_address", Io_Builtin_buffer_get_address, {ref}, illegal},
      {"copy source", Io_Builtin_buffer_copy, {ref, BufferNum(0), BufferNum(1), BufferNum(keep), BufferNum(0)},
       "Illegal Source Buffer Index " + std::to_string(gone)},
      {"copy destination", Io_Builtin_buffer_copy, {BufferNum(keep), BufferNum(0), BufferNum(1), ref, BufferNum(0)},
       "Illegal Destination Buffer Index " + std::to_string(gone)},
      {"compress", Io_Builtin_buffer_compress, {ref, BufferNum(0), BufferNum(-1)},
       "Error in buffer_compress(): Illegal Buffer Index"},
      {"decompress", Io_Builtin_buffer_decompress, {ref},
       "Error in buffer_decompress(): Illegal Buffer Index"},
  };
  // Repeats the work of BufferCall by hand, because that constructor takes an initializer list and
  // the rows hold vectors.
  for (Case& c : cases) {
    RValue a[8];
    std::copy(c.args.begin(), c.args.end(), a);
    RValue result = Undef();
    std::string error;
    try {
      c.routine(result, nullptr, nullptr, static_cast<int>(c.args.size()), a);
    } catch (const VxBWSException& e) {
      error = bw::testing_io::ThrownMessage(e.Value());
    }
    // Nothing below the call can throw past this point, so the result is released once on both the
    // normal and the error path.
    RValue_Release(&result);
    EXPECT_EQ(error, c.error) << c.what;
  }
  {
    // The same faults without the throw, to see the value a game would get back.
    bw::ErrorSuppressionScope quiet;
    EXPECT_EQ(BufferCall(Io_Builtin_buffer_get_size, {ref}).Real(), -1);
    EXPECT_EQ(BufferCall(Io_Builtin_buffer_seek, {ref, BufferNum(0), BufferNum(0)}).Real(), -1);
  }
  // Deleting an empty entry does nothing, quietly, however often.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BufferCall(Io_Builtin_buffer_delete, {ref}).error, "");
  // The failed copies and the repeated deletes have not touched the neighbouring buffer.
  EXPECT_NE(Buffer_Get(keep), nullptr);
}

TEST_F(BufferBuiltins, SaveAndLoadFiles) {
  const int32_t b = Create(16, buffer_fixed, 1);
  BufferStr name("empty.bin");
  // Saving writes the used bytes, not the allocated size: nothing has been written to this 16-byte
  // buffer, so the file is empty, and loading it gives a buffer of size 0 instead of a failure.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_save, {BufferNum(b), name.v}).Real(), 0);
  EXPECT_EQ(Read(save_ + "empty.bin"), "");
  BufferCall loaded(Io_Builtin_buffer_load, {name.v});
  const int32_t l = loaded.Index();
  EXPECT_EQ(Buffer_Get(l)->m_Size, 0);
  BufferStr missing("missing.bin");
  // A file that does not exist gives the number -1, not a reference, so the result's kind tells
  // the two cases apart.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_load, {missing.v}).Real(), -1);

  BufferCall(Io_Builtin_buffer_write, {BufferNum(b), BufferNum(buffer_string), BufferStr("hey").v});
  BufferStr full("full.bin");
  BufferCall(Io_Builtin_buffer_save, {BufferNum(b), full.v});
  // buffer_string also writes the terminating zero, so four bytes are used. The expected string is
  // given its length, since it would otherwise stop at that zero.
  EXPECT_EQ(Read(save_ + "full.bin"), std::string("hey\0", 4));
  BufferCall again(Io_Builtin_buffer_load, {full.v});
  IBuffer* g = Buffer_Get(again.Index());
  EXPECT_EQ(g->m_Size, 4);
  EXPECT_EQ(g->m_UsedSize, 4);
  EXPECT_EQ(g->m_Kind, buffer_grow);
  // The numbers are the offset in the file, the byte count and the offset in the buffer: from
  // "hey" plus its zero, two bytes starting at 1 are "ey", and they land at 10 and 11.
  BufferCall(Io_Builtin_buffer_load_partial, {BufferNum(b), full.v, BufferNum(1), BufferNum(2), BufferNum(10)});
  EXPECT_EQ(std::memcmp(Buffer_Get(b)->m_pData + 10, "ey", 2), 0);
}

TEST_F(BufferBuiltins, CompressAndDecompressKeepKindAndAlignment) {
  const int32_t b = Create(64, buffer_fast, 1);
  for (int i = 0; i < 64; ++i) BufferCall(Io_Builtin_buffer_write, {BufferNum(b), BufferNum(buffer_u8), BufferNum(i % 4)});
  // Offset 0 with size -1 takes the whole content, as it does for the digest and base64 calls.
  BufferCall packed(Io_Builtin_buffer_compress, {BufferNum(b), BufferNum(0), BufferNum(-1)});
  IBuffer* p = Buffer_Get(packed.Index());
  EXPECT_EQ(p->m_Kind, buffer_fast);
  // The packed fast buffer is left positioned at its end, so tell gives its size; a later write
  // would append there and not overwrite the stream.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_tell, {BufferNum(packed.Index())}).Real(), p->m_Size);
  BufferCall unpacked(Io_Builtin_buffer_decompress, {BufferNum(packed.Index())});
  IBuffer* u = Buffer_Get(unpacked.Index());
  ASSERT_EQ(u->m_Size, 64);
  EXPECT_EQ(std::memcmp(u->m_pData, Buffer_Get(b)->m_pData, 64), 0);

  const int32_t junk = Create(8, buffer_grow, 1);
  // These bytes are not a zlib stream, so decompression answers -1 without throwing.
  BufferCall(Io_Builtin_buffer_write, {BufferNum(junk), BufferNum(buffer_s32), BufferNum(12345)});
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_decompress, {BufferNum(junk)}).Real(), -1);
  // An index beyond the 32 entries is caught by the handle reader, so the text differs from the
  // one compress gives for an empty slot inside the table.
  EXPECT_NE(BufferCall(Io_Builtin_buffer_compress, {BufferNum(junk + 40), BufferNum(0), BufferNum(-1)}).error.find("invalid reference"),
            std::string::npos);
}

// A stream cut short or damaged: buffer_decompress refuses it whole, while the sound part is
// what inflates before the fault, byte for byte the start of the original, and a whole stream's
// sound part is all of it.
TEST_F(BufferBuiltins, TheSoundPartOfADamagedStreamIsTheStartOfItsBytes) {
  std::string text;
  // The numbers jump about (0, 919, 838, 757 and so on), so the text is not one plain repetition,
  // yet it still shrinks enough for a cut stream to give more bytes than it holds.
  for (int i = 0; text.size() < 6000; ++i) text += "record " + std::to_string(i * 7919 % 1000) + ";";
  const int32_t b = Create(1, buffer_grow, 1);
  BufferCall(Io_Builtin_buffer_write, {BufferNum(b), BufferNum(buffer_text), BufferStr(text.c_str()).v});
  BufferCall packed(Io_Builtin_buffer_compress, {BufferNum(b), BufferNum(0), BufferNum(-1)});
  IBuffer* p = Buffer_Get(packed.Index());
  // Copied out so that the cuts and flips below work on their own bytes and the packed buffer
  // stays whole for the last check.
  const std::vector<uint8_t> stream(p->m_pData, p->m_pData + p->m_UsedSize);
  // Puts the bytes in a buffer of their own, expects the ordinary decompression to refuse them,
  // and returns what the sound part holds, or an empty string when no reference comes back. It is
  // meant for damaged streams only: a whole one would fail the -1 check, so that case is tested
  // separately below.
  const auto soundPart = [&](const std::vector<uint8_t>& bytes) {
    const int32_t d = Create(int(bytes.size()), buffer_fixed, 1);
    std::memcpy(Buffer_Get(d)->m_pData, bytes.data(), bytes.size());
    // Copying straight into the memory bypasses the buffer's own bookkeeping, so the used size has
    // to be set by hand to cover the stream.
    Buffer_Get(d)->m_UsedSize = int32_t(bytes.size());
    EXPECT_EQ(BufferCall(Io_Builtin_buffer_decompress, {BufferNum(d)}).Real(), -1) << "the whole stream is refused";
    RValue out = Undef();
    Io_BufferDecompressSoundPart(out, BufferNum(d));
    std::string got;
    if (out.Kind() == KIND_REF) {
      IBuffer* o = Buffer_Get(static_cast<int32_t>(out.i64 & 0xffffffff));
      got.assign(reinterpret_cast<const char*>(o->m_pData), size_t(o->m_UsedSize));
    }
    return got;
  };
  // The last cut drops a single byte, which belongs to the checksum that ends a zlib stream and
  // not to the compressed data.
  for (size_t cut : {stream.size() / 3, stream.size() / 2, stream.size() - 1}) {
    const std::string got = soundPart(std::vector<uint8_t>(stream.begin(), stream.begin() + long(cut)));
    EXPECT_GT(got.size(), cut) << "cut at " << cut << ": the text compresses";
    EXPECT_EQ(got, text.substr(0, got.size())) << "cut at " << cut;
  }
  std::vector<uint8_t> damaged = stream;
  // A flipped byte in the middle can decode to wrong text for a while before the fault is noticed.
  // Only the first quarter of the output is therefore compared, not all that came out.
  damaged[damaged.size() / 2] ^= 0xFF;
  const std::string got = soundPart(damaged);
  EXPECT_GT(got.size(), text.size() / 4);
  EXPECT_EQ(got.substr(0, text.size() / 4), text.substr(0, text.size() / 4));
  // The checksum alone damaged: every byte came out before the fault was found.
  damaged = stream;
  damaged.back() ^= 1;
  EXPECT_EQ(soundPart(damaged), text);
  // A whole stream's sound part is all of it; bytes that are no stream have none.
  RValue out = Undef();
  Io_BufferDecompressSoundPart(out, BufferNum(packed.Index()));
  ASSERT_EQ(out.Kind(), KIND_REF);
  EXPECT_EQ(Buffer_Get(static_cast<int32_t>(out.i64 & 0xffffffff))->m_UsedSize, int32_t(text.size()));
  const int32_t junk = Create(8, buffer_grow, 1);
  BufferCall(Io_Builtin_buffer_write, {BufferNum(junk), BufferNum(buffer_s32), BufferNum(12345)});
  // Reuses the same result value, so the kind checked next shows that the earlier reference was
  // replaced by the number -1.
  Io_BufferDecompressSoundPart(out, BufferNum(junk));
  EXPECT_EQ(out.Kind(), KIND_REAL);
  EXPECT_EQ(out.real, -1);
}

TEST_F(BufferBuiltins, Base64DigestsAndUsedSize) {
  // This is "hello" in base64, hence the size of 5 and the digest expected below.
  BufferStr text("aGVsbG8=");
  BufferCall decoded(Io_Builtin_buffer_base64_decode, {text.v});
  const int32_t b = decoded.Index();
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_get_size, {BufferNum(b)}).Real(), 5);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_base64_encode, {BufferNum(b), BufferNum(0), BufferNum(-1)}).Text(), "aGVsbG8=");
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_md5, {BufferNum(b), BufferNum(0), BufferNum(-1)}).Text(),
            "5d41402abc4b2a76b9719d911017c592");
  // The usual CRC-32 of "hello" is 0x3610a686; the built-in gives its complement, 0xC9EF5979, the
  // value before the customary final inversion. The complement is taken on an unsigned number so
  // that the double is positive.
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_crc32, {BufferNum(b), BufferNum(0), BufferNum(-1)}).Real(),
            double(~0x3610a686u));
  BufferStr bad("!!");
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_base64_decode, {bad.v}).Real(), -1);
  // With no bytes to digest the result is undefined, not the digest of empty data.
  const int32_t empty = Create(0, buffer_fixed, 1);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_md5, {BufferNum(empty), BufferNum(0), BufferNum(-1)}).result.Kind(), KIND_UNDEFINED);

  const int32_t f = Create(10, buffer_fixed, 1);
  // Poking one byte at offset 5 raises the used size to 6. Asking for 2 afterwards does not lower
  // it, and asking for 99 is limited to the buffer's size of 10; a negative size is an error.
  BufferCall(Io_Builtin_buffer_poke, {BufferNum(f), BufferNum(5), BufferNum(buffer_u8), BufferNum(1)});
  BufferCall(Io_Builtin_buffer_set_used_size, {BufferNum(f), BufferNum(2)});
  EXPECT_EQ(Buffer_Get(f)->m_UsedSize, 6);
  BufferCall(Io_Builtin_buffer_set_used_size, {BufferNum(f), BufferNum(99)});
  EXPECT_EQ(Buffer_Get(f)->m_UsedSize, 10);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_set_used_size, {BufferNum(f), BufferNum(-1)}).error,
            "Illegal size passed to buffer_set_used_size -1");
}

TEST_F(BufferBuiltins, CopiesAndStridedCopies) {
  const int32_t src = Create(6, buffer_fixed, 1);
  // Fills the source with 1 to 6, so a copied value names its place: value n comes from offset n -
  // 1.
  for (int i = 0; i < 6; ++i) BufferCall(Io_Builtin_buffer_write, {BufferNum(src), BufferNum(buffer_u8), BufferNum(i + 1)});
  const int32_t dst = Create(0, buffer_grow, 1);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_copy, {BufferNum(src), BufferNum(0), BufferNum(3), BufferNum(src), BufferNum(0)}).error,
            "Source and Destination buffers can't be the same");
  // Size -1 means the rest of the source: four bytes from offset 2. Placed at offset 1 they end at
  // 5, so the empty grow buffer extends to that size and byte 1 holds the value 3.
  BufferCall(Io_Builtin_buffer_copy, {BufferNum(src), BufferNum(2), BufferNum(-1), BufferNum(dst), BufferNum(1)});
  EXPECT_EQ(Buffer_Get(dst)->m_Size, 5);
  EXPECT_EQ(Buffer_Get(dst)->m_pData[1], 3);
  // Two blocks of two bytes, every third source byte, packed tightly at 0.
  const int32_t packed = Create(0, buffer_grow, 1);
  BufferCall(Io_Builtin_buffer_copy_stride,
       {BufferNum(src), BufferNum(0), BufferNum(2), BufferNum(3), BufferNum(2), BufferNum(packed), BufferNum(0), BufferNum(2)});
  IBuffer* p = Buffer_Get(packed);
  ASSERT_EQ(p->m_Size, 4);
  // The blocks start at source offsets 0 and 3, so the values 3 and 6 are skipped.
  const uint8_t want[] = {1, 2, 4, 5};
  EXPECT_EQ(std::memcmp(p->m_pData, want, 4), 0);
  EXPECT_EQ(BufferCall(Io_Builtin_buffer_copy_stride,
                 {BufferNum(src), BufferNum(0), BufferNum(-2), BufferNum(3), BufferNum(2), BufferNum(packed), BufferNum(0), BufferNum(2)})
                .error,
            "Size cannot be a negative number");
  // A fixed source ends the copy at its end.
  const int32_t small = Create(8, buffer_fixed, 1);
  // The three blocks would start at 4, 6 and 8, but the source has only 6 bytes, so just the first
  // is copied and the used size ends at 2.
  BufferCall(Io_Builtin_buffer_copy_stride,
       {BufferNum(src), BufferNum(4), BufferNum(2), BufferNum(2), BufferNum(3), BufferNum(small), BufferNum(0), BufferNum(2)});
  EXPECT_EQ(Buffer_Get(small)->m_UsedSize, 2);
  // The arguments are offset, type, value and size in bytes, so eight u8 values reach the last
  // byte at index 7.
  BufferCall(Io_Builtin_buffer_fill, {BufferNum(small), BufferNum(0), BufferNum(buffer_u8), BufferNum(9), BufferNum(8)});
  EXPECT_EQ(Buffer_Get(small)->m_pData[7], 9);
}

TEST_F(BufferBuiltins, GetAddressIsTheBuffersBytes) {
  const int32_t b = Create(8, buffer_fixed, 1);
  BufferCall address(Io_Builtin_buffer_get_address, {BufferNum(b)});
  EXPECT_EQ(address.result.Kind(), KIND_PTR);
  // The pointer leads to the live storage, not to a copy, so it holds only as long as the buffer
  // keeps that same block.
  EXPECT_EQ(address.result.ptr, Buffer_Get(b)->m_pData);
}

TEST_F(BufferBuiltins, RunnerEntryPoints) {
  // Allocated on the heap because the buffer made with the keep flag set uses this very block, and
  // the test itself never frees it.
  auto* bytes = static_cast<uint8_t*>(std::malloc(4));
  std::memcpy(bytes, "abcd", 4);
  const int32_t kept = Buffer_CreateFromMemory(bytes, 4, true, buffer_wrap, 1);
  IBuffer* k = Buffer_Get(kept);
  EXPECT_EQ(k->m_pData, bytes);  // the bytes are kept, not copied
  EXPECT_EQ(k->m_UsedSize, 4);
  EXPECT_EQ(k->m_Position, 0);
  const uint8_t local[3] = {1, 2, 3};
  const int32_t fast = Buffer_CreateFromMemory(const_cast<uint8_t*>(local), 3, false, buffer_fast, 1);
  // A fast buffer starts positioned at the end of its given bytes, while the wrap buffer above
  // starts at 0. The local array may be used here because the bytes are copied when the flag is
  // false.
  EXPECT_EQ(Buffer_Get(fast)->m_Position, 3);
  EXPECT_NE(Buffer_Get(fast)->m_pData, local);
  // Two bytes from position 3 would end at 5 in a buffer of 4, so the block is refused instead of
  // wrapping round.
  k->Seek(buffer_seek_start, 3);
  EXPECT_EQ(Buffer_WriteBytes(kept, "xy", 2), -2);  // wrap buffers take no byte blocks past the end
  k->Seek(buffer_seek_start, 1);
  EXPECT_EQ(Buffer_WriteBytes(kept, "xy", 2), 0);
  // The block written from 1 left the position at 3, so this byte ('z') fills the last place and
  // "abcd" has become "axyz".
  EXPECT_EQ(Buffer_Write(kept, buffer_u8, BufferNum(0x7a)), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(k->m_pData), 4), "axyz");
  {
    bw::ErrorSuppressionScope quiet;
    Value_SetErrorPending(false);
    // Under suppression a bad index gives -1 and leaves the pending flag set, so the caller has
    // two signs of the failure.
    EXPECT_EQ(Buffer_Write(-3, buffer_u8, BufferNum(1)), -1);
    EXPECT_TRUE(Value_ErrorPending());
  }
  Buffer_Free(kept);
  EXPECT_EQ(Buffer_Get(kept), nullptr);
  Buffer_DeleteAll();
  EXPECT_EQ(Buffer_CountUsed(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace bw
