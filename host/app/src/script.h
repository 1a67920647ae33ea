// The scene script (host/app/README.md): one command per line; each prints
// one JSON line, errors included, and the run goes on after an error.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "host.h"

namespace qvhost {

// Splits a line into words; double quotes group words, # starts a comment.
std::vector<std::string> split_words(const std::string& line);

class ScriptRunner {
public:
    ScriptRunner(Host& host, std::ostream& out) : m_host(host), m_out(out) {}
    // Runs one line; false when it failed (the error line is printed).
    bool run_line(const std::string& line);
    // Runs every line; the number of failed lines.
    int run(std::istream& in);

private:
    Host& m_host;
    std::ostream& m_out;
    int m_line = 0;
};

// 0 when every line ran, 1 otherwise.
int run_script_file(Host& host, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace qvhost
