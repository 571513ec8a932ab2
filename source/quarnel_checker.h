#pragma once
// The syntax test: label definitions and references, label lines with more
// text after the label, valid commands, and the End command at the end.

#include "bounded_line_sink.h"
#include "source_worker.h"

namespace quarnel {

class TQuarnelChecker : public TQuarnelSourceWorker {
public:
    using TQuarnelSourceWorker::TQuarnelSourceWorker;

    // Appends one German message per finding; true when no error was found
    // (hints do not count).
    bool Execute(TLineSink& messages) override;
};

// How many of its messages a syntax test passes on, wherever they are shown
// in full: a few bytes of equal labels make millions of them.
inline constexpr std::uint64_t kSyntaxMessageLimit = 100000;

// The line the caller appends after a passed test.
inline constexpr const char* kSyntaxTestPassed = "--- keine Syntax-Fehler gefunden ---";

// The syntax test as the workbench and the runner do it: a fresh checker
// over a copy of the lines, at most `limit` of its messages followed by a
// line saying how many more there were, and the success line on a pass.
bool RunSyntaxTest(const TTextLineList& lines, TSyntax& syntax, TLineSink& messages,
                   std::uint64_t limit = kNoLineLimit);

} // namespace quarnel
