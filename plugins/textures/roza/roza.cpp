// The Roza texture: reset, clone, save and load (only the base data).
#include "roza.h"

#include "resources.h"

namespace roza {

Roza::Roza() : frame::PatternTexmap(kLayout) {
    // The block is made before Reset, so the reset runs on an existing block.
    kParams.make_block(this, __LINE__, __FILE__, 1);
    Reset();
}

void Roza::Reset() {
    reset_pattern();
    m_valid.SetEmpty();
}

ReferenceTarget* Roza::Clone(RemapDir& remap) {
    Roza* c = frame::create<Roza>();
    // A failed creation gives null, and Clone passes that on.
    if (!c) return nullptr;
    clone_refs_into(c, remap);
    return c;
}

IOResult Roza::Save(ISave* isave) { return save_base(isave); }

// Reads chunks until the reader reports no more. Base chunks go to MtlBase::Load, other chunks are
// closed unread, and the first error returns at once; IO_END, the normal end, becomes IO_OK.
IOResult Roza::Load(ILoad* iload) {
    register_block_upgrade(iload);
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        if (is_base_chunk(iload)) res = MtlBase::Load(iload);
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    // Loaded values may differ from the cache, so the next refresh rereads them.
    m_valid.SetEmpty();
    return res == IO_END ? IO_OK : res;
}

}  // namespace roza
