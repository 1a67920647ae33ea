// Dialogs a person answers in the window mode: the platform's message
// boxes and file dialogs, owned by the host's frame.
#pragma once

#include <platform/window.h>

#include "qvsdk/host/core.h"

namespace qvhost {

class WindowDialogs : public DialogPresenter {
public:
    explicit WindowDialogs(platform::Window* owner) : m_owner(owner) {}
    int box(const std::string& text, const std::string& caption, DWORD type) override;
    bool open_file(const std::string& title, const std::string& filter, std::string& path) override;
    bool save_file(const std::string& title, const std::string& filter, std::string& path) override;

private:
    platform::Window* m_owner;
};

}  // namespace qvhost
