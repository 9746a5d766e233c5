// Fakes for the NC printing tests: a device context that records what is drawn and which job calls
// were made, and an owner that hands out such devices and answers the dialogs as a test says.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"
#include "simstudio/settings/EnvValues.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ncprinttest {

using namespace QXNCPRINT;

struct FakeFont : INcPrintFont {
    // The face and height passed to CreateFont are kept unchanged, so a test can check which font
    // a layout asked for.
    std::wstring face;
    int height = 0;
};

struct DrawnText {
    int x = 0, y = 0;
    std::wstring text;
};
// A box keeps the flags just as DrawText received them; nothing here is aligned or clipped, so the
// rectangle is the one asked for and not where the text would land.
struct DrawnBox {
    NcPrintRect rect;
    unsigned flags = 0;
    std::wstring text;
};

// What every device handed out wrote, in order.
struct DeviceLog {
    std::vector<std::wstring> calls; // "StartDoc name", "StartPage", "EndPage", "EndDoc", "AbortDoc"
    std::vector<std::vector<DrawnText>> pages; // TextOut per started page (one page without a job)
    // Grows together with pages, so boxes[i] and pages[i] belong to the same page.
    std::vector<std::vector<DrawnBox>> boxes;
    // One flat list over all pages. The pointers are not owned: compare them freely, but follow
    // one only while the code that made the font still holds it.
    std::vector<const INcPrintFont*> fonts; // fonts in use at each TextOut
    int failStartPageAt = 0;                // n-th StartPage (from 1) fails; 0: none
    int failEndPageAt = 0;
    bool failStartDoc = false;
    // These run on across every device that shares the log, so the n-th failure counts from the
    // first device and not from the latest job.
    int startPages = 0, endPages = 0;
};

struct FakeDC : INcPrintDC {
    // GetDeviceCaps indexes this directly by Cap, so the order of the values must follow that
    // enum.
    int caps[4] = {4760, 6814, 600, 600};
    std::shared_ptr<DeviceLog> log;
    const INcPrintFont* font = nullptr;

    // A page is opened with the device because TextOut and DrawText write to back(), which needs
    // an element even when no job is started.
    explicit FakeDC(std::shared_ptr<DeviceLog> l) : log(std::move(l)) {
        log->pages.emplace_back();
        log->boxes.emplace_back();
    }
    int GetDeviceCaps(Cap cap) const override { return caps[cap]; }
    // Hands back the font selected before, null the first time, so that a caller can restore it.
    const INcPrintFont* SelectFont(const INcPrintFont* f) override {
        const INcPrintFont* old = font;
        font = f;
        return old;
    }
    void TextOut(int x, int y, const std::wstring& text) override {
        log->pages.back().push_back({x, y, text});
        log->fonts.push_back(font);
    }
    void DrawText(const NcPrintRect& rect, const std::wstring& text, unsigned flags) override {
        log->boxes.back().push_back({rect, flags, text});
    }
    int StartDoc(const std::wstring& name) override {
        // Recorded before the result is decided, so a StartDoc that fails still shows in calls.
        log->calls.push_back(L"StartDoc " + name);
        return log->failStartDoc ? 0 : 1;
    }
    int StartPage() override {
        log->calls.push_back(L"StartPage");
        // The failing call is counted but opens no page: with failStartPageAt = 2 the second call
        // returns 0 and pages keeps its size. The default 0 never matches, as the counter is at
        // least 1 here.
        if (++log->startPages == log->failStartPageAt) return 0;
        // The pages of a job start fresh; the first is the one made with the device.
        if (log->startPages > 1) {
            log->pages.emplace_back();
            log->boxes.emplace_back();
        }
        return 1;
    }
    int EndPage() override {
        log->calls.push_back(L"EndPage");
        return ++log->endPages == log->failEndPageAt ? 0 : 1;
    }
    int EndDoc() override {
        log->calls.push_back(L"EndDoc");
        return 1;
    }
    void AbortDoc() override { log->calls.push_back(L"AbortDoc"); }
};

struct FakeHost : INcPrintHost {
    EnvValues stored;
    int saves = 0;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> faces;
    bool fontFails = false;
    std::vector<std::unique_ptr<FakeFont>> fontsMade;
    // Shared with the devices, so what they wrote can still be read after the printing code has
    // destroyed them.
    std::shared_ptr<DeviceLog> log = std::make_shared<DeviceLog>();
    int caps[4] = {4760, 6814, 600, 600};
    bool cancelPrintDialog = false;
    int printDialogs = 0;
    bool currentPrinter = true;
    bool defaultPrinterExists = true;
    NcPrinterInfo defaultPrinter;
    std::vector<NcPrinterInfo> currentSet;
    int devicesMade = 0;
    // Left empty, the dialog acts as cancelled; the same holds for printSetup.
    std::function<int(NcPageSetupData&)> pageSetup;
    std::function<int(NcPrintSetupValues&)> printSetup;

    FakeHost() { stored.NcPrintSpaces = L"20:20:20:20:8:1"; }

    std::unique_ptr<INcPrintDC> MakeDC() {
        auto dc = std::make_unique<FakeDC>(log);
        // The values are copied when a device is made, so a test must change caps before that;
        // later changes reach only later devices.
        std::copy(std::begin(caps), std::end(caps), dc->caps);
        ++devicesMade;
        return dc;
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    std::vector<std::wstring> FixedPitchFaces() override { return faces; }
    std::unique_ptr<INcPrintFont> CreateFont(const std::wstring& face, int height) override {
        if (fontFails) return nullptr;
        auto font = std::make_unique<FakeFont>();
        font->face = face;
        font->height = height;
        return font;
    }
    void NowTexts(std::wstring& date, std::wstring& time) override {
        // A fixed clock keeps printed date and time texts predictable.
        date = L"12/28/26";
        time = L"06:30:00";
    }
    std::unique_ptr<INcPrintDC> RunPrintDialog() override {
        // Cancelled dialogs count too.
        ++printDialogs;
        return cancelPrintDialog ? nullptr : MakeDC();
    }
    bool HasCurrentPrinter() override { return currentPrinter; }
    bool GetDefaultPrinter(NcPrinterInfo& printer) override {
        if (!defaultPrinterExists) return false;
        printer = defaultPrinter;
        return true;
    }
    void SetCurrentPrinter(const NcPrinterInfo& printer) override {
        currentSet.push_back(printer);
        // Choosing a printer makes HasCurrentPrinter true and lets CreateCurrentPrinterDC succeed,
        // even if the test began without one.
        currentPrinter = true;
    }
    std::unique_ptr<INcPrintDC> CreateCurrentPrinterDC() override {
        return currentPrinter ? MakeDC() : nullptr;
    }
    int RunPageSetup(NcPageSetupData& data) override {
        return pageSetup ? pageSetup(data) : kNcPrintIdCancel;
    }
    int RunPrintSetup(NcPrintSetupValues& values) override {
        return printSetup ? printSetup(values) : kNcPrintIdCancel;
    }
    // Returned by reference, so changes show in stored at once; saves tells separately whether
    // they were also written.
    EnvValues& StoredSettings() override { return stored; }
    void SaveStoredSettings() override { ++saves; }
};

} // namespace ncprinttest
