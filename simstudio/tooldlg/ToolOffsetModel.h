// The D, H and P offset dialogs' logic without the toolkit: one numbered offset entered into a
// channel's tool list in the kernel, with the number checks, the question before overwriting an
// entry, and continuous input. The window (wx/ToolOffsetDlg) shows it.
#pragma once

#include "simstudio/settings/EnvValues.h"
#include "nckernel/GuiPackParams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The kernel's exports the dialogs call. The default bodies behave like a kernel that is not there.
class ToolOffsetCalls {
public:
    virtual ~ToolOffsetCalls() = default;
    // -1 when the channel's list holds an entry of the kind and number.
    virtual long guiExistToollist(long /*channel*/, long /*kind*/, long /*number*/) { return 0; }
    // Makes the entry current, created or emptied; non-zero when the kernel could not.
    virtual long guiAddToollist(long /*channel*/, long /*kind*/, long /*number*/) { return -1; }
    virtual long guiSetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    // Mode 4, 5 or 6: the channel's D, H or P entry of the number becomes current; 0 when it exists.
    virtual long guiSetNextToolItem(long /*channel*/, long /*mode*/, long /*number*/) { return -1; }
    virtual void guiSetMinToolDia() {}
    virtual long guiGetMaxOffset() { return 0; }
};

enum class ToolOffsetKind { kD, kH, kP };

namespace tool_offset {
inline constexpr int kPValues = 8;
inline constexpr int kTipCount = 10;
// The bitmap the tip pictures are cut from, one image per tip number.
inline constexpr int kTipBitmap = 468;
// Sent to the parent after each successful apply: wParam the number, lParam the kind bit.
inline constexpr unsigned kMsgOffsetStored = 11040;
} // namespace tool_offset

// The constants of one of the three dialogs.
struct ToolOffsetConstants {
    int templateId;  // also the caption string
    long kernelKind; // 4 'D', 5 'H', 6 'P'
    wchar_t prefix;  // caption prefix in fixed-number mode
    unsigned long dataFlag;
    std::uint32_t kindBit;
    int numberChars; // the number edit's limit
};
const ToolOffsetConstants& OffsetConstants(ToolOffsetKind kind);

// What the dialogs take from the program.
struct ToolOffsetEnv {
    ToolOffsetCalls* kernel = nullptr;
    int decimals = kDisplayDecimals;
    std::function<void()> showMessages;
    // The continuous-input flag (1: close after a successful apply) and its writer, which keeps it
    // in the settings file at once.
    std::function<std::int16_t()> toolNotCont;
    std::function<void(std::int16_t)> saveToolNotCont;
    std::function<void()> setToolListModified;
};

// The dialog's controls as the logic sees them.
class ToolOffsetView {
public:
    virtual ~ToolOffsetView() = default;
    virtual void SetCaption(const std::wstring& text) = 0;
    virtual std::wstring NumberText() const = 0;
    virtual void SetNumberText(const std::wstring& text) = 0;
    virtual void SetNumberLimit(int chars) = 0;
    virtual void SetNumberReadOnly(bool readOnly) = 0;
    // Value control i: 0 for D and H, 0 to 7 for P.
    virtual std::wstring ValueText(int i) const = 0;
    virtual void SetValueText(int i, const std::wstring& text) = 0;
    // P: the tip list "0" to "9", its selection and the picture of static 1759.
    virtual void SelectTip(int tip) = 0;
    virtual void ShowTipPicture(int tip) = 0;
    virtual bool ContinuousChecked() const = 0;
    virtual void SetContinuousCheck(bool checked) = 0;
    virtual void HideContinuousCheck() = 0;
    enum class Focus { kNumber, kFirstValue, kFirstTabStop };
    virtual void SetFocusTo(Focus focus) = 0;
    // Message boxes placed over the apply button.
    virtual void ShowError(const std::wstring& text) = 0;
    virtual bool AskYesNo(const std::wstring& text) = 0;
    // Message 11040 to the parent; false when the dialog has none.
    virtual bool NotifyParent(long number, std::uint32_t kindBit) = 0;
    virtual void EndDialog(int result) = 0;
};

class ToolOffsetModel {
public:
    // numberMode 1: the user types the number; 0: it is fixed.
    ToolOffsetModel(ToolOffsetKind kind, long channel, int numberMode, ToolOffsetEnv env,
                    ToolOffsetView& view);

    // The opener's preset before Init.
    void SetNumber(long number) { m_nNumber = number; }
    void SetValue(double value) { m_dValue = value; }
    void SetTip(int tip) { m_nTip = tip; }
    void SetPValue(int i, double value);
    // Presets from the kernel's current entry (an opener that edits an existing offset).
    void ReadCurrentEntry();
    // Makes the channel's offset of the number current and presets from it; false when it is missing.
    bool OpenExisting(long number);

    void Init();
    // 0 on success, -1 when nothing was applied.
    int ApplyOffset();
    void OnApplyButton();
    void OnEnterKey();
    void OnCloseButton();
    void OnContinuousClicked();
    void OnTipChosen(int tip);

    long Number() const { return m_nNumber; }
    long MaxNumber() const { return m_nMaxNumber; }
    double Value() const { return m_dValue; }
    int Tip() const { return m_nTip; }
    const std::array<double, tool_offset::kPValues>& PValues() const { return m_pValues; }
    const ToolOffsetConstants& Constants() const { return m_constants; }

private:
    std::wstring PlainCaption() const;
    std::wstring FormatValue(double value) const;
    bool ContinuousOn() const;

    ToolOffsetKind m_kind;
    const ToolOffsetConstants& m_constants;
    long m_nChannel;
    int m_nNumberMode;
    ToolOffsetEnv m_env;
    ToolOffsetView& m_view;
    long m_nNumber = 0;
    long m_nMaxNumber = 0;
    double m_dValue = 0;
    int m_nTip = 0;
    std::array<double, tool_offset::kPValues> m_pValues{};
};
