// Object-space modifiers: what the pipeline hands a modifier and what a
// modifier answers about itself.
//
// The host evaluates a node's object, converts the result to each
// modifier's input type and calls ModifyObject in order, bottom to top. The
// object a modifier receives belongs to the pipeline; the modifier changes
// it in place and narrows its channel validities. All calls come on the
// host's thread.
#pragma once

#include "qvsdk/channels.h"
#include "qvsdk/object.h"

class INode;

// Data a modifier keeps per application (the host saves nothing of it).
class LocalModData {
public:
    virtual ~LocalModData() = default;
    virtual LocalModData* Clone() = 0;
};

// One application of a modifier to one node: the modifier space (object to
// modifier transform) and the object's box when the modifier was applied.
// Owned by the host.
class ModContext {
public:
    ModContext() = default;
    ModContext(const Matrix3& m, const Box3& b) : tm(m), box(b) {}
    ModContext(const ModContext& o);
    ModContext& operator=(const ModContext& o);
    ~ModContext();
    Matrix3 tm;
    Box3 box;
    // Owned by the context once set.
    LocalModData* localData = nullptr;
};

class Modifier : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    // Channels the modifier reads, and those it changes.
    virtual ChannelMask ChannelsUsed() { return ALL_CHANNELS; }
    virtual ChannelMask ChannelsChanged() { return ALL_CHANNELS; }
    // The kind of object the modifier works on: the host converts to it.
    virtual Class_ID InputType() { return defObjectClassID; }
    // The span over which the modifier's own parameters hold at t.
    virtual Interval LocalValidity(TimeValue) { return FOREVER; }
    virtual void ModifyObject(TimeValue t, ModContext& mc, ObjectState* os, INode* node) = 0;
    // Called when the modifier is applied to a node (before the first
    // evaluation) and when it is removed.
    virtual void NotifyApplied(INode*, ModContext&) {}
    virtual void NotifyRemoved(INode*) {}
    BOOL IsEnabled() const { return m_enabled; }
    void EnableMod() { m_enabled = TRUE; }
    void DisableMod() { m_enabled = FALSE; }

private:
    BOOL m_enabled = TRUE;
};
