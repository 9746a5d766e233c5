// The graphics dump for support: one small view, a log of its OpenGL environment, what the kernel
// draws for it while its dump is open, all packed into an archive on the user's desktop.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "platform/FileSystem.h"
#include "simstudio/shell/GraphicDump.h"
#include "simstudio/shell/QxGraphicEnv.h"
#include "simstudio/shell/ZipArchive.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/wupdlock.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

QxDisplayInfo DisplayOf(const wxWindow* window) {
    QxDisplayInfo info;
    const int index = wxDisplay::GetFromWindow(window);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    const wxRect geometry = display.GetGeometry();
    info.width = geometry.GetWidth();
    info.height = geometry.GetHeight();
    info.bitsPerPixel = display.GetDepth() > 0 ? display.GetDepth() : wxDisplayDepth();
    info.palette = info.bitsPerPixel > 0 && info.bitsPerPixel <= 8;
    info.colours = info.palette ? 1 << info.bitsPerPixel : -1;
    return info;
}

bool DeleteFileIfThere(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::remove(platform::NativePath(path), ec) || !ec;
}

} // namespace

void CMainFrameWnd::DumpGraphicEnvironment() {
    ArrangeViews(GraphicDump::kOneViewLayout, 1);
    if (m_views.Count() == 0) return;
    CChildFrame* child = m_views.Entries().front().frame;
    CSimstudioView* view = child->GetView();
    if (view == nullptr) return;
    {
        wxWindowUpdateLocker lock(this);
        child->Restore();
        child->Show();
        child->SetNormalRect(wxRect(0, 0, GraphicDump::kViewSize, GraphicDump::kViewSize));
        child->Refresh();
    }

    // The plain background while the kernel dumps.
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    guiGetSimSetting(GraphicDump::kDisplayGroup, pack.get());
    const auto switches = GraphicDump::TakeSwitches(*pack);
    guiSetSimSetting(GraphicDump::kDisplayGroup, pack.get(), 0);

    const long kernelView = view->KernelView();
    view->SetMachineModelShow(false);
    view->SetPlane(GraphicDump::kDumpPlane);
    view->Refresh(false);
    guiZoomKeyQxView(kernelView, 0);

    {
        CQxGraphicEnv probe(child->GetSurface(), DisplayOf(view));
        const std::wstring folder = GraphicDump::DumpFolder(m_frame.UserDataFolder());
        platform::CreateFolders(folder);
        const std::wstring log = folder + GraphicDump::kLogName;
        if (probe.WriteLog(log.c_str()) == 0)
            wxMessageDialog(this, "grdump error.", "simstudio", wxOK).ShowModal();

        // The kernel writes its dump files while it draws the shaded view.
        const long viewNumber = child->ViewIndex();
        guiOpenGraphicDump(viewNumber, folder.c_str());
        view->SetDisplayBits(CSimstudioView::kShowShaded, true);
        guiSetShadeQxView(kernelView, 1);
        view->UpdateShadeState();
        view->Refresh(false);
        // Drawn now, as the view's paint draws it, so that the drawing falls inside the open dump.
        guiDrawQxView(kernelView);
        guiCloseGraphicDump(viewNumber);

        GraphicDump::PutSwitches(*pack, switches);
        guiSetSimSetting(GraphicDump::kDisplayGroup, pack.get(), 0);

        const std::time_t now = std::time(nullptr);
        std::tm local{};
        const bool converted = localtime_r(&now, &local) != nullptr;
        const std::wstring desktop = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop).ToStdWstring();
        const std::wstring archive = GraphicDump::ArchivePath(desktop, converted ? &local : nullptr);
        DeleteFileIfThere(archive);
        // The toolkit-free archive writer takes the place of the shell's archiving script.
        if (ZipFolder(folder, archive))
            wxMessageDialog(this, "Dump process is finished.", "simstudio", wxOK | wxICON_INFORMATION).ShowModal();
    }
    RedrawViews();
}
