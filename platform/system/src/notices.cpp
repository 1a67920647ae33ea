// The process-wide list of system notices.
#include "platform/notices.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex notices_mutex;
// A function-local static, so the list is built on first use whatever the order of static
// initialisation.
std::vector<std::string>& pending() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

std::vector<std::string> take_system_notices() {
    std::lock_guard lock(notices_mutex);
    std::vector<std::string> out;
    // The swap hands over every pending notice and leaves the shared list empty, so each notice is
    // taken once.
    out.swap(pending());
    return out;
}

void raise_system_notice(std::string text) {
    std::fprintf(stderr, "gelvo: %s\n", text.c_str());
    std::lock_guard lock(notices_mutex);
    pending().push_back(std::move(text));
}

} // namespace platform
