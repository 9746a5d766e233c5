// The solid display dialogs without their windows: the section plane of the milling editions'
// modeless dialog (switches, point, plane code, colour, slider over the work box, picking) and the
// turning dialog's mode and angles.
#pragma once

#include "simstudio/analysis/ModelCompCalls.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace solid_disp {
inline constexpr int kOn = 1102, kClip = 2239, kThird = 1103;
inline constexpr int kPoint[3] = {1022, 1023, 1024};
inline constexpr int kPlaneX = 1111, kPlaneY = 1112, kPlaneZ = 1113, kReverse = 1114;
inline constexpr int kColour = 1174, kSlider = 2588, kPointMenu = 2110, kPickToggle = 2125, kGroup = 1110;
inline constexpr std::uint32_t kModeBit = 0x40000;
inline constexpr std::uint32_t kPickMode = 0x800000;
inline constexpr int kColourCount = 13;
// The turning dialog.
inline constexpr int kTurnOn = 1102, kTurnFlag = 1104, kAngle1 = 1107, kAngle2 = 1108;
inline constexpr int kTurnLabels[2] = {1105, 1106};
inline constexpr int kTurnApply = 1109;
} // namespace solid_disp

// The six values the kernel's solid display exchanges.
struct SolidDispState {
    std::int16_t on = 0;
    std::int16_t clip = 0;
    ModelCompPoint point;
    std::int32_t code = 56;
    std::int16_t third = 0;
    std::int32_t colourIndex = 0;
};

class SolidDispCalls {
public:
    virtual ~SolidDispCalls() = default;
    virtual void guiInitSolidDisp() {}
    virtual long guiGetSolidDisp(SolidDispState* /*state*/) { return -1; }
    virtual long guiSetSolidDisp(const SolidDispState& /*state*/) { return -1; }
    virtual void guiResetSolidDisp() {}
    virtual long guiIsRotateWorkSolidDisp() { return 0; }
    // The first `count` colours of the kernel's colour table.
    virtual std::vector<std::uint32_t> guiGetColor(int /*count*/) { return {}; }
    // The box of each work item moved by its record's position.
    virtual std::vector<std::pair<ModelCompPoint, ModelCompPoint>> WorkBoxes() { return {}; }
    // 0 with the picked point.
    virtual long guiStdPickGetPick(ModelCompPoint* /*point*/) { return -1; }
    virtual long guiGetSolidDispT(long* /*mode*/, double* /*angle1*/, double* /*angle2*/, long* /*flag*/) {
        return -1;
    }
    virtual long guiSetSolidDispT(long* /*mode*/, double* /*angle1*/, double* /*angle2*/, long* /*flag*/) {
        return -1;
    }
};

class SolidDispView : public ModelCompDialogView {
public:
    virtual void SetSliderRange(int minimum, int maximum) = 0;
    virtual void SetSliderPos(int position) = 0;
    virtual int SliderPos() const = 0;
    virtual void ClearSliderSelection() = 0;
    virtual void SetPalette(const std::vector<std::uint32_t>& colours) = 0;
    virtual void SetColour(std::uint32_t colour) = 0;
    // The frame's pick mode 0x800000 on or off.
    virtual void SetPickMode(bool on) = 0;
    virtual void FocusOk() = 0;
    // The frame forgets the window, clears its mode bit, leaves the pick mode, redraws; the window goes.
    virtual void CloseWindow() = 0;
};

// Kinds of slider notifications.
enum class SolidDispScroll { kLine, kPage, kTrack, kThumbPosition, kEndScroll };

class SolidDispModel {
public:
    SolidDispModel(SolidDispCalls& kernel, SolidDispView& view, std::uint32_t productMode, int decimals);
    void Init();
    void Apply();
    // A check box (1102, 2239, 1103, 1114) changed.
    void SwitchChanged(int id);
    void PlaneChanged();
    void ValueCommitted();
    void ColourChosen(std::uint32_t colour);
    void PointResolved(const std::optional<ModelCompPoint>& point);
    void PickToggled();
    void Scrolled(SolidDispScroll kind);
    // A pick in a 3-D view while the pick mode is on.
    void Picked();
    void Ok();
    void Cancel();

    const SolidDispState& State() const { return m_state; }
    std::pair<int, int> SliderRange() const { return m_range; }
    // The plane code of the radios and the reverse button.
    std::int32_t PlaneCode() const;
    // The selected axis (0 X, 1 Y, 2 Z), -1 when no radio is checked.
    int SelectedAxis() const;

private:
    void EnableAxisEdits();
    void UpdateSliderRange();
    void SliderFromEdit();
    void WritePoint(const ModelCompPoint& point);
    std::wstring Number(double v) const { return ModelCompNumberText(v, m_decimals); }

    SolidDispCalls& m_kernel;
    SolidDispView& m_view;
    std::uint32_t m_mode;
    int m_decimals;
    SolidDispState m_state;
    std::vector<std::uint32_t> m_colours;
    ModelCompPoint m_boxMin, m_boxMax;
    std::pair<int, int> m_range{-1, 1};
};

// The turning dialog: mode 6 (section on) or 8, two angles and a flag.
class SolidDispTModel {
public:
    struct Values {
        long mode = 8;
        double angle1 = 0;
        double angle2 = 90;
        long flag = 0;
    };
    SolidDispTModel(ModelCompDialogView& view, int decimals) : m_view(view), m_decimals(decimals) {}
    // The suggested angles of both lists: 0, 30 ... 330.
    std::vector<std::wstring> AngleChoices() const;
    void Init(const Values& values);
    void SwitchChanged();
    Values Ok() const;

private:
    ModelCompDialogView& m_view;
    int m_decimals;
    Values m_values;
};

// The caller's side of the turning dialog: defaults, the kernel's values over them, and on OK the
// edited values back; `run` shows the dialog and gives the edited values or none when cancelled.
void RunSolidDispT(SolidDispCalls& kernel,
                   const std::function<std::optional<SolidDispTModel::Values>(const SolidDispTModel::Values&)>& run,
                   const std::function<void()>& redrawViews);
