/*
 * Tests the chunk writer and reader: nested chunks read back in order, every truncation of a
 * sample ends in a result other than IO_OK, lying lengths are refused on open, and a floor set on
 * the reader stops closes below it.
 */
#include <gtest/gtest.h>

#include "qvsdk/io.h"

namespace {

// Chunk 0x10 holds 0x11, with one int32 of 7, and an empty 0x12; top-level chunk 0x20 holds 1.5f.
std::vector<uint8_t> sample() {
    ChunkWriter w;
    w.BeginChunk(0x10);
    w.BeginChunk(0x11);
    save_value(&w, int32_t(7));
    w.EndChunk();
    w.BeginChunk(0x12);
    w.EndChunk();
    w.EndChunk();
    w.BeginChunk(0x20);
    save_value(&w, 1.5f);
    w.EndChunk();
    EXPECT_TRUE(w.balanced());
    return w.bytes();
}

TEST(Chunks, NestedChunksRoundTrip) {
    const auto bytes = sample();
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    EXPECT_EQ(r.CurChunkID(), 0x10);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    int32_t v = 0;
    EXPECT_EQ(load_value(&r, v), IO_OK);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(load_value(&r, v), IO_ERROR);  // no more data in 0x11
    r.CloseChunk();
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    EXPECT_EQ(r.CurChunkID(), 0x12);
    EXPECT_EQ(r.CurChunkLength(), 0u);
    r.CloseChunk();
    // At the end of the children of 0x10 OpenChunk returns IO_END, and the following CloseChunk
    // leaves 0x10.
    EXPECT_EQ(r.OpenChunk(), IO_END);
    r.CloseChunk();
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    float f = 0;
    EXPECT_EQ(load_value(&r, f), IO_OK);
    EXPECT_EQ(f, 1.5f);
    r.CloseChunk();
    EXPECT_EQ(r.OpenChunk(), IO_END);
}

// Every truncation, in a buffer of exactly that size, ends in an error or
// the end of a level; nothing is read past it (the sanitizer checks).
TEST(Chunks, EveryTruncationIsReportedWithoutOverRead) {
    const auto bytes = sample();
    // Every shorter prefix is tried; the 100-step cap ends the loop should the reader keep
    // returning IO_OK.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        ChunkReader r(cut.data(), cut.size());
        IOResult res;
        int steps = 0;
        while ((res = r.OpenChunk()) == IO_OK && ++steps < 100) {
            int32_t v;
            load_value(&r, v);
            while (r.OpenChunk() == IO_OK) r.CloseChunk();
            r.CloseChunk();
        }
        EXPECT_NE(res, IO_OK) << n;
    }
}

TEST(Chunks, LengthsThatLieAreRefused) {
    struct Case {
        std::vector<uint8_t> bytes;
        IOResult open;
    };
    const Case cases[] = {
        {{0x01, 0x00, 0x05, 0x00, 0x00, 0x00}, IO_ERROR},              // shorter than its header
        {{0x01, 0x00, 0x10, 0x00, 0x00, 0x00}, IO_ERROR},              // past the end
        {{0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, IO_ERROR},              // huge
        {{0x01, 0x00, 0x06, 0x00, 0x00, 0x00}, IO_OK},                 // empty chunk
        {{0x01, 0x00, 0x06}, IO_ERROR},                                // partial header
    };
    for (const Case& c : cases) {
        ChunkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.OpenChunk(), c.open);
    }
}

TEST(Chunks, FloorKeepsALoaderInsideItsChunk) {
    const auto bytes = sample();
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    // With a floor of 1, closing the depth-1 chunk fails; once the floor is lowered, close_to(0)
    // leaves both open chunks and the next open finds 0x20.
    r.set_floor(1);
    EXPECT_EQ(r.CloseChunk(), IO_ERROR);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    r.set_floor(0);
    r.close_to(0);
    EXPECT_EQ(r.depth(), 0u);
    ASSERT_EQ(r.OpenChunk(), IO_OK);
    EXPECT_EQ(r.CurChunkID(), 0x20);
}

}  // namespace
