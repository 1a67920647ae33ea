// Chunked save and load. A chunk is a 16-bit id and a 32-bit length that
// counts its 6-byte header, followed by data or by further chunks. Readers
// never pass the end of the enclosing chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvsdk/base.h"

enum IOResult : int { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };

class ILoad;

// Run by the host after every object of a scene is loaded and linked.
class PostLoadCallback {
public:
    virtual ~PostLoadCallback() = default;
    virtual void proc(ILoad* iload) = 0;
};

class ISave {
public:
    virtual ~ISave() = default;
    virtual void BeginChunk(USHORT id) = 0;
    virtual void EndChunk() = 0;
    virtual IOResult Write(const void* buf, ULONG nbytes, ULONG* nwritten) = 0;
};

class ILoad {
public:
    virtual ~ILoad() = default;
    // Enters the next chunk at this level: IO_OK, IO_END at the end of the
    // level, IO_ERROR on a malformed header.
    virtual IOResult OpenChunk() = 0;
    virtual USHORT CurChunkID() = 0;
    virtual ULONG CurChunkLength() = 0;  // data bytes of the open chunk
    virtual IOResult CloseChunk() = 0;
    // Reads exactly nbytes of the open chunk's data, else IO_ERROR.
    virtual IOResult Read(void* buf, ULONG nbytes, ULONG* nread) = 0;
    // Takes ownership.
    virtual void RegisterPostLoadCallback(PostLoadCallback* cb) = 0;
};

// In-memory implementations used by the host.
class ChunkWriter : public ISave {
public:
    void BeginChunk(USHORT id) override;
    void EndChunk() override;
    IOResult Write(const void* buf, ULONG nbytes, ULONG* nwritten) override;
    // The bytes written; every chunk must be closed.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    bool balanced() const { return m_open.empty(); }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_open;
};

class ChunkReader : public ILoad {
public:
    ChunkReader(const uint8_t* data, size_t size);
    IOResult OpenChunk() override;
    USHORT CurChunkID() override;
    ULONG CurChunkLength() override;
    IOResult CloseChunk() override;
    IOResult Read(void* buf, ULONG nbytes, ULONG* nread) override;
    void RegisterPostLoadCallback(PostLoadCallback* cb) override;

    size_t depth() const { return m_stack.size(); }
    // Chunks at or below this depth cannot be closed by a plug-in's Load.
    void set_floor(size_t depth) { m_floor = depth; }
    // Closes chunks until depth remain open.
    void close_to(size_t depth);
    // Hands over the callbacks registered so far.
    std::vector<std::unique_ptr<PostLoadCallback>> take_callbacks();

private:
    struct Level {
        size_t begin, end;  // data span
        size_t pos;         // read position inside it
        USHORT id;
    };
    size_t level_end() const;
    size_t& level_pos();
    const uint8_t* m_data;
    size_t m_size;
    size_t m_top_pos = 0;
    size_t m_floor = 0;
    std::vector<Level> m_stack;
    std::vector<std::unique_ptr<PostLoadCallback>> m_callbacks;
};

// Typed helpers for plug-ins: write or read one value as raw bytes.
template <class T> IOResult save_value(ISave* s, const T& v) {
    ULONG nb = 0;
    return s->Write(&v, sizeof v, &nb);
}
template <class T> IOResult load_value(ILoad* l, T& v) {
    ULONG nb = 0;
    return l->Read(&v, sizeof v, &nb);
}
