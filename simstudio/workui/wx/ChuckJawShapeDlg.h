// The chuck and jaw shape selection window: body and jaw kind buttons, the jaws check box, the grid
// of the chosen kinds' items and the kernel-drawn preview over the logic of ChuckJawShapeModel.
// The shape choice embeds it for a chuck. Include only from files built with the toolkit.
#pragma once

#include "simstudio/workui/ChuckJawShapeModel.h"
#include "simstudio/workui/wx/ShapeSelDlg.h"

#include <wx/panel.h>

#include <array>
#include <memory>
#include <vector>

class wxCheckBox;

class CSelectChuckJawShape : public wxPanel, private ChuckJawShapeView {
public:
    explicit CSelectChuckJawShape(const ShapeSelEnv& env);
    ~CSelectChuckJawShape() override;

    void SetDiameterMode(bool on) { m_model.SetDiameterMode(on); }
    bool Create(wxWindow* host);
    long SetShape(const tagGUIPackParams* body, const tagGUIPackParams* jaws) { return m_model.SetShape(body, jaws); }
    long GetShape(tagGUIPackParams* body, tagGUIPackParams* jaws) { return m_model.GetShape(body, jaws); }
    void EndPreview() { m_model.EndPreview(); }
    bool PreviewFailed() const { return m_model.PreviewFailed(); }

    ChuckJawShapeModel& Model() { return m_model; }
    wxToggleButton* KindButton(ChuckPart part, int row) const;
    wxCheckBox* JawCheckBox() const { return m_jawCheck; }
    CQxPropertyGridCtrl* Grid() const { return m_grid; }
    wxPGProperty* ItemProperty(ChuckPart part, int row, int item) const;
    wxPGProperty* GroupProperty(ChuckPart part, int row) const;

private:
    // ChuckJawShapeView
    bool ButtonChecked(ChuckPart part, int row) const override;
    void CheckButton(ChuckPart part, int row) override;
    void ShowGroup(ChuckPart part, int row, bool show) override;
    void RefreshItem(ChuckPart part, int row, int item) override;
    void ShowKindImage(ChuckPart part, int row) override;
    bool JawCheck() const override;
    void SetJawCheck(bool on) override;
    void ShowJawControls(bool on) override;
    void SetGridRedraw(bool on) override;
    void FocusFirstItem(ChuckPart part, int row) override;
    void SendKindChanged(long kind) override;
    void PostPreviewEnded() override;
    long InitPreview() override;
    void ShowMessageDialog() override;
    void FitPreview() override;
    void StopPreviewRedraw() override;
    void Invalidate() override;

    // One group of the grid: its part, row and item properties.
    struct Group {
        ChuckPart part;
        int row;
        wxPGProperty* category = nullptr;
        std::vector<wxPGProperty*> items;
    };
    Group* FindGroup(ChuckPart part, int row);
    const Group* FindGroup(ChuckPart part, int row) const;
    void BuildGrid();
    void OnPropertyChanged(wxPropertyGridEvent& event);

    ShapeSelEnv m_env;
    std::unique_ptr<ShapeSelCalls> m_noKernel;
    ShapeSelCalls* m_kernel;
    ChuckJawShapeModel m_model;
    std::array<wxToggleButton*, kChuckBodyKinds> m_bodyButtons{};
    std::array<wxToggleButton*, kChuckJawKinds> m_jawButtons{};
    std::vector<Group> m_groups;
    std::array<std::unique_ptr<CQxImageList>, 4> m_images;
    CQxPropertyGridCtrl* m_grid = nullptr;
    wxCheckBox* m_jawCheck = nullptr;
    wxStaticText* m_bodyCaption = nullptr;
    wxStaticText* m_jawCaption = nullptr;
    wxStaticBitmap* m_bodyPicture = nullptr;
    wxStaticBitmap* m_jawPicture = nullptr;
    CQxPreview* m_preview = nullptr;
};
