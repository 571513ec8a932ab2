// The code editor with a long program: loading it (lines in, first paint),
// reading it back as every run and syntax test does, and one keystroke at
// its start or at its end.
//
// QScintilla reports changes and caret moves to assistive tools with
// character offsets that it counts from the start of the text, so a key at
// the end of a long program costs more than one at its start. With "a11y" an
// assistive tool listens (accessibility switched on, the editor's interface
// asked for), which brings back the caret reports that the editor otherwise
// avoids.

#include "editor/code_editor.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using quarnel::TCodeEditor;
using quarnel::TTextLineList;

TTextLineList Program(int count) {
    TTextLineList lines;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            lines.Add(":schleife" + std::to_string(i));
            break;
        case 1:
            lines.Add("    lade " + std::to_string(i) + " ; Z\xE4hler laden");
            break;
        case 2:
            lines.Add("    add+ $1F");
            break;
        default:
            lines.Add("    print 'Ergebnis; fertig'");
        }
    }
    return lines;
}

void ShowEditor(TCodeEditor& editor) {
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();
}

void LoadProgram(benchmark::State& state) {
    const TTextLineList lines = Program(static_cast<int>(state.range(0)));
    TCodeEditor editor;
    ShowEditor(editor);
    for (auto _ : state) {
        editor.SetLines(lines);
        editor.viewport()->repaint();
        state.PauseTiming();
        editor.clear();
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The program as the machine gets it before every run and syntax test.
void ReadProgram(benchmark::State& state) {
    TCodeEditor editor;
    editor.SetLines(Program(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.Lines());
    }
}

// One key typed at the end (or the start) of the program, with everything it
// sets off in the event loop, the repaint included.
void TypeKey(benchmark::State& state) {
    const bool atEnd = state.range(1) != 0;
    const bool accessible = state.range(2) != 0;
    TCodeEditor editor;
    ShowEditor(editor);
    editor.SetLines(Program(static_cast<int>(state.range(0))));
    editor.SendScintilla(atEnd ? QsciScintillaBase::SCI_DOCUMENTEND
                               : QsciScintillaBase::SCI_DOCUMENTSTART);
    editor.setFocus();
    QApplication::processEvents();
    if (accessible) {
        // What an assistive tool does first: switch accessibility on and ask
        // for the focused widget's interface.
        QAccessible::setActive(true);
        QAccessible::queryAccessibleInterface(&editor);
    }
    for (auto _ : state) {
        QTest::keyClick(&editor, Qt::Key_A);
        QApplication::processEvents();
    }
    QAccessible::setActive(false);
}

} // namespace

BENCHMARK(LoadProgram)->ArgName("lines")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadProgram)->ArgName("lines")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeKey)
    ->ArgNames({"lines", "at_end", "a11y"})
    ->Args({10000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({10000, 1, 1})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 1})
    ->Unit(benchmark::kMicrosecond);
