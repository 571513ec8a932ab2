#pragma once
// Find and replace over any text that can report its caret, select a range
// and replace one. Kept apart from the widgets so the rules can be tested on
// a plain string.

#include <QString>

namespace quarnel {

struct TSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool Backwards = false;
};

// What the finder works on; positions are QString indices into Text().
class TSearchText {
public:
    virtual ~TSearchText() = default;
    virtual QString Text() const = 0;
    virtual int Caret() const = 0;
    // Selects the range with the caret at its end (or its start) and scrolls
    // it into view.
    virtual void Select(int start, int end, bool caretAtStart) = 0;
    // The caret ends behind the inserted text.
    virtual void ReplaceRange(int start, int end, const QString& with) = 0;
};

class TFinder {
public:
    explicit TFinder(TSearchText& target);

    // Searches from the caret in the chosen direction, without wrapping
    // around and regardless of the selection. Forwards, the first occurrence
    // that starts at or after the caret counts; backwards, the last one that
    // ends at or before it. A hit is selected with the caret at its far end in
    // the search direction, so calling again moves on to the next occurrence.
    // An empty text finds nothing.
    bool FindNext(const QString& what, const TSearchOptions& options);

    // Always forward from the caret (options.Backwards is ignored): the first
    // occurrence that starts at or after the caret, or with all every
    // occurrence from there to the end, which are not allowed to overlap.
    // Returns how many were replaced; all of them change in one step.
    int Replace(const QString& what, const QString& with, const TSearchOptions& options, bool all);

private:
    TSearchText& FTarget;
};

} // namespace quarnel
