// The measuring ruler window without its windows: the kernel's ruler record as the window's working
// copy, the rows of its property grid, the quadrant presets, stepping the origin along the ruler's
// own axes and the rotation, and the pick of the origin in the 3-D view.
#pragma once

#include "simstudio/analysis/RulerCalls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ruler_ids {
inline constexpr int kTemplate = 618;
inline constexpr int kCommand = 32860;
inline constexpr int kGridPlace = 2082;
inline constexpr int kStep = 2036;
inline constexpr int kInfo = 2007;
inline constexpr int kPresetHalf = 1880, kPresetRect = 1881, kPresetPolar = 1882;
inline constexpr int kStraightView = 2138, kPick = 2141;
inline constexpr int kMinusX = 1060, kPlusX = 1059, kPlusY = 1062, kMinusY = 1063;
inline constexpr int kRotatePlus = 2139, kRotateMinus = 2140;
inline constexpr int kMenu = 606;
inline constexpr int kCmdOrigin = 33020, kCmdWorkCoord = 33021, kCmdWorkPos = 33245;
inline constexpr int kCmdDirZ = 33071, kCmdDirY = 33072, kCmdDirX = 33073;
} // namespace ruler_ids

inline constexpr std::uint32_t kRulerModeBit = 0x80000;
inline constexpr std::uint32_t kRulerPickBit = 0x200000;

// Change masks of the kernel's record.
enum RulerMask : int { kRulerStyles = 1, kRulerSteps = 2, kRulerPlacement = 4, kRulerColour = 8 };

// The grid's value rows.
enum class RulerRow { kMajor, kMinor, kMajorAngle, kMinorAngle, kX, kY, kZ, kI, kJ, kK, kRotation };

class RulerView {
public:
    virtual ~RulerView() = default;
    virtual std::wstring RowText(RulerRow row) const = 0;
    virtual void SetRowText(RulerRow row, const std::wstring& text) = 0;
    // The colour row as a Windows colour value (red in the low byte).
    virtual std::uint32_t ColourValue() const = 0;
    virtual void SetColourValue(std::uint32_t colour) = 0;
    virtual bool PresetChecked(int id) const = 0;
    virtual void CheckPreset(int id) = 0;
    virtual std::wstring StepText() const = 0;
    virtual void SetStepText(const std::wstring& text) = 0;
    virtual bool PickChecked() const = 0;
    virtual void SetPickChecked(bool checked) = 0;
    virtual void FocusClose() = 0;
};

class CRulerModel {
public:
    CRulerModel(RulerCalls& kernel, RulerHost& host, RulerView& view);
    ~CRulerModel();

    // The kernel's ruler on and its record into the rows.
    void OnInitDialog();
    // The rows of a mask into the record, then the record to the kernel.
    void ApplyChanges(int mask);
    // A button of the window; false for ids it does not handle.
    bool OnButton(int id);
    void MoveOrigin(int id);
    void Rotate(int id);
    // A command of the placement menu; false for other commands.
    bool OnMenuCommand(int id);
    void OnRulerPicked();
    // Close, Esc: the pick mode ends, the frame forgets the window.
    void OnCancel();
    // After the window is gone.
    void PostNcDestroy();

    const tagGUIPackParams& Record() const { return *m_record; }
    int16_t LastMask() const { return m_record->bFlag[0]; }

    // How a double row shows its value.
    static std::wstring RowValue(double value);
    static std::wstring IntegerRowValue(double value);

private:
    void FillRows();
    void SetPoint(RulerRow first, const qxpos& p);

    RulerCalls& m_kernel;
    RulerHost& m_host;
    RulerView& m_view;
    std::unique_ptr<tagGUIPackParams> m_record;
};
