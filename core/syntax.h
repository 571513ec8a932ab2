#pragma once
// The configurable instruction set: the settings of Syntax.ini, the label
// test and the turning of a source line's two halves into a command.

#include "command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

class TIniFile;

class TSyntax {
public:
    virtual ~TSyntax() = default;

    // Reads every field from the syntax file; a missing file or key gives the
    // built-in default. Throws TFileError if the file exists but cannot be
    // read, and then changes no field.
    virtual void LoadFromFile(const std::string& fileName);
    // The same from the bytes of a syntax file, where there is no file
    // system (the browser).
    void LoadFromBytes(std::string_view bytes);
    // Rewrites the file with all 21 settings. Throws TFileError.
    virtual void SaveToFile(const std::string& fileName);
    virtual bool IsValidCommand(std::string_view operation, std::string_view argument);
    virtual bool IsLabel(std::string_view text) const;
    // With CaseSensitive false a non-empty operation lower-cases the stored
    // mnemonics (all but Label and End) for good; the trace lines and the
    // mnemonic list show them that way from then on.
    virtual std::optional<TCommand> ParseCommand(std::string_view operation,
                                                 std::string_view argument);

    // Whether an operation text names the End command, by the same letter-case
    // rule as the matching of every command: without regard to case unless
    // CaseSensitive is set. The End mnemonic itself keeps its case.
    bool IsEndMnemonic(std::string_view operation) const;

    // Sets every field to its built-in default (what a missing file gives).
    void LoadDefaults();

    std::string& Mnemonic(TCommandKind kind);
    const std::string& Mnemonic(TCommandKind kind) const;

    std::int32_t StackSize = 0;
    bool CaseSensitive = false;
    std::string ReadInt;
    std::string WriteInt;
    std::string Load;
    std::string Store;
    std::string Add;
    std::string Substract;
    std::string Multiply;
    std::string Devide;
    std::string Jmp;
    std::string Jz;
    std::string Jns;
    std::string Label;
    std::string End;
    std::string Print;
    std::string Data;
    std::string Push;
    std::string Pop;
    std::string GoSub;
    std::string Ret;

private:
    void LoadFrom(const TIniFile& ini);
};

} // namespace quarnel
