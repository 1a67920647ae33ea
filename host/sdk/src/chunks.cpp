/*
 * ChunkWriter builds a byte buffer of nested chunks, and ChunkReader walks such a buffer. Each
 * chunk is a 6-byte header followed by its payload: a little-endian 16-bit id, then a 32-bit
 * length that counts the header and any nested chunks. The writer keeps a stack of open header
 * offsets and fills in each length when the chunk ends. The reader keeps a stack of levels, each
 * with a payload start, an end, a read position and an id. OpenChunk pushes a level and CloseChunk
 * pops one, so calls must pair; m_floor stops CloseChunk from popping below a set depth.
 */
#include <cstring>

#include "qvsdk/io.h"

namespace {
constexpr size_t kHeader = 6;

void put_u16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t get_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

void ChunkWriter::BeginChunk(USHORT id) {
    m_open.push_back(m_bytes.size());
    // The header bytes are zero-filled here, and EndChunk fills in the length later; for example,
    // a chunk begun at 0 with 4 payload bytes gets length 10 at offset 2.
    m_bytes.resize(m_bytes.size() + kHeader);
    put_u16(m_bytes, m_open.back(), id);
}

void ChunkWriter::EndChunk() {
    // An EndChunk with no matching BeginChunk is ignored.
    if (m_open.empty()) return;
    const size_t at = m_open.back();
    m_open.pop_back();
    put_u32(m_bytes, at + 2, uint32_t(m_bytes.size() - at));
}

IOResult ChunkWriter::Write(const void* buf, ULONG nbytes, ULONG* nwritten) {
    const auto* p = static_cast<const uint8_t*>(buf);
    m_bytes.insert(m_bytes.end(), p, p + nbytes);
    if (nwritten) *nwritten = nbytes;
    return IO_OK;
}

// A null buffer counts as empty, so the first OpenChunk returns IO_END.
ChunkReader::ChunkReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

size_t ChunkReader::level_end() const { return m_stack.empty() ? m_size : m_stack.back().end; }

// With no chunk open, the top-level read position lives in m_top_pos.
size_t& ChunkReader::level_pos() { return m_stack.empty() ? m_top_pos : m_stack.back().pos; }

IOResult ChunkReader::OpenChunk() {
    size_t& pos = level_pos();
    const size_t end = level_end();
    // Reaching the level's end exactly is a normal IO_END, but fewer than 6 leftover bytes is a
    // malformed header.
    if (pos == end) return IO_END;
    if (end - pos < kHeader) return IO_ERROR;
    const uint16_t id = uint16_t(m_data[pos] | m_data[pos + 1] << 8);
    const uint32_t len = get_u32(m_data + pos + 2);
    // The length must cover at least the header and must fit inside the enclosing level; with 20
    // bytes left, a length of 30 is rejected, so a child can never overrun its parent.
    if (len < kHeader || len > end - pos) return IO_ERROR;
    m_stack.push_back({pos + kHeader, pos + len, pos + kHeader, id});
    return IO_OK;
}

USHORT ChunkReader::CurChunkID() { return m_stack.empty() ? 0 : m_stack.back().id; }

ULONG ChunkReader::CurChunkLength() {
    return m_stack.empty() ? 0 : ULONG(m_stack.back().end - m_stack.back().begin);
}

IOResult ChunkReader::CloseChunk() {
    // Levels at or below m_floor cannot be closed from here.
    if (m_stack.size() <= m_floor) return IO_ERROR;
    const size_t end = m_stack.back().end;
    m_stack.pop_back();
    // The parent's position jumps to the end of the closed chunk, which skips any payload left
    // unread.
    level_pos() = end;
    return IO_OK;
}

IOResult ChunkReader::Read(void* buf, ULONG nbytes, ULONG* nread) {
    if (nread) *nread = 0;
    if (m_stack.empty()) return IO_ERROR;
    Level& l = m_stack.back();
    // Reads are all-or-nothing: a request longer than what remains in the chunk fails, and nread
    // stays 0.
    if (nbytes > l.end - l.pos) return IO_ERROR;
    if (nbytes) std::memcpy(buf, m_data + l.pos, nbytes);
    l.pos += nbytes;
    if (nread) *nread = nbytes;
    return IO_OK;
}

// The reader takes ownership of the callback.
void ChunkReader::RegisterPostLoadCallback(PostLoadCallback* cb) { m_callbacks.emplace_back(cb); }

std::vector<std::unique_ptr<PostLoadCallback>> ChunkReader::take_callbacks() {
    // Moving the vector out leaves the reader's list empty.
    return std::move(m_callbacks);
}

// The floor is dropped to zero so CloseChunk can pop below it, then restored.
void ChunkReader::close_to(size_t depth) {
    const size_t floor = m_floor;
    m_floor = 0;
    while (m_stack.size() > depth) CloseChunk();
    m_floor = floor;
}
