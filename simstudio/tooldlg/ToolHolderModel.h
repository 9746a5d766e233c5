// The holder dialog without its windows: opening a new, existing or library holder, the window's
// initialisation with the kind's holder page, the preview and storing the holder into a channel's
// holder list or the holder library.
#pragma once

#include "simstudio/tooldlg/ToolHolderParam.h"
#include "simstudio/tooldlg/ToolMillModel.h"

#include <string>

inline constexpr long kHolderKindBit = 0x4000000;
inline constexpr long kHolderPreviewKind = 256;
inline constexpr long kCombinedHolderKind = 100006;

// The holder exports the dialog needs besides the page's and the milling dialog's.
class ToolHolderDialogCalls {
public:
    virtual ~ToolHolderDialogCalls() = default;
    virtual long guiAddHolderlist(long /*channel*/, long /*id*/) { return -1; }
    virtual void guiInitHolderShape(long /*channel*/, long /*id*/) {}
};

// The dialog's windows as the logic sees them.
class ToolHolderView : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    virtual bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) = 0;
    // The kind's page, owned by the view; null when the kind has none here.
    virtual CToolHolderParamBase* CreateParamPage(long kind) = 0;
    virtual void PlaceParamPage() = 0;
    virtual bool InitPreview() = 0;
    virtual int PreviewView() const = 0;
    virtual void RedrawPreview() = 0;
    virtual void NotifyStored(long number, long kindBits) = 0;
    virtual void EndDialog(int result) = 0;
};

class ToolHolderModel {
public:
    ToolHolderModel(const ToolMillEnv& env, ToolHolderCalls& holderKernel, ToolHolderDialogCalls& dialogKernel,
                    ToolHolderView& view, long channel, int newHolder, int library);

    // 0 when the dialog is to be shown, 2 when not (any other mode, a missing holder, a full library).
    int Open(int mode, long argument);
    void Init();
    void Close();
    void FitPreview();
    // 0 when stored, -1 when not.
    int StoreHolder(long libraryNumber);

    void OnRefresh();
    void OnRegister();
    void OnEnterKey();
    void OnCloseButton();
    void OnContinuousSwitch();
    void OnNewLibraryEntry();
    void OnAddToLibrary();
    void OnComboChanged();      // 2126
    void OnPageValueChanged();  // 11042
    void OnPreviewRebuilt(long fit); // 11034

    long Number() const { return m_number; }
    long Kind() const { return m_kind; }
    const std::wstring& Comment() const { return m_comment; }
    CToolHolderParamBase* Page() const { return m_page; }

private:
    bool ToolNotContOn() const;
    void ShowMessages();
    bool FailAtNumber();

    ToolMillEnv m_env;
    ToolMillCalls& m_kernel;
    ToolHolderCalls& m_holder;
    ToolHolderDialogCalls& m_dialog;
    ToolHolderView& m_view;
    long m_channel;
    int m_newHolder;
    int16_t m_library;
    long m_number = -1;
    long m_kind = 100001;
    std::wstring m_comment;
    int m_openMode = 0;
    long m_openArgument = 0;
    CToolHolderParamBase* m_page = nullptr;
    bool m_closed = false;
};
