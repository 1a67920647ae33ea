/*
 * theHold is a global undo stack. Begin and Accept bracket a step, and nested pairs join the outer
 * one. Put collects restore records only while Holding() is true. The outermost Accept bundles the
 * records into a named step and clears the redo list. Undo restores the newest step in reverse and
 * moves it to redo, while Redo replays it forward and moves it back.
 */
#include "qvsdk/hold.h"

Hold theHold;

void Hold::Begin() { ++m_depth; }

void Hold::Put(RestoreObj* r) {
    // The hold takes ownership of r, so a record offered while not holding is deleted here.
    std::unique_ptr<RestoreObj> owned(r);
    if (Holding()) m_open.push_back(std::move(owned));
}

void Hold::Accept(const char* name) {
    if (m_depth == 0) return;
    if (--m_depth > 0) return;  // nested holds join the outer step
    // A step with no records never reaches the undo list.
    if (m_open.empty()) return;
    Step s{name ? name : "", std::move(m_open)};
    m_open.clear();
    m_undo.push_back(std::move(s));
    // Any new step makes the redo history invalid.
    m_redo.clear();
}

void Hold::Cancel() {
    if (m_depth == 0) return;
    // Cancel ends every nesting level at once, and undoes its records newest first.
    m_depth = 0;
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) (*it)->Restore(TRUE);
    m_open.clear();
}

bool Hold::Undo() {
    if (m_undo.empty()) return false;
    Step s = std::move(m_undo.back());
    m_undo.pop_back();
    for (auto it = s.records.rbegin(); it != s.records.rend(); ++it) (*it)->Restore(TRUE);
    m_redo.push_back(std::move(s));
    return true;
}

bool Hold::Redo() {
    if (m_redo.empty()) return false;
    Step s = std::move(m_redo.back());
    m_redo.pop_back();
    // Redo replays records in their original order.
    for (auto& r : s.records) r->Redo();
    m_undo.push_back(std::move(s));
    return true;
}

std::vector<std::string> Hold::UndoNames() const {
    std::vector<std::string> names;
    for (const auto& s : m_undo) names.push_back(s.name);
    return names;
}

void Hold::Clear() {
    m_depth = 0;
    // The suspend count is reset along with everything else.
    m_suspended = 0;
    m_open.clear();
    m_undo.clear();
    m_redo.clear();
}
