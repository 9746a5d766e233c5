// Stopwatch and named accumulating counters on the monotonic clock.
#include "cutsolid/slutil.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <new>

#include "cutsolid/geometry/widetext.h"
#include "platform/Utf8.h"

namespace {

int64_t NowNanoseconds() {
    using namespace std::chrono;
    // The epoch of the steady clock is arbitrary, so a reading means something only as a
    // difference from another one.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SLtimecounter::SLtimecounter() : startTick(0), endTick(0) {}

SLtimecounter::~SLtimecounter() = default;

void SLtimecounter::Start() {
    startTick = NowNanoseconds();
}

void SLtimecounter::End() {
    endTick = NowNanoseconds();
}

double SLtimecounter::GetSeconds() {
    // Uses the latest Start and the latest End, so it is meaningful only once End has followed
    // Start.
    return double(endTick - startTick) / 1e9;
}

long SLtimecounter::GetMilliSeconds() {
    // Whole milliseconds, the fraction dropped; the 32-bit range covers about 24.8 days.
    return static_cast<int32_t>((endTick - startTick) / 1000000);
}

tagCounter* slCreateCntr() {
    // The record holds a std::wstring, so it needs new here and delete in slDestroyCntr, not
    // calloc and free. Null comes back when memory runs out.
    return new (std::nothrow) tagCounter{0.0, std::wstring(), 0, 0};
}

tagCounter* slDestroyCntr(tagCounter* c) {
    delete c;
    return nullptr;
}

void slSetNameCntr(tagCounter* c, const wchar_t* name) {
    if (c) c->name = name ? name : L"";
}

void slBeforeCntr(tagCounter* c) {
    if (c) c->startTick = NowNanoseconds();
}

void slAfterCntr(tagCounter* c) {
    if (!c) return;
    c->endTick = NowNanoseconds();
    // Adds to the total: two Before/After pairs of 0.5 s give 1.0. Each After needs its own
    // Before, or the time since the old start is counted again.
    c->total += double(c->endTick - c->startTick) / 1e9;
}

void slGetSecondCntr(tagCounter* c, double* seconds) {
    if (c && seconds) *seconds = c->total;
}

void slOutPutCntr(tagCounter* c, const wchar_t* path) {
    if (!c || !path) return;
    std::ofstream out(cutsolid::WideToPath(path), std::ios::app);
    if (!out) return;
    char total[64];
    // to_chars ignores the locale, so the decimal mark is a point, and it writes no terminator,
    // hence the string built up to r.ptr. An unnamed counter at 1.5 s gives "Time:1.500000".
    const auto r = std::to_chars(total, total + sizeof total, c->total, std::chars_format::fixed, 6);
    const std::string label = c->name.empty() ? std::string("Time") : platform::Utf8FromWide(c->name);
    out << label << ':' << std::string(total, r.ptr) << '\n';
}
