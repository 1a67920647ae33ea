// The host's parameter block: one key track per parameter, addressed by id.
#include <cmath>
#include <limits>
#include <new>

#include "host_class.h"
#include "keytrack.h"
#include "qvsdk/hold.h"
#include "qvsdk/params.h"

namespace {

// Save writes one header chunk (version, count) followed by one parameter chunk per parameter;
// Load accepts them in any order and skips chunks with other ids.
constexpr USHORT kHeaderChunk = 0x0001;
constexpr USHORT kParamChunk = 0x0002;
// Load fails once this many parameters have been read, which bounds what a file can allocate.
constexpr uint32_t kMaxParams = 4096;

// Each parameter has both tracks; is_scalar picks the one in use, with ints and floats sharing the
// float track and other types using the Point3 track.
struct Param {
    ParamBlockDescID desc{};
    KeyTrack<float> f;
    KeyTrack<Point3> p;
    bool is_scalar() const { return desc.type == TYPE_INT || desc.type == TYPE_FLOAT; }
};

// Rounds to nearest with saturation: NaN and infinities give 0, 3e9 gives INT_MAX, and -2.5 rounds
// away from zero to -3.
int to_int(float v) {
    if (!std::isfinite(v)) return 0;
    if (v >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(std::lround(v));
}

class ParamBlock;

// An undo record holding whole copies of one parameter before and after a change, addressed by its
// index in the block.
class ParamRestore : public RestoreObj {
public:
    // m_after starts as a copy of the before state until set_after records the result.
    ParamRestore(ParamBlock* pb, size_t index, const Param& before)
        : m_pb(pb), m_index(index), m_before(before), m_after(before) {}
    void Restore(int isUndo) override;
    void Redo() override;
    void set_after(const Param& p) { m_after = p; }

private:
    ParamBlock* m_pb;
    size_t m_index;
    Param m_before, m_after;
};

class ParamBlock : public IParamBlock {
public:
    using IParamBlock::GetValue;
    using IParamBlock::SetValue;
    ParamBlock() = default;
    // Parameters start with empty tracks, so each reads as its track's value-initialized constant
    // until set.
    ParamBlock(const ParamBlockDescID* desc, int count, DWORD version) : m_version(version) {
        for (int i = 0; i < count; ++i) m_params.push_back(Param{desc[i], {}, {}});
    }
    Class_ID ClassID() override { return host_ids::kParamBlock; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK_CLASS_ID; }
    void GetClassName(std::string& s) override { s = "ParamBlock"; }

    // Returns the first match, so a later entry with a duplicate id is reachable only by index.
    Param* find(DWORD id) {
        for (auto& p : m_params)
            if (p.desc.id == id) return &p;
        return nullptr;
    }
    Param* find(ParamRef r) {
        if (r.kind == ParamRef::ById) return find(r.value);
        // Index references are bounds-checked; out of range gives nullptr, so the get and set
        // calls return FALSE.
        return r.value < m_params.size() ? &m_params[r.value] : nullptr;
    }

    BOOL SetValue(ParamRef r, TimeValue t, float v) override {
        Param* p = find(r);
        if (!p || !p->is_scalar()) return FALSE;
        // Int parameters are stored already rounded, so 2.6 is stored as 3.0; KeyTrack::set writes
        // the constant unless animating or already keyed.
        return change(*p, [&] { p->f.set(t, p->desc.type == TYPE_INT ? float(to_int(v)) : v, animating(*p)); });
    }
    BOOL SetValue(ParamRef r, TimeValue t, const Point3& v) override {
        Param* p = find(r);
        // The Point3 setter accepts only non-scalar parameters; a type mismatch returns FALSE and
        // changes nothing.
        if (!p || p->is_scalar()) return FALSE;
        return change(*p, [&] { p->p.set(t, v, animating(*p)); });
    }
    BOOL GetValue(ParamRef r, TimeValue t, float& v, Interval& ivalid) override {
        Param* p = find(r);
        if (!p || !p->is_scalar()) return FALSE;
        // The track narrows ivalid to the span over which this value holds.
        v = p->f.value(t, ivalid);
        return TRUE;
    }
    BOOL GetValue(ParamRef r, TimeValue t, Point3& v, Interval& ivalid) override {
        Param* p = find(r);
        if (!p || p->is_scalar()) return FALSE;
        v = p->p.value(t, ivalid);
        return TRUE;
    }

    int NumParams() override { return int(m_params.size()); }
    DWORD GetVersion() override { return m_version; }
    ParamBlockDescID GetDesc(int i) override {
        // A negative i becomes a huge size_t and fails the bound check, giving an empty desc.
        return size_t(i) < m_params.size() ? m_params[size_t(i)].desc : ParamBlockDescID{};
    }
    int NumKeys(DWORD id) override {
        Param* p = find(id);
        if (!p) return 0;
        // Scalars count float keys and the rest Point3 keys; an unknown id gives 0.
        return int(p->is_scalar() ? p->f.keys.size() : p->p.keys.size());
    }
    bool HasParam(DWORD id) override { return find(id) != nullptr; }
    int IDtoIndex(DWORD id) override {
        for (size_t i = 0; i < m_params.size(); ++i)
            if (m_params[i].desc.id == id) return int(i);
        return -1;
    }

    // The version and every parameter are copied by value, key vectors included, and no undo
    // record or notification is made.
    ReferenceTarget* Clone(RemapDir&) override {
        auto* c = new (std::nothrow) ParamBlock();
        if (!c) return nullptr;
        c->m_version = m_version;
        c->m_params = m_params;
        return c;
    }

    IOResult Save(ISave* s) override {
        s->BeginChunk(kHeaderChunk);
        save_value(s, uint32_t(m_version));
        save_value(s, uint32_t(m_params.size()));
        s->EndChunk();
        for (const Param& p : m_params) {
            s->BeginChunk(kParamChunk);
            save_value(s, uint32_t(p.desc.type));
            save_value(s, uint32_t(p.desc.id));
            save_value(s, uint32_t(p.desc.animatable));
            // Only the track matching the type is written; load_param picks the same track from
            // the saved type.
            p.is_scalar() ? p.f.save(s) : p.p.save(s);
            s->EndChunk();
        }
        return IO_OK;
    }

    IOResult Load(ILoad* l) override {
        // Load starts from an empty list; the header's count is read but not used, so parameters
        // come only from parameter chunks.
        m_params.clear();
        IOResult res;
        // IO_END from OpenChunk is the normal end and becomes IO_OK; any other result is passed
        // back.
        while ((res = l->OpenChunk()) == IO_OK) {
            if (l->CurChunkID() == kHeaderChunk) {
                uint32_t version = 0, count = 0;
                res = load_value(l, version) == IO_OK && load_value(l, count) == IO_OK ? IO_OK : IO_ERROR;
                m_version = version;
            } else if (l->CurChunkID() == kParamChunk) {
                res = load_param(l);
            }
            // The chunk is closed even after a failed read, before the error is returned.
            l->CloseChunk();
            if (res != IO_OK) return res;
        }
        return res == IO_END ? IO_OK : res;
    }

    void restore(size_t index, const Param& p) {
        // The id check stops a record from overwriting a slot that now holds another parameter;
        // dependents are notified either way.
        if (index < m_params.size() && m_params[index].desc.id == p.desc.id) m_params[index] = p;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    const std::vector<Param>& params() const { return m_params; }
    std::vector<Param>& params() { return m_params; }

private:
    // Keys are made only for animatable parameters while the global animate mode is on.
    static bool animating(const Param& p) { return p.desc.animatable && Animating(); }

    template <class F> BOOL change(Param& p, F&& apply) {
        // The index comes from pointer arithmetic, so p must be an element of m_params.
        const size_t index = size_t(&p - m_params.data());
        // A record exists only while theHold is holding; it takes the before state here, the after
        // state once apply has run, and then goes to theHold. A failed allocation just skips undo.
        ParamRestore* rec = theHold.Holding() ? new (std::nothrow) ParamRestore(this, index, p) : nullptr;
        apply();
        if (rec) {
            rec->set_after(p);
            theHold.Put(rec);
        }
        // Every change notifies dependents; a simple object, for example, empties its mesh
        // validity on this message.
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return TRUE;
    }

    IOResult load_param(ILoad* l) {
        uint32_t type = 0, id = 0, anim = 0;
        if (load_value(l, type) != IO_OK || load_value(l, id) != IO_OK || load_value(l, anim) != IO_OK)
            return IO_ERROR;
        // A type above TYPE_POINT3 or a block already at kMaxParams aborts the whole load.
        if (type > TYPE_POINT3 || m_params.size() >= kMaxParams) return IO_ERROR;
        Param p;
        p.desc = {ParamType(type), nullptr, anim ? TRUE : FALSE, id};
        const IOResult r = p.is_scalar() ? p.f.load(l) : p.p.load(l);
        if (r != IO_OK) return r;
        m_params.push_back(std::move(p));
        return IO_OK;
    }

    DWORD m_version = 0;
    std::vector<Param> m_params;
};

void ParamRestore::Restore(int) { m_pb->restore(m_index, m_before); }
void ParamRestore::Redo() { m_pb->restore(m_index, m_after); }

// Layouts match when version, count and each type and id agree in order; the animatable flag is
// not compared.
bool same_layout(IParamBlock* pb, const ParamVersionDesc* cur) {
    if (pb->GetVersion() != cur->version || pb->NumParams() != cur->count) return false;
    for (int i = 0; i < cur->count; ++i) {
        const ParamBlockDescID d = pb->GetDesc(i);
        if (d.type != cur->desc[i].type || d.id != cur->desc[i].id) return false;
    }
    return true;
}

// How many entries before index share its id.
int occurrence(const std::vector<Param>& ps, size_t index) {
    // For example, ids [5, 7, 5] at index 2 give 1.
    int n = 0;
    for (size_t i = 0; i < index; ++i) n += ps[i].desc.id == ps[index].desc.id;
    return n;
}

// n counts from 0, so n = 1 skips the first entry with that id and returns the second.
const Param* nth_with_id(const std::vector<Param>& ps, DWORD id, int n) {
    for (const Param& p : ps)
        if (p.desc.id == id && n-- == 0) return &p;
    return nullptr;
}

HostClassDesc<ParamBlock> g_desc("ParamBlock", PARAMETER_BLOCK_CLASS_ID, host_ids::kParamBlock);

}  // namespace

ClassDesc* paramblock_desc() { return &g_desc; }

// Integer reads go through the float track and then to_int.
BOOL IParamBlock::GetValue(ParamRef p, TimeValue t, int& v, Interval& ivalid) {
    float f = 0;
    if (!GetValue(p, t, f, ivalid)) return FALSE;
    v = to_int(f);
    return TRUE;
}

BOOL IParamBlock::GetValue(ParamRef p, TimeValue t, Color& v, Interval& ivalid) {
    Point3 q;
    if (!GetValue(p, t, q, ivalid)) return FALSE;
    // Colours are read from a Point3 track as red, green, blue.
    v = Color(q.x, q.y, q.z);
    return TRUE;
}

IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count, DWORD version) {
    // A null desc or negative count is refused; a count of 0 makes an empty block.
    if (!desc || count < 0) return nullptr;
    return new (std::nothrow) ParamBlock(desc, count, version);
}

// Post-load step: a loaded block whose layout differs from the current description is replaced by
// a fresh block with that layout, and the values are carried over.
void ParamBlockPLCB::proc(ILoad*) {
    if (!m_targ || !m_cur) return;
    auto* old = dynamic_cast<ParamBlock*>(m_targ->GetReference(m_ref));
    // A block with the same layout is kept exactly as loaded.
    if (old && same_layout(old, m_cur)) return;
    auto* fresh = static_cast<ParamBlock*>(CreateParameterBlock(m_cur->desc, m_cur->count, m_cur->version));
    if (!fresh) return;
    // Values carry over by id where the kind of value agrees; the k-th entry
    // of an id takes the k-th saved entry of that id.
    if (old)
        for (size_t i = 0; i < fresh->params().size(); ++i)
            if (const Param* q = nth_with_id(old->params(), fresh->params()[i].desc.id, occurrence(fresh->params(), i))) {
                Param& p = fresh->params()[i];
                // A scalar against a non-scalar keeps the fresh default; int and float count as
                // the same kind.
                if (q->is_scalar() != p.is_scalar()) continue;
                // Both tracks are copied, and only the one matching is_scalar is ever read.
                p.f = q->f;
                p.p = q->p;
            }
    // If the target refuses the replacement, the fresh block is deleted and the loaded one stays.
    if (m_targ->ReplaceReference(m_ref, fresh) != REF_SUCCEED) fresh->DeleteThis();
}
