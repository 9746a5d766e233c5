// How a work is shown in the machine model, without the dialog's window: with its own shape or with
// a separate STL file placed at an offset, and the work's colour. The work page hands the four values
// in and takes them back when the dialog is confirmed.
#pragma once

#include "simstudio/workui/SetWrkJigPage.h"

#include <cstdint>
#include <optional>
#include <string>

struct VmWorkDisplay {
    std::uint32_t useFile = 0; // 1: the STL file, 0: the work's own shape
    std::wstring stlPath;
    WjPoint offset{};
    std::uint32_t colour = 0;
};

// The dialog's controls as its logic sees them.
class SetVmWorkView {
public:
    virtual ~SetVmWorkView() = default;
    // True when the radio button of the STL file is checked.
    virtual bool FileRadioChecked() const = 0;
    virtual void SetSourceRadio(bool useFile) = 0;
    // The path edit and its browse button.
    virtual void EnableFileControls(bool enable) = 0;
    virtual void SetPathText(const std::wstring& path) = 0;
    virtual std::wstring PathText() const = 0;
    // The offset edits, axis 0 to 2.
    virtual std::wstring OffsetText(int axis) const = 0;
    virtual void SetOffsetText(int axis, const std::wstring& text) = 0;
    virtual std::uint32_t Colour() const = 0;
    virtual void SetColour(std::uint32_t colour) = 0;
    // The STL open dialog starting at the path; the first chosen path, none when cancelled.
    virtual std::optional<std::wstring> ChooseStlFile(const std::wstring& start) = 0;
};

class SetVmWorkModel {
public:
    SetVmWorkModel(SetVmWorkView& view, VmWorkDisplay values, int decimals)
        : m_view(view), m_values(std::move(values)), m_decimals(decimals) {}

    // Fills the controls from the values given.
    void InitDialog();
    // Either radio button: the path controls follow, and so does the use-file flag.
    void OnSourceRadio();
    void OnBrowse();
    // Confirmed: the offsets and the colour are read back. The path is the one given or browsed:
    // text typed into the edit is not taken.
    void OnOK();

    const VmWorkDisplay& Values() const { return m_values; }

private:
    SetVmWorkView& m_view;
    VmWorkDisplay m_values;
    int m_decimals;
};
