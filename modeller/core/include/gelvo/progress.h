// Progress sink for long core operations (mesh generation, smoothing, loading
// and saving). The window program backs it with its progress dialogs; batch
// mode and tests use NullProgress or their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace gelvo {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // Dialog title (e.g. " Suavizar malla"). UTF-8.
    virtual void set_title(std::string_view) {}
    // Caption text of the dialog ("Generando... 1 de 4"). UTF-8.
    virtual void set_text(std::string_view) {}
    // Secondary text such as the face counter "# Caras: %d". UTF-8.
    virtual void set_detail(std::string_view) {}
    // Bar range 0..range; the position goes back to 0.
    virtual void set_range(uint32_t) {}
    virtual void set_position(uint32_t) {}
    virtual void step() {}
    // Dispatches pending window messages; returns true when the user asked to
    // cancel (the dialog's Cancel button set the flag).
    virtual bool pump() { return false; }
    // Removes one pending window message without dispatching it (load, save).
    virtual void drop_message() {}
};

// Does nothing and never cancels.
class NullProgress final : public ProgressSink {};

// Returns a sink that ignores everything (for callers that pass nullptr).
inline ProgressSink& progress_or_null(ProgressSink* sink) {
    static NullProgress null_sink;
    return sink ? *sink : null_sink;
}

}  // namespace gelvo
