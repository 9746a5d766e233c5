// The D, H and P offset dialogs' windows over ToolOffsetModel: the number edit, the value combo
// boxes (and for P the tip list with its picture), apply, close and the continuous-input box.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolOffsetModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>

class wxBitmap;
class wxCheckBox;
class wxComboBox;
class wxKeyEvent;
class wxStaticBitmap;
class wxTextCtrl;

// Message 11040 as the toolkit's event, sent to the parent after each apply: id 11040, the int the
// offset number, the extra long the kind bit.
wxDECLARE_EVENT(EVT_TOOL_OFFSET_STORED, wxCommandEvent);

// Picture k of the tip pictures: the tool nose and the imaginary tip k on it (white is clear).
wxBitmap ToolTipPicture(int tip);

class CToolOffsetDlg : public CQxDialog, public ToolOffsetView {
public:
    static constexpr int kNumberEdit = 1022;
    static constexpr int kValueCombo = 1810;
    static constexpr int kTipCombo = 1760;
    static constexpr int kTipPicture = 1759;
    static constexpr int kFirstPValue = 1821;
    static constexpr int kApplyButton = 1771;
    static constexpr int kCloseButton = 1772;
    static constexpr int kContinuousCheck = 2310;

    CToolOffsetDlg(ToolOffsetKind kind, long channel, int numberMode, wxWindow* parent, ToolOffsetEnv env);
    ~CToolOffsetDlg() override;

    ToolOffsetModel& Model() { return m_model; }
    // Makes the controls and runs the model's initialisation (the presets go to the model first).
    bool CreateDialog();
    // Runs the dialog modally (CreateDialog first when not done): always 0.
    int DoModal();

    // ---- ToolOffsetView ----
    void SetCaption(const std::wstring& text) override;
    std::wstring NumberText() const override;
    void SetNumberText(const std::wstring& text) override;
    void SetNumberLimit(int chars) override;
    void SetNumberReadOnly(bool readOnly) override;
    std::wstring ValueText(int i) const override;
    void SetValueText(int i, const std::wstring& text) override;
    void SelectTip(int tip) override;
    void ShowTipPicture(int tip) override;
    bool ContinuousChecked() const override;
    void SetContinuousCheck(bool checked) override;
    void HideContinuousCheck() override;
    void SetFocusTo(Focus focus) override;
    void ShowError(const std::wstring& text) override;
    bool AskYesNo(const std::wstring& text) override;
    bool NotifyParent(long number, std::uint32_t kindBit) override;
    void EndDialog(int result) override;

    // Message 11040 goes to this in place of the event to the parent (the tool lists' own way of
    // hearing of a changed entry).
    using NotifyHandler = std::function<void(long number, std::uint32_t kindBit)>;
    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }
    // The message boxes: the tests answer them (true: Yes) instead of the user.
    using BoxHandler = std::function<bool(const std::wstring& text, bool question)>;
    void SetBoxHandler(BoxHandler handler) { m_boxHandler = std::move(handler); }
    // The Enter key as the dialog receives it.
    void PressEnter();
    wxComboBox* ValueCombo(int i) const;
    wxTextCtrl* NumberEdit() const { return m_pNumber; }
    wxCheckBox* ContinuousBox() const { return m_pContinuous; }
    wxComboBox* TipCombo() const { return m_pTip; }
    wxStaticBitmap* TipPictureCtrl() const { return m_pPicture; }
    bool Ended() const { return m_bEnded; }

private:
    void OnCharHook(wxKeyEvent& event);
    bool Box(const std::wstring& text, bool question);

    ToolOffsetKind m_kind;
    wxWindow* m_pParent;
    ToolOffsetModel m_model;
    wxTextCtrl* m_pNumber = nullptr;
    std::array<wxComboBox*, tool_offset::kPValues> m_values{};
    wxComboBox* m_pTip = nullptr;
    wxStaticBitmap* m_pPicture = nullptr;
    wxCheckBox* m_pContinuous = nullptr;
    BoxHandler m_boxHandler;
    NotifyHandler m_notify;
    bool m_bCreated = false;
    bool m_bEnded = false;
};

// The offset dialog a tool list asks for: kind 0 D, 1 H, 2 P; a number above 0 opens that existing
// offset, 0 a new one; `notify` hears of each apply. 0, or 2 when the offset is missing.
int OpenToolOffsetRequest(ToolOffsetKind kind, long channel, int numberMode, long number, wxWindow* parent,
                          std::function<void(long, std::uint32_t)> notify, ToolOffsetEnv env);

// Opens one offset dialog modally: a new offset (number 0), or with `existing` the channel's offset
// of the number, preset from the kernel. 0; 2 without showing the dialog when that offset is missing.
int OpenToolOffsetDialog(ToolOffsetKind kind, long channel, int numberMode, wxWindow* parent, bool existing,
                         long number, ToolOffsetEnv env);
