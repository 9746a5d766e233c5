// The cut-colour pages: the 120-colour table with its same-colour note, settings-file items and
// cut-colour files, and the cut colour by feed handed to the kernel.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/CutColorSetting.h"

#include <wx/bmpcbox.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <regex>
#include <string>

namespace {

// Each step adds 3 to the low byte and 1 to the next, so all 120 colours differ: n = 0 gives
// 0x100000, n = 2 gives 0x100206. The tests need that, because two equal defaults would already
// fill the same-colour note.
uint32_t DefaultCut(int n) { // colour of cut-colour number n + 1 in the kernel's defaults
    return 0x00100000u + static_cast<uint32_t>(n) * 0x000103u;
}

// Keeps the by-feed table in memory and counts how often it is set. The tests therefore see both
// what a page handed over and whether it called the kernel at all.
class CutColorKernel : public KernelCalls {
public:
    CutColorKernel() {
        // Row i starts with colour i + 1 and a feed of 0, which is why row 4 first shows selection
        // 5 and an empty edit.
        for (int i = 0; i < 20; ++i)
            PackIntSlot(byFeed, i) = i + 1;
    }
    long guiGetDefaultCutColor(tagGUIPackParams* pack) override {
        PackColorCount(*pack) = 120;
        for (int n = 0; n < 120; ++n)
            pack->crColor[n] = DefaultCut(n);
        return 0;
    }
    // The current table equals the defaults here, so any difference a page finds comes from a
    // change made by the test.
    long guiGetCutColor(tagGUIPackParams* pack) override { return guiGetDefaultCutColor(pack); }
    long guiGetCutColor_F(tagGUIPackParams* pack) override {
        // On failure the caller's pack is left as it was; the reset-state test relies on this
        // path.
        if (!hasTable) return -1;
        *pack = byFeed;
        return 0;
    }
    // The kernel keeps the rows sorted by falling limit, empty rows last.
    long guiSetCutColor_F(tagGUIPackParams* pack) override {
        ++sets;
        // Row numbers are sorted instead of rows, because colour, feed and switch lie in three
        // separate arrays and have to move together.
        std::vector<int> order(20);
        std::iota(order.begin(), order.end(), 0);
        // A stable sort keeps rows of equal feed in their former order. Feeds 100, 500, 300,
        // 0.00001, 0 give the order 1, 2, 0, 3, 4, and the other zero rows follow.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pack->dValue[a] > pack->dValue[b]; });
        byFeed = tagGUIPackParams{};
        for (int i = 0; i < 20; ++i) {
            PackIntSlot(byFeed, i) = PackIntSlot(*pack, order[static_cast<std::size_t>(i)]);
            byFeed.dValue[i] = pack->dValue[order[static_cast<std::size_t>(i)]];
            byFeed.bFlag[i] = pack->bFlag[order[static_cast<std::size_t>(i)]];
        }
        // Slot 20 and flag 20 belong to no row, so they are copied outside the sort and keep their
        // place.
        PackIntSlot(byFeed, 20) = PackIntSlot(*pack, 20);
        byFeed.bFlag[20] = pack->bFlag[20];
        return 0;
    }
    tagGUIPackParams byFeed{};
    bool hasTable = true;
    // Tells Apply and OK, which reach the kernel, from Clear, which must leave this count alone.
    int sets = 0;
};

// Holds the same colours as the kernel's defaults, so a page loaded from it starts with nothing
// changed.
tagGUIPackParams DefaultCutPack() {
    tagGUIPackParams pack{};
    PackColorCount(pack) = 120;
    for (int n = 0; n < 120; ++n)
        pack.crColor[n] = DefaultCut(n);
    return pack;
}

class CutColorFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("cutcolor", values);
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    // The path is narrowed character by character, so it has to be plain ASCII. A file that cannot
    // be opened reads as an empty string, which makes a search for expected text fail.
    static std::string FileText(const std::wstring& path) {
        std::ifstream in(std::string(path.begin(), path.end()));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::wstring SettingsPath() { return CEnvFile(GetSettingsPageEnv().envFile).m_path; }
    // The name is appended directly to the data folder; no separator is added between them.
    std::wstring Beside(const wchar_t* name) { return GetSettingsPageEnv().envFile.dataFolder + name; }

    CutColorKernel kernel;
    EnvValues values;
};

TEST_F(CutColorFixture, NoteGroupsTheNumbersOfOneColour) {
    std::vector<uint32_t> colors(120);
    for (int n = 0; n < 120; ++n)
        colors[static_cast<std::size_t>(n)] = DefaultCut(n);
    EXPECT_TRUE(CCutColorSetting::SameColorNote(colors).empty());
    // Indexes 0, 4 and 8 appear in the note as numbers 1, 5 and 9, since the note counts from one.
    // Colours that occur once are left out.
    colors[4] = colors[8] = colors[0];
    colors[6] = colors[1];
    EXPECT_EQ(CCutColorSetting::SameColorNote(colors), "*" + SettingsString(20651) + " : (1,5,9), (2,7)");
}

TEST_F(CutColorFixture, BarChangesReachThePackTheNoteAndTheSettingsFile) {
    CCutColorSetting* page = OpenLoaded<CCutColorSetting>(DefaultCutPack());
    auto* note = dynamic_cast<wxTextCtrl*>(page->FindWindow(2552));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->GetValue().empty());
    // The bar number counts from one, so bar 3 changes crColor[2] and leaves crColor[3] alone.
    page->OnBarColor(3, DefaultCut(0));
    EXPECT_EQ(note->GetValue(), "*" + SettingsString(20651) + " : (1,3)");
    tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(PackColorCount(out), 120);
    EXPECT_EQ(out.crColor[2], DefaultCut(0));
    EXPECT_EQ(out.crColor[3], DefaultCut(3));
    page->OnOK();
    const std::string text = FileText(SettingsPath());
    // The changed colour 3 is in the settings file while the unchanged colour 1 is not.
    EXPECT_NE(text.find("CutColor003"), std::string::npos) << text;
    EXPECT_EQ(text.find("CutColor001"), std::string::npos) << text;
    // Default brings the kernel's colours back.
    page->OnDefault();
    EXPECT_EQ(Stored(*page).crColor[2], DefaultCut(2));
    EXPECT_TRUE(note->GetValue().empty());
}

TEST_F(CutColorFixture, ExportedColoursImportIntoAnotherPage) {
    CCutColorSetting* source = OpenLoaded<CCutColorSetting>(DefaultCutPack());
    source->OnBarColor(1, 0x0000FFu);
    // Colours are 0x00BBGGRR, so this one is pure green and is exported as the text 0:255:0, which
    // the replacement below shortens.
    source->OnBarColor(5, 0x00FF00u);
    const std::wstring path = Beside(L"colors.xml");
    ASSERT_TRUE(source->ExportTo(path));
    EXPECT_EQ(notes, std::vector<int>{40081});
    std::string text = FileText(path);
    EXPECT_NE(text.find("CutColorSetting"), std::string::npos) << text;
    // Unlike the settings file, an export also holds colours that were never changed, here number
    // 120.
    EXPECT_NE(text.find("CutColor120"), std::string::npos) << text;
    // Colour 5 with only two numbers keeps its default when imported.
    text = std::regex_replace(text, std::regex("0:255:0"), "0:255");
    // The temporary stream closes at the end of this statement, so the shortened text is fully
    // written before ImportFrom reads it.
    std::ofstream(std::string(path.begin(), path.end())) << text;

    CCutColorSetting* target = OpenLoaded<CCutColorSetting>(DefaultCutPack());
    // A change made before the import must not survive it: colour 2 is back at its default
    // afterwards.
    target->OnBarColor(2, 0x123456u);
    ASSERT_TRUE(target->ImportFrom(path));
    EXPECT_EQ(notes.back(), 40083);
    const tagGUIPackParams out = Stored(*target);
    EXPECT_EQ(out.crColor[0], 0x0000FFu);
    EXPECT_EQ(out.crColor[1], DefaultCut(1));
    EXPECT_EQ(out.crColor[4], DefaultCut(4));

    // An unreadable file changes nothing.
    target->OnBarColor(7, 0x654321u);
    EXPECT_FALSE(target->ImportFrom(Beside(L"missing.xml")));
    // Comparing the whole list also proves that the incomplete colour 5 raised no error during the
    // first import.
    EXPECT_EQ(errors, std::vector<int>{40084});
    EXPECT_EQ(Stored(*target).crColor[6], 0x654321u);
    // A file that cannot be written is reported.
    EXPECT_FALSE(target->ExportTo(Beside(L"no/such/folder/colors.xml")));
    EXPECT_EQ(errors.back(), 40082);
}

TEST_F(CutColorFixture, ByFeedRowsGoToTheKernelAndComeBackSorted) {
    CCutColorSetting_F* page = Open(new CCutColorSetting_F);
    // The controls are looked up by row at each call, so the same helpers serve before and after
    // the kernel has sorted the rows.
    auto edit = [page](int row) { return Edit(page, CCutColorSetting_F::FeedEditId(row)); };
    auto choice = [page](int row) {
        return dynamic_cast<wxBitmapComboBox*>(page->FindWindow(CCutColorSetting_F::ColorButtonId(row)));
    };
    ASSERT_NE(choice(19), nullptr);
    // The selection index equals the colour number, so 120 colours and an entry at index 0 make
    // 121.
    EXPECT_EQ(choice(19)->GetCount(), 121u);
    EXPECT_EQ(choice(4)->GetSelection(), 5);
    EXPECT_TRUE(edit(0)->GetValue().empty());
    edit(0)->ChangeValue("100");
    edit(1)->ChangeValue("500");
    edit(2)->ChangeValue("300");
    // This feed is above zero, so its row counts as filled and comes back as 0.0000 with four
    // decimals. The 0 typed in the next row comes back as an empty edit.
    edit(3)->ChangeValue("0.00001");
    edit(4)->ChangeValue("0");
    // Row 1 has the largest feed, so its colour 42 and its tick must arrive together in row 0
    // after the sort.
    choice(1)->SetSelection(42);
    Box(page, CCutColorSetting_F::EnableBoxId(1))->SetValue(true);
    Box(page, CCutColorSetting_F::EnableBoxId(19))->SetValue(true);
    Box(page, 2694)->SetValue(true);
    dynamic_cast<wxBitmapComboBox*>(page->FindWindow(2651))->SetSelection(7);
    // Apply sends the controls to the kernel and then shows the table the kernel holds, so the
    // rows below are checked in sorted order.
    page->OnApply();
    EXPECT_EQ(kernel.sets, 1);
    EXPECT_EQ(edit(0)->GetValue(), "500.0000");
    EXPECT_EQ(edit(1)->GetValue(), "300.0000");
    EXPECT_EQ(edit(2)->GetValue(), "100.0000");
    EXPECT_EQ(edit(3)->GetValue(), "0.0000");
    EXPECT_TRUE(edit(4)->GetValue().empty());
    EXPECT_EQ(choice(0)->GetSelection(), 42);
    EXPECT_TRUE(Box(page, CCutColorSetting_F::EnableBoxId(0))->GetValue());
    EXPECT_TRUE(Box(page, 2694)->GetValue());
    // The kernel's table is what the page stores.
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(out.dValue[0], 500.0);
    EXPECT_EQ(PackIntSlot(out, 0), 42);
    // Slot 20 comes from list 2651 and flag 20 from box 2694.
    EXPECT_EQ(PackIntSlot(out, 20), 7);
    EXPECT_EQ(out.bFlag[20], 1);
    // Clear resets the controls only; OK hands them to the kernel.
    page->OnClear();
    EXPECT_TRUE(edit(0)->GetValue().empty());
    EXPECT_EQ(choice(0)->GetSelection(), 1);
    EXPECT_FALSE(Box(page, 2694)->GetValue());
    // The count is still 1 after Clear, so the kernel's table stays as applied until OK.
    EXPECT_EQ(kernel.sets, 1);
    page->OnOK();
    EXPECT_EQ(kernel.sets, 2);
    EXPECT_EQ(kernel.byFeed.bFlag[20], 0);
    EXPECT_EQ(kernel.byFeed.dValue[0], 0.0);
}

TEST_F(CutColorFixture, ByFeedPageWithoutKernelTableShowsItsResetState) {
    kernel.hasTable = false;
    tagGUIPackParams pack{};
    // Colour 9 and feed 50 differ from the reset state, so the test would notice if the page
    // showed the loaded pack instead.
    PackIntSlot(pack, 0) = 9;
    pack.dValue[0] = 50;
    CCutColorSetting_F* page = OpenLoaded<CCutColorSetting_F>(pack);
    EXPECT_TRUE(Edit(page, 2653)->GetValue().empty());
    EXPECT_EQ(dynamic_cast<wxBitmapComboBox*>(page->FindWindow(1174))->GetSelection(), 1);
    EXPECT_EQ(dynamic_cast<wxBitmapComboBox*>(page->FindWindow(2651))->GetSelection(), 0);
}

} // namespace
