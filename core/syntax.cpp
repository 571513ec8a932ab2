/*
 * Fills the instruction set from an ini file or its bytes, writes it back, and turns a source
 * line's operation and argument into a command. Load, save and parse all walk the same
 * MnemonicSettings entries, each pairing a member pointer to a string field with its section, key,
 * default, argument rule and lowering flag. ParseCommand can rewrite those fields when
 * CaseSensitive is false, and a later load restores the file's own spelling.
 */
#include "syntax.h"

#include "file_io.h"
#include "ini_file.h"
#include "instruction_set.h"
#include "number_syntax.h"
#include "text1252.h"

namespace quarnel {

namespace {

// A missing key and a text that ParseNumber refuses both give nothing, so "abc" for the stack size
// falls back to the default just like an absent key.
std::optional<std::int32_t> ReadNumberSetting(const TIniFile& ini, const char* key) {
    const auto text = ini.Read(kGeneralSection, key);
    return text ? ParseNumber(*text) : std::nullopt;
}

// Expects an argument that is already trimmed. Only the two number rules write value, so the text
// and empty rules leave the caller's 0.
bool RuleAccepts(TArgRule rule, std::string_view argument, std::int32_t& value) {
    switch (rule) {
    case TArgRule::NonNegativeNumber: {
        const auto number = ParseNumber(argument);
        if (!number || *number < 0) {
            return false;
        }
        value = *number;
        return true;
    }
    case TArgRule::DataNumber: {
        const auto number = ParseNumber(argument);
        // Every 32-bit value except INT32_MIN passes, so "-2147483648" and "$80000000" are
        // refused, while "$7FFFFFFF" gives 2147483647.
        if (!number || *number == INT32_MIN) {
            return false;
        }
        value = *number;
        return true;
    }
    case TArgRule::NonEmptyText:
        return !argument.empty();
    case TArgRule::Empty:
        return argument.empty();
    case TArgRule::EmptyOrZero:
        return argument.empty() || argument == "0";
    case TArgRule::None:
        return false;
    }
    return false;
}

} // namespace

std::string& TSyntax::Mnemonic(TCommandKind kind) {
    return this->*SettingOf(kind).Field;
}

const std::string& TSyntax::Mnemonic(TCommandKind kind) const {
    return this->*SettingOf(kind).Field;
}

void TSyntax::LoadDefaults() {
    StackSize = kDefaultStackSize;
    CaseSensitive = kDefaultCaseSensitive;
    for (const auto& setting : MnemonicSettings()) {
        this->*setting.Field = setting.Default;
    }
}

void TSyntax::LoadFromFile(const std::string& fileName) {
    // Read everything first, so that a failed read leaves every field alone.
    LoadFrom(TIniFile::Load(fileName));
}

void TSyntax::LoadFromBytes(std::string_view bytes) {
    LoadFrom(TIniFile::Parse(bytes));
}

// Every field is assigned, either from the file or from its default, so no earlier value survives.
// StackSize is taken unchecked here, and any number other than 0 turns CaseSensitive on, so "2"
// gives true.
void TSyntax::LoadFrom(const TIniFile& ini) {
    StackSize = ReadNumberSetting(ini, kStackSizeKey).value_or(kDefaultStackSize);
    const auto caseSensitive = ReadNumberSetting(ini, kCaseSensitiveKey);
    CaseSensitive = caseSensitive ? *caseSensitive != 0 : kDefaultCaseSensitive;
    for (const auto& setting : MnemonicSettings()) {
        this->*setting.Field = ini.Read(setting.Section, setting.Key).value_or(setting.Default);
    }
}

// Loads the file first and writes only this class's keys into it, then replaces the file with the
// serialized result.
void TSyntax::SaveToFile(const std::string& fileName) {
    TIniFile ini = TIniFile::Load(fileName);
    ini.Write(kGeneralSection, kStackSizeKey, std::to_string(StackSize));
    ini.Write(kGeneralSection, kCaseSensitiveKey, CaseSensitive ? "1" : "0");
    for (const auto& setting : MnemonicSettings()) {
        ini.Write(setting.Section, setting.Key, this->*setting.Field);
    }
    WriteFileReplacing(fileName, ini.Serialize());
}

// Goes through ParseCommand, so with CaseSensitive false even this check lowers the stored
// mnemonics.
bool TSyntax::IsValidCommand(std::string_view operation, std::string_view argument) {
    return ParseCommand(operation, argument).has_value();
}

// A prefix test on the trimmed text that always heeds letter case. An empty Label would be a
// prefix of every line, so it matches nothing.
bool TSyntax::IsLabel(std::string_view text) const {
    return !Label.empty() && TrimView(text).starts_with(Label);
}

bool TSyntax::IsEndMnemonic(std::string_view operation) const {
    const std::string_view op = TrimView(operation);
    return CaseSensitive ? op == End : LowerCase(op) == LowerCase(End);
}

std::optional<TCommand> TSyntax::ParseCommand(std::string_view operation,
                                              std::string_view argument) {
    std::string op(TrimView(operation));
    const std::string_view arg = TrimView(argument);
    if (op.empty()) {
        return std::nullopt;
    }
    if (!CaseSensitive) {
        LowerCaseInPlace(op);
        for (const auto& setting : MnemonicSettings()) {
            if (setting.LowerCasedByParse) {
                LowerCaseInPlace(this->*setting.Field);
            }
        }
    }
    // Kinds are tried in enum order, and a kind whose argument rule refuses is passed over. Two
    // kinds that share a mnemonic are therefore told apart by their argument, and the first one
    // that accepts wins.
    for (int k = 0; k < kCommandKindCount; ++k) {
        const auto kind = static_cast<TCommandKind>(k);
        const TMnemonicSetting& setting = SettingOf(kind);
        // The End mnemonic is not lowered in place like the others, so a
        // case-insensitive match lowers a copy of it.
        const bool matches = CaseSensitive || setting.LowerCasedByParse
                                 ? this->*setting.Field == op
                                 : LowerCase(this->*setting.Field) == op;
        if (!matches) {
            continue;
        }
        std::int32_t value = 0;
        if (!RuleAccepts(setting.Rule, arg, value)) {
            continue;
        }
        // Text commands carry the trimmed argument. Every other kind carries value, which is 0 for
        // the empty rules.
        if (setting.Rule == TArgRule::NonEmptyText) {
            return TCommand(kind, std::string(arg));
        }
        return TCommand(kind, value);
    }
    return std::nullopt;
}

} // namespace quarnel
