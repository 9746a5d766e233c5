// The work and jig assembly on the kernel's assembly list: an enumeration that ends, the tree and
// labels the dialog's model builds from it, moving, copying, deleting and the four jigs of mode 2.
#include "simstudio/analysis/AssemblyModel.h"
#include "simstudio/analysis/NcAssemblyCalls.h"

#include "nckernel/GuiAssembly.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kernel_assembly_test {

using namespace assembly_ids;

// Expected label parts come from the same string table the model uses, so the tests compare ids
// and layout, not the wording of the texts.
std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::unique_ptr<tagGUIPackParams> Pack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

// Stands in for the dialogs around the model. It records the shape kinds asked for and counts the
// messages; the two answer flags decide whether a dialog is confirmed or cancelled.
struct Host : AssemblyHost {
    void ShowMessageDialog() override { ++messages; }
    bool RunShapeDialog(tagGUIPackParams& pack) override {
        shapeKinds.push_back(pack.lValue[8]);
        if (!shapeAnswer) return false;
        const std::u16string name = u"Plate";
        // No terminator is copied, so the name ends at whatever zero the pack already holds. A
        // cancelled dialog returns above without touching the pack.
        std::copy(name.begin(), name.end(), pack.szText[0]);
        return true;
    }
    bool ChooseWorkFile(std::wstring& path) override {
        path = L"/tmp/assembly.wrk";
        return chooseAnswer;
    }
    std::uint32_t TakeAddInSaveWord() override { return 0; }
    bool SaveFileByAddIn(const std::wstring&, std::wstring&) override { return false; }
    bool BatchMode() override { return false; }
    void RedrawViews() override {}
    std::wstring StartFolder() override { return startFolder; }
    // Ends in a slash because the jig's file name is appended to it directly.
    std::wstring startFolder = L"/opt/sim/";
    int messages = 0;
    bool shapeAnswer = true;
    bool chooseAnswer = false;
    std::vector<long> shapeKinds;
};

// Keeps what the model shows in plain containers. The tests also write into texts to play the user
// typing, and Text gives an empty string for a control that was never set.
struct View : AssemblyView {
    void ClearTree() override { labels.clear(); }
    void AddTreeEntry(const std::wstring& label, long, int image) override {
        labels.push_back(label);
        images.push_back(image);
    }
    void SelectTreeRow(int row) override { selectedRow = row; }
    // The row must already have been added with AddTreeEntry, as the index is not checked here.
    void SetTreeRowLabel(int row, const std::wstring& label) override { labels[static_cast<std::size_t>(row)] = label; }
    void FocusTree() override {}
    std::wstring Text(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    void SetText(int id, const std::wstring& text) override { texts[id] = text; }
    void Enable(int id, bool on) override { enabled[id] = on; }
    long PreviewIndex() const override { return -1; }
    void FitPreview() override {}
    void RedrawPreview() override {}
    void StopPreviewRedraw() override { ++stops; }
    std::vector<std::wstring> labels;
    std::vector<int> images;
    int selectedRow = -1;
    std::map<int, std::wstring> texts;
    std::map<int, bool> enabled;
    int stops = 0;
};

class KernelAssembly : public ::testing::Test {
protected:
    // The assembly list belongs to the kernel and not to the model, so it is ended here to keep
    // one test's items out of the next.
    void TearDown() override { guiTermAssem(); }
    NcAssemblyCalls kernel;
    Host host;
    View view;
};

TEST_F(KernelAssembly, TheEnumerationEndsAfterTheLastItem) {
    auto pack = Pack();
    PackIntSlot(*pack, 0) = 1;
    ASSERT_EQ(guiInitAssem(pack.get()), 0);
    for (int i = 0; i < 2; ++i) {
        pack = Pack();
        pack->bFlag[0] = kAssemAddItem;
        PackIntSlot(*pack, 1) = kAssemKindStl;
        // The X values 10 and 20 tell the two items apart when they are read back.
        pack->dValueEx[0] = 10.0 * (i + 1);
        pack->dValue[0] = 30;
        ASSERT_EQ(guiSetListAssem(pack.get()), 0);
    }
    guiResetListAssem();
    int returned = 0;
    // The guard turns an enumeration that never ends into a wrong count of 10 instead of a hanging
    // test.
    for (int guard = 0; guard < 10; ++guard) {
        pack = Pack();
        // An index of -1 asks for the next item after the reset, and the call replaces it with the
        // index it returned. An index of zero or more, as further down, asks for that item
        // directly.
        PackIntSlot(*pack, 0) = -1;
        if (guiGetListAssem(pack.get()) != 1) break;
        EXPECT_EQ(PackIntSlot(*pack, 0), returned);
        EXPECT_EQ(pack->dValueEx[0], 10.0 * (returned + 1));
        ++returned;
    }
    EXPECT_EQ(returned, 2);
    pack = Pack();
    // Index 5 lies past the two items: reading it gives 0, the same answer as the end of the list,
    // while moving it is an error with -1.
    PackIntSlot(*pack, 0) = 5;
    EXPECT_EQ(guiGetListAssem(pack.get()), 0);
    pack->bFlag[0] = kAssemMove;
    EXPECT_EQ(guiSetListAssem(pack.get()), -1);
    // The index is valid again here, so the refusal comes from the action 9 alone.
    pack->bFlag[0] = 9;
    PackIntSlot(*pack, 0) = 0;
    EXPECT_EQ(guiSetListAssem(pack.get()), -1);
    EXPECT_EQ(guiGetListAssem(nullptr), -1);
    EXPECT_EQ(guiGoAssem(), -1);
}

TEST_F(KernelAssembly, FourJigsInModeTwoAndTheirLabels) {
    CAssemModel model(kernel, host, view, 2, 3);
    model.OnInitDialog();
    EXPECT_TRUE(view.labels.empty());
    EXPECT_EQ(model.TitleId(), 20489u);
    EXPECT_EQ(model.CancelTextId(), 2u);
    // The four-jig command depends on the flag passed in, whereas copy and paste stay off because
    // the list is empty and nothing has been copied.
    EXPECT_FALSE(model.MenuState(false).fourJigs);
    EXPECT_TRUE(model.MenuState(true).fourJigs);
    EXPECT_FALSE(model.MenuState(true).copyEnabled);
    EXPECT_FALSE(model.MenuState(true).pasteEnabled);
    model.OnCommand(kCmdFourJigs);
    ASSERT_EQ(view.labels.size(), 4u);
    EXPECT_EQ(view.labels[0], Res(20325) + L"1 / " + Res(20536) + L"1 / STL");
    EXPECT_EQ(view.images, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(view.selectedRow, 0);
    // Adding the jigs selects the first one, so the fields show its place (70, 70) and its angle
    // 315.
    EXPECT_EQ(view.texts[kX], L"70.000");
    EXPECT_EQ(view.texts[kY], L"70.000");
    EXPECT_EQ(view.texts[kAngle], L"315.000");
    EXPECT_TRUE(view.enabled[kAngle]);
    auto pack = Pack();
    // The last jig sits diagonally opposite the first, at (-70, -70), and is turned by half a
    // circle from it: 315 - 180 = 135.
    PackIntSlot(*pack, 0) = 3;
    ASSERT_EQ(guiGetListAssem(pack.get()), 1);
    EXPECT_EQ(std::u16string(pack->szPath[0]), u"/opt/sim/jig.stl");
    EXPECT_EQ(pack->dValueEx[0], -70);
    EXPECT_EQ(pack->dValueEx[1], -70);
    EXPECT_EQ(pack->dValue[0], 135);
    EXPECT_EQ(PackIntSlot(*pack, 2), 2);
}

// The jigs' model path goes whole or not at all: cut to the kernel's 259 units it would name
// another file.
TEST_F(KernelAssembly, FourJigsNeedTheirWholeModelPath) {
    // The folder and file name add up to exactly this many UTF-16 units: for 259 that is 1 slash,
    // 248 letters, 2 for the character beyond U+FFFF, 1 slash and 7 for the file name. Where
    // wchar_t has 32 bits the wide string is one shorter, so at 260 counting wide characters would
    // wrongly let the path through.
    for (const std::size_t units : {259u, 260u}) {
        SCOPED_TRACE(units);
        // TearDown runs only after both passes, so the first pass's jigs must be dropped here.
        guiTermAssem();
        Host jigs;
        View tree;
        // "jig.stl" after the folder; the folder ends in a character beyond U+FFFF (two units).
        jigs.startFolder = L"/" + std::wstring(units - 1 - 2 - 1 - 7, L'f') + L"\U0001F600/";
        CAssemModel model(kernel, jigs, tree, 2, 3);
        model.OnInitDialog();
        model.OnCommand(kCmdFourJigs);
        const bool fits = units == 259;
        EXPECT_EQ(tree.labels.size(), fits ? 4u : 0u);
        // A path that is too long brings one message and adds none of the four jigs.
        EXPECT_EQ(jigs.messages, fits ? 0 : 1);
        if (!fits) continue;
        auto pack = Pack();
        PackIntSlot(*pack, 0) = 0;
        ASSERT_EQ(guiGetListAssem(pack.get()), 1);
        EXPECT_EQ(platform::GetUtf16(pack->szPath[0]), jigs.startFolder + L"jig.stl");
    }
}

TEST_F(KernelAssembly, AddMoveCopyPasteAndDeleteInModeOne) {
    CAssemModel model(kernel, host, view, 1, 3);
    model.OnInitDialog();
    EXPECT_EQ(model.TitleId(), 599u);
    EXPECT_EQ(model.CancelTextId(), 20209u);
    model.OnCommand(kAdd);
    ASSERT_EQ(host.shapeKinds, (std::vector<long>{kAssemKindBox}));
    ASSERT_EQ(view.labels.size(), 1u);
    EXPECT_EQ(view.labels[0], Res(1274) + L"1 / Plate / " + Res(20155));
    // A box has no angle.
    EXPECT_EQ(view.texts[kAngle], L"0.000");
    EXPECT_FALSE(view.enabled[kAngle]);

    // Typed values reach the kernel's item only through ApplyPosition, so it has to run before
    // Copy for the pasted item to carry 12.5 and -3.
    view.texts[kX] = L"12.5";
    view.texts[kZ] = L"-3";
    model.ApplyPosition();
    model.Copy();
    EXPECT_TRUE(model.MenuState(false).pasteEnabled);
    model.OnCommand(kCmdPaste);
    ASSERT_EQ(view.labels.size(), 2u);
    EXPECT_EQ(view.selectedRow, 1);
    EXPECT_EQ(view.texts[kX], L"12.500");
    EXPECT_EQ(view.texts[kZ], L"-3.000");

    // The pick selects the kernel's selected item in the tree.
    auto select = Pack();
    // Marks item 0 as selected in the kernel, which is where OnPreviewPick looks for the row to
    // select.
    select->bFlag[0] = 1;
    PackIntSlot(*select, 0) = 0;
    guiSelectedListAssem(select.get());
    EXPECT_TRUE(model.OnPreviewPick(0));
    EXPECT_EQ(view.selectedRow, 0);
    EXPECT_FALSE(model.OnPreviewPick(1));

    // Editing the first item gives it the shape dialog's name; a cancelled edit changes nothing.
    host.shapeAnswer = false;
    model.EditItem(0);
    EXPECT_EQ(host.shapeKinds.back(), kAssemKindBox);
    // Row 0 is deleted, the pasted item moves up into its place and is selected, so the second
    // delete below removes that one.
    model.OnCommand(kCmdDelete);
    ASSERT_EQ(view.labels.size(), 1u);
    EXPECT_EQ(view.selectedRow, 0);
    // The copied index outlives the deletion.
    EXPECT_EQ(model.Copied(), 0);
    model.OnCommand(kCmdDelete);
    EXPECT_TRUE(view.labels.empty());
    EXPECT_FALSE(model.MenuState(false).deleteEnabled);
}

TEST_F(KernelAssembly, OkWithoutAProducedWorkStillEndsAndReleasesThePreview) {
    CAssemModel model(kernel, host, view, 1);
    model.OnInitDialog();
    // The host supplies a file path, but no work has been produced, and OnOK must still stop the
    // preview redraw once.
    host.chooseAnswer = true;
    model.OnOK();
    EXPECT_EQ(view.stops, 1);
    model.OnDestroyed();
    auto pack = Pack();
    // After OnDestroyed the enumeration finds nothing, which shows that the kernel's list is gone
    // too.
    PackIntSlot(*pack, 0) = -1;
    EXPECT_EQ(guiGetListAssem(pack.get()), 0);
}

TEST(AssemblyLabels, KindTextsAndNumbers) {
    // The plain base class is enough, since a label is made from the model's mode and the
    // arguments alone.
    AssemblyCalls none;
    Host host;
    View view;
    CAssemModel one(none, host, view, 1);
    CAssemModel two(none, host, view, 2);
    // The index counts from 0 and the label from 1, so index 2 reads 3. An empty name drops its
    // part together with the separator.
    EXPECT_EQ(one.MakeItemLabel(kAssemKindBox, 2, L""), Res(1274) + L"3 / " + Res(20155));
    EXPECT_EQ(one.MakeItemLabel(kAssemKindShape, 0, L"C"), Res(1274) + L"1 / C / " + Res(20156));
    EXPECT_EQ(two.MakeItemLabel(kAssemKindStl, 0, L"A"), Res(20325) + L"1 / A / STL");
    EXPECT_EQ(two.MakeItemLabel(7, 4, L""), Res(20325) + L"5 / 5");
}

} // namespace kernel_assembly_test
