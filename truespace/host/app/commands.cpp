/*
 * Runs one line of a test script against the host: it splits the line into words and dispatches on
 * the first word to loading OBJ meshes, adding lights, selecting, clicking the plug-in, filling or
 * printing its dialog, pressing buttons, writing the selected mesh or echoing. Every failure
 * returns false with a message in error; blank lines and lines starting with "#" succeed. Commands
 * that take labels or free text reread the raw line so their inner blanks survive.
 */
#include "commands.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

#include "dialog_access.h"
#include "platform/controls.h"
#include "platform/headless.h"
#include "tsx/obj.h"

namespace tshost {

namespace {

constexpr const char* kPluginDialog = "polytally";

std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The text after the command word, as typed (labels may hold blanks).
std::string rest_of(const std::string& line, const std::string& word) {
    // The command word is the line's first token, so its first occurrence is it. Example: "target
    // 12.5 mm \r" gives "12.5 mm"; a trailing \r or any trailing blanks are dropped.
    std::size_t at = line.find(word);
    std::size_t b = line.find_first_not_of(" \t", at + word.size());
    if (b == std::string::npos)
        return {};
    std::size_t e = line.find_last_not_of(" \t\r");
    return line.substr(b, e + 1 - b);
}

bool number(const std::string& s, float& out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole string must parse: "", "1.5x", "inf" and out-of-range values such as 1e400 are
    // rejected.
    if (s.empty() || *end || !std::isfinite(v))
        return false;
    out = float(v);
    return true;
}

// "load PATH [scale S] [rotate X Y Z] [translate X Y Z]"
bool load(const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 2)
        return error = "load needs a file", false;
    Placement where;
    for (std::size_t i = 2; i < w.size();) {
        // Each keyword takes a fixed count of values; a repeated keyword overrides the earlier
        // one.
        std::size_t n = w[i] == "scale" ? 1 : (w[i] == "rotate" || w[i] == "translate") ? 3 : 0;
        // Needs n values after the keyword: "scale 2" at i = 2 in a four-word line passes (2 + 1 <
        // 4); "scale" alone fails.
        if (n == 0 || i + n >= w.size())
            return error = "bad placement near \"" + w[i] + "\"", false;
        float v[3] = {0, 0, 0};
        for (std::size_t k = 0; k < n; ++k)
            if (!number(w[i + 1 + k], v[k]))
                return error = "bad number \"" + w[i + 1 + k] + "\"", false;
        if (w[i] == "scale")
            where.scale = v[0];
        else if (w[i] == "rotate")
            where.rotate_deg = {v[0], v[1], v[2]};
        else
            where.translate = {v[0], v[1], v[2]};
        i += n + 1;
    }
    // The file is parsed only after the placement checks all pass.
    ObjResult r = read_obj(w[1]);
    if (!r.error.empty())
        return error = r.error, false;
    // Text after the last '/'; with no '/', npos + 1 wraps to 0 and the whole path is the name.
    std::string name = w[1].substr(w[1].find_last_of('/') + 1);
    tsxGNODE* node = add_polyhedron(name, r.mesh, where);
    // A null node is reported as a scale error.
    if (!node)
        return error = "the scale must be a positive number", false;
    select(node);
    return true;
}

bool write(const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2)
        return error = "write needs a file", false;
    // Writes only a selected polyhedron, in world coordinates.
    tsxGNODE* sel = tsxGetCurrentSelection();
    if (!sel || tsxSobjGetType(sel) != tsxSOBJTYPE_POLYHEDRON)
        return error = "no polyhedron is selected", false;
    if (!write_obj(w[1], world_mesh(sel)))
        return error = "cannot write " + w[1], false;
    return true;
}

void print_fields(std::ostream& out) {
    platform::Dialog* d = find_dialog(kPluginDialog);
    if (!d) {
        out << "(no dialog)\n";
        return;
    }
    for (const auto& [label, value] : dialog_fields(d))
        out << label << ": " << value << "\n";
}

// Headless: the about box is read out and closed with its button.
void right_click(CommandContext& ctx) {
    // Registered before the plug-in call so that it is already queued while the plug-in's dialog
    // runs. Every modal top-level dialog is printed as its caption followed by each non-button
    // child's text, joined by ": ", then closed with OK.
    if (ctx.headless)
        platform::headless::Script::get().when_idle([out = ctx.out] {
            for (platform::Window* w : platform::top_level_windows())
                if (auto* d = dynamic_cast<platform::Dialog*>(w); d && d->is_modal()) {
                    *out << "dialog: " << d->text();
                    for (platform::Window* c : d->children())
                        if (!dynamic_cast<platform::Button*>(c))
                            *out << ": " << c->text();
                    *out << "\n";
                    platform::end_dialog(d, platform::IdOk);
                }
        });
    ctx.plugin->right_click();
}

bool with_dialog(bool (*action)(platform::Dialog*, const std::string&, const std::string&), const char* label,
                 const std::string& value, std::string& error) {
    platform::Dialog* d = find_dialog(kPluginDialog);
    if (!d)
        return error = "the plug-in's dialog is not open", false;
    if (!action(d, label, value))
        return error = "the dialog has no usable \"" + std::string(label) + "\"", false;
    return true;
}

} // namespace

bool run_command(CommandContext& ctx, const std::string& line, std::string& error) {
    std::vector<std::string> w = split_words(line);
    // Only the first word is checked, so "#" must start the line's first token.
    if (w.empty() || w[0][0] == '#')
        return true;
    const std::string& c = w[0];
    if (c == "load")
        return load(w, error);
    if (c == "light" && w.size() == 2) {
        select(add_object(w[1], tsxSOBJTYPE_LIGHT));
        return true;
    }
    if (c == "select" && w.size() == 2) {
        // "none" clears the selection; any other unknown name fails.
        tsxGNODE* n = w[1] == "none" ? nullptr : find_node(w[1]);
        if (w[1] != "none" && !n)
            return error = "no object named " + w[1], false;
        select(n);
        return true;
    }
    // Pending messages are pumped after the click.
    if (c == "left-click")
        return ctx.plugin->left_click(), pump_messages(), true;
    if (c == "right-click")
        return right_click(ctx), true;
    if (c == "deactivate")
        return ctx.plugin->deactivate(), true;
    if (c == "unit")
        return with_dialog(choose_in_list, "Units", rest_of(line, c), error);
    if (c == "target")
        return with_dialog(type_into, "Target Size", rest_of(line, c), error);
    if (c == "press") {
        platform::Dialog* d = find_dialog(kPluginDialog);
        // The error reports the label whether the dialog or the button was missing.
        if (!press_button(d, rest_of(line, c)))
            return error = "no button \"" + rest_of(line, c) + "\" to press", false;
        return true;
    }
    if (c == "print")
        return print_fields(*ctx.out), true;
    if (c == "write")
        return write(w, error);
    if (c == "echo")
        return *ctx.out << rest_of(line, c) << "\n", true;
    // The whole line is quoted, so a known command with the wrong word count lands here too.
    error = "unknown command \"" + line + "\"";
    return false;
}

} // namespace tshost
