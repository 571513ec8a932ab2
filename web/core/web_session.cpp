#include "web_session.h"

#include "quarnel_checker.h"
#include "text1252.h"

#include <algorithm>
#include <chrono>

namespace quarnel::web {

namespace {

// Collects the syntax test's messages for the page.
class TMessageList : public TLineSink {
public:
    explicit TMessageList(std::vector<std::string>& texts) : Texts(texts) {}
    void Add(std::string_view text) override { Texts.emplace_back(text); }

private:
    std::vector<std::string>& Texts;
};

} // namespace

TWebSession::TWebSession() {
    auto syntax = std::make_unique<TSyntax>();
    syntax->LoadDefaults();
    MakeMachine(std::move(syntax));
}

void TWebSession::MakeMachine(std::unique_ptr<TSyntax> syntax) {
    // The machine first: a stack size it cannot have throws before
    // anything is replaced.
    auto machine = std::make_unique<TQuarnelInterpreter>(nullptr, *syntax);
    machine->SetCellLog(true);
    machine->OnProgramEnd = [this](TQuarnelInterpreter&) {
        FConsole.Add("--- Programmende ---");
        FConsole.Add("");
        FConsole.Add("");
    };
    FMachine = std::move(machine);
    FSyntax = std::move(syntax);
    KeepHistory(FKeepHistory);
    SetStepLimit(FStepLimit);
    FHistory.Clear(0);
    FTested.reset();
}

void TWebSession::LoadSyntax(const std::string* bytes) {
    auto syntax = std::make_unique<TSyntax>();
    if (bytes) {
        syntax->LoadFromBytes(*bytes);
    } else {
        syntax->LoadDefaults();
    }
    MakeMachine(std::move(syntax));
}

void TWebSession::UseSyntax(const TSyntax& syntax) {
    MakeMachine(std::make_unique<TSyntax>(syntax));
}

const TProgramFile& TWebSession::SetProgram(std::string_view bytes) {
    FProgram = MachineProgram(bytes);
    FTested.reset();
    return FProgram;
}

const TSyntaxTestResult& TWebSession::SyntaxTest() {
    // Step tests on every press; the same text gives the same messages.
    if (!FTested) {
        auto tested = std::make_unique<TSyntaxTestResult>();
        TMessageList messages(tested->Messages);
        tested->Passed = RunSyntaxTest(FProgram.Lines, *FSyntax, messages, kMessageLimit);
        FTested = std::move(tested);
    }
    return *FTested;
}

bool TWebSession::BeginSequence() {
    FRefused = !SyntaxTest().Passed;
    if (FRefused) {
        return false;
    }
    FMachine->SetSource(FProgram.Lines);
    FHistory.Clear(0);
    FLinesPassed = 0;
    FLimitReached = false;
    return true;
}

bool TWebSession::Start(const std::vector<std::int32_t>& stopLines) {
    if (!BeginSequence()) {
        return false;
    }
    FMachine->SetStopLines(stopLines);
    FMachine->Start();
    return true;
}

TRunStatus TWebSession::RunSlice(std::uint64_t budget) {
    return FMachine->RunSlice(FConsole, budget);
}

TRunStatus TWebSession::RunFor(double milliseconds) {
    using TClock = std::chrono::steady_clock;
    using TMilliseconds = std::chrono::duration<double, std::milli>;
    const TClock::time_point begin = TClock::now();
    std::uint64_t ran = 0;
    for (;;) {
        const std::uint64_t lines = FLinesPerCheck;
        if (RunSlice(lines) != TRunStatus::Running) {
            return Status();
        }
        ran += lines;
        const double elapsed = TMilliseconds(TClock::now() - begin).count();
        // A browser's clock may move in steps of 0.1 ms: until it has
        // moved, the pace of the slices before stands.
        if (elapsed > 0) {
            const double perMillisecond = static_cast<double>(ran) / elapsed;
            FLinesPerCheck = std::clamp<std::uint64_t>(
                static_cast<std::uint64_t>(perMillisecond * kCheckMilliseconds), 16, 1 << 22);
        }
        // The next lines would end past the time: stop before them (and at
        // once for a time that is no number).
        if (!(elapsed + kCheckMilliseconds <= milliseconds)) {
            return Status();
        }
    }
}

TRunStatus TWebSession::Step() {
    const TRunStatus status = FMachine->Status();
    const bool inSequence = status == TRunStatus::Running || status == TRunStatus::Paused;
    if (!inSequence) {
        if (status == TRunStatus::NeedsNumber) {
            return status; // the read must be answered first
        }
        if (!BeginSequence()) {
            return status;
        }
    } else {
        FRefused = false;
    }
    const TRunStatus stepped = FMachine->StepSlice(FConsole);
    if (stepped != TRunStatus::NeedsNumber) { // a read's line ends with its answer
        LineDone();
    }
    return stepped;
}

TRunStatus TWebSession::Continue() {
    return FMachine->Resume();
}

void TWebSession::Pause() {
    FMachine->RequestPause();
}

TRunStatus TWebSession::Abort() {
    if (FMachine->Status() == TRunStatus::NeedsNumber) {
        // The window's console shows the prompt while it waits; an abort
        // leaves it standing without a number.
        FConsole.Add(kNumberPrompt);
    }
    FMachine->RequestAbort();
    return FMachine->Status();
}

TRunStatus TWebSession::Answer(std::string_view typedUtf8) {
    const std::string typed(typedUtf8);
    // Bytes that are not UTF-8 are taken as they are, as the runner does.
    const TRunStatus answered = FMachine->AnswerRead(Utf8ToCp1252(typed).value_or(typed), FConsole);
    LineDone();
    return answered;
}

bool TWebSession::StepBack() {
    FTakenBack = 0;
    if (FHistory.Empty()) {
        return false;
    }
    const TStepRecord record = FHistory.Pop();
    FMachine->RestoreStep(record);
    FTakenBack = FConsole.TakeBack(record.OutputMark);
    return true;
}

void TWebSession::SetStopLines(const std::vector<std::int32_t>& stopLines) {
    FMachine->SetStopLines(stopLines);
}

void TWebSession::SetStepLimit(std::uint64_t lines) {
    FStepLimit = lines;
    InstallLineHook();
}

// After every line the step limit counts. No hook at all without a limit,
// so the run loop skips the call.
void TWebSession::InstallLineHook() {
    if (FStepLimit == 0) {
        FMachine->ProcessMessages = nullptr;
        return;
    }
    FMachine->ProcessMessages = [this](TQuarnelInterpreter& sender) {
        if (++FLinesPassed >= FStepLimit) {
            sender.RequestAbortAfterLine();
            FLimitReached = true;
        }
    };
}

void TWebSession::LineDone() {
    if (FKeepHistory) {
        FHistory.LineDone(*FMachine);
    }
}

void TWebSession::KeepHistory(bool keep) {
    FKeepHistory = keep;
    if (!keep) {
        FHistory.Clear(FMachine->GetInstructionPointer());
        FMachine->SetStepHistory(nullptr, nullptr);
        return;
    }
    FMachine->SetStepHistory(&FHistory, FConsole.WrittenCounter());
}

TSubmissionResult TWebSession::Grade(const TTestFile& tests) const {
    return GradeProgram(FProgram.Lines, *FSyntax, tests);
}

} // namespace quarnel::web
