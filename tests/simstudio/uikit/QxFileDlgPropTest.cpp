// The path item's browse button: where its dialog starts, what a choice does to the value and the
// kernel's path table, and that a cancel changes nothing.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxFileDlgProp.h"

#include "simstudio/settings/KernelCalls.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

namespace {

class RememberingKernel : public KernelCalls {
public:
    long guiGetDirName(tagGUIPackParams* pack) override {
        const std::wstring folder = L"/kernel/folder/";
        for (size_t i = 0; i < folder.size(); ++i)
            pack->szPath[0][i] = static_cast<char16_t>(folder[i]);
        return 0;
    }
    void guiSetPathName(const tagGUIPackParams& pack) override { remembered.push_back(PackIntSlot(pack, 0)); }
    std::vector<int> remembered;
};

// A dialog that "chooses" a file without showing anything.
class ChoosingDialog : public CQxFileDialog {
public:
    ChoosingDialog(int kind, std::wstring* startSeen, const std::wstring& choice)
        : CQxFileDialog(true, nullptr, kind, 0, false, -1, false), m_startSeen(startSeen), m_choice(choice) {}
    int DoModal() override {
        *m_startSeen = m_strStartPath;
        if (m_choice.empty()) return wxID_CANCEL;
        TakeChosenPaths({m_choice});
        return wxID_OK;
    }

private:
    std::wstring* m_startSeen;
    std::wstring m_choice;
};

class ScriptedPathItem : public CQxFileDlgProp {
public:
    using CQxFileDlgProp::CQxFileDlgProp;
    std::unique_ptr<CQxFileDialog> MakeDialog() override {
        return std::make_unique<ChoosingDialog>(m_nKind, &startSeen, choice);
    }
    std::wstring startSeen;
    std::wstring choice;
};

class PathItemFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("paths", wxSize(400, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        QxFileDialogSettings settings;
        settings.kernel = &kernel;
        SetQxFileDialogSettings(settings);
        grid = new wxPropertyGrid(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        item = new ScriptedPathItem("Stock", "/old/stock.wrk", frame, true, 4, 1);
        grid->Append(item);
        grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent&) { ++changes; });
    }
    void TearDown() override {
        SetQxFileDialogSettings({});
        UikitFrameFixture::TearDown();
    }
    RememberingKernel kernel;
    wxPropertyGrid* grid = nullptr;
    ScriptedPathItem* item = nullptr;
    int changes = 0;
};

TEST_F(PathItemFixture, ChoiceBecomesTheValueAndIsRememberedByTheKernel) {
    item->choice = L"/new/part.wrk";
    item->OnClickButton();
    EXPECT_EQ(item->startSeen, L"/kernel/folder/") << "no start path of its own: the kernel's folder";
    EXPECT_EQ(item->GetValue().GetString(), "/new/part.wrk");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kernel.remembered, std::vector<int>{4});
    // With its own start path and without remembering.
    item->m_strStartPath = L"/mine/";
    item->m_bRemember = 0;
    item->choice = L"/new/other.wrk";
    item->OnClickButton();
    EXPECT_EQ(item->startSeen, L"/mine/");
    EXPECT_EQ(item->GetValue().GetString(), "/new/other.wrk");
    EXPECT_EQ(kernel.remembered.size(), 1u);
}

TEST_F(PathItemFixture, CancelLeavesValueAndKernelAlone) {
    item->OnClickButton();
    EXPECT_EQ(item->GetValue().GetString(), "/old/stock.wrk");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(kernel.remembered.empty());
}

} // namespace
