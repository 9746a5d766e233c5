// maintool: puts simstudio back into a clean state - its saved window layouts and the files of its
// per-user settings folder - without touching its installation.
#include "maintool/UtilityApp.h"
#include "maintool/wx/UtilityDlg.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <clocale>
#include <cstdio>

namespace {

class WxUtilityUi final : public IUtilityUi {
public:
    void ShowMessage(const std::wstring& text) override { wxMessageBox(wxString(text), "maintool", wxOK); }
    void RunMainDialog(CQxUtilityApp& app) override {
        CQxUtilityDlg dialog(app);
        wxTheApp->SetTopWindow(&dialog);
        dialog.ShowModal();
        wxTheApp->SetTopWindow(nullptr);
    }
};

// The one application object.
CQxUtilityApp theApp;

} // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "maintool: the display cannot be opened\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    wxLog::DontCreateOnDemand();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    WxUtilityUi ui;
    theApp.InitInstance(ui, ResourceModule::ProgramFolder() + ResourceModule::kLibraryName);
    const int code = theApp.ExitInstance();
    wxEntryCleanup();
    return code;
}
