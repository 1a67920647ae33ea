// Fuzzes the registry file parser: any input is parsed or refused without
// a crash, and whatever parses is written back in a form that parses to
// the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "registry_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::detail::RegTree tree;
    std::string error;
    if (!platform::detail::parse_registry(text, tree, error))
        return 0;
    std::string written = platform::detail::format_registry(tree);
    platform::detail::RegTree again;
    if (!platform::detail::parse_registry(written, again, error) ||
        platform::detail::format_registry(again) != written)
        std::abort();
    return 0;
}
