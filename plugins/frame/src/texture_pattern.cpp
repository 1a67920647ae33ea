/*
 * Lays out the references of a pattern texture as 0 the coordinate generator, 1 the block, 2 to 1
 * + num_maps the sub-maps, then the output filter, then the perturbation. SetReference stores each
 * target only if it is of the expected kind, and both it and change messages call invalidate. Only
 * the first three are exposed as sub-anims. The base class data is saved in its own chunk, and
 * loading registers a post-load conversion for reference 1.
 */
#include "frame/texture_pattern.h"

namespace frame {
namespace {
constexpr USHORT kBaseChunk = 0x4000;
}  // namespace

// m_maps starts with num_maps null slots.
PatternTexmap::PatternTexmap(const TextureLayout& layout) : m_layout(layout), m_maps(size_t(layout.num_maps)) {}

ReferenceTarget* PatternTexmap::GetReference(int i) {
    if (i == 0) return m_xyz;
    if (i == 1) return m_pblock;
    // With num_maps 2, references 2 and 3 are the maps, 4 is the output and 5 is the perturbation.
    if (i >= 2 && i < ref_output()) return m_maps[size_t(i - 2)];
    if (i == ref_output()) return m_out;
    if (i == ref_perturb()) return m_perturb;
    return nullptr;
}

// Each reference takes only its own kind of target.
void PatternTexmap::SetReference(int i, ReferenceTarget* r) {
    // A target of the wrong kind is stored as null.
    if (i == 0) m_xyz = dynamic_cast<XYZGen*>(r);
    else if (i == 1) m_pblock = dynamic_cast<IParamBlock*>(r);
    else if (i >= 2 && i < ref_output()) m_maps[size_t(i - 2)] = dynamic_cast<Texmap*>(r);
    else if (i == ref_output()) m_out = dynamic_cast<TextureOutput*>(r);
    else if (i == ref_perturb()) m_perturb = dynamic_cast<Perturb*>(r);
    invalidate();
}

RefResult PatternTexmap::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) {
    if (msg == REFMSG_CHANGE) invalidate();
    return REF_SUCCEED;
}

Texmap* PatternTexmap::GetSubTexmap(int i) { return i >= 0 && i < m_layout.num_maps ? m_maps[size_t(i)] : nullptr; }

void PatternTexmap::SetSubTexmap(int i, Texmap* m) {
    // Goes through ReplaceReference, so the host's reference bookkeeping runs and SetReference
    // stores the map.
    if (i >= 0 && i < m_layout.num_maps) ReplaceReference(2 + i, m);
}

std::string PatternTexmap::GetSubTexmapSlotName(int i) {
    // slot_names must hold num_maps entries.
    return i >= 0 && i < m_layout.num_maps ? m_layout.slot_names[i] : "";
}

Animatable* PatternTexmap::SubAnim(int i) {
    if (i == 0) return m_xyz;
    if (i == 1) return m_pblock;
    // The sub-maps and the perturbation are not sub-anims.
    if (i == 2) return m_out;
    return nullptr;
}

std::string PatternTexmap::SubAnimName(int i) {
    static const char* const names[3] = {"Coordinates", "Parameters", "Output"};
    return i >= 0 && i < 3 ? names[i] : "";
}

void PatternTexmap::reset_pattern() {
    if (m_xyz) m_xyz->Reset();
    else ReplaceReference(0, GetNewDefaultXYZGen());
    if (m_out) m_out->Reset();
    else ReplaceReference(ref_output(), GetNewDefaultTextureOutput());
    for (int i = 0; i < m_layout.num_maps; ++i) DeleteReference(2 + i);
    // A perturbation is made or reset only when the layout names a perturbation class.
    if (m_layout.perturb_id != Class_ID()) {
        if (m_perturb) m_perturb->Reset();
        else ReplaceReference(ref_perturb(), make_default_perturb(m_layout.perturb_id));
    }
    // Runs after the resets. A null block is ignored by write_default.
    m_layout.params->write_defaults(m_pblock);
    invalidate();
}

void PatternTexmap::clone_refs_into(PatternTexmap* c, RemapDir& remap) {
    for (int i = 0; i < NumRefs(); ++i)
        if (i < 2 || i >= ref_output() || m_maps[size_t(i - 2)]) c->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    c->SetName(GetName());
}

Texmap* PatternTexmap::active_map(int slot, int flags) const {
    if (slot < 0 || slot >= m_layout.num_maps) return nullptr;
    // With switch bits, a map counts only when its bit is set in flags.
    if (m_layout.switch_bits && !(flags & m_layout.switch_bits[slot])) return nullptr;
    return m_maps[size_t(slot)];
}

Point3 PatternTexmap::lookup(ShadeContext& sc, float size) {
    Point3 p, dp;
    if (m_xyz) m_xyz->GetXYZ(sc, p, dp);
    else p = sc.PObj();
    return p / size;
}

IOResult PatternTexmap::save_base(ISave* isave) {
    isave->BeginChunk(kBaseChunk);
    // The base class data sits in its own chunk, so Load can recognise it with is_base_chunk.
    const IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    return res;
}

bool PatternTexmap::is_base_chunk(ILoad* iload) const { return iload->CurChunkID() == kBaseChunk; }

void PatternTexmap::register_block_upgrade(ILoad* iload) {
    const ParamVersionDesc* cur = &m_layout.params->version_desc();
    // Reference 1 is the block.
    iload->RegisterPostLoadCallback(new ParamBlockPLCB(cur, 1, cur, this, 1));
}

}  // namespace frame
