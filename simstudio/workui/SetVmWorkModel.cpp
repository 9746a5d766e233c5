#include "simstudio/workui/SetVmWorkModel.h"

void SetVmWorkModel::InitDialog() {
    m_view.SetOffsetText(0, WjLengthText(m_values.offset[0], m_decimals));
    m_view.SetOffsetText(1, WjLengthText(m_values.offset[1], m_decimals));
    m_view.SetOffsetText(2, WjLengthText(m_values.offset[2], m_decimals));
    m_view.SetPathText(m_values.stlPath);
    m_view.SetSourceRadio(m_values.useFile != 0);
    m_view.SetColour(m_values.colour);
    OnSourceRadio();
}

void SetVmWorkModel::OnSourceRadio() {
    const bool file = m_view.FileRadioChecked();
    m_view.EnableFileControls(file);
    m_values.useFile = file ? 1 : 0;
}

void SetVmWorkModel::OnBrowse() {
    const std::wstring typed = m_view.PathText();
    const auto chosen = m_view.ChooseStlFile(typed);
    if (!chosen) return;
    m_values.stlPath = *chosen;
    m_view.SetPathText(*chosen);
}

void SetVmWorkModel::OnOK() {
    m_values.offset = {WjTextToDouble(m_view.OffsetText(0)), WjTextToDouble(m_view.OffsetText(1)),
                       WjTextToDouble(m_view.OffsetText(2))};
    m_values.colour = m_view.Colour();
}
