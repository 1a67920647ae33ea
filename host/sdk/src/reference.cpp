/*
 * Keeps a two-way reference graph: each ReferenceMaker records its targets by slot, and each
 * ReferenceTarget lists its makers with their slots as dependents. ReplaceReference refuses loops,
 * lets the maker's SetReference accept or reject the target, then updates both sides and may
 * auto-delete an old target left with no dependents. Change messages climb from a target through
 * its dependents, and a dying target clears every slot that still points at it.
 */
#include "qvsdk/reference.h"

#include <algorithm>
#include <set>

#include "qvsdk/io.h"
#include "qvsdk/params.h"

Animatable::~Animatable() = default;

void Animatable::DeleteThis() { delete this; }

ParamDimension* Animatable::GetParameterDim(int) { return defaultDim; }
ParamDimension* Animatable::SubAnimDim(int) { return defaultDim; }

AnimProperty* Animatable::GetAProp(DWORD id) {
    auto it = m_props.find(id);
    return it == m_props.end() ? nullptr : it->second.get();
}

void Animatable::AddAProp(DWORD id, AnimProperty* prop) { m_props[id].reset(prop); }

void Animatable::DeleteAProp(DWORD id) { m_props.erase(id); }

ReferenceMaker::~ReferenceMaker() {
    // Virtual calls are no longer possible here: only the host's records go.
    std::vector<ReferenceTarget*> made;
    made.swap(m_made);
    // Each former target drops this maker and is deleted if nothing else depends on it.
    for (size_t i = 0; i < made.size(); ++i) {
        if (!made[i]) continue;
        made[i]->remove_dependent(this, int(i));
        made[i]->MaybeAutoDelete();
    }
}

IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }

// Grows the table with nulls as needed: recording slot 3 in an empty table leaves slots 0 to 2
// null.
void ReferenceMaker::record(int which, ReferenceTarget* t) {
    if (size_t(which) >= m_made.size()) m_made.resize(size_t(which) + 1, nullptr);
    m_made[size_t(which)] = t;
}

ReferenceTarget* ReferenceMaker::recorded(int which) const {
    return size_t(which) < m_made.size() ? m_made[size_t(which)] : nullptr;
}

// Follows recorded targets transitively; the seen set stops revisits, so shared or cyclic graphs
// still end.
bool ReferenceMaker::DependsOn(const ReferenceTarget* target) const {
    // Iterative walk: scenes read from files may hold long chains.
    std::vector<const ReferenceMaker*> todo{this};
    std::set<const ReferenceMaker*> seen;
    while (!todo.empty()) {
        const ReferenceMaker* m = todo.back();
        todo.pop_back();
        if (!seen.insert(m).second) continue;
        for (ReferenceTarget* t : m->m_made) {
            if (!t) continue;
            if (t == target) return true;
            todo.push_back(t);
        }
    }
    return false;
}

RefResult ReferenceMaker::MakeRefByID(Interval, int which, ReferenceTarget* target) {
    return ReplaceReference(which, target, TRUE);
}

RefResult ReferenceMaker::ReplaceReference(int which, ReferenceTarget* target, BOOL delOld) {
    // Slots are limited to 0 to 65535, since record sizes the table by the slot number.
    if (which < 0 || which > 0xFFFF) return REF_FAIL;
    // A reference must not close a loop.
    const auto* self = dynamic_cast<const ReferenceTarget*>(this);
    if (target && self && (target == self || target->DependsOn(self))) return REF_FAIL;
    ReferenceTarget* old = recorded(which);
    if (old == target) return REF_SUCCEED;
    SetReference(which, target);
    // The maker's SetReference decides what it accepts, and the result is read back through
    // GetReference.
    if (target && GetReference(which) != target) {
        SetReference(which, old);  // the maker does not take this kind of target
        return REF_FAIL;
    }
    record(which, target);
    if (target) target->add_dependent(this, which);
    // The old target loses this dependent first so MaybeAutoDelete can tell whether any other
    // maker still holds it; delOld false keeps it alive even with none.
    if (old) {
        old->remove_dependent(this, which);
        if (delOld) old->MaybeAutoDelete();
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int which) {
    ReferenceTarget* old = recorded(which);
    if (!old) return REF_SUCCEED;
    SetReference(which, nullptr);
    record(which, nullptr);
    old->remove_dependent(this, which);
    old->MaybeAutoDelete();
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    for (size_t i = 0; i < m_made.size(); ++i) DeleteReference(int(i));
    return REF_SUCCEED;
}

ReferenceTarget::~ReferenceTarget() { DeleteAllRefsToMe(); }

// The same maker may hold this target in several slots, each a separate entry.
void ReferenceTarget::add_dependent(ReferenceMaker* m, int which) { m_dependents.push_back({m, which}); }

void ReferenceTarget::remove_dependent(ReferenceMaker* m, int which) {
    auto it = std::find_if(m_dependents.begin(), m_dependents.end(),
                           [&](const Dependent& d) { return d.maker == m && d.which == which; });
    if (it != m_dependents.end()) m_dependents.erase(it);
}

RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message) {
    // Works on a copy because handlers may add or remove dependents; entries removed meanwhile are
    // skipped. A maker that is itself a target passes the message on with the part it may have
    // changed, unless it returns REF_STOP or the message is a deletion.
    const std::vector<Dependent> deps = m_dependents;
    for (const Dependent& d : deps) {
        const bool still = std::any_of(m_dependents.begin(), m_dependents.end(), [&](const Dependent& e) {
            return e.maker == d.maker && e.which == d.which;
        });
        if (!still) continue;
        PartID part = partID;
        const RefResult r = d.maker->NotifyRefChanged(changeInt, this, part, message);
        if (r == REF_STOP || message == REFMSG_TARGET_DELETED) continue;
        if (auto* up = dynamic_cast<ReferenceTarget*>(d.maker)) up->NotifyDependents(changeInt, part, message);
    }
    return REF_SUCCEED;
}

void ReferenceTarget::DeleteAllRefsToMe() {
    // Taken from the back; if the handler already dropped the reference the entry is gone and the
    // loop moves on, otherwise the slot is cleared only if it still points here.
    while (!m_dependents.empty()) {
        const Dependent d = m_dependents.back();
        PartID part = PART_ALL;
        d.maker->NotifyRefChanged(FOREVER, this, part, REFMSG_TARGET_DELETED);
        const bool still = std::any_of(m_dependents.begin(), m_dependents.end(), [&](const Dependent& e) {
            return e.maker == d.maker && e.which == d.which;
        });
        if (!still) continue;
        if (d.maker->GetReference(d.which) == this) d.maker->SetReference(d.which, nullptr);
        d.maker->record(d.which, nullptr);
        remove_dependent(d.maker, d.which);
    }
}

// m_deleting prevents a second deletion if releasing this target's own references reaches it
// again.
void ReferenceTarget::MaybeAutoDelete() {
    if (!m_dependents.empty() || m_deleting) return;
    m_deleting = true;
    DeleteAllRefsFromMe();
    DeleteThis();
}

// Each source is cloned at most once per RemapDir; later requests return the same copy.
ReferenceTarget* RemapDir::CloneRef(ReferenceTarget* t) {
    if (!t) return nullptr;
    auto it = m_done.find(t);
    if (it != m_done.end()) return it->second;
    ReferenceTarget* c = t->Clone(*this);
    m_done[t] = c;
    return c;
}
