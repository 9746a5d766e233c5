// The turning tool dialog's logic over recording controls and a fake kernel: the fields its kind,
// hand and shape offer, the preview packs, storing into the tool list and the library, and the
// launchers that open it.
#include "simstudio/tooldlg/ToolTurnModel.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "ToolMillFakes.h"
#include "ToolTurnFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace millfake;
using turnfake::FakeTurnView;
using namespace turn_id;

namespace {

// Kernel double for storing and previewing. It copies each pack it is given together with its
// flags, so tests can compare them after the call, and keeps library entries in a map so that a
// stored entry can be read back.
class FakeTurnKernel : public ToolTurnCalls {
public:
    std::vector<std::string> calls;
    // Both lists are in call order, and the tests rely on that: an update or a store sends the
    // members first and the shape second.
    std::vector<std::pair<unsigned long, tagGUIPackParams>> preview, written;
    // Runs parallel to `written`; an empty vector means that the call passed no points.
    std::vector<std::vector<double>> writtenPoints;
    // Keyed by the entry number alone; the kind passed to guiAddToolLibList goes into the call log
    // but plays no part in the lookup.
    std::map<long, std::pair<tagGUIPackParams, std::vector<double>>> library;
    // Zero lets a store go on; a negative value such as -330 refuses it.
    long checkResult = 0;
    double rotY = 0;
    long millTurn = 0;

    // The points are ignored here; the outline tests have a kernel of their own that records them.
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double*) override {
        preview.emplace_back(flags, *pack);
        return 0;
    }
    long guiSetPreviewBite() override {
        calls.push_back("bite");
        return 0;
    }
    long guiCheckBiteParams() override {
        calls.push_back("check");
        return checkResult;
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        written.emplace_back(flags, *pack);
        writtenPoints.emplace_back(points != nullptr ? std::vector<double>(points, points + kTurnOutlineDoubles)
                                                     : std::vector<double>{});
        return 0;
    }
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points, long count) override {
        calls.push_back("libadd " + std::to_string(kind) + " " + std::to_string(id) + " " + std::to_string(count));
        // Unlike guiSetCurToollistData, this copies the points without a null check, so the caller
        // must pass a full array of kTurnOutlineDoubles values.
        library[id] = {*pack, std::vector<double>(points, points + kTurnOutlineDoubles)};
        return 0;
    }
    long guiGetToolLibList(long, long id, tagGUIPackParams* pack, double* points) override {
        const auto it = library.find(id);
        // A missing entry returns -1 and leaves the caller's pack and points untouched, which the
        // launcher test uses for an entry that does not exist.
        if (it == library.end()) return -1;
        *pack = it->second.first;
        if (points != nullptr) std::copy(it->second.second.begin(), it->second.second.end(), points);
        return 0;
    }
    double guiGetToolSettingCoordRotY(long) override { return rotY; }
    long guiGetMcLatheOnOff() override { return millTurn; }
};

class ToolTurnModelTest : public ::testing::Test {
protected:
    // The callbacks read and count through the fixture's members, so a test can change
    // `toolNotCont` while a dialog is open and see the next registration act on it.
    ToolTurnModelTest() {
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 3;
        env.showMessages = [this] { ++messageLists; };
        env.toolNotCont = [this] { return toolNotCont; };
        env.saveToolNotCont = [this](std::int16_t v) { saved.push_back(v); };
        env.setToolListModified = [this] { ++listModified; };
    }
    // A new tool of the kind on channel 1, as the new-tool launcher hands it over.
    ToolTurnModel& Dialog(long kind, int hand, std::uint32_t shape, int newTool = 1, int library = 0) {
        // Replaces the previous model, so a reference from an earlier call is dead afterwards. The
        // view is not replaced: texts, selections and recorded messages carry over from one dialog
        // to the next, and tests clear what they count.
        model = std::make_unique<ToolTurnModel>(env, turn, view, 1, newTool, library);
        auto pack = std::make_unique<tagGUIPackParams>();
        // Integer slot 2 carries the kind, 3 the colour, 13 the shape letter and 14 the hand.
        PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
        PackIntSlot(*pack, 13) = static_cast<int32_t>(shape);
        PackIntSlot(*pack, 14) = hand;
        PackIntSlot(*pack, 3) = 4;
        // Loading comes before Init, because Init fills the controls from the values the model
        // already holds.
        model->LoadFromPack(0x3805A, *pack, nullptr);
        model->Init();
        return *model;
    }
    // Ids come out in ascending order, so the expected lists in the tests must be written in
    // ascending order too.
    std::vector<int> ShownFields() const {
        std::vector<int> ids;
        for (int f = 0; f < kFields; ++f)
            if (view.c[kFirstField + f].shown) ids.push_back(kFirstField + f);
        return ids;
    }
    // Picks a list item by its data rather than its position. It only sets the selection; the test
    // must call the matching On...Change itself. When no item carries the data the selection stays
    // as it was.
    void Select(int combo, long data) {
        for (int i = 0; i < view.ListCount(combo); ++i)
            if (view.ListData(combo, i) == data) view.SetSelection(combo, i);
    }

    // The order of these members matters: the catalog is built on catalogKernel, and the model,
    // declared after the kernels, the view and the environment, is destroyed before them.
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    FakeTurnKernel turn;
    FakeTurnView view;
    ToolMillEnv env;
    std::unique_ptr<ToolTurnModel> model;
    int messageLists = 0, listModified = 0;
    // Zero means continuous entry, where the dialog stays open after a registration; 1 makes it
    // end.
    std::int16_t toolNotCont = 0;
    std::vector<std::int16_t> saved;
};

TEST_F(ToolTurnModelTest, KindHandAndShapeDecideTheFieldsAndTheIllustration) {
    struct Case {
        long kind;
        int hand;
        std::uint32_t shape;
        std::vector<int> fields;
        int image;
    };
    // For kind 80000, hand 2 drops fields 1787 and 1788, and shape Q adds 1785 to those of T. As
    // the view is shared between the cases, a dialog must also hide the fields that the previous
    // case showed. A kind without fields sets image -1.
    const Case cases[] = {
        {80000, 2, 'T', {1784, 1786, 1789, 1791, 1795, 1796}, 2},
        {80000, 1, 'T', {1784, 1786, 1787, 1788, 1789, 1791, 1795, 1796}, 1},
        {80000, 1, 'Q', {1784, 1785, 1786, 1787, 1788, 1789, 1791, 1795, 1796}, 0},
        {80001, 1, 'R', {1784, 1788, 1789, 1791, 1795, 1796}, 4},
        {80008, 3, 0, {1787, 1791, 1794, 1796}, 15},
        {80010, 3, 0, {}, -1},
    };
    for (const Case& c : cases) {
        // Packs the case into one readable number: kind 80000, hand 1 and shape T (84) give
        // 80000184. The letters stay below 100, so they do not run into the hand's digit.
        SCOPED_TRACE(c.kind * 1000 + c.hand * 100 + static_cast<int>(c.shape));
        Dialog(c.kind, c.hand, c.shape);
        EXPECT_EQ(ShownFields(), c.fields);
        EXPECT_EQ(view.images[kShapeImage], c.image);
        // A field's label control lies 13 ids above its edit, so edit 1784 has its label at 1797.
        for (int id : c.fields)
            EXPECT_EQ(view.c[id + 13].text, catalog.GetParameterLabel(model->FieldParam(id - kFirstField)));
    }
    // The drills and the outline kinds offer neither hand nor shape.
    for (long kind : {80008L, 80009L, 80011L, 80111L}) {
        Dialog(kind, 3, 0);
        EXPECT_EQ(view.ListCount(kHandCombo), 0);
        EXPECT_FALSE(view.c[kHandCombo].enabled);
        EXPECT_EQ(view.ListCount(kShapeCombo), 0);
        EXPECT_FALSE(view.c[kShapeCombo].enabled);
    }
    // Checks the dialog left open by the loop's last kind, 80111, so the order of the kinds
    // matters here.
    EXPECT_EQ(view.images[kOutlineImage], 18);
    EXPECT_TRUE(view.c[kOutlineList].shown);
}

TEST_F(ToolTurnModelTest, AnOutlineToolReopensAsTheDrawingKindWhenItsOutlineCameFromADrawing) {
    // The kernel keeps both outline kinds as 80011; the drawing flag tells them apart.
    struct Case {
        int fromDrawing;
        std::uint32_t kindName;
        int image;
        bool sideShown;
    };
    for (const Case& c : {Case{0, 20033, 17, true}, Case{1, 20034, 18, false}}) {
        SCOPED_TRACE(c.fromDrawing);
        // Each case gets a view of its own, so nothing shown for the first can pass for the
        // second. It is declared before the dialog that uses it and so outlives it.
        FakeTurnView shown;
        ToolTurnModel dialog(env, turn, shown, 1, 1, 0);
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 1) = 5;
        PackIntSlot(*pack, 2) = 80011;
        // Slot 6 is the drawing flag: with 1 the dialog reopens as the drawing kind, without the
        // side list and with one field instead of three.
        PackIntSlot(*pack, 6) = c.fromDrawing;
        PackIntSlot(*pack, 14) = 3;
        dialog.LoadFromPack(0x18013, *pack, nullptr);
        dialog.Init();
        EXPECT_EQ(shown.c[kKindName].text, ToolString(c.kindName));
        EXPECT_EQ(shown.images[kOutlineImage], c.image);
        EXPECT_EQ(shown.c[kSideCombo].shown, c.sideShown);
        int fields = 0;
        for (int f = 0; f < kFields; ++f)
            fields += shown.c[kFirstField + f].shown ? 1 : 0;
        EXPECT_EQ(fields, c.fromDrawing ? 1 : 3);
        // Drops earlier writes so that the indices below belong to this store alone.
        turn.written.clear();
        ASSERT_EQ(dialog.StoreTool(0), 0);
        ASSERT_GE(turn.written.size(), 2u);
        // The first pack carries the kind, which is 80011 in both cases; the second carries the
        // flag. Losing the flag would turn a drawing's outline into a plain one at the next
        // opening.
        EXPECT_EQ(PackIntSlot(turn.written[0].second, 2), 80011);
        EXPECT_EQ(PackIntSlot(turn.written[1].second, 6), c.fromDrawing);
    }
}

TEST_F(ToolTurnModelTest, TheReportPageComesFirstWithTheToolsUsageFigures) {
    // The fifth argument is 0 for an existing tool, unlike the default of the Dialog helper.
    model = std::make_unique<ToolTurnModel>(env, turn, view, 1, 0, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = 80000;
    const float used = 42.5f;
    // The float's bytes are copied into an integer slot, as SlotFloat expects them. 42.5 is exact
    // in binary, so the comparison below can be an exact one.
    std::memcpy(&PackIntSlot(*pack, 33), &used, sizeof used);
    pack->dValue[15] = 640;
    // Set to prove that the page gets the usage figures and not the whole pack: 180 goes in here
    // and 0 arrives at the page.
    pack->dValue[40] = 180; // a cutting condition
    model->LoadFromPack(0x62, *pack, nullptr);
    model->Init();
    EXPECT_EQ(view.reportTabs, (std::vector<std::uint32_t>{20005}));
    ASSERT_NE(view.usage, nullptr);
    EXPECT_EQ(SlotFloat(*view.usage, 33), used);
    EXPECT_EQ(view.usage->dValue[15], 640);
    EXPECT_EQ(view.usage->dValue[40], 0);
    // A library entry has no pages.
    view.reportTabs.clear();
    // The earlier dialog recorded a tab in the same view, hence the clearing before this one
    // opens.
    Dialog(80000, 1, 'T', 1, 1);
    EXPECT_TRUE(view.reportTabs.empty());
}

// Opens with hand 1, switches to hand 2 and compares with the results that the field table gives
// for those hands.
TEST_F(ToolTurnModelTest, HandListFollowsTheKindAndAChangeRebuildsTheFields) {
    Dialog(80000, 1, 'T');
    ASSERT_EQ(view.ListCount(kHandCombo), 3);
    EXPECT_EQ(view.ListText(kHandCombo, 0), ToolString(20055));
    // Position and data are different things: hand 1 is selected at position 0, while hand 2 sits
    // at position 2 of three.
    EXPECT_EQ(view.ListData(kHandCombo, 2), 2);
    EXPECT_EQ(view.GetSelection(kHandCombo), 0);
    Select(kHandCombo, 2);
    model->OnHandChange();
    EXPECT_EQ(model->Hand(), 2);
    // The same outcome as opening the dialog with hand 2: field 1787 goes and the illustration
    // changes from 1 to 2.
    EXPECT_FALSE(view.c[1787].shown);
    EXPECT_EQ(view.images[kShapeImage], 2);
    Dialog(80004, 1, 'T');
    EXPECT_EQ(view.ListCount(kHandCombo), 2) << "inner kinds have no centre hand";
}

TEST_F(ToolTurnModelTest, AShapeChangeFillsOnlyAnEmptyAngleField) {
    Dialog(80000, 1, 'T');
    view.c[1784].text = L"0.8";
    // A zero counts as empty, so the change to Q puts in its 60 degrees.
    view.c[1785].text = L"0";
    Select(kShapeCombo, 'Q');
    model->OnShapeChange();
    EXPECT_EQ(model->Shape(), static_cast<std::uint32_t>('Q'));
    EXPECT_EQ(view.c[1785].text, L"60.000");
    // The text went in as 0.8 and comes back as 0.800, so the edits are read and written again
    // with the environment's three decimals when the fields are rebuilt.
    EXPECT_EQ(view.c[1784].text, L"0.800") << "the other edge fields keep their values";
    // A new dialog starts from T again; the previous one has already changed to Q and would not
    // show the effect of a change.
    Dialog(80000, 1, 'T');
    view.c[1785].text = L"45";
    Select(kShapeCombo, 'Q');
    model->OnShapeChange();
    EXPECT_EQ(view.c[1785].text, L"45.000");
}

// The minus-Y side is kept as the sign of the angle. Zero cannot carry a sign, so it is stored as
// -360, while 90 becomes -90 and -90 stays. For the other side the sign is dropped: -270 gives
// 270, and -360 gives 0.
TEST(TurnSettingAngle, StoredFormOfEachSide) {
    struct Case {
        int angle, negativeY, stored;
    };
    const Case cases[] = {{0, 1, -360}, {90, 1, -90}, {-90, 1, -90}, {-360, 0, 0}, {-270, 0, 270}, {180, 0, 180}};
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseSettingAngle(c.angle, c.negativeY), c.stored) << c.angle << " " << c.negativeY;
}

TEST_F(ToolTurnModelTest, SettingAngleListDependsOnTheToolSettingRotation) {
    Dialog(80000, 1, 'T');
    EXPECT_EQ(view.ListText(kAngleCombo, 0), L"+Z");
    // A new tool of this kind starts at 180 degrees.
    EXPECT_EQ(view.GetSelection(kAngleCombo), 1) << "180 is the second item";
    // Set before the next dialog opens, because the axis names are put into the list while it is
    // being opened.
    turn.rotY = 90;
    Dialog(80000, 1, 'T');
    std::vector<std::wstring> texts;
    for (int i = 0; i < 4; ++i)
        texts.push_back(view.ListText(kAngleCombo, i));
    // With the rotation at 90 the first item reads +X where it read +Z before, so tests that
    // choose an angle go by item data and not by text.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"+X", L"-X", L"-Z", L"+Z"}));
}

TEST_F(ToolTurnModelTest, MinusYSideIsStoredNegatedAndReloadedWithItsSide) {
    Dialog(80000, 1, 'T');
    // Angle 0 with the minus-Y side is the case where a plain change of sign would lose the side.
    Select(kAngleCombo, 0);
    model->OnSettingAngleChange();
    Select(kSideCombo, 1);
    model->OnSideChange();
    // The store needs a valid number; an edit holding 0 would be refused before any pack is
    // written.
    view.c[kNumberEdit].text = L"5";
    ASSERT_EQ(model->StoreTool(0), 0);
    ASSERT_FALSE(turn.written.empty());
    EXPECT_EQ(turn.written[0].second.dValue[25], -360);

    model = std::make_unique<ToolTurnModel>(env, turn, view, 1, 0, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = 80000;
    PackIntSlot(*pack, 13) = 'T';
    PackIntSlot(*pack, 14) = 1;
    pack->dValue[25] = -360;
    model->LoadFromPack(0x800DE06F, *pack, nullptr);
    model->Init();
    // Compares the data of the selected item, 0, and not the stored -360: the angle and the side
    // are separated again on loading.
    EXPECT_EQ(view.ListData(kAngleCombo, view.GetSelection(kAngleCombo)), 0);
    EXPECT_EQ(view.GetSelection(kSideCombo), 1);
}

TEST_F(ToolTurnModelTest, PreviewGetsTheMembersThenTheShapeWithTheOutlineKindAsStored) {
    Dialog(80111, 3, 0);
    // Opening the dialog has already sent packs to the preview; they are dropped so that exactly
    // the two of this update remain.
    turn.preview.clear();
    view.c[1795].text = L"120";
    model->UpdatePreviewTool();
    ASSERT_EQ(turn.preview.size(), 2u);
    EXPECT_EQ(turn.preview[0].first, 0x0403E40AUL);
    EXPECT_EQ(PackIntSlot(turn.preview[0].second, 2), 80111);
    EXPECT_EQ(turn.preview[1].first, 0x10UL);
    // The outline kind appears in two forms: the member pack keeps the dialog's 80111 in slot 2,
    // whereas the shape pack has the stored 80011 in slot 4.
    EXPECT_EQ(PackIntSlot(turn.preview[1].second, 4), 80011);
    EXPECT_EQ(turn.preview[1].second.dValue[8], 120);
    // Slot 5 holds the zero-based index of the marked point, so 1 means the second.
    EXPECT_EQ(PackIntSlot(turn.preview[1].second, 5), 1) << "a new outline marks its second point";
    turn.millTurn = 1;
    Dialog(80000, 1, 'T');
    EXPECT_EQ(turn.preview.back().first, 0x10UL);
    // Opening alone sends the pair, with the shape last and the members just before it. Compared
    // with the flags above, only the top bit, 0x80000000, is added when the mill-turn query
    // returns 1.
    EXPECT_EQ(turn.preview[turn.preview.size() - 2].first, 0x8403E40AUL);
}

// Walks one dialog through four registrations: a new number, the same number again, a number taken
// by another tool with the question refused, and a last one with continuous entry off. Each step
// builds on the state left by the one before.
TEST_F(ToolTurnModelTest, ContinuousEntryStaysOpenAndRegistersTheSameNumberAgainWithoutAsking) {
    Dialog(80000, 1, 'T');
    view.c[kNumberEdit].text = L"5";
    view.c[kCommentEdit].text = L"rough";
    model->OnRegister();
    EXPECT_TRUE(view.ended.empty());
    EXPECT_EQ(view.caption, ToolString(532) + L" / 5" + ToolString(40003));
    EXPECT_EQ(kernel.CountCalls("add 1 3 5"), 1);
    // One registration makes two writes, the members with the comment and then the shape.
    ASSERT_EQ(turn.written.size(), 2u);
    EXPECT_EQ(turn.written[0].first, 0x3E00EUL);
    EXPECT_EQ(MillPackText(turn.written[0].second, 1), L"rough");
    EXPECT_EQ(turn.written[1].first, 0x10UL);
    ASSERT_FALSE(kernel.written.empty());
    EXPECT_EQ(kernel.written.back().first, 0UL);
    EXPECT_EQ(PackIntSlot(kernel.written.back().second, 0), 1);
    EXPECT_EQ(view.notified, (std::vector<std::pair<long, long>>{{5, 0x2000000}}));
    EXPECT_EQ(listModified, 1);
    EXPECT_EQ(kernel.stations.size(), 1u);

    // Number 5 is in the tool list by now, yet the dialog remembers that it registered it itself
    // and does not ask.
    model->OnRegister();
    EXPECT_TRUE(view.messages.empty()) << "the number just registered is overwritten without a question";
    view.c[kNumberEdit].text = L"7";
    // Tool 7 is put into the list from outside this dialog, so here the question must come.
    kernel.AddTool(1, 7, 80000);
    view.answerYes = false;
    model->OnRegister();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, L"7" + ToolString(40002));
    EXPECT_EQ(view.messages[0].kind, ToolMessageKind::kQuestion);
    // After a refusal the focus returns to the number, ready for another one, and the next check
    // shows that nothing was added.
    EXPECT_EQ(view.focused, kNumberEdit);
    EXPECT_EQ(kernel.CountCalls("add 1 3 7"), 0);

    toolNotCont = 1;
    // Number 8 is free, so no question arises although `answerYes` is still false, and the dialog
    // ends.
    view.c[kNumberEdit].text = L"8";
    model->OnRegister();
    EXPECT_EQ(view.ended, (std::vector<int>{0}));
}

TEST_F(ToolTurnModelTest, RefusedNumbersAndChecksStoreNothing) {
    struct Case {
        const wchar_t* number;
        int library;
        long check;
        std::uint32_t message; // 0: the kernel's list
    };
    // A channel's number must lie above 0 and below 100000000. The library's limit is tighter,
    // refusing 10000 with a message of its own. In the last case the number is good and the
    // kernel's check refuses the tool.
    const Case cases[] = {{L"0", 0, 0, 40031}, {L"100000000", 0, 0, 40031}, {L"10000", 1, 0, 20632},
                          {L"5", 0, -330, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        view.messages.clear();
        turn.written.clear();
        turn.checkResult = c.check;
        // The count runs on through all the cases, so each is measured against its own start.
        const int before = messageLists;
        Dialog(80000, 1, 'T', 1, c.library);
        view.c[kNumberEdit].text = c.number;
        EXPECT_EQ(model->StoreTool(0), -1);
        EXPECT_TRUE(turn.written.empty());
        EXPECT_TRUE(turn.library.empty());
        // The caption is still the plain title; a successful registration would have added the
        // number and a note to it.
        EXPECT_EQ(view.caption, ToolString(532));
        if (c.message != 0) {
            ASSERT_EQ(view.messages.size(), 1u);
            EXPECT_EQ(view.messages[0].text, ToolString(c.message));
            // The message is placed at the button that was pressed, while the focus goes to the
            // field that needs correcting.
            EXPECT_EQ(view.messages[0].control, kRegisterButton);
            EXPECT_EQ(view.focused, kNumberEdit);
        } else {
            EXPECT_EQ(messageLists, before + 1);
        }
    }
}

TEST_F(ToolTurnModelTest, NamedToolIsStoredWithItsPrefixAndReopenedWithout) {
    Dialog(80000, 1, 'T');
    view.c[kNamedCheck].checked = true;
    // Setting the box in the view notifies nobody, so the switch is called by hand; it changes the
    // edit's length limit to 15.
    model->OnNamedSwitch();
    EXPECT_EQ(view.c[kNumberEdit].limit, 15);
    view.c[kNumberEdit].text = L"ROUGH";
    ASSERT_EQ(model->StoreTool(0), 0);
    // A named tool has -2 in place of its number and goes to the kernel by name, with T$ put in
    // front of the user's text.
    EXPECT_EQ(kernel.CountCalls("add 1 3 -2 T$ROUGH"), 1);
    EXPECT_TRUE(kernel.stations.empty()) << "a named tool gets no station";

    model = std::make_unique<ToolTurnModel>(env, turn, view, 1, 0, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 1) = -2;
    SetMillPackText(*pack, 0, L"T$ROUGH");
    PackIntSlot(*pack, 2) = 80000;
    model->LoadFromPack(0x3, *pack, nullptr);
    // Unchecked on purpose: the box is still set from the first half, and Init has to check it
    // again from the loaded number -2.
    view.c[kNamedCheck].checked = false;
    model->Init();
    EXPECT_EQ(view.c[kNumberEdit].text, L"ROUGH");
    EXPECT_TRUE(view.c[kNamedCheck].checked);
    // The caption keeps the T and drops the dollar sign, whereas the edit shows the name without
    // any prefix.
    EXPECT_EQ(view.caption, L"TROUGH");
}

TEST_F(ToolTurnModelTest, LibraryEntryStoresTheOutlineKindAsStoredAndEnterClosesOnlyWithoutContinuousEntry) {
    Dialog(80111, 3, 0, 1, 1);
    view.c[kNumberEdit].text = L"12";
    model->OnEnterKey();
    // Checked before the entry is read, because operator[] would insert an empty one for a missing
    // number.
    ASSERT_EQ(turn.library.count(12), 1u);
    EXPECT_EQ(PackIntSlot(turn.library[12].first, 2), 80011);
    EXPECT_EQ(PackIntSlot(turn.library[12].first, 1), 12);
    // 135 is the number of outline values: 45 points with x, z and r each.
    EXPECT_EQ(turn.calls.back(), "libadd 1 12 135");
    EXPECT_TRUE(view.ended.empty());
    // For a library entry no number stands between the slash and the note, unlike the caption of a
    // channel's tool.
    EXPECT_EQ(view.caption, ToolString(532) + L" / " + ToolString(40003));
    toolNotCont = 1;
    model->OnEnterKey();
    EXPECT_EQ(view.ended, (std::vector<int>{0}));
}

TEST_F(ToolTurnModelTest, PresetButtonEditsTheFocusedFieldsParameterAndReloadsItsList) {
    // Must be in place before the dialog opens. Returning true reports that the user changed the
    // presets.
    env.editPresets = [](long, ToolPresetValues& values) {
        values[0] = 1;
        return true;
    };
    Dialog(80000, 1, 'T');
    // The button works on the field that had the focus last, so the focus call has to come first;
    // field 1789 of this kind edits parameter 33.
    model->OnFieldFocus(1789 - kFirstField);
    EXPECT_TRUE(view.c[kPresetButton].enabled);
    EXPECT_EQ(model->CurrentParam(), 33);
    model->FillPresetList(1789 - kFirstField);
    EXPECT_TRUE(model->PresetLoaded(1789 - kFirstField));
    model->OnPresetButton();
    EXPECT_EQ(kernel.CountCalls("presets 33"), 2);
    // After an edit the list counts as not loaded, so that the new values are fetched when it is
    // next filled.
    EXPECT_FALSE(model->PresetLoaded(1789 - kFirstField));
    model->OnOtherFocus();
    EXPECT_FALSE(view.c[kPresetButton].enabled);
}

// ------------------------------------------------------------------ launchers

class ToolTurnLaunchTest : public ToolTurnModelTest {
protected:
    // Runs without a window or a user: the launcher creates it, loads it and calls Run, which only
    // initialises the model and hands it to the test.
    class Dlg : public ToolTurnDialog {
    public:
        Dlg(ToolTurnLaunchTest& t, long channel, int newTool, int library)
            : model(std::make_unique<ToolTurnModel>(t.env, t.turn, t.view, channel, newTool, library)), test(t) {}
        void SetNotifyWindow(void* w) override { test.notifyWindow = w; }
        void LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points) override {
            model->LoadFromPack(mask, pack, points);
        }
        long Run() override {
            model->Init();
            // The launcher's dialog does not outlive the call, so the model moves into the
            // fixture, where the test can inspect it after the launch has returned.
            test.last = std::move(model);
            return 1;
        }
        std::unique_ptr<ToolTurnModel> model;
        ToolTurnLaunchTest& test;
    };
    void SetUp() override {
        // The launchers keep these in global state. They must be set before a test opens anything,
        // and TearDown clears them because they refer to a fixture that lives for one test only.
        SetToolDialogLaunchKernel(&kernel);
        SetToolTurnLaunchKernel(&turn);
        SetToolTurnLaunch([this](long channel, int newTool, void*,
                                 int library) { return std::make_unique<Dlg>(*this, channel, newTool, library); },
                          [this] { ++messageLists; });
    }
    void TearDown() override {
        SetToolTurnLaunch(nullptr);
        SetToolTurnLaunchKernel(nullptr);
        SetToolDialogLaunchKernel(nullptr);
    }
    void* notifyWindow = nullptr;
    std::unique_ptr<ToolTurnModel> last;
};

TEST_F(ToolTurnLaunchTest, NewToolsStartFromTheKindsDefaults) {
    EXPECT_EQ(catalog.OpenNewTurningTool(1, 80000, nullptr, 0), 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Kind(), 80000);
    EXPECT_EQ(last->Hand(), 1);
    EXPECT_EQ(last->Shape(), static_cast<std::uint32_t>('T'));
    EXPECT_EQ(last->ColourIndexValue(), 1);
    EXPECT_EQ(last->SlotValue(0), 90);
    EXPECT_EQ(last->SlotValue(9), 42);
    EXPECT_EQ(last->EdgeValue(2), 6.0);
    EXPECT_EQ(catalog.OpenNewTurningTool(1, 80111, nullptr, 0), 1);
    // The drawing kind sets the drawing flag by itself, with no drawing read so far.
    EXPECT_EQ(last->OutlineFromDxf(), 1);
    EXPECT_EQ(last->Hand(), 3);

    kernel.libraryFree = 33;
    EXPECT_EQ(catalog.OpenNewTurningTool(0, 80008, nullptr, 1), 1);
    // A new library entry is offered the free number that the kernel reports.
    EXPECT_EQ(last->CurrentNumber(), 33);
    kernel.libraryFree = -1;
    const int before = messageLists;
    // Without a free number no dialog runs: the result is 2 instead of 1, and the kernel's
    // messages are shown once.
    EXPECT_EQ(catalog.OpenNewTurningTool(0, 80008, nullptr, 1), 2);
    EXPECT_EQ(messageLists, before + 1);
}

TEST_F(ToolTurnLaunchTest, ExistingToolsAreReadFromTheChannelAndMissingOnesDoNotOpen) {
    FakeTool& tool = kernel.AddTool(1, 9, 80000, L"finish");
    PackIntSlot(tool.data, 3) = 6;
    tool.data.dValue[2] = 25;
    EXPECT_EQ(catalog.OpenTurningTool(1, 4, nullptr, 0, nullptr, nullptr), 2);
    // Still null because Run was not reached for the missing tool 4.
    EXPECT_EQ(last, nullptr);
    int window = 0;
    EXPECT_EQ(catalog.OpenTurningTool(1, 9, nullptr, 0, &window, nullptr), 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(notifyWindow, &window);
    EXPECT_EQ(last->CurrentNumber(), 9);
    EXPECT_EQ(last->Comment(), L"finish");
    EXPECT_EQ(last->ColourIndexValue(), 6);
    EXPECT_EQ(last->SlotValue(2), 25);
    // An existing tool keeps its number, so the edit is locked.
    EXPECT_TRUE(view.c[kNumberEdit].readOnly);
}

TEST_F(ToolTurnLaunchTest, LibraryToolsTakeTheKindsColourAndTheirOutline) {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = 80011;
    PackIntSlot(*pack, 3) = 9;
    PackIntSlot(*pack, 5) = 2;
    std::vector<double> points(kTurnOutlineDoubles, 0);
    // Three values per point in the order x, z, r: index 3 is x and 4 is z of the second point,
    // and 8 = 3 * 2 + 2 is r of the third.
    points[3] = 4, points[4] = 5, points[8] = 7;
    turn.library[3] = {*pack, points};
    EXPECT_EQ(catalog.OpenTurningFromLibrary(1, 2, nullptr, nullptr), 2);
    EXPECT_EQ(catalog.OpenTurningFromLibrary(1, 3, nullptr, nullptr), 1);
    ASSERT_NE(last, nullptr);
    // The entry was stored with colour 9, so a 9 here would mean that the library's colour got
    // through.
    EXPECT_EQ(last->ColourIndexValue(), 1) << "the kind's colour, not the entry's";
    EXPECT_EQ(last->Outline()[1].x, 4);
    EXPECT_EQ(last->Outline()[1].z, 5);
    EXPECT_EQ(last->Outline()[2].r, 7);
    // The point values hold no marks; this one comes from slot 5 of the pack, which was set to 2.
    EXPECT_EQ(last->Outline()[2].mark, 1);
    EXPECT_EQ(last->Outline()[1].mark, 0);
}

} // namespace
