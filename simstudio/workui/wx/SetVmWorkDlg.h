// The machine-model display dialog of a work: its own shape or an STL file at an offset, and its
// colour. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/SetVmWorkModel.h"

class CQxColorButton;
class wxButton;
class wxRadioButton;
class wxTextCtrl;

class CSetVmWorkDlg : public CQxDialog, private SetVmWorkView, public SetVmWorkModel {
public:
    static constexpr int kTemplateId = 728;
    CSetVmWorkDlg(wxWindow* parent, const VmWorkDisplay& values, int decimals);
    // wxID_OK with the values read back (Values()), wxID_CANCEL with them as given.
    int DoModal();

    wxRadioButton* m_shapeRadio = nullptr;
    wxRadioButton* m_fileRadio = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    wxTextCtrl* m_offset[3] = {};
    CQxColorButton* m_colour = nullptr;

private:
    bool FileRadioChecked() const override;
    void SetSourceRadio(bool useFile) override;
    void EnableFileControls(bool enable) override;
    void SetPathText(const std::wstring& path) override;
    std::wstring PathText() const override;
    std::wstring OffsetText(int axis) const override;
    void SetOffsetText(int axis, const std::wstring& text) override;
    std::uint32_t Colour() const override;
    void SetColour(std::uint32_t colour) override;
    std::optional<std::wstring> ChooseStlFile(const std::wstring& start) override;
};
