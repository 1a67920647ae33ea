// The scene script's commands as one table: name, least word count, usage
// and handler. Each group of commands lives in its own source file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host.h"
#include "result.h"

namespace qvhost {

using Args = std::vector<std::string>;

// What a handler works on: the host and the output, with the lookups and
// parsers every command shares.
class ScriptContext {
public:
    ScriptContext(Host& h, std::ostream& out) : host(h), out(out) {}
    Host& host;
    std::ostream& out;

    Result<ReferenceTarget*> item(const std::string& path) const;
    Result<Node*> node(const std::string& name) const;
    TimeValue now() const;
    void print(const std::string& json_line) const { out << json_line << "\n"; }
    // Holds t in the scene under name; frees t when it cannot.
    Status hold(const std::string& name, ReferenceTarget* t) const;
};

Result<double> number(const std::string& s);
Result<Point3> point(const std::string& s);
// A trailing "@T" word gives the time (removed from a); else now.
Result<TimeValue> take_time(Args& a, TimeValue now);

using Handler = Status (*)(ScriptContext&, Args&);

struct Command {
    const char* name;
    size_t min_words;  // the command word included
    const char* usage;
    Handler run;
};

// Each group appends its commands.
void add_scene_commands(std::vector<Command>& table);
void add_panel_commands(std::vector<Command>& table);
void add_output_commands(std::vector<Command>& table);
void add_node_commands(std::vector<Command>& table);
void add_texture_commands(std::vector<Command>& table);

// The whole table (built once), and one command by name (null if unknown).
const std::vector<Command>& command_table();
const Command* find_command(const std::string& name);

}  // namespace qvhost
