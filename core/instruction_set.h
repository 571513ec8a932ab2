#pragma once
// The instruction set as data: one row per mnemonic setting of Syntax.ini, in
// the order the file is read and written. The parser, the syntax file, the
// interpreter's trace lines and the mnemonic list all read this table.

#include "command.h"

#include <optional>
#include <span>
#include <string>

namespace quarnel {

class TSyntax;

enum class TArgRule : std::uint8_t {
    NonNegativeNumber, // a number, 0 or more: the cell or the jump target
    NonEmptyText,      // print: anything, kept as written
    DataNumber,        // any number except -2147483648
    Empty,             // push, pop, ret
    EmptyOrZero,       // end: nothing or exactly "0"
    None,              // the label marker is no command
};

enum class THelpGroup : std::uint8_t { Standard, Additional };

struct TMnemonicSetting {
    const char* Key; // also the field's name
    const char* Section;
    const char* Default;
    std::string TSyntax::*Field;
    std::optional<TCommandKind> Kind; // none for the label marker
    TArgRule Rule;
    // Lower-cased into the shared syntax by a case-insensitive parse; the
    // label marker and the End mnemonic never are.
    bool LowerCasedByParse;
    // The Info dialog's line: mnemonic + HelpText, or for the jumps
    // mnemonic + " " + label marker + HelpText.
    const char* HelpText;
    bool HelpNamesLabel;
};

inline constexpr const char* kGeneralSection = "GeneralSettings";
inline constexpr const char* kStackSizeKey = "StackSize";
inline constexpr const char* kCaseSensitiveKey = "CaseSensitive";
inline constexpr std::int32_t kDefaultStackSize = 32;
inline constexpr bool kDefaultCaseSensitive = false;

// The 19 mnemonic settings in syntax-file order.
std::span<const TMnemonicSetting> MnemonicSettings();
// The setting of a command kind.
const TMnemonicSetting& SettingOf(TCommandKind kind);
// The setting of the label marker.
const TMnemonicSetting& LabelSetting();

} // namespace quarnel
