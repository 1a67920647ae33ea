/*
 * Shows the core's message boxes and file prompts with the platform's dialogs, each owned by the
 * frame window. The MB_ type flags pick the buttons and icon, and file dialogs offer the plug-in's
 * filter plus an all-files entry, leaving path untouched when nothing is chosen.
 */
#include "window/window_dialogs.h"

#include <platform/file_dialog.h>
#include <platform/message.h>
#include <platform/message_box.h>

namespace qvhost {
namespace {

platform::Buttons buttons_of(DWORD type) {
    // The low four bits choose the buttons; any value not listed, MB_OK included, gives a single
    // OK button.
    switch (type & 0xF) {
    case MB_OKCANCEL: return platform::Buttons::OkCancel;
    case MB_YESNO: return platform::Buttons::YesNo;
    case MB_YESNOCANCEL: return platform::Buttons::YesNoCancel;
    case MB_RETRYCANCEL: return platform::Buttons::RetryCancel;
    default: return platform::Buttons::Ok;
    }
}

platform::Icon icon_of(DWORD type) {
    // Bits 4 to 7 choose the icon, and a value not listed gives no icon.
    switch (type & 0xF0) {
    case MB_ICONERROR: return platform::Icon::Error;
    case MB_ICONQUESTION: return platform::Icon::Question;
    case MB_ICONWARNING: return platform::Icon::Warning;
    case MB_ICONINFORMATION: return platform::Icon::Information;
    default: return platform::Icon::None;
    }
}

// A plug-in's filter ("*.png" or "*.png;*.bmp") as one named entry.
platform::FileDialogOptions options(platform::Window* owner, const std::string& title, const std::string& filter) {
    platform::FileDialogOptions o;
    o.owner = owner;
    o.title = title;
    // An empty filter leaves only the all-files entry; a given filter also serves as its own
    // label.
    if (!filter.empty()) o.filters.push_back({filter, filter});
    o.filters.push_back({"*.*", "*.*"});
    return o;
}

}  // namespace

int WindowDialogs::box(const std::string& text, const std::string& caption, DWORD type) {
    // The platform answers with the same numbers (IdOk 1 ... IdNo 7).
    return platform::message_box(m_owner, text, caption, buttons_of(type), icon_of(type));
}

bool WindowDialogs::open_file(const std::string& title, const std::string& filter, std::string& path) {
    const auto p = platform::open_file_dialog(options(m_owner, title, filter));
    // path changes only when a file was chosen.
    if (p) path = *p;
    return p.has_value();
}

bool WindowDialogs::save_file(const std::string& title, const std::string& filter, std::string& path) {
    const auto p = platform::save_file_dialog(options(m_owner, title, filter));
    if (p) path = *p;
    return p.has_value();
}

}  // namespace qvhost
