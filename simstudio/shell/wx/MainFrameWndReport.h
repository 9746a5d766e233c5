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
    // The frame keeps the override: its own display commands are disabled while it is set.
    bool ToolDisplaySaved() const override;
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
    // The group-5 word before the override, whose bits 0x2, 0x4 and 0x8 come back at the close.
    std::uint32_t m_nSavedWord = 0;
};
