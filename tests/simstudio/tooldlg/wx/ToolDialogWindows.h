// The owner of the milling, holder and turning dialogs in their window tests: a shown frame that
// keeps the stored-tool notices it receives, and the dialogs' services over a recording kernel.
#pragma once

#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textentry.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace tooldlg_wx {

template <class CatalogKernel>
class ToolDialogWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        catalog.BuildParameterLabels();
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Bind(EVT_TOOL_STORED, [this](wxCommandEvent& e) { stored.emplace_back(e.GetInt(), e.GetExtraLong()); });
        frame->Show();
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 2;
        env.toolNotCont = [] { return std::int16_t{0}; };
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // An entry's value, else the control's label; "<none>" without the control.
    static wxString Text(wxWindow* root, int id) {
        wxWindow* w = root->FindWindow(id);
        if (auto* entry = dynamic_cast<wxTextEntry*>(w)) return entry->GetValue();
        return w ? w->GetLabel() : wxString("<none>");
    }

    CatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, millfake::NoArt};
    millfake::FakeMillKernel kernel;
    ToolMillEnv env;
    wxFrame* frame = nullptr;
    std::vector<std::pair<int, long>> stored;
};

} // namespace tooldlg_wx
