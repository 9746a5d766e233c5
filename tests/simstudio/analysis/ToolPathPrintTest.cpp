// The tool-path printout: the picture's place on the page, and the order of the print steps with
// what each failure shows and leaves behind.
#include "simstudio/analysis/ToolPathPrint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ToolPathPrintFit, TallerViewsFillTheHeightWiderViewsTheWidthCentred) {
    const struct {
        int w, h, pw, ph;
        ToolPathPrintPlacement at;
    } cases[] = {
        {400, 400, 1000, 2000, {0, 500, 1000, 1000}}, // wider than the page's shape: full width, centred
        {400, 800, 2000, 1000, {0, 0, 500, 1000}},    // taller: full height at the top
        {400, 200, 1000, 500, {0, 0, 1000, 500}},     // same shape: the whole area
        {300, 100, 1000, 1000, {0, 333, 1000, 333}},  // odd remainders stay in whole pixels
        {0, 100, 1000, 1000, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ToolPathPrintPlacement at = FitToolPathPrint(c.w, c.h, c.pw, c.ph);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
        EXPECT_EQ(at.width, c.at.width);
        EXPECT_EQ(at.height, c.at.height);
    }
}

struct Log {
    std::vector<std::string> steps;
};

class FakePrinter : public IToolPathPrinter {
public:
    FakePrinter(Log& log, bool doc, bool page, bool stretch) : m_log(log), m_doc(doc), m_page(page), m_stretch(stretch) {}
    bool StartDoc(const std::wstring& name) override {
        m_log.steps.push_back(name == L"Milvox ToolPath ProtOut" ? "doc" : "doc?");
        return m_doc;
    }
    bool StartPage() override {
        m_log.steps.push_back("page");
        return m_page;
    }
    void EndPage() override { m_log.steps.push_back("end page"); }
    void EndDoc() override { m_log.steps.push_back("end doc"); }
    void AbortDoc() override { m_log.steps.push_back("abort"); }
    void PrintableSize(int& w, int& h) const override {
        w = 1000;
        h = 2000;
    }
    bool Stretch(const std::vector<std::uint8_t>& rgb, int w, int h, const ToolPathPrintPlacement& at) override {
        m_log.steps.push_back("stretch " + std::to_string(w) + "x" + std::to_string(h) + " at " +
                              std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(rgb.size()));
        return m_stretch;
    }

private:
    Log& m_log;
    bool m_doc, m_page, m_stretch;
};

class FakeHost : public IToolPathPrintHost {
public:
    Log log;
    bool plotOk = true, printerOk = true, doc = true, page = true, stretch = true;
    long drawResult = 0;
    bool RunPlotDialog() override {
        log.steps.push_back("plot dialog");
        return plotOk;
    }
    std::unique_ptr<IToolPathPrinter> ChoosePrinter() override {
        log.steps.push_back("print dialog");
        if (!printerOk) return nullptr;
        return std::make_unique<FakePrinter>(log, doc, page, stretch);
    }
    void StorePlotSettings() override { log.steps.push_back("settings"); }
    void ViewSize(int& w, int& h) const override {
        w = 400;
        h = 400;
    }
    long DrawView(int w, int h, std::vector<std::uint8_t>& rgb) override {
        log.steps.push_back("draw " + std::to_string(w) + "x" + std::to_string(h));
        if (drawResult == 0) rgb.assign(static_cast<std::size_t>(w) * h * 3, 7);
        return drawResult;
    }
    void Information(std::uint32_t message) override { log.steps.push_back("info " + std::to_string(message)); }
    void ShowMessageDialog() override { log.steps.push_back("messages"); }
};

TEST(ToolPathPrint, EachStepInOrderAndWhatEachFailureShows) {
    using V = std::vector<std::string>;
    const std::string stretched = "stretch 1000x1000 at 0,500 3000000";
    const struct {
        const char* what;
        void (*set)(FakeHost&);
        long result;
        V steps;
    } cases[] = {
        {"printed", [](FakeHost&) {}, 0,
         V{"plot dialog", "print dialog", "doc", "page", "settings", "draw 1000x1000", stretched, "end page",
           "end doc"}},
        {"plot dialog cancelled", [](FakeHost& h) { h.plotOk = false; }, -1, V{"plot dialog"}},
        {"no printer", [](FakeHost& h) { h.printerOk = false; }, -1, V{"plot dialog", "print dialog"}},
        {"document refused", [](FakeHost& h) { h.doc = false; }, -1, V{"plot dialog", "print dialog", "doc", "info 40018"}},
        {"page refused", [](FakeHost& h) { h.page = false; }, -1,
         V{"plot dialog", "print dialog", "doc", "page", "info 40018", "abort"}},
        {"kernel drawing failed", [](FakeHost& h) { h.drawResult = -1; }, -1,
         V{"plot dialog", "print dialog", "doc", "page", "settings", "draw 1000x1000", "messages", "abort"}},
        {"stretch failed", [](FakeHost& h) { h.stretch = false; }, -1,
         V{"plot dialog", "print dialog", "doc", "page", "settings", "draw 1000x1000", stretched, "info 40018",
           "messages", "abort"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        c.set(host);
        EXPECT_EQ(PrintToolPath(host), c.result);
        EXPECT_EQ(host.log.steps, c.steps);
    }
}

} // namespace
