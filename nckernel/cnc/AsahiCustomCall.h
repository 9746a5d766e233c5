#pragma once

// ASAHI8450_CNC's custom macro: after certain subprogram ends the control calls program 8450.1 by
// itself, as an injected M98 P8450.1, before the interrupted program goes on.

#include <cstdint>
#include <functional>

struct AsahiCustomCall {
    int16_t callActive = 0;
    int64_t savedCursor = -1;
    int64_t savedReturn = -1;

    void Reset() { *this = AsahiCustomCall{}; }
    // Runs after a subprogram end (M99). readSwitch reads #9000 (false when vacant), clearSwitch
    // empties it.
    void AfterEnd(const std::function<bool(double&)>& readSwitch, const std::function<void()>& clearSwitch);
};
