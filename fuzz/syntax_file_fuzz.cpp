// The syntax file and the instruction set it builds: writing the settings
// back and reading them again gives the same 21 fields, and every command
// whose mnemonic is not empty is recognised by that mnemonic with an
// argument its rule accepts (by the letter-case rule the file sets).

#include "fuzz_support.h"
#include "instruction_set.h"
#include "mnemonic_list.h"

#include <fstream>
#include <string>
#include <unistd.h>

using namespace quarnel;

namespace {

// One file per fuzzing process, rewritten for every input.
std::string ScratchFile() {
    static const std::string path = "/tmp/quarnel-fuzz-" + std::to_string(getpid()) + ".ini";
    return path;
}

bool SameSettings(const TSyntax& a, const TSyntax& b) {
    if (a.StackSize != b.StackSize || a.CaseSensitive != b.CaseSensitive) {
        return false;
    }
    for (const auto& setting : MnemonicSettings()) {
        if (a.*setting.Field != b.*setting.Field) {
            return false;
        }
    }
    return true;
}

const char* SampleArgument(TArgRule rule) {
    switch (rule) {
    case TArgRule::NonNegativeNumber:
        return "5";
    case TArgRule::NonEmptyText:
        return "Hallo Welt";
    case TArgRule::DataNumber:
        return "-5";
    case TArgRule::Empty:
    case TArgRule::EmptyOrZero:
    case TArgRule::None:
        return "";
    }
    return "";
}

class TDiscard : public TLineSink {
public:
    void Add(std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << fuzz::Bytes(data, size);
    TSyntax loaded;
    loaded.LoadFromFile(path);

    std::remove(path.c_str());
    loaded.SaveToFile(path);
    TSyntax reloaded;
    reloaded.LoadFromFile(path);
    std::remove(path.c_str());
    fuzz::Require(SameSettings(loaded, reloaded), "saved settings read back the same");

    TDiscard list;
    AppendMnemonicList(&loaded, list);

    for (int k = 0; k < kCommandKindCount; ++k) {
        const auto kind = static_cast<TCommandKind>(k);
        const std::string mnemonic = loaded.Mnemonic(kind);
        if (mnemonic.empty()) {
            continue;
        }
        const auto command = loaded.ParseCommand(mnemonic, SampleArgument(SettingOf(kind).Rule));
        // An earlier command with the same mnemonic may take the line first.
        fuzz::Require(command && static_cast<int>(command->Kind) <= k,
                      "every configured command is recognised by its mnemonic");
    }
    return 0;
}
