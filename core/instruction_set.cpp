/*
 * Defines the table of mnemonic settings and two lookups over it. kSettings holds the rows in
 * syntax-file order. Each row ties a Syntax.ini key and section to a default mnemonic, the TSyntax
 * member holding the current mnemonic, a command kind, an argument rule and help text. kByKind is
 * built once from kSettings and maps each command kind to its row, so SettingOf needs no search.
 */
#include "instruction_set.h"

#include "syntax.h"

#include <array>

namespace quarnel {

namespace {

constexpr const char* kBasic = "BasicOperators";
constexpr const char* kExtended = "ExtendedOperators";
using R = TArgRule;

// 19 rows: the 18 command kinds, each once, plus the label marker, which has no kind. The label
// row must stay at index 11, which LabelSetting returns directly.
const std::array<TMnemonicSetting, 19> kSettings = {{
    {"ReadInt", kBasic, "read", &TSyntax::ReadInt, ckReadInt, R::NonNegativeNumber, true,
     " N --> Zahl von Console lesen und in Stack an Position N schreiben.", false},
    {"WriteInt", kBasic, "writ", &TSyntax::WriteInt, ckWriteInt, R::NonNegativeNumber, true,
     " N --> Inhalt des Stack an Position N auf Console ausgeben.", false},
    {"Load", kBasic, "lade", &TSyntax::Load, ckLoad, R::NonNegativeNumber, true,
     " N --> Inhalt des Stack an Position Nin Akku laden", false},
    {"Store", kBasic, "stor", &TSyntax::Store, ckStore, R::NonNegativeNumber, true,
     " N --> Inhalt des Akku in Stack an Position N schreiben", false},
    {"Add", kBasic, "add+", &TSyntax::Add, ckAdd, R::NonNegativeNumber, true,
     " N --> Inhalt des Stacks an Position N zu Akku hinzuaddieren.", false},
    {"Substract", kBasic, "sub-", &TSyntax::Substract, ckSubstract, R::NonNegativeNumber, true,
     " N --> Inhalt des Stacks an Position N von Akku subtrahieren.", false},
    {"Multiply", kBasic, "mul*", &TSyntax::Multiply, ckMultiply, R::NonNegativeNumber, true,
     " N --> Inhalt des Stacks an Position N mit Akku multiplizieren.", false},
    {"Devide", kBasic, "div/", &TSyntax::Devide, ckDevide, R::NonNegativeNumber, true,
     " N --> Akku durch Inhalt des Stacks an Position N dividieren.", false},
    {"Jmp", kBasic, "goto", &TSyntax::Jmp, ckJmp, R::NonNegativeNumber, true,
     "Label --> zu Label springen.", true},
    {"Jz", kBasic, "go.0", &TSyntax::Jz, ckJz, R::NonNegativeNumber, true,
     "Label --> zu Label springen, wenn das Zero-Flag gesetzt ist.", true},
    {"Jns", kBasic, "go.p", &TSyntax::Jns, ckJns, R::NonNegativeNumber, true,
     "Label --> zu Label springen, wenn das Sign-Flag nicht gesetzt ist.", true},
    {"Label", kBasic, ":", &TSyntax::Label, std::nullopt, R::None, false,
     "Label --> Label definieren.", false},
    {"End", kBasic, "end.", &TSyntax::End, ckEnd, R::EmptyOrZero, false, " --> Ende des Programms.",
     false},
    {"Print", kExtended, "print", &TSyntax::Print, ckPrint, R::NonEmptyText, true,
     " Text --> Text auf Console ausgeben.", false},
    {"Data", kExtended, "data", &TSyntax::Data, ckData, R::DataNumber, true,
     " N --> N in akku laden.", false},
    {"Push", kExtended, "push", &TSyntax::Push, ckPush, R::Empty, true,
     " --> Inhalt des Akku auf Stack pushen", false},
    {"Pop", kExtended, "pop", &TSyntax::Pop, ckPop, R::Empty, true,
     " --> Oberstes Element aus dem Stack entnehmen und in Akku laden.", false},
    {"GoSub", kExtended, "gosub", &TSyntax::GoSub, ckGoSub, R::NonNegativeNumber, true,
     " Label --> EIP(InstructionPointer) auf Stack pushen und zu Label springen.", false},
    {"Ret", kExtended, "ret", &TSyntax::Ret, ckRet, R::Empty, true,
     " --> an vorher auf Stack gepushte Position zur\xFC"
     "ckspringen.",
     false},
}};

// Slots are indexed by the enum's value, and the label row is skipped; with each kind appearing
// once above, all 18 slots are filled.
std::array<const TMnemonicSetting*, kCommandKindCount> MakeKindIndex() {
    std::array<const TMnemonicSetting*, kCommandKindCount> index{};
    for (const auto& setting : kSettings) {
        if (setting.Kind) {
            index[*setting.Kind] = &setting;
        }
    }
    return index;
}

// Defined after kSettings in this file, so kSettings is initialised first when the index is built.
const std::array<const TMnemonicSetting*, kCommandKindCount> kByKind = MakeKindIndex();

} // namespace

std::span<const TMnemonicSetting> MnemonicSettings() {
    return kSettings;
}

const TMnemonicSetting& SettingOf(TCommandKind kind) {
    // at() throws std::out_of_range for a value outside 0 to 17 instead of reading past the array.
    return *kByKind.at(kind);
}

const TMnemonicSetting& LabelSetting() {
    // Index 11 is the Label row of kSettings.
    return kSettings[11];
}

} // namespace quarnel
