#pragma once
// The C API of the web core: what the browser page (through the TypeScript
// wrapper web/core/src/quarnel-core.ts) and the native driver call.
//
// One session per module instance. Texts cross the boundary as UTF-8:
// arguments as pointer and length (bytes of files) or NUL-terminated
// (typed text); answers as NUL-terminated JSON owned by the core and valid
// until the next call. Cells cross as a pointer to 32-bit integers. Inside,
// the core works in Windows-1252, as on the desktop.
//
// The run state in every JSON answer of a run call ("state"):
//   {"status": "idle" | "running" | "needsNumber" | "paused" | "ended" |
//              "failed" | "aborted",
//    "pause": "none" | "stopLine" | "request" | "step" | "stepBack",
//    "refused": bool,        // Step/Run: the syntax test failed
//    "messages": [text],     // Step/Run: the syntax test's messages
//    "line": n,              // the line executing or last executed
//    "next": n,              // the line the next command is on
//    "accumulator": n, "instructionPointer": n, "zeroFlag": bool,
//    "signFlag": bool,
//    "flagsWritten": bool,   // a command of this machine has set a flag
//    "steps": n, "stackSize": n,
//    "readCell": n,          // needsNumber: the cell the number goes to
//    "changed": [[first, last], ...],  // cell ranges written since the
//                                      // last answer that carried them
//    "takenBack": n,         // StepBack: console lines to remove
//    "limitReached": bool,   // the step limit aborted the run
//    "canStepBack": bool}    // q32_step_back has a command to undo
// Errors (a bad Syntax.ini stack size, a malformed test file) come as
// {"error": text}.

#include <cstdint>

extern "C" {

// Loads a Syntax.ini's bytes; length < 0 restores the built-in syntax.
// Answers the syntax as q32_syntax does, or an error.
const char* q32_load_syntax(const char* bytes, int length);
// {"stackSize", "caseSensitive", "mnemonics": {key: mnemonic, ...} with the
// keys of Syntax.ini, "reference": [lines of the Info dialog's list]}
const char* q32_syntax(void);
// Sets the program's bytes (Windows-1252 or UTF-8, any line breaks).
// {"encoding": "windows-1252" | "utf-8" | "utf-8-bom",
//  "lineBreak": "crlf" | "lf" | "cr", "lines": n}
const char* q32_set_program(const char* bytes, int length);
// {"passed": bool, "messages": [text]}
const char* q32_syntax_test(void);

// Syntax test, then a run from line 0 before the given stop lines; run it
// with q32_run_slice. Answers the state.
const char* q32_start(const std::int32_t* stopLines, int count);
// At most `budget` lines of the run; answers the state.
const char* q32_run_slice(double budget);
// Runs until the run stops or about `milliseconds` have passed (the clock
// is read every 0.2 ms or so, and at least a few lines run); answers the
// state once, with the cells changed during all of it.
const char* q32_run_for(double milliseconds);
const char* q32_step(void);
const char* q32_continue(void);
const char* q32_pause(void);
const char* q32_abort(void);
// The text typed at the prompt of a pending read (UTF-8).
const char* q32_answer(const char* typed);
const char* q32_step_back(void);
const char* q32_set_stop_lines(const std::int32_t* lines, int count);
const char* q32_state(void);
// Keeps the step history (1) or not (0); kept by default.
void q32_keep_history(int keep);
// Aborts a run once it has passed `lines` lines, blank lines included, as
// quarnel32-cli run --max-steps does ("limitReached" in the state); 0 for
// no limit (the default).
void q32_set_step_limit(double lines);

// The console lines since the last call: UTF-8, each followed by "\n",
// q32_answer_length bytes long and not followed by a NUL.
const char* q32_take_console(void);
// The same, but only the newest `maxLines` lines, for a console that keeps
// no more; q32_console_skipped tells how many were left out.
const char* q32_take_console_newest(double maxLines);
double q32_console_skipped(void);
// How many lines the last take gave, so the caller need not count them.
double q32_console_lines(void);
// The length in bytes of the last text answered (JSON or console lines),
// so the caller need not search for its end.
int q32_answer_length(void);
// `count` cells from cell `first`, clipped to the stack: the number of
// cells given, then their values.
const std::int32_t* q32_cells(int first, int count);

// Grades the program against a test file's bytes:
// {"status": "graded" | "syntaxError", "messages": [text],
//  "cases": [{"name", "passed", "message", "ending": "normal" | "failure" |
//             "stepLimit" | "outputLimit", "compare": "none" | "output" |
//             "transcript", "inputs": [text], "expected": [text],
//             "actual": [text]}]}
// or an error for a malformed file (fileName, UTF-8, names it).
const char* q32_grade(const char* bytes, int length, const char* fileName);

// 1 when a program line (UTF-8, NUL-terminated) holds a command of the
// syntax in effect, 0 for a blank line, a comment or a label: a breakpoint
// goes only where a command runs.
int q32_line_holds_command(const char* lineUtf8);

// Reads a test file's bytes without grading: {"task": [lines of its
// [Aufgabe] section], "syntaxFile": the set it names by "Syntax:" (a file
// beside it, for the caller to load), "embeddedSyntax": bool (a set written
// into it, [Syntax]), "cases": n}, or an error for a malformed file.
const char* q32_read_test_file(const char* bytes, int length, const char* fileName);
// Puts the set written into a test file ([Syntax]) in effect, as
// q32_load_syntax does a Syntax.ini, and answers the syntax; an unusable set
// is an error naming the test file and the section's line, and changes
// nothing. A test file without one leaves the syntax as it is.
const char* q32_load_test_file_syntax(const char* bytes, int length, const char* fileName);

// Memory for the arguments above, from the module's own heap.
void* q32_alloc(int size);
void q32_free(void* pointer);
}
