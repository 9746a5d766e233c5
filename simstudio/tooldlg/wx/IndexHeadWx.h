// The index-head and attachment shape dialog: kind, number, name, the kind's parameter list, up to
// two shape files and the kernel's preview. The logic lives in IndexHeadModel. Include only from
// files built with the toolkit.
#pragma once

#include "simstudio/settings/EnvValues.h"
#include "simstudio/tooldlg/IndexHeadModel.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class CQxPreview;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

struct IndexHeadEnv {
    IndexHeadCalls* kernel = nullptr;
    int decimals = kDisplayDecimals;
    // The program was started with the switch "baseholder45": standard attachments offer 45 degrees.
    bool baseHolder45 = false;
    std::function<void()> showMessages;
    std::function<bool()> busy;
    std::function<std::int16_t()> toolNotCont;
    std::function<void(std::int16_t)> saveToolNotCont;
    std::function<void()> setToolListModified;
    std::function<void()> setAttachmentLibraryModified;
    // Message 11040 to the notify window: window, channel, number, kind bits.
    std::function<void(void* window, long channel, long number, long kindBits)> notifyStored;
    // Runs the shape rebuild; empty: under the progress dialog on a worker thread.
    std::function<long(const std::function<long()>&)> runShapeJob;
    // The dialogs' questions and errors; empty: message boxes.
    std::function<bool(const std::wstring&)> askYesNo;
    std::function<void(const std::wstring&)> showError;
};

struct ToolDialogRequest;

// Opens the dialog for an attachment request of a tool list, a library tab or the browser: the
// dialog's result (1 OK), 2 when it did not open.
int OpenIndexHeadRequest(const ToolDialogRequest& request, const IndexHeadEnv& env);

class CIndexheadShape : public wxDialog, public IndexHeadView {
public:
    static constexpr int kTemplateId = 565;
    static constexpr long kPreviewKind = 0x20000;

    CIndexheadShape(long channel, long continuation, wxWindow* parent, bool library, IndexHeadEnv env);
    ~CIndexheadShape() override;

    void LoadFromPack(const tagGUIPackParams& pack) { m_model.LoadFromPack(pack); }
    void SetNotifyWindow(void* window) { m_notify = window; }
    int DoModal();
    // Fills the controls from the loaded pack and starts the preview; DoModal does it first.
    void Init();
    IndexHeadModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }

    // IndexHeadView
    std::wstring NumberText() override;
    std::wstring NameText() override;
    std::wstring PathText(int path) override;
    void SetCaption(const std::wstring& text) override;
    void ShowError(const std::wstring& text) override;
    bool AskYesNo(const std::wstring& text) override;
    void FocusNumber() override;
    void ShowMessageDialog() override;
    long RunShapeJob(const std::function<long()>& job) override;
    void FitPreview(int option) override;
    bool Busy() override;
    std::int16_t ToolNotCont() override;
    void SaveToolNotCont(std::int16_t value) override;
    void SetToolListModified() override;
    void NotifyStored(long number) override;
    void SetAttachmentLibraryModified() override;

private:
    void ShowShapeKind();
    void Browse(int path);
    void Finish(int result);
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);

    IndexHeadEnv m_env;
    IndexHeadModel m_model;
    long m_channel;
    bool m_library;
    void* m_notify;
    bool m_initialised = false;
    bool m_finished = false;
    wxTextCtrl* m_pNumber = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxStaticBitmap* m_pIcon = nullptr;
    wxStaticText* m_pKindLabel = nullptr;
    wxStaticText* m_pPathLabel[2] = {};
    wxStaticText* m_pNote = nullptr;
    wxTextCtrl* m_pPath[2] = {};
    wxButton* m_pBrowse[2] = {};
    wxStaticText* m_pAngleLabel = nullptr;
    wxChoice* m_pAngle = nullptr;
    wxCheckBox* m_pContinue = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
    CQxPreview* m_preview = nullptr;
};
