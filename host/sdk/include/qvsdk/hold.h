// The undo system: changes record restore objects between Begin and Accept;
// an accepted group is one undo step with a name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qvsdk/base.h"

class RestoreObj {
public:
    virtual ~RestoreObj() = default;
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual std::string Description() { return "restore"; }
};

class Hold {
public:
    void Begin();
    // Takes ownership. Ignored (and freed) when no hold is open.
    void Put(RestoreObj* r);
    void Accept(const char* name);
    void Cancel();
    BOOL Holding() const { return m_depth > 0 && m_suspended == 0; }
    void Suspend() { ++m_suspended; }
    void Resume() { if (m_suspended > 0) --m_suspended; }

    // Host side: the undo and redo stacks.
    bool Undo();
    bool Redo();
    std::vector<std::string> UndoNames() const;
    void Clear();

private:
    struct Step {
        std::string name;
        std::vector<std::unique_ptr<RestoreObj>> records;
    };
    int m_depth = 0;
    int m_suspended = 0;
    std::vector<std::unique_ptr<RestoreObj>> m_open;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};

extern Hold theHold;
