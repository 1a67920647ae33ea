// Animatables, references between them and change notification.
//
// Ownership: a ReferenceTarget is owned by the makers that reference it. When
// its last reference is removed it deletes itself (after dropping its own
// references). A target that was never referenced belongs to whoever created
// it, who frees it with DeleteThis(). Makers MUST create references only
// through MakeRefByID/ReplaceReference so the host sees them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvsdk/base.h"
#include "qvsdk/time.h"

constexpr ULONG END_EDIT_REMOVEUI = 1;

class ISave;
class ILoad;
class Interface;
class ParamDimension;
class ReferenceTarget;
class RemapDir;
enum IOResult : int;

enum RefResult { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3 };

using RefMessage = unsigned int;
using PartID = uint32_t;

constexpr RefMessage REFMSG_TARGET_DELETED = 0x10;
constexpr RefMessage REFMSG_CHANGE = 80;
constexpr RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 0xF7;
constexpr PartID PART_ALL = 0xFFFFFFFF;
constexpr PartID PART_GEOM = 1;
constexpr PartID PART_OBJ = 0xFF;

// Per-object extra data that the host or a plug-in attaches by id.
class AnimProperty {
public:
    virtual ~AnimProperty() = default;
};

class Animatable {
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();
    // Frees the object; plug-ins override when they allocate differently.
    virtual void DeleteThis();
    virtual void GetClassName(std::string& s) { s.clear(); }
    virtual Class_ID ClassID() { return Class_ID(); }
    virtual SClass_ID SuperClassID() { return 0; }
    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int) { return nullptr; }
    virtual std::string SubAnimName(int) { return ""; }
    virtual ParamDimension* SubAnimDim(int sub);
    // Track name and display dimension of block parameter id ("" and the
    // default dimension outside the class's table).
    virtual std::string GetParameterName(int /*id*/) { return ""; }
    virtual ParamDimension* GetParameterDim(int id);
    virtual void BeginEditParams(Interface*, ULONG /*flags*/, Animatable* /*prev*/) {}
    // flags END_EDIT_REMOVEUI: no object of the same class is edited next,
    // so class-wide panels kept between objects go too.
    virtual void EndEditParams(Interface*, ULONG /*flags*/, Animatable* /*next*/) {}
    // Properties: owned by the animatable once added.
    AnimProperty* GetAProp(DWORD id);
    void AddAProp(DWORD id, AnimProperty* prop);
    void DeleteAProp(DWORD id);

private:
    std::map<DWORD, std::unique_ptr<AnimProperty>> m_props;
};

class ReferenceMaker : public Animatable {
public:
    ~ReferenceMaker() override;
    virtual int NumRefs() { return 0; }
    virtual ReferenceTarget* GetReference(int) { return nullptr; }
    virtual void SetReference(int, ReferenceTarget*) {}
    virtual RefResult NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) {
        return REF_SUCCEED;
    }
    virtual IOResult Save(ISave* isave);
    virtual IOResult Load(ILoad* iload);

    // Makes reference `which` point at target (dropping the old one). Fails
    // when the target depends on this maker (a loop) or when the maker does
    // not take the target (its GetReference does not answer it afterwards).
    RefResult MakeRefByID(Interval validity, int which, ReferenceTarget* target);
    RefResult ReplaceReference(int which, ReferenceTarget* target, BOOL delOld = TRUE);
    RefResult DeleteReference(int which);
    RefResult DeleteAllRefsFromMe();
    // True when following references from this maker reaches target.
    bool DependsOn(const ReferenceTarget* target) const;

private:
    friend class ReferenceTarget;
    void record(int which, ReferenceTarget* t);
    ReferenceTarget* recorded(int which) const;
    std::vector<ReferenceTarget*> m_made;  // the host's view of our references
};

class ReferenceTarget : public ReferenceMaker {
public:
    ~ReferenceTarget() override;
    // Tells every maker of a reference to this target; makers that are
    // targets pass it on unless they answer REF_STOP.
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message);
    virtual ReferenceTarget* Clone(RemapDir&) { return nullptr; }
    // Sends REFMSG_TARGET_DELETED to every maker and clears their references.
    void DeleteAllRefsToMe();
    int NumDependents() const { return int(m_dependents.size()); }
    // Deletes this target when nothing references it any more.
    void MaybeAutoDelete();

private:
    friend class ReferenceMaker;
    struct Dependent {
        ReferenceMaker* maker;
        int which;
    };
    void add_dependent(ReferenceMaker* m, int which);
    void remove_dependent(ReferenceMaker* m, int which);
    std::vector<Dependent> m_dependents;
    bool m_deleting = false;
};

// Maps originals to their clones during one clone operation, so a target
// shared by several makers is cloned once.
class RemapDir {
public:
    ReferenceTarget* CloneRef(ReferenceTarget* t);

private:
    std::map<ReferenceTarget*, ReferenceTarget*> m_done;
};
