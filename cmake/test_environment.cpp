// Linked into every test program: the environment the tests are written for,
// whatever the shell that runs them holds (a DISPLAY, a desktop root of the
// user's own, an opener that would start real programs).
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("GELVO_SOURCE_DIR", GELVO_SOURCE_DIR, 1);
        setenv("GELVO_NO_WAIT", "1", 1);
        setenv("GELVO_PLATFORM", "headless", 1);
        setenv("GELVO_DESKTOP_ROOT", GELVO_BINARY_DIR "/test-desktop", 1);
        setenv("GELVO_OPENER", "", 1);
    }
};
const TestEnvironment environment;

}  // namespace
