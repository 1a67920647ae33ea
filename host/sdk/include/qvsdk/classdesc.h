// Class descriptors and the host's directory of every known class.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/base.h"
#include "qvsdk/version.h"

class Animatable;
class Interface;
struct ParamTable;
struct Window;

// The twelve operations a library hands out per class. Descriptors are static
// and live as long as their library.
class ClassDesc {
public:
    virtual ~ClassDesc() = default;
    virtual int IsPublic() = 0;
    // A new instance, or null when it cannot be made. The caller owns it.
    virtual Animatable* Create(BOOL loading = FALSE) = 0;
    virtual int BeginCreate(Interface*) { return 0; }
    virtual int EndCreate(Interface*) { return 0; }
    virtual const TCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const TCHAR* Category() = 0;
    virtual BOOL OkToCreate(Interface*) { return TRUE; }
    virtual BOOL HasClassParams() { return FALSE; }
    virtual void EditClassParams(Window*) {}
    virtual void ResetClassParams(BOOL /*fileReset*/ = FALSE) {}
    // Not one of the twelve: the class's parameter table, or null when it
    // keeps no parameter block.
    virtual const ParamTable* GetParamTable() { return nullptr; }
};

struct ClassEntry {
    ClassDesc* desc;
    std::string library;  // "" for the host's own classes
};

// Every class the host knows: its own (registered at start) and the plug-ins'.
class ClassDirectory {
public:
    static ClassDirectory& instance();
    // Refuses (false) a descriptor whose super-class and class id are taken.
    bool add(ClassDesc* desc, const std::string& library);
    void remove_library(const std::string& library);
    ClassDesc* find(SClass_ID sclass, Class_ID cid) const;
    // By class name; the first match in registration order.
    ClassDesc* find(const std::string& name) const;
    const std::vector<ClassEntry>& entries() const { return m_entries; }

private:
    ClassDirectory();
    std::vector<ClassEntry> m_entries;
};

// Makes an instance of a registered class, or null.
Animatable* CreateInstance(SClass_ID sclass, Class_ID cid);
