#pragma once
// The instruction set the workbench starts with, found and read as the
// runner does; but where the runner refuses, the workbench goes on: what
// cannot be used is told in a box and replaced by the built-in defaults.

#include "syntax.h"

#include <QString>

class QWidget;

namespace quarnel {

// syntaxFile: the file to load; empty means the one the usual lookup finds
// (beside the executable, the user's config folder, the installation's), or
// the built-in defaults. A named file that is missing means the defaults, as
// a missing Syntax.ini always did. parent: for the box. Returns what the
// status bar says of where the set came from.
QString LoadWorkbenchSyntax(TSyntax& syntax, const QString& syntaxFile, QWidget* parent);

// What the status bar says of a syntax file that loaded, e.g. an exercise's.
QString SyntaxNote(const QString& file);

} // namespace quarnel
