// The library's string table, fetched into one shared buffer.
#include <cstring>

#include "lag.h"

namespace lag {
namespace {

struct Entry {
    int id;
    const char* text;
};
// Searched front to back; an id not listed makes get_string return null.
constexpr Entry kStrings[] = {{40318, "Lag Mod"}, {40319, "Start Point"}, {40320, "End Point"}, {40321, "Center"},
                              {40322, "Flex"},    {40323, "Pinch"},       {40324, "Bubble"},    {40325, "Node"}};
// One buffer for every call: each lookup overwrites the text that an earlier returned pointer
// shows.
char g_buffer[256];

}  // namespace

const char* get_string(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) {
            std::strncpy(g_buffer, e.text, sizeof g_buffer - 1);
            return g_buffer;
        }
    return nullptr;
}

}  // namespace lag
