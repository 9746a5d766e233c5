// The settings sheet: its tree per edition, the page it opens on and the page it remembers.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/SimSettingsPropSheet.h"
#include "simstudio/tooldlg/wx/TextInputSettingWx.h"
#include "simstudiores/StringTable.h"

#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace {

// Builds the settings sheet for one edition after another and checks which pages its tree holds,
// which page it opens on, which page id it remembers and what reaches the settings file. Build
// puts the edition into the shared page environment and then creates the sheet, so the sheet is
// constructed with that edition in place. The fixture tracks one sheet at a time through a raw
// pointer: tests that loop over cases destroy the sheet, clear the pointer and let the toolkit
// settle before they build again. The import formats tests also go through a global manager
// pointer, which has to be set before the sheet is built.
wxString Text(int id) {
    const std::string_view text = simstudiores::LoadString(static_cast<std::uint32_t>(id));
    return wxString::FromUTF8(text.data(), text.size());
}

class SettingsSheetFixture : public SettingsPageFixture {
protected:
    // The edition is set first because the sheet is constructed against the environment.
    // InitDialog is called by hand, as the sheet is not shown here. The pointer is simply
    // overwritten, so an earlier sheet must have been destroyed by then.
    CSimSettingsPropSheet* Build(uint32_t edition, int startPageId) {
        GetSettingsPageEnv().editionFlags = edition;
        sheet = new CSimSettingsPropSheet(startPageId, frame);
        sheet->InitDialog();
        return sheet;
    }
    void TearDown() override {
        // The sheet goes before the base fixture tears down because it was created on that
        // fixture's frame. Tests that destroyed their last sheet themselves have left the pointer
        // null.
        if (sheet) sheet->Destroy();
        SettingsPageFixture::TearDown();
    }
    // The tree as "category/page" captions, in display order.
    std::vector<wxString> TreeOrder() const {
        std::vector<wxString> order;
        wxTreeCtrl* tree = sheet->GetNavigationTree();
        wxTreeItemIdValue cookie;
        // Each level of the walk keeps its own cookie, since the cookie holds the position of one
        // enumeration. A category without pages adds nothing to the result.
        for (wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), cookie); category.IsOk();
             category = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            wxTreeItemIdValue pageCookie;
            for (wxTreeItemId page = tree->GetFirstChild(category, pageCookie); page.IsOk();
                 page = tree->GetNextChild(category, pageCookie))
                order.push_back(tree->GetItemText(category) + "/" + tree->GetItemText(page));
        }
        return order;
    }
    // Template ids of the pages the sheet added (those with a window), in the sheet's order.
    std::vector<int> AddedPages() const {
        std::vector<int> ids;
        // Pages() also holds pages that were built but left out of the tree. They have no parent
        // window, and that is how the two kinds are told apart.
        for (const auto& page : sheet->Pages())
            if (page->GetParent()) ids.push_back(page->GetPageId());
        return ids;
    }
    // Sends the button event straight to the sheet. ProcessEvent returns after the handlers have
    // run, so a caller can check the outcome at once.
    void Press(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(sheet);
        sheet->GetEventHandler()->ProcessEvent(event);
    }

    CSimSettingsPropSheet* sheet = nullptr;
};

TEST_F(SettingsSheetFixture, TreeHoldsThePagesOfTheEditionInOrder) {
    // The order here is the expected display order, and the positions checked further down depend
    // on it.
    const std::vector<int> all{331, 751, 578, 787, 335, 336, 337, 775, 820, 338, 735, 789,
                               717, 731, 347, 348, 827, 631, 754, 658, 750, 767, 795};
    struct Case {
        uint32_t edition;
        bool workRecorder;
        bool cutColorByFeed;
    };
    const Case cases[] = {
        {0, false, false},           {kEditionTool, false, false}, {kEditionTurn, false, false},
        {kEditionSolid, true, false}, {kEditionTirso, true, false}, {kEditionKiv, true, true},
        {kEditionVorn, true, true},
    };
    for (const Case& c : cases) {
        Build(c.edition, 0);
        std::vector<int> expected;
        // Only 787 and 820 depend on the edition. Of the 23 ids, edition 0 expects 21,
        // kEditionSolid 22 (with 787) and kEditionKiv all 23.
        for (int id : all)
            if ((id != 787 || c.workRecorder) && (id != 820 || c.cutColorByFeed)) expected.push_back(id);
        EXPECT_EQ(AddedPages(), expected) << "edition " << c.edition;
        const std::vector<wxString> tree = TreeOrder();
        // The size must match before the fixed positions below are read, so a mismatch ends the
        // test here.
        ASSERT_EQ(tree.size(), expected.size()) << "edition " << c.edition;
        EXPECT_EQ(tree[0], Text(20069) + "/" + Text(331));
        EXPECT_EQ(tree[2], Text(20069) + "/" + Text(157));
        // The first category holds three pages, or four with the work recorder.
        const std::size_t firstDisplay = c.workRecorder ? 4 : 3;
        // Text(331) captions the first page of several categories, so only the category part tells
        // these entries apart.
        EXPECT_EQ(tree[firstDisplay], Text(20060) + "/" + Text(331)) << "edition " << c.edition;
        // Counted from the end because both optional pages come earlier. Page 717 is entry 12 of
        // 23 or entry 10 of 21, and in both cases that is the size less 11.
        EXPECT_EQ(tree[expected.size() - 11], "VirtualMachine/" + Text(331));
        EXPECT_EQ(tree[expected.size() - 10], "VirtualMachine/" + Text(20060));
        EXPECT_EQ(tree[expected.size() - 9], Text(347) + "/" + Text(331));
        EXPECT_EQ(tree.back(), Text(20063) + "/" + Text(795));
        EXPECT_EQ(sheet->GetTitle(), Text(20070));
        // Every page is built, added or not.
        for (const auto& page : sheet->Pages())
            EXPECT_NE(page, nullptr);
        // wx deletes a destroyed top-level window later, during idle processing. The pointer is
        // cleared at once so that TearDown does not destroy the sheet a second time.
        sheet->Destroy();
        sheet = nullptr;
        simtest::ToolkitSession::Settle();
    }
}

TEST_F(SettingsSheetFixture, OpensOnTheStartPageOrTheFirstPage) {
    struct Case {
        uint32_t edition;
        int start;
        int shown;
    };
    // Page 787 opens under kEditionSolid but falls back to 331 under edition 0, which lacks it.
    // The ids 0 and 4242 match no page and fall back in the same way.
    const Case cases[] = {
        {0, 731, 731}, {0, 658, 658}, {kEditionSolid, 787, 787}, {0, 787, 331}, {0, 0, 331}, {0, 4242, 331},
        {kEditionKiv, 820, 820},
    };
    for (const Case& c : cases) {
        Build(c.edition, c.start);
        ASSERT_NE(sheet->GetActivePage(), nullptr) << c.start;
        EXPECT_EQ(sheet->GetActivePage()->GetPageId(), c.shown) << "edition " << c.edition << " start " << c.start;
        sheet->Destroy();
        sheet = nullptr;
        simtest::ToolkitSession::Settle();
    }
}

TEST_F(SettingsSheetFixture, RemembersThePageActiveAtOkAndAtCancel) {
    for (int button : {wxID_OK, wxID_CANCEL}) {
        Build(0, 331);
        CQxPropertyPage* vmShow = nullptr;
        for (const auto& page : sheet->Pages())
            if (page->GetPageId() == 731) vmShow = page.get();
        ASSERT_TRUE(sheet->SetActivePage(vmShow));
        // GetActivePageId gives the remembered id, not the page now showing: after the switch to
        // 731 it still reports the start page 331. Only the button press below brings it up to
        // date.
        EXPECT_EQ(sheet->GetActivePageId(), 331);
        Press(button);
        EXPECT_EQ(sheet->GetActivePageId(), 731) << button;
        sheet->Destroy();
        sheet = nullptr;
        simtest::ToolkitSession::Settle();
    }
}

TEST_F(SettingsSheetFixture, CancelWritesNothingAndOkLetsTheShownPagesSave) {
    EnvValues values;
    UseSettingsFile("settingssheet", values);
    // Cancel has to come first, because its check that the settings file is empty would fail once
    // the OK pass has written to it.
    for (int button : {wxID_CANCEL, wxID_OK}) {
        // 99 has bit 0 set, and box 2500 stands for that bit. Clearing the box must therefore give
        // 98 at OK, with the other bits kept.
        values.DefaultViewShowElm = 99;
        Build(0, 335);
        // The display and environment pages were shown and changed.
        CQxPropertyPage* display = sheet->GetActivePage();
        ASSERT_EQ(display->GetPageId(), 335);
        Box(display, 2500)->SetValue(false);
        CQxPropertyPage* environment = nullptr;
        for (const auto& page : sheet->Pages())
            if (page->GetPageId() == 348) environment = page.get();
        // Two pages are changed so that OK has to save the one that was left as well as the one
        // still showing.
        ASSERT_TRUE(sheet->SetActivePage(environment));
        Box(environment, 2054)->SetValue(false);
        Press(button);
        EXPECT_EQ(sheet->GetActivePageId(), 348) << button;
        if (button == wxID_CANCEL) {
            EXPECT_TRUE(SettingsText().empty());
            EXPECT_EQ(values.DefaultViewShowElm, 99);
        } else {
            // The values are read back from the file, so the check covers what was written and not
            // just what is in memory.
            const EnvValues read = Reread();
            EXPECT_EQ(read.DefaultViewShowElm, 98);
            EXPECT_EQ(read.CommonFlags & 0x02u, 0u);
        }
        sheet->Destroy();
        sheet = nullptr;
        simtest::ToolkitSession::Settle();
    }
}

} // namespace

TEST_F(SettingsSheetFixture, ImportFormatsPageReplacesTheManagersFormatsAndSavesThemAtOk) {
    CTextInputManager manager;
    manager.BuildTables();
    TextInputFormat kept;
    kept.name = L"kept";
    // This format is in the manager before the sheet is built. It must survive OK, where the
    // page's formats replace the manager's.
    manager.AddFormat(0, kept);
    g_pTextInputManager = &manager;
    EnvValues values;
    UseSettingsFile("importformats", values);
    Build(0, 767);
    ASSERT_NE(sheet->m_textInputSetting, nullptr);
    CTextInputSetting& page = *sheet->m_textInputSetting;
    page.OnInitPage();
    TextInputFormat added;
    added.name = L"added";
    page.AddFormatToTab(1, added);
    EXPECT_EQ(page.Tabs()->GetSelection(), 1);
    // The new format lives only in the page until OnOK hands it to the manager.
    EXPECT_TRUE(manager.Formats(1).empty());
    page.OnOK();
    ASSERT_EQ(manager.Formats(1).size(), 1u);
    EXPECT_EQ(manager.Formats(1)[0].name, L"added");
    const std::string text = SettingsText();
    // The numbers in the file run on across the tabs: the format of tab 0 is written as 1 and that
    // of tab 1 as 2, with its tab given by the type entry.
    EXPECT_NE(text.find("<TextInputName1>kept</TextInputName1>"), std::string::npos) << text;
    EXPECT_NE(text.find("<TextInputName2>added</TextInputName2>"), std::string::npos);
    EXPECT_NE(text.find("<TextInputType2>COORD</TextInputType2>"), std::string::npos);
    // The manager is a local of this test, so the global pointer must not outlive it.
    g_pTextInputManager = nullptr;
}

TEST_F(SettingsSheetFixture, WithoutAManagerTheImportFormatsPageIsEmpty) {
    g_pTextInputManager = nullptr;
    Build(0, 767);
    // Asking for 767 as the start page does not bring the page into being; without a manager its
    // pointer stays null.
    EXPECT_EQ(sheet->m_textInputSetting, nullptr);
}
