// Exports without work in this kernel: each gives its fixed answer whatever it is passed, and leaves
// the pack and the outputs it receives as they were.

#include "nckernel/GuiInactive.h"

#include "cutsolid/sltypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Each row puts one export behind a common signature, so a single loop can check them all. The
// name is only printed when a check fails.
struct Case {
    const char* name;
    long answer;
    // Calls the export with the pack, a position and a number as its outputs; gives its answer.
    std::function<long(tagGUIPackParams*, qxpos*, double*)> call;
};

// Adapts a callable whose result is not checked by giving 0 in its place. The 0 in such a row
// therefore says nothing about the export itself; the checks on the arguments carry the test. f is
// captured by value because the returned lambda outlives this call.
template <typename F> auto Quiet(F f) {
    return [f](tagGUIPackParams* p, qxpos* q, double* d) {
        f(p, q, d);
        return 0L;
    };
}

const wchar_t kPath[] = L"/tmp/none.igs";

TEST(FrameInactiveTest, FixedAnswersLeaveTheirArgumentsAlone) {
    using P = tagGUIPackParams*;
    using Q = qxpos*;
    using D = double*;
    const Case cases[] = {
        {"guiBatchSetLoadIges", 0, Quiet([](P, Q q, D) { guiBatchSetLoadIges(kPath, 1, q); })},
        {"guiBatchSetSaveHOpt", 0, Quiet([](P, Q, D) { guiBatchSetSaveHOpt(kPath); })},
        {"guiGetOptHolderNearPoint", 0,
         Quiet([](P, Q q, D d) { guiGetOptHolderNearPoint(1, 2, 3.0, d, q); })},
        {"guiGetPickDebug3", 0, Quiet([](P p, Q, D) { guiGetPickDebug3(p); })},
        {"guiGetPickDebug5", 0, Quiet([](P p, Q, D) { guiGetPickDebug5(4, p); })},
        {"guiGetZheight", 0, Quiet([](P, Q q, D) { guiGetZheight(q); })},
        {"guiSetEnvValueCommon", 0, Quiet([](P, Q, D) { guiSetEnvValueCommon(-1); })},
        {"guiBuildWorkModelComp", 0, [](P, Q, D) { return guiBuildWorkModelComp(kPath, kPath); }},
        {"guiCalcSectionInfo", 0, [](P, Q, D) { return guiCalcSectionInfo(); }},
        {"guiCheckOptHolder", 0, [](P, Q, D) { return static_cast<long>(guiCheckOptHolder(3)); }},
        {"guiDoThick", 0, [](P, Q, D) { return guiDoThick(kPath); }},
        {"guiFileOpenIgs", 0, [](P, Q, D) { return guiFileOpenIgs(kPath); }},
        {"guiGetOptHolderReportItem", 0, [](P p, Q, D) { return guiGetOptHolderReportItem(p); }},
        {"guiGetSafeHolderData", 0, [](P p, Q, D) { return guiGetSafeHolderData(2, p); }},
        {"guiInitReport", 0, [](P, Q, D) { return guiInitReport(1); }},
        {"guiSetOptHolderReportInfo", 0, [](P p, Q, D) { return guiSetOptHolderReportInfo(p); }},
        {"guiSetOptHolderReportItem", 0, [](P p, Q, D) { return guiSetOptHolderReportItem(p); }},
        {"guiZfmatchingGo", 0, [](P, Q, D) { return guiZfmatchingGo(); }},
        {"guiGetChCount", 1, [](P, Q, D) { return guiGetChCount(); }},
    };
    for (const Case& c : cases) {
        // A fresh pack for each case keeps a change made by one export from reaching the next.
        auto pack = std::make_unique<tagGUIPackParams>();
        // The bytes are set to a non-zero pattern so that an export which cleared the pack, or a
        // part of it, would be noticed. On an all-zero pack that would go unseen.
        std::memset(pack.get(), 0x5A, sizeof *pack);
        const auto before = std::make_unique<tagGUIPackParams>(*pack);
        // Distinct, non-zero values reveal clearing as well as swapped coordinates. They are exact
        // in binary, so the comparisons below need no tolerance.
        qxpos position{1.5, -2.5, 3.5};
        double number = 7.25;
        EXPECT_EQ(c.call(pack.get(), &position, &number), c.answer) << c.name;
        EXPECT_EQ(std::memcmp(pack.get(), before.get(), sizeof *pack), 0) << c.name;
        EXPECT_EQ(position.x, 1.5) << c.name;
        EXPECT_EQ(position.y, -2.5) << c.name;
        EXPECT_EQ(position.z, 3.5) << c.name;
        EXPECT_EQ(number, 7.25) << c.name;
    }
}

} // namespace
