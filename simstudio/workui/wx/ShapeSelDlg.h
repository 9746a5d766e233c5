// The shape selection window: the row of kind buttons, the grid of the chosen kind's parameters and
// the kernel-drawn preview over the logic of ShapeSelModel. Hosts embed it as a child. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/workui/ShapeSelModel.h"
#include "simstudio/workui/ShapeSelectOpen.h"

#include <wx/panel.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQxImageList;
class CQxPreview;
class CQxPropertyGridCtrl;
class ShapeSelCalls;
class wxPGProperty;
class wxPropertyGridEvent;
class wxStaticBitmap;
class wxStaticText;
class wxToggleButton;

struct ShapeSelEnv {
    ShapeSelCalls* kernel = nullptr;
    std::function<void()> showMessages;
    int decimals = 4;
    // The host's notices: the kind changed (sent), a preview build ended (posted).
    std::function<void(long kind)> kindChanged;
    std::function<void()> previewEnded;
};

class CSelectShape : public wxPanel, private ShapeSelView, public ShapeSelection {
public:
    explicit CSelectShape(const ShapeSelEnv& env);
    ~CSelectShape() override;

    // Before Create.
    long SetAvailableKinds(const tagGUIPackParams& pack) { return m_model.SetAvailableKinds(pack); }
    // The window inside the host, at (10, 10) of its client area.
    bool Create(wxWindow* host);

    // ShapeSelection
    void* Window() override { return this; }
    long SetShape(const tagGUIPackParams* pack) override { return m_model.SetShape(pack); }
    long GetShape(tagGUIPackParams* pack) override { return m_model.GetShape(pack); }
    void EndPreview() override { m_model.EndPreview(); }
    bool PreviewFailed() const override { return m_model.PreviewFailed(); }
    void ShowStepButton() override;

    ShapeSelModel& Model() { return m_model; }
    wxToggleButton* KindButton(int row) const { return m_buttons[static_cast<std::size_t>(row)]; }
    CQxPropertyGridCtrl* Grid() const { return m_grid; }
    // The grid item of an item of a row's group (null for the hidden ones).
    wxPGProperty* ItemProperty(int row, int item) const;
    wxPGProperty* GroupProperty(int row) const { return m_groups[static_cast<std::size_t>(row)]; }
    // The user chose the same STEP file again.
    void OnSameStepFile();

private:
    // ShapeSelView
    bool ButtonChecked(int row) const override;
    void CheckButton(int row) override;
    void EnableButton(int row, bool enable) override;
    void ShowGroup(int row, bool show) override;
    void RefreshItem(int row, int item) override;
    void ShowKindImage(int row) override;
    void SetGridRedraw(bool on) override;
    void FocusFirstItem(int row) override;
    void SendKindChanged(long kind) override;
    void PostPreviewEnded() override;
    long InitPreview() override;
    ShapePreviewRun RunPreviewJob(const std::function<long()>& work) override;
    void ShowMessageDialog() override;
    void FitPreview() override;
    void StopPreviewRedraw() override;
    void Invalidate() override;

    void BuildGrid();
    void OnKindClicked(int row);
    void OnPropertyChanged(wxPropertyGridEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The tessellation of a STEP file that became the file item's value.
    void TakeStepOptions(wxPGProperty* item, const std::wstring& path);
    void AskStepOptions(const std::wstring& path);

    ShapeSelEnv m_env;
    std::unique_ptr<ShapeSelCalls> m_noKernel;
    ShapeSelCalls* m_kernel;
    ShapeSelModel m_model;
    std::array<wxToggleButton*, kShapeKindCount> m_buttons{};
    std::array<wxPGProperty*, kShapeKindCount> m_groups{};
    std::array<std::vector<wxPGProperty*>, kShapeKindCount> m_items{};
    std::unique_ptr<CQxImageList> m_buttonImages;
    std::unique_ptr<CQxImageList> m_kindImages;
    CQxPropertyGridCtrl* m_grid = nullptr;
    wxStaticText* m_typeLabel = nullptr;
    wxStaticBitmap* m_kindImage = nullptr;
    CQxPreview* m_preview = nullptr;
};

// Binds the shape selection opener to this window over the kernel (the program's wiring).
void InstallShapeSelection(ShapeSelCalls* kernel, std::function<void()> showMessages, int decimals = 4);
