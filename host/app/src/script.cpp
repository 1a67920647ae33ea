/*
 * Runs scene scripts line by line: split_words breaks a line into words, the first word picks a
 * command from the command table, and run_line turns any failure, a thrown exception included,
 * into one JSON error line carrying the line number. run keeps going after errors and counts the
 * failed lines, which run_script_file folds into exit code 0 or 1.
 */
#include "script.h"

#include <fstream>

#include "command_table.h"
#include "json.h"

namespace qvhost {

// A quote toggles grouping and is dropped, but it marks a word as present, so a bare pair of
// quotes gives an empty word; a # inside quotes stays part of the word.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, have = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            have = true;
        } else if (!quoted && c == '#') {
            break;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return words;
}

bool ScriptRunner::run_line(const std::string& line) {
    // Counted before the blank-line return, so the numbers in error lines match the file's lines.
    ++m_line;
    Args words = split_words(line);
    if (words.empty()) return true;
    Status s = Error{"unknown command " + words[0]};
    if (const Command* cmd = find_command(words[0])) {
        ScriptContext ctx(m_host, m_out);
        try {
            s = words.size() < cmd->min_words ? Error{std::string("usage: ") + cmd->usage} : cmd->run(ctx, words);
        } catch (const std::exception& e) {
            s = Error{e.what()};
        }
    }
    if (s) return true;
    m_out << JsonObject().num("line", m_line).str("error", s.error_text()).text() << "\n";
    return false;
}

int ScriptRunner::run(std::istream& in) {
    int failed = 0;
    std::string line;
    while (std::getline(in, line))
        if (!run_line(line)) ++failed;
    return failed;
}

int run_script_file(Host& host, const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream in(path);
    if (!in) {
        err << "qvhost: cannot open " << path << "\n";
        return 1;
    }
    ScriptRunner runner(host, out);
    return runner.run(in) == 0 ? 0 : 1;
}

}  // namespace qvhost
