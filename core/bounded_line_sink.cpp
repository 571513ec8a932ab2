/*
 * Passes lines on to Target until Enough() is true, then only counts them; Close, once, adds a
 * single line telling how many were left out.
 */
#include "bounded_line_sink.h"

namespace quarnel {

std::string OmittedLinesMessage(std::uint64_t count) {
    return "--- " + std::to_string(count) +
           (count == 1 ? " weitere Meldung" : " weitere Meldungen") + " nicht angezeigt ---";
}

void TBoundedLineSink::Add(std::string_view text) {
    if (Enough()) {
        ++Omitted;
        return;
    }
    ++Kept;
    Target.Add(text);
}

void TBoundedLineSink::Close() {
    if (Closed) {
        return;
    }
    Closed = true;
    if (Omitted > 0) {
        Target.Add(OmittedLinesMessage(Omitted));
    }
}

} // namespace quarnel
