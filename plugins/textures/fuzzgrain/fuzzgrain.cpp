// The fuzzgrain texture: references, reset, save and load, clone.
#include "fuzzgrain.h"

#include "resources.h"

namespace fuzzgrain {
namespace {
constexpr USHORT kBaseChunk = 0x4000;
constexpr USHORT kTypeChunk = 0x1010;
constexpr USHORT kOldTurbulanceChunk = 0x1000;

const char* const kSlotNames[6] = {"Color 1", "Color 2", "Density Map", "Levels", "Hi Threshold Map",
                                   "Low Threshold Map"};
}  // namespace

FuzzGrain::FuzzGrain() {
    frame::make_block(this, kBlockDesc, 13, kBlockVersion, __LINE__, __FILE__, REF_PBLOCK);
    Reset();
}

void FuzzGrain::Reset() {
    if (m_xyz) m_xyz->Reset();
    else ReplaceReference(REF_XYZGEN, GetNewDefaultXYZGen());
    if (m_out) m_out->Reset();
    else ReplaceReference(REF_OUTPUT, GetNewDefaultTextureOutput());
    for (int i = 0; i < 6; ++i) DeleteReference(REF_MAP0 + i);
    if (m_perturb) m_perturb->Reset();
    else ReplaceReference(REF_PERTURB, make_default_perturb());
    if (m_pblock) {
        m_pblock->SetValue(PB_SIZE, 0, 50.0f);
        m_pblock->SetValue(PB_COLOR1, 0, Color(0, 0, 0));
        m_pblock->SetValue(PB_COLOR2, 0, Color(1, 1, 1));
        m_pblock->SetValue(PB_PHASE, 0, 0.0f);
        m_pblock->SetValue(PB_LEVELS, 0, 1.0f);
        m_pblock->SetValue(PB_LOW_THRESH, 0, 0.0f);
        m_pblock->SetValue(PB_HIGH_THRESH, 0, 1.0f);
        m_pblock->SetValue(PB_DENSITY, 0, 50.0f);
        m_pblock->SetValue(PB_FLAGS, 0, 0);
    }
    m_type = NOISE_PLAIN;
    m_valid.SetEmpty();
}

void FuzzGrain::set_noise_type(int type) {
    m_type = type;
    m_valid.SetEmpty();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

Texmap* FuzzGrain::GetSubTexmap(int i) { return i >= 0 && i < 6 ? m_maps[i] : nullptr; }

void FuzzGrain::SetSubTexmap(int i, Texmap* m) {
    if (i >= 0 && i < 6) ReplaceReference(REF_MAP0 + i, m);
}

std::string FuzzGrain::GetSubTexmapSlotName(int i) { return i >= 0 && i < 6 ? kSlotNames[i] : ""; }

ReferenceTarget* FuzzGrain::GetReference(int i) {
    if (i == REF_XYZGEN) return m_xyz;
    if (i == REF_PBLOCK) return m_pblock;
    if (i >= REF_MAP0 && i < REF_MAP0 + 6) return m_maps[i - REF_MAP0];
    if (i == REF_OUTPUT) return m_out;
    if (i == REF_PERTURB) return m_perturb;
    return nullptr;
}

// Each reference takes only its own kind of target.
void FuzzGrain::SetReference(int i, ReferenceTarget* r) {
    if (i == REF_XYZGEN) m_xyz = dynamic_cast<XYZGen*>(r);
    else if (i == REF_PBLOCK) m_pblock = dynamic_cast<IParamBlock*>(r);
    else if (i >= REF_MAP0 && i < REF_MAP0 + 6) m_maps[i - REF_MAP0] = dynamic_cast<Texmap*>(r);
    else if (i == REF_OUTPUT) m_out = dynamic_cast<TextureOutput*>(r);
    else if (i == REF_PERTURB) m_perturb = dynamic_cast<Perturb*>(r);
    m_valid.SetEmpty();
}

RefResult FuzzGrain::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage msg) {
    if (msg == REFMSG_CHANGE) m_valid.SetEmpty();
    return REF_SUCCEED;
}

Animatable* FuzzGrain::SubAnim(int i) {
    if (i == 0) return m_xyz;
    if (i == 1) return m_pblock;
    if (i == 2) return m_out;
    return nullptr;
}

std::string FuzzGrain::SubAnimName(int i) {
    static const char* const names[3] = {"Coordinates", "Parameters", "Output"};
    return i >= 0 && i < 3 ? names[i] : "";
}

ReferenceTarget* FuzzGrain::Clone(RemapDir& remap) {
    FuzzGrain* c = frame::create<FuzzGrain>();
    if (!c) return nullptr;
    for (int i = 0; i < NUM_REFS; ++i)
        if (i < REF_MAP0 || i >= REF_MAP0 + 6 || m_maps[i - REF_MAP0])
            c->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    c->m_type = m_type;
    c->SetName(GetName());
    return c;
}

IOResult FuzzGrain::Save(ISave* isave) {
    isave->BeginChunk(kBaseChunk);
    const IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    if (res != IO_OK) return res;
    isave->BeginChunk(kTypeChunk);
    save_value(isave, int32_t(m_type));
    isave->EndChunk();
    return IO_OK;
}

IOResult FuzzGrain::Load(ILoad* iload) {
    static const ParamVersionDesc cur{kBlockDesc, 13, kBlockVersion};
    iload->RegisterPostLoadCallback(new ParamBlockPLCB(&cur, 1, &cur, this, REF_PBLOCK));
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        switch (iload->CurChunkID()) {
        case kBaseChunk: res = MtlBase::Load(iload); break;
        case kTypeChunk: {
            int32_t type = NOISE_PLAIN;
            res = load_value(iload, type);
            if (res == IO_OK) m_type = type;
            break;
        }
        case kOldTurbulanceChunk: m_type = NOISE_TURBULANCE; break;
        default: break;
        }
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    m_valid.SetEmpty();
    return res == IO_END ? IO_OK : res;
}

}  // namespace fuzzgrain
