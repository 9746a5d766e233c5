// The hole report's window and main frame as records, for the hole report's tests.
#pragma once

#include "simstudio/analysis/HoleReportModel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace holefake {

// Like a list control, it calls the model back from inside a selection change. `model` is a plain
// pointer that the view does not own, and it must be set before a row is selected.
class FakeHoleView : public HoleReportView {
public:
    HoleReportModel* model = nullptr;
    // -1 means no row count was set yet, as opposed to 0 for a list made empty.
    long holeRows = -1;
    bool holeListEnabled = false;
    std::optional<long> selectedHole;
    long stepRows = -1;
    std::optional<long> selectedStep;
    long markRows = -1;
    std::wstring messageText;
    std::wstring distanceText;
    int showSources = 0;
    int previewsEnded = 0;
    // Starts true so that a test can see the model switch the controls off on opening.
    bool detailControls = true;
    std::vector<long> focused;

    void ShowMessageDialog() override {}
    // A selection past the new end is dropped without telling the model. Going from 3 rows to 2
    // keeps row 0 selected.
    void SetHoleRowCount(long rows) override {
        holeRows = rows;
        if (selectedHole && *selectedHole >= rows) selectedHole.reset();
    }
    void EnableHoleList(bool enable) override { holeListEnabled = enable; }
    std::optional<long> FirstSelectedHoleRow() const override { return selectedHole; }
    void SelectHoleRow(long row, bool focus) override {
        if (row >= holeRows) return;
        if (focus) focused.push_back(row);
        // Focus is recorded first, since choosing the selected row again still focuses it. The
        // model gets no call in that case and must reload the hole itself if its data changed.
        if (selectedHole == row) return;
        selectedHole = row;
        model->SelectHole();
    }
    void SetStepRows(long rows) override {
        stepRows = rows;
        selectedStep.reset();
        // The first step is selected and reported at once, so the model is re-entered before
        // SetStepRows returns.
        if (rows > 0) {
            selectedStep = 0;
            model->SelectStep(0);
        }
    }
    std::optional<long> SelectedStepRow() const override { return selectedStep; }
    void SetMarkRowCount(long rows) override { markRows = rows; }
    void SetMessageText(const std::wstring& text) override { messageText = text; }
    void SetDistanceText(const std::wstring& text) override { distanceText = text; }
    void RedrawHoleView() override {}
    void RedrawCycleView() override {}
    void RedrawHoleList() override {}
    void RedrawMarkList() override {}
    void RedrawCycleLists() override {}
    void InvalidateChildWindows() override {}
    void EnableDetailControls(bool enable) override { detailControls = enable; }
    void PostShowSource() override { ++showSources; }
    void EndPreviews() override { ++previewsEnded; }
};

class FakeHoleFrame : public HoleReportFrame {
public:
    std::uint32_t word = 0x8 | 0x10 | 0x80;
    bool saved = false;
    std::uint32_t savedWord = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> group5;
    std::vector<long> savedCoords;
    bool pointerCleared = false;
    bool pickingEnded = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> modeChanges;

    std::uint32_t ToolDisplayWord() const override { return word; }
    bool ToolDisplaySaved() const override { return saved; }
    std::uint32_t SavedToolDisplayWord() const override { return savedWord; }
    void SetToolDisplaySaved(bool on, std::uint32_t w) override {
        saved = on;
        savedWord = w;
    }
    // The word is stored whole and the mask just recorded, so bits outside the mask survive only
    // if the model passes them in.
    void SetSimSettingGroup5(std::uint32_t w, std::uint32_t mask) override {
        word = w;
        group5.emplace_back(w, mask);
    }
    void SaveHoleReportCoord(long coord) override { savedCoords.push_back(coord); }
    void ClearHoleReportPointer() override { pointerCleared = true; }
    void EndHolePicking() override { pickingEnded = true; }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override {
        modeChanges.emplace_back(clear, set);
    }
    void RedrawViews() override {}
};

} // namespace holefake
