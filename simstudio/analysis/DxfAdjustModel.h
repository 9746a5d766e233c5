// The point adjustment: a source point picked on a DXF element, a target picked, chosen or typed, and
// the source's layer moved by the difference in the drawing's own axes; after each application the
// source stands on the target.
#pragma once

#include "simstudio/analysis/DxfLayerPageModel.h"

#include <array>
#include <string>

class DxfAdjustHost : public DxfViewHost {
public:
    // The frame's DXF point pick mode on (SetPickMode 0x1000000, 0) / ended (SetPickMode 0, 1).
    virtual void StartPickMode() {}
    virtual void EndPickMode() {}
    // Message 11135 to the DXF display dialog.
    virtual void SendApply() {}
};

class DxfAdjustModel {
public:
    DxfAdjustModel(DxfDisplayCalls& kernel, DxfAdjustHost& host, int decimals);

    void Open();
    void Reset();
    // BN_CLICKED of a pick button with both buttons' states after the click.
    void PickButtons(bool sourceDown, bool targetDown);
    bool SourceDown() const { return m_sourceDown; }
    bool TargetDown() const { return m_targetDown; }
    // A pick that ended with one picked element.
    void OnPick();
    // A typed target coordinate (0 X, 1 Y, 2 Z).
    void TypedTarget(int axis, const std::wstring& text);
    // A point from a point-menu button: -1 the whole point, else only that axis.
    void MenuPoint(int axis, const DxfPoint& point);
    void Apply();
    void Ok();
    void Cancel();

    bool TargetControlsEnabled() const { return m_picked; }
    bool SourcePicked() const { return m_picked; }
    int Layer() const { return m_layer; }
    const DxfPoint& Source() const { return m_source; }
    const DxfPoint& Target() const { return m_target; }
    const DxfPoint& Difference() const { return m_difference; }
    std::array<std::wstring, 3> SourceTexts() const { return Texts(m_source); }
    std::array<std::wstring, 3> TargetTexts() const { return Texts(m_target); }

private:
    std::array<std::wstring, 3> Texts(const DxfPoint& p) const;
    void ShowSource();
    void ShowTarget();
    void UpdateDifference();

    DxfDisplayCalls& m_kernel;
    DxfAdjustHost& m_host;
    int m_decimals;
    DxfPoint m_source, m_target, m_difference;
    int m_layer = -1;
    bool m_picked = false;
    bool m_sourceDown = false;
    bool m_targetDown = false;
};
