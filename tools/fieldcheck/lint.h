// The map checker: every problem of a map file on a line of its own, as a
// compiler prints them ("FILE:LINE:COLUMN: message", 1-based).
#pragma once

#include "tools/fieldcheck/map_text.h"

#include <string>
#include <vector>

namespace fieldcheck {

struct Diagnostic {
    int line = 1;    // 1-based: row + 1
    int column = 1;  // 1-based: column + 1
    bool warning = false;
    std::string text;
};

struct LintResult {
    std::vector<Diagnostic> diagnostics;  // in file order
    int errors = 0;
    int warnings = 0;
    int itemKinds = 0;        // item codes present at least once
    int startX = -1, startY = -1;  // the cell the game starts in (the last '@'), -1 without
};

LintResult lintMap(const MapText& text);

// "FILE:LINE:COLUMN: [warning: ]message"
std::string formatDiagnostic(const std::string& file, const Diagnostic& d);

}  // namespace fieldcheck
