// The registry calls: resolve the handle's path in a fresh copy of the
// registry, then read it or change it through the store.
#include "platform/registry.h"

#include "platform/folders.h"
#include "registry_store.h"

namespace platform {

using detail::RegNode;
using detail::RegTree;

// Builds a RegKey for a root and a stored path by setting m_path directly. The open and create
// calls use it to hand out keys.
class RegistryAccess {
public:
    static RegKey make(RegRoot root, std::string path) {
        RegKey key(root);
        key.m_path = std::move(path);
        return key;
    }
};

namespace {

// Joins with single backslashes and no leading or trailing one. An empty list gives "", which
// full_name treats as the root itself.
std::string join_names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty())
            out += '\\';
        out += n;
    }
    return out;
}

// Names of key + sub_key below the root.
RegStatus full_names(const RegKey& key, std::string_view sub_key, std::vector<std::string>& names) {
    // Appends sub_key's components to the key's own. The result is rejected if it is deeper than
    // max_key_depth or its joined text is longer than max_key_path. An empty sub_key leaves just
    // the key's names.
    if (!key.valid())
        return RegStatus::InvalidHandle;
    std::vector<std::string> below;
    if (!detail::split_key_path(key.path(), names) || !detail::split_key_path(sub_key, below))
        return RegStatus::InvalidName;
    names.insert(names.end(), below.begin(), below.end());
    if (names.size() > detail::max_key_depth || join_names(names).size() > detail::max_key_path)
        return RegStatus::InvalidName;
    return RegStatus::Ok;
}

RegNode* find(RegTree& tree, RegRoot root, const std::vector<std::string>& names) {
    // Walks one child per name. An empty list yields the root node itself.
    RegNode* node = &tree.root(root);
    for (const std::string& n : names) {
        node = node->child(n);
        if (!node)
            return nullptr;
    }
    return node;
}

bool valid_value_name(std::string_view name) {
    // The empty name is allowed.
    return name.size() <= detail::max_value_name && name.find('\0') == std::string_view::npos;
}

// Reads: the key's node in a fresh copy of the registry.
template <typename Fn>
RegStatus with_key(const RegKey& key, Fn&& fn) {
    // Each read loads the whole registry file into a local tree, so it sees the latest contents.
    // The node handed to fn does not outlive the call.
    std::vector<std::string> names;
    if (RegStatus s = full_names(key, {}, names); s != RegStatus::Ok)
        return s;
    RegTree tree;
    detail::load_registry(tree);
    RegNode* node = find(tree, key.root(), names);
    return node ? fn(*node) : RegStatus::NotFound;
}

// Changes of an existing key.
template <typename Fn>
RegStatus change_key(const RegKey& key, Fn&& fn) {
    // The names are resolved before the lock is taken. The node is looked up again inside the
    // callback on the freshly read tree, and a key that has gone gives NotFound.
    std::vector<std::string> names;
    if (RegStatus s = full_names(key, {}, names); s != RegStatus::Ok)
        return s;
    return detail::change_registry([&](RegTree& tree, bool& changed) {
        RegNode* node = find(tree, key.root(), names);
        return node ? fn(*node, changed) : RegStatus::NotFound;
    });
}

RegStatus query_typed(const RegKey& key, std::string_view name, RegType type, RegValue& out) {
    RegStatus s = reg_query_value(key, name, out);
    // For a value of another type, out is still filled but WrongType is returned.
    if (s == RegStatus::Ok && out.type != type)
        return RegStatus::WrongType;
    return s;
}

} // namespace

const char* reg_status_text(RegStatus status) {
    // Text for each status, for use in messages. Any other value gets the fallback below.
    switch (status) {
    case RegStatus::Ok: return "done";
    case RegStatus::NotFound: return "the key or value does not exist";
    case RegStatus::InvalidHandle: return "the key handle is not open";
    case RegStatus::InvalidName: return "the key or value name is not valid";
    case RegStatus::TooLarge: return "the value is too large";
    case RegStatus::WrongType: return "the value has another type";
    case RegStatus::HasSubkeys: return "the key has sub-keys";
    case RegStatus::IoError: return "the registry file cannot be written";
    }
    return "unknown registry status";
}

std::string RegKey::full_name() const {
    std::string name = detail::root_name(m_root);
    if (!m_path.empty())
        name += '\\' + m_path;
    return name;
}

std::string registry_file_path() {
    std::string root = desktop_root();
    // Empty when no desktop root is known. change_registry then fails with IoError.
    return root.empty() ? "" : root + "/registry.txt";
}

// Opens only keys that exist. It takes no lock and writes nothing, and the returned path uses the
// stored spelling of each component.
RegStatus reg_open_key(const RegKey& parent, std::string_view sub_key, RegKey& out) {
    std::vector<std::string> names;
    if (RegStatus s = full_names(parent, sub_key, names); s != RegStatus::Ok)
        return s;
    RegTree tree;
    detail::load_registry(tree);
    RegNode* node = &tree.root(parent.root());
    for (std::string& n : names) {
        node = node->child(n);
        if (!node)
            return RegStatus::NotFound;
        n = node->name; // report the stored case
    }
    out = RegistryAccess::make(parent.root(), join_names(names));
    return RegStatus::Ok;
}

// Missing components are added one by one inside a single change. created is false for a key that
// already existed, and then nothing is written.
RegStatus reg_create_key(const RegKey& parent, std::string_view sub_key, RegKey& out, bool* created) {
    std::vector<std::string> names;
    if (RegStatus s = full_names(parent, sub_key, names); s != RegStatus::Ok)
        return s;
    bool is_new = false;
    RegStatus s = detail::change_registry([&](RegTree& tree, bool& changed) {
        RegNode* node = &tree.root(parent.root());
        for (std::string& n : names) {
            RegNode* next = node->child(n);
            if (!next) {
                next = &node->add_child(n);
                changed = true;
            }
            node = next;
            // As in reg_open_key, the returned path uses the stored spelling, including for parts
            // just added.
            n = node->name;
        }
        // Only this lambda sets changed, and only to true, so is_new is true exactly when some
        // component was added.
        is_new = changed;
        return RegStatus::Ok;
    });
    if (s != RegStatus::Ok)
        return s;
    if (created)
        *created = is_new;
    out = RegistryAccess::make(parent.root(), join_names(names));
    return RegStatus::Ok;
}

RegStatus reg_query_value(const RegKey& key, std::string_view name, RegValue& out) {
    if (!valid_value_name(name))
        return RegStatus::InvalidName;
    return with_key(key, [&](RegNode& node) {
        RegValue* v = node.value(name);
        if (!v)
            return RegStatus::NotFound;
        out = *v;
        return RegStatus::Ok;
    });
}

// The bytes are kept only up to the first NUL, so bytes 'a','b',0,'c' give "ab".
RegStatus reg_query_string(const RegKey& key, std::string_view name, std::string& out) {
    RegValue v;
    RegStatus s = query_typed(key, name, RegType::String, v);
    if (s == RegStatus::Ok) {
        out.assign(v.data.begin(), v.data.end());
        out.resize(out.find('\0') == std::string::npos ? out.size() : out.find('\0'));
    }
    return s;
}

RegStatus reg_query_binary(const RegKey& key, std::string_view name, std::vector<std::uint8_t>& out) {
    RegValue v;
    RegStatus s = query_typed(key, name, RegType::Binary, v);
    if (s == RegStatus::Ok)
        out = std::move(v.data);
    return s;
}

// Little-endian: bytes 0x78,0x56,0x34,0x12 give 0x12345678. Any length other than 4 is reported as
// WrongType.
RegStatus reg_query_dword(const RegKey& key, std::string_view name, std::uint32_t& out) {
    RegValue v;
    RegStatus s = query_typed(key, name, RegType::Dword, v);
    if (s != RegStatus::Ok)
        return s;
    if (v.data.size() != 4)
        return RegStatus::WrongType;
    // The top byte is widened to uint32 before the shift by 24, because as a promoted int, 0x80 <<
    // 24 would overflow.
    out = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<std::uint32_t>(v.data[3]) << 24;
    return RegStatus::Ok;
}

RegStatus reg_set_value(const RegKey& key, std::string_view name, RegType type,
                        std::span<const std::uint8_t> data) {
    if (!valid_value_name(name))
        return RegStatus::InvalidName;
    if (data.size() > detail::max_value_data)
        return RegStatus::TooLarge;
    // The key must already exist. Setting always counts as a change, so the file is rewritten even
    // when the value is the same.
    return change_key(key, [&](RegNode& node, bool& changed) {
        RegValue fresh{std::string(name), type, {data.begin(), data.end()}};
        if (RegValue* old = node.value(name)) {
            // An existing value keeps its stored name spelling; its type and data are replaced.
            fresh.name = old->name;
            *old = std::move(fresh);
        } else {
            node.values.push_back(std::move(fresh));
        }
        changed = true;
        return RegStatus::Ok;
    });
}

RegStatus reg_set_string(const RegKey& key, std::string_view name, std::string_view text) {
    // The text is stored without a terminating NUL.
    auto bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return reg_set_value(key, name, RegType::String, {bytes, text.size()});
}

RegStatus reg_set_binary(const RegKey& key, std::string_view name, std::span<const std::uint8_t> data) {
    return reg_set_value(key, name, RegType::Binary, data);
}

RegStatus reg_set_dword(const RegKey& key, std::string_view name, std::uint32_t value) {
    // Stored little-endian, matching the byte order reg_query_dword reads back.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 24)};
    return reg_set_value(key, name, RegType::Dword, bytes);
}

RegStatus reg_delete_value(const RegKey& key, std::string_view name) {
    if (!valid_value_name(name))
        return RegStatus::InvalidName;
    return change_key(key, [&](RegNode& node, bool& changed) {
        RegValue* v = node.value(name);
        if (!v)
            return RegStatus::NotFound;
        // Turns the pointer returned by value() into an index so that element can be erased.
        node.values.erase(node.values.begin() + (v - node.values.data()));
        changed = true;
        return RegStatus::Ok;
    });
}

namespace {

enum class DeleteMode { EmptyOnly, Tree };

// The last name is split off. The owner is found from the rest, and the child is erased from the
// owner's children by its folded name.
RegStatus delete_key(const RegKey& parent, std::string_view sub_key, DeleteMode mode) {
    std::vector<std::string> names;
    if (RegStatus s = full_names(parent, sub_key, names); s != RegStatus::Ok)
        return s;
    if (names.empty())
        return RegStatus::InvalidName; // a root key
    std::string last = names.back();
    names.pop_back();
    return detail::change_registry([&](RegTree& tree, bool& changed) {
        RegNode* owner = find(tree, parent.root(), names);
        RegNode* node = owner ? owner->child(last) : nullptr;
        if (!node)
            return RegStatus::NotFound;
        // Only EmptyOnly refuses a key that has sub-keys. Values never block a deletion.
        if (mode == DeleteMode::EmptyOnly && !node->children.empty())
            return RegStatus::HasSubkeys;
        owner->children.erase(detail::fold_name(last));
        changed = true;
        return RegStatus::Ok;
    });
}

} // namespace

RegStatus reg_delete_key(const RegKey& parent, std::string_view sub_key) {
    return delete_key(parent, sub_key, DeleteMode::EmptyOnly);
}

RegStatus reg_delete_tree(const RegKey& parent, std::string_view sub_key) {
    std::vector<std::string> below;
    // An empty sub_key means the key itself: its sub-keys and values are cleared but the key
    // stays, and the file is written only if something was there. Otherwise, and for invalid
    // input, delete_key removes the named sub-key with everything below it.
    if (parent.valid() && detail::split_key_path(sub_key, below) && below.empty()) {
        return change_key(parent, [](RegNode& node, bool& changed) {
            changed = !node.children.empty() || !node.values.empty();
            node.children.clear();
            node.values.clear();
            return RegStatus::Ok;
        });
    }
    return delete_key(parent, sub_key, DeleteMode::Tree);
}

RegStatus reg_enum_keys(const RegKey& key, std::vector<std::string>& names) {
    return with_key(key, [&](RegNode& node) {
        names.clear();
        // Follows the order of the children container, giving each name in its stored case.
        for (const auto& [folded, child] : node.children)
            names.push_back(child->name);
        return RegStatus::Ok;
    });
}

RegStatus reg_enum_values(const RegKey& key, std::vector<RegValue>& values) {
    return with_key(key, [&](RegNode& node) {
        // A copy of every value in stored order.
        values = node.values;
        return RegStatus::Ok;
    });
}

} // namespace platform
