#pragma once
// The command reference shown by the Info dialog and by `quarnel32-cli
// mnemonics`, built from the mnemonics as the syntax holds them right now.

#include "text_line_list.h"

namespace quarnel {

class TSyntax;

// Appends the whole list; without a syntax, the header and a note only.
void AppendMnemonicList(const TSyntax* syntax, TLineSink& out);

} // namespace quarnel
