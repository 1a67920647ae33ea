/*
 * Finds the install folder from the registry: it tries the class key's default value first and the
 * machine key's only if the first key does not open, then keeps the folder part of that value. A
 * key that opens without a readable default value yields an empty string, which still counts as
 * found.
 */
#include "install_location.h"

#include "platform/paths.h"
#include "platform/registry.h"

namespace setup {

namespace {

std::optional<std::string> default_value_of(platform::RegRoot root, const char* sub_key) {
    platform::RegKey key;
    if (platform::reg_open_key(platform::RegKey(root), sub_key, key) != platform::RegStatus::Ok)
        return std::nullopt;
    std::string value;
    if (platform::reg_query_string(key, "", value) != platform::RegStatus::Ok)
        value.clear();
    return value;
}

} // namespace

std::optional<std::string> registered_install_folder() {
    auto value = default_value_of(platform::RegRoot::ClassesRoot, "Gelvo_3D\\DefaultIcon");
    if (!value)
        value = default_value_of(platform::RegRoot::LocalMachine, "SOFTWARE\\Classes\\Gelvo_3D\\Shell\\open\\command");
    if (!value)
        return std::nullopt;
    return platform::folder_of(*value);
}

} // namespace setup
