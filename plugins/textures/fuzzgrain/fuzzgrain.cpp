// The fuzzgrain texture: reset, noise type, save and load, clone.
#include "fuzzgrain.h"

#include "resources.h"

namespace fuzzgrain {
namespace {
// Save writes the type chunk; the older chunk is only read, and its presence alone selects
// turbulence.
constexpr USHORT kTypeChunk = 0x1010;
constexpr USHORT kOldTurbulanceChunk = 0x1000;
}  // namespace

FuzzGrain::FuzzGrain() : frame::PatternTexmap(kLayout) {
    kParams.make_block(this, __LINE__, __FILE__, 1);
    // Reset sets plain noise and empties validity, so the first evaluation reads the block.
    Reset();
}

void FuzzGrain::Reset() {
    reset_pattern();
    m_type = NOISE_PLAIN;
    m_valid.SetEmpty();
}

void FuzzGrain::set_pattern_type(int type) {
    m_type = type;
    // Emptying the cache and notifying dependents makes the next evaluation and any views pick up
    // the new type.
    m_valid.SetEmpty();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

ReferenceTarget* FuzzGrain::Clone(RemapDir& remap) {
    FuzzGrain* c = frame::create<FuzzGrain>();
    if (!c) return nullptr;
    clone_refs_into(c, remap);
    // The type is not in the block or the references, so it is copied by hand; null comes back if
    // creation fails.
    c->m_type = m_type;
    return c;
}

IOResult FuzzGrain::Save(ISave* isave) {
    // A base failure is returned unchanged and the type chunk is not written.
    if (const IOResult res = save_base(isave); res != IO_OK) return res;
    isave->BeginChunk(kTypeChunk);
    save_value(isave, int32_t(m_type));
    isave->EndChunk();
    return IO_OK;
}

// Chunks are read until OpenChunk stops returning IO_OK. Base chunks go to MtlBase::Load and
// unknown chunks are closed unread. A failed type read keeps the earlier type and returns the
// error; IO_END is the normal end and becomes IO_OK. Validity is emptied so loaded values are read
// again.
IOResult FuzzGrain::Load(ILoad* iload) {
    register_block_upgrade(iload);
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        if (is_base_chunk(iload)) {
            res = MtlBase::Load(iload);
        } else if (iload->CurChunkID() == kTypeChunk) {
            int32_t type = NOISE_PLAIN;
            res = load_value(iload, type);
            if (res == IO_OK) m_type = type;
        } else if (iload->CurChunkID() == kOldTurbulanceChunk) {
            m_type = NOISE_TURBULANCE;
        }
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    m_valid.SetEmpty();
    return res == IO_END ? IO_OK : res;
}

}  // namespace fuzzgrain
