#pragma once
// Runs a piece of cleanup when a command handler leaves, however it leaves.

#include <utility>

namespace quarnel {

template <typename F> class TFinally {
public:
    explicit TFinally(F f) : Cleanup(std::move(f)) {}
    ~TFinally() { Cleanup(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F Cleanup;
};

} // namespace quarnel
