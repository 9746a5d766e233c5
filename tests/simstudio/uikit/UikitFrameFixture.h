// A test fixture owning one top-level frame on the toolkit session's display; the frame goes (with
// what is queued for it) after each test.
#pragma once

#include "simstudio/support/ToolkitSession.h"

#include <wx/frame.h>

namespace simtest {

class UikitFrameFixture : public ::testing::Test {
protected:
    // Makes the frame (not yet shown); false without a display, so that SetUp can skip.
    bool OpenFrame(const wxString& title, const wxSize& size) {
        if (!ToolkitSession::Ready()) return false;
        frame = new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size);
        return true;
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        ToolkitSession::Settle();
    }

    wxFrame* frame = nullptr;
};

} // namespace simtest
