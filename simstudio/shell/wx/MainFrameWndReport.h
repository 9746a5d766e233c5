// The hole report's side of the main frame: the kernel calls the window reads through, the frame's
// display switches it overrides while its cycle detail is on, and the frame services it calls.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/HoleReportModel.h"
#include "simstudio/analysis/NcHoleReportCalls.h"
#include "simstudio/analysis/NcReportCalls.h"

#include <cstdint>

class CMainFrameWnd;

class MainFrameHoleReport : public HoleReportFrame {
public:
    explicit MainFrameHoleReport(CMainFrameWnd& window) : m_window(window) {}

    std::uint32_t ToolDisplayWord() const override;
    bool ToolDisplaySaved() const override { return m_bOverride; }
    std::uint32_t SavedToolDisplayWord() const override { return m_nSavedWord; }
    void SetToolDisplaySaved(bool saved, std::uint32_t word) override;
    void SetSimSettingGroup5(std::uint32_t word, std::uint32_t mask) override;
    void SaveHoleReportCoord(long coord) override;
    void ClearHoleReportPointer() override;
    void EndHolePicking() override;
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override;
    void RedrawViews() override;

    NcHoleReportCalls holes;
    NcReportCalls reports;

private:
    CMainFrameWnd& m_window;
    // While set, the report forces group-5 bits 0x2 and 0x4 on and 0x8 off; the saved word restores them.
    bool m_bOverride = false;
    std::uint32_t m_nSavedWord = 0;
};
