// The tool-list setting command: the dialog over the kernel's tool lists, then the tool-list pane
// refilled and the picked attachment and tool mounted.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/tooldlg/NcToolListCalls.h"
#include "simstudio/tooldlg/NcToolOffsetCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"
#include "simstudio/tooldlg/wx/ToolTurnWx.h"
#include "simstudio/tooldlg/wx/ToolHolderWx.h"
#include "simstudio/tooldlg/wx/ToolOffsetDlg.h"
#include "simstudio/tooldlg/wx/ToolListDialog.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"
#include "simstudio/tooldlg/wx/IndexHeadWx.h"
#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/tooldlg/wx/LibToolWx.h"
#include "simstudio/tooldlg/wx/ToolSettingLibWx.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/msgdlg.h>

// Connects the main window to the tool dialogs. The openers fill an env struct with kernel
// objects, settings and callbacks that lead back to the frame, then run the dialog on it.
// BindToolDialogs registers the callbacks through which dialogs ask for a holder or for another
// dialog; the latter are routed by request kind to an opener here or to g_pToolCatalog. The
// tool-list and offset kernel objects are created on first use and kept in members.
// m_libraryModified gathers library changes until they are saved, cleared or dropped with the tool
// setting dialog.
bool CMainFrameWnd::QuerySaveToolData(int list) {
    return m_frame.QuerySaveToolFile(list) != ShellBox::kAnswerCancel;
}

// The steps depend on their order: the env is complete before the dialog is built, the picks are
// read while the dialog still exists, and the mount messages go out after AfterToolSetting.
void CMainFrameWnd::OpenToolSetting() {
    if (!m_pToolListKernel) m_pToolListKernel = std::make_unique<NcToolListCalls>();
    // One value serves both the dialog and the pane's SetMountAllowed below, so the two agree on
    // whether mounting is possible: 1 with a machine model loaded, else 0.
    const int allowSelect = m_frame.MachineModelLoaded() ? 1 : 0;
    ToolListDialogEnv env;
    env.productMode = ProductMode();
    env.decimals = GetSettingsPageEnv().decimals;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.setToolModified = [this](bool modified) { m_frame.SetToolListModified(modified); };
    env.querySaveModified = [this](int list) { return QuerySaveToolData(list); };
    env.setAttachmentModified = [this] { m_frame.SetIndexHeadModified(true); };
    // A tool file the dialog loads or saves for channel 0 is the watched one from now on.
    env.refreshWatchedToolFile = [this] { m_frame.UpdateWatchedFile(2); };
    // OpenOffsetDialog makes the same object if it runs first, so either entry point may come
    // first and both share one instance.
    if (!m_pToolOffsetCalls) m_pToolOffsetCalls = std::make_unique<NcToolOffsetCalls>();
    env.offsetKernel = m_pToolOffsetCalls.get();
    env.libraryKernel = LibToolKernel();
    env.libraryBase = m_frame.DataFolder();
    env.querySaveLibrary = [this](long library) { return QuerySaveLibrary(library); };
    // Marks a library as changed; QuerySaveLibrary, handed over just above, asks m_libraryModified
    // about the same library number.
    env.setLibraryModified = [this](long library) { m_libraryModified.Set(library); };
    // Declared outside the block so that the picks outlive the dialog. The starting values mean
    // nothing picked: 0 for the tool, -1 for the attachment.
    int list = 0;
    long tool = 0, attachment = -1;
    {
        CToolListDialog dialog(this, *m_pToolListKernel, allowSelect, env);
        // The result is not looked at: the picks are read from the model whichever way the dialog
        // was closed.
        dialog.DoModal();
        list = dialog.Model().SelectedList();
        tool = dialog.Model().SelectedToolNumber();
        attachment = dialog.Model().SelectedAttachmentNumber();
        // The dialog offered its modified libraries for saving as it closed; they go with it.
        m_libraryModified = LibraryModifiedFlags{};
    }
    if (m_pToolList) m_pToolList->SetMountAllowed(allowSelect);
    m_frame.AfterToolSetting();
    // The frame mounts by hand what was picked: the attachment first, then the tool.
    if (attachment >= 0)
        DeliverMessage(tool_pane::kMsgMountAttachment, static_cast<std::uintptr_t>(list), static_cast<std::intptr_t>(attachment));
    // Number 0 counts differently in the two tests: attachment 0 is mounted, tool 0 is not. With
    // list 1, tool 5 and attachment -1, only the tool message is sent, with 1 as wparam and 5 as
    // lparam.
    if (tool > 0) DeliverMessage(tool_pane::kMsgMountTool, static_cast<std::uintptr_t>(list), static_cast<std::intptr_t>(tool));
}

// Returns -1 for a kind that is not an offset, otherwise what OpenToolOffsetRequest returns.
int CMainFrameWnd::OpenOffsetDialog(const ToolDialogRequest& request) {
    if (!m_pToolOffsetCalls) m_pToolOffsetCalls = std::make_unique<NcToolOffsetCalls>();
    ToolOffsetKind kind;
    switch (request.kind) {
    case ToolDialogKind::kOffsetD:
        kind = ToolOffsetKind::kD;
        break;
    case ToolDialogKind::kOffsetH:
        kind = ToolOffsetKind::kH;
        break;
    case ToolDialogKind::kOffsetP:
        kind = ToolOffsetKind::kP;
        break;
    default:
        return -1;
    }
    ToolOffsetEnv env;
    env.kernel = m_pToolOffsetCalls.get();
    env.decimals = GetSettingsPageEnv().decimals;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    // Looks the settings up at each call instead of capturing them, and answers 0 when no settings
    // values are present.
    env.toolNotCont = [] {
        const EnvValues* values = GetSettingsPageEnv().envFile.values;
        return values ? values->ToolNotCont : std::int16_t{0};
    };
    env.saveToolNotCont = [](std::int16_t flag) {
        EnvFileContext& file = GetSettingsPageEnv().envFile;
        // Without settings values the flag is dropped. Otherwise memory is changed first, because
        // SaveToolNotCont works on the same context.
        if (file.values == nullptr) return;
        file.values->ToolNotCont = flag;
        CEnvFile(file).SaveToolNotCont();
    };
    env.setToolListModified = [this] { m_frame.SetToolListModified(true); };
    // Copied out so that the callback below captures plain values and does not depend on how long
    // the request object lives.
    void* notify = request.notify;
    const long list = request.list;
    // A request to create goes in as number 0, whatever request.number holds: create with number 7
    // opens with 0, without create it opens with 7.
    return OpenToolOffsetRequest(
        kind, request.list, request.mode, request.create ? 0 : request.number,
        static_cast<wxWindow*>(request.parent),
        [notify, list](long, std::uint32_t kindBit) { NotifyToolEntryChanged(notify, list, kindBit); }, env);
}

namespace {
// Shared by the library editor and the library browser. The kernel may be null here, so both
// callers test it before they build a dialog. The message callback holds the frame by reference,
// so the env must not outlive it.
LibToolEnv MakeLibToolEnv(CMainFrame& frame) {
    LibToolEnv env;
    env.kernel = LibToolKernel();
    env.catalog = g_pToolCatalog;
    env.editionFlags = GetSettingsPageEnv().editionFlags;
    env.baseFolder = frame.DataFolder();
    env.showMessages = [&frame] { frame.ShowMessageDialog(); };
    return env;
}
} // namespace

// True lets the caller go on. Without a library kernel there is nothing to ask, so that counts as
// true. Otherwise m_libraryModified decides, using the two callbacks for the question and the file
// choice.
bool CMainFrameWnd::QuerySaveLibrary(long library) {
    LibToolCalls* kernel = LibToolKernel();
    if (kernel == nullptr) return true;
    const auto ask = [this](std::uint32_t id) {
        wxMessageDialog dialog(this, PaneText(id), "simstudio", wxYES_NO | wxCANCEL | wxICON_QUESTION);
        const int answer = dialog.ShowModal();
        // An answer other than Yes or Cancel is taken as No.
        return answer == wxID_YES ? LibAnswer::kYes : answer == wxID_CANCEL ? LibAnswer::kCancel : LibAnswer::kNo;
    };
    const auto choose = [this](int kind) -> std::optional<std::wstring> {
        CQxFileDialog dialog(false, this, kind, 0, false, -1, false);
        // An empty optional stands for a cancelled choice; an OK without a path is treated the
        // same way, so front() is never called on an empty list.
        if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
        return dialog.m_aPaths.front();
    };
    return m_libraryModified.QuerySave(library, *kernel, ask, choose, [this] { m_frame.ShowMessageDialog(); });
}

void CMainFrameWnd::OpenToolLibrary() {
    LibToolEnv env = MakeLibToolEnv(m_frame);
    // No library kernel, no dialog: the command then ends silently.
    if (env.kernel == nullptr) return;
    CLibTool dialog(this, std::move(env));
    dialog.DoModal();
}

// Returns -1 when nothing was opened, 1 after OK and 2 after any other close, so a caller can tell
// a refused request from a cancelled one. Types 1 to 3 are accepted; 0 and 4 are refused.
int CMainFrameWnd::OpenLibraryBrowser(const ToolDialogRequest& request) {
    LibToolEnv env = MakeLibToolEnv(m_frame);
    if (env.kernel == nullptr || request.type < 1 || request.type > 3) return -1;
    ToolSettingLibHost host;
    host.querySaveLibrary = [this](long library) { return QuerySaveLibrary(library); };
    // The browser can also take a library's mark away, which the tool setting dialog's env has no
    // callback for.
    host.clearLibraryModified = [this](long library) { m_libraryModified.Clear(library); };
    CToolSettingLib browser(request.list, request.type, request.pageFlag, static_cast<wxWindow*>(request.parent),
                            env, std::move(host));
    if (request.notify != nullptr) browser.SetNotifyWindow(request.notify);
    return browser.DoModal() == wxID_OK ? 1 : 2;
}

int CMainFrameWnd::OpenAttachmentDialog(const ToolDialogRequest& request) {
    IndexHeadEnv env;
    env.kernel = IndexHeadKernel();
    env.decimals = GetSettingsPageEnv().decimals;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    // Evaluated at each call, so the dialog sees a job or batch that starts while it is open. Bit
    // 0 of the run flags or a nonzero batch word is enough.
    env.busy = [this] { return (m_frame.RunFlags() & 0x1) != 0 || m_frame.BatchWord() != 0; };
    // A copy of the context, captured by both callbacks below. The values pointer in it still
    // leads to the shared settings, so a flag written through it is seen by other readers of those
    // values.
    const EnvFileContext settings = GetSettingsPageEnv().envFile;
    env.toolNotCont = [settings] { return settings.values ? settings.values->ToolNotCont : std::int16_t{0}; };
    env.saveToolNotCont = [settings](std::int16_t on) {
        if (settings.values == nullptr) return;
        settings.values->ToolNotCont = on;
        CEnvFile(settings).SaveToolNotCont();
    };
    env.setToolListModified = [this] { m_frame.SetToolListModified(true); };
    // Library number 3 in m_libraryModified is the attachment library.
    env.setAttachmentLibraryModified = [this] { m_libraryModified.Set(3); };
    // The stored entry's number is not passed on: the notified window learns the channel and the
    // kind bits.
    env.notifyStored = [](void* window, long channel, long /*number*/, long kindBits) {
        NotifyToolEntryChanged(window, channel, static_cast<std::uint32_t>(kindBits));
    };
    return OpenIndexHeadRequest(request, env);
}

// Must run before a dialog asks for a holder or for another dialog. Edition flags and decimals are
// copied into the env here, so the installed dialogs work with the values of this moment, while
// the idle test and the messages go to the frame at each call.
void CMainFrameWnd::BindToolDialogs() {
    // The launchers' kernel is the one the application object installs with the catalogue.
    ToolMillEnv env;
    env.editionFlags = GetSettingsPageEnv().editionFlags;
    env.decimals = GetSettingsPageEnv().decimals;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    const EnvFileContext settings = GetSettingsPageEnv().envFile;
    env.toolNotCont = [settings] { return settings.values ? settings.values->ToolNotCont : std::int16_t{0}; };
    env.saveToolNotCont = [settings](std::int16_t on) {
        if (settings.values == nullptr) return;
        settings.values->ToolNotCont = on;
        CEnvFile(settings).SaveToolNotCont();
    };
    env.setToolListModified = [this] { m_frame.SetToolListModified(true); };
    env.notifyStored = [](void* window, long channel, long /*number*/, long kindBits) {
        NotifyToolEntryChanged(window, channel, static_cast<std::uint32_t>(kindBits));
    };
    // Cells of the dialogs' grids are edited only while no job runs and no batch file is worked.
    env.isInteractiveIdle = [this] {
        return CToolParamsModel::EditMayBegin(true, m_frame.RunFlags(), m_frame.ModeFlags(), m_frame.BatchWord() != 0);
    };
    // The three installers get the same env, so a callback added to it has to be set above this
    // line.
    InstallToolMillDialogs(env);
    InstallToolTurnDialogs(env);
    InstallToolHolderDialogs(env);
    // The holder-selection edits pick from the channel's lists through the tool lists' calls.
    SetHolderSelector([this](wxWindow* parent, long channel, long current, int mode) -> std::optional<long> {
        // A holder can be asked for before the tool setting dialog was ever opened, so the kernel
        // object is made here too if it is missing.
        if (!m_pToolListKernel) m_pToolListKernel = std::make_unique<NcToolListCalls>();
        CToolListSelectHolderDlg dialog(parent, *m_pToolListKernel, static_cast<int>(channel), current, mode);
        // Cancel gives an empty optional, which stays distinct from any holder number, including
        // 0.
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.CurrentNumber();
    });
    // Of the definition dialogs the milling and turning tool dialogs, the holder dialog, the offset
    // dialogs, the attachment dialog and the library browser exist.
    SetToolDialogOpener([this](const ToolDialogRequest& request) -> int {
        // These kinds have openers of their own and are settled before the catalogue is tested, so
        // they work without one. Turning, holder and milling requests leave the switch and go on
        // below.
        switch (request.kind) {
        case ToolDialogKind::kOffsetD:
        case ToolDialogKind::kOffsetH:
        case ToolDialogKind::kOffsetP:
            return OpenOffsetDialog(request);
        case ToolDialogKind::kLibrary:
            return OpenLibraryBrowser(request);
        case ToolDialogKind::kAttachment:
            return OpenAttachmentDialog(request);
        default:
            break;
        }
        // -1 reports that no dialog was opened, as in the openers above.
        if (g_pToolCatalog == nullptr) return -1;
        // An empty long name is passed as null. The pointer leads into the request's own string,
        // so it holds no longer than the request.
        const wchar_t* name = request.longName.empty() ? nullptr : request.longName.c_str();
        // The tests run in a fixed order: library, fromLibrary, create, then an existing tool. A
        // request with several of them set takes the first match: library 1 with create opens a
        // new entry with list 0 and last argument 1, even if fromLibrary is set as well.
        if (request.kind == ToolDialogKind::kTurn) {
            // The library editor's tabs: a new entry or one of the kernel's library.
            if (request.library != 0)
                return request.create ? g_pToolCatalog->OpenNewTurningTool(0, request.type, request.parent, 1)
                                      : g_pToolCatalog->OpenTurningLibraryEntry(request.number, request.parent);
            // The library browser: the entry filled into a new tool of the channel.
            if (request.fromLibrary)
                return g_pToolCatalog->OpenTurningFromLibrary(request.list, request.number, request.parent,
                                                              request.notify);
            // Last argument 0 and the real list: the new tool belongs to the channel, not to the
            // library.
            if (request.create) return g_pToolCatalog->OpenNewTurningTool(request.list, request.type, request.parent, 0);
            return g_pToolCatalog->OpenTurningTool(request.list, request.number, request.parent, request.mode,
                                                   request.notify, name);
        }
        // Unlike the tool kinds, a holder request with library and create both set passes the
        // first test and, unless fromLibrary is set, ends in OpenNewHolderDialog.
        if (request.kind == ToolDialogKind::kHolder) {
            if (request.library != 0 && !request.create)
                return g_pToolCatalog->OpenHolderLibraryEntry(request.number, request.parent);
            if (request.fromLibrary)
                return g_pToolCatalog->OpenHolderFromLibrary(request.list, request.number, request.parent,
                                                             request.notify);
            if (request.create) return OpenNewHolderDialog(request.list, request.type, request.parent, request.notify);
            // OpenHolder takes neither the notify window nor the long name, which the tool calls
            // do.
            return g_pToolCatalog->OpenHolder(request.list, request.number, request.parent, request.mode);
        }
        // Turning and holder requests have returned by now, so whatever is not milling is a kind
        // without a dialog.
        if (request.kind != ToolDialogKind::kMill) return -1;
        // The library editor's tabs: a new entry or one of the kernel's library.
        if (request.library != 0)
            return request.create ? g_pToolCatalog->OpenNewMillTool(0, request.type, request.parent, 1)
                                  : g_pToolCatalog->OpenMillLibraryEntry(request.number, request.parent);
        // The library browser: the entry filled into a new tool of the channel.
        if (request.fromLibrary)
            return g_pToolCatalog->OpenMillFromLibrary(request.list, request.number, request.parent,
                                                       request.notify);
        // Same order of tests as for turning, so here neither library nor fromLibrary is set.
        if (request.create)
            return g_pToolCatalog->OpenNewMillTool(request.list, request.type, request.parent, 0);
        return g_pToolCatalog->OpenMillTool(request.list, request.number, request.parent, request.mode,
                                            request.notify, name);
    });
}
