#include "mnemonic_list.h"

#include "instruction_set.h"
#include "syntax.h"

#include <array>

namespace quarnel {

namespace {

// The reference lists the standard commands in file order with the label
// marker before the jumps, then the additional ones in an order of their own.
constexpr std::array<const char*, 13> kStandardRows = {
    "ReadInt", "WriteInt", "Load", "Store", "Add", "Substract", "Multiply",
    "Devide",  "Label",    "Jmp",  "Jz",    "Jns", "End"};
constexpr std::array<const char*, 6> kAdditionalRows = {"Push", "Pop",  "GoSub",
                                                        "Ret",  "Data", "Print"};

const TMnemonicSetting& SettingByKey(std::string_view key) {
    for (const auto& setting : MnemonicSettings()) {
        if (key == setting.Key) {
            return setting;
        }
    }
    return LabelSetting(); // unreachable: the rows above name table keys only
}

void AppendRow(const TSyntax& syntax, std::string_view key, TLineSink& out) {
    const TMnemonicSetting& setting = SettingByKey(key);
    const std::string& mnemonic = syntax.*setting.Field;
    if (mnemonic.empty()) {
        return;
    }
    if (setting.HelpNamesLabel) {
        out.Add(mnemonic + " " + syntax.Label + setting.HelpText);
    } else {
        out.Add(mnemonic + setting.HelpText);
    }
}

} // namespace

void AppendMnemonicList(const TSyntax* syntax, TLineSink& out) {
    out.Add("Mnemonics");
    out.Add("---------");
    out.Add("");
    out.Add("(Kommentare beginnen mit einem Semikolon.)");
    out.Add("");
    if (!syntax) {
        out.Add("Kann Syntax-Informationen nicht lesen. Syntax nicht gesetzt.");
        return;
    }
    out.Add("[Standard-Befehle:]");
    for (const char* key : kStandardRows) {
        AppendRow(*syntax, key, out);
        out.Add("");
    }
    out.Add("[Zus\xE4tzliche Befehle:]");
    for (const char* key : kAdditionalRows) {
        AppendRow(*syntax, key, out);
        if (std::string_view(key) != "Print") {
            out.Add("");
        }
    }
}

} // namespace quarnel
