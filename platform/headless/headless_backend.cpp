// The headless back-end: windows live in memory, the clock is virtual and
// waiting runs the script's idle actions.
#include "platform/headless.h"
#include "../src/backend.h"

namespace platform {

namespace {

// A back-end with no screen: present discards frames, the clock and the cursor are plain fields,
// and waiting is driven by the headless Script.
class HeadlessBackend : public Backend {
public:
    BackendKind kind() const override { return BackendKind::Headless; }
    void present(Window&, const Bitmap&) override {}
    // Each wait runs at most one queued idle action. When none is left, the wait is reported as a
    // script failure and returns false.
    bool wait(int) override {
        auto& script = headless::Script::get();
        if (script.take_idle_action())
            return true;
        script.fail("the program waits for input and the script has nothing left to do");
        return false;
    }
    std::uint32_t tick_count() override { return m_clock; }
    void sleep(int ms) override { m_clock += std::uint32_t(ms); }
    void advance(std::uint32_t ms) { m_clock += ms; }
    Point cursor_pos() const override { return m_cursor; }
    void set_cursor_pos(Point p) override { m_cursor = p; }

private:
    // The virtual clock starts at 1000 ms and moves only through sleep and advance, never in real
    // time.
    std::uint32_t m_clock = 1000;
    Point m_cursor{512, 384};
};

} // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

// Only a HeadlessBackend is advanced; any other back-end passed in is left untouched.
void headless_advance_clock(Backend& b, std::uint32_t ms) {
    if (auto* h = dynamic_cast<HeadlessBackend*>(&b))
        h->advance(ms);
}

} // namespace platform
