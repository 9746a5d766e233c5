// The machine-model axis exports: the direction table, the axis list and its refresh after an edit,
// the axis properties (with the machine definition's limits in their place), the components an axis
// carries, and the machine-axis angles.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiVmAxes.h"
#include "nckernel/GuiVmMotion.h"

#include "machmodel/machmodel.h"

#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The three-axis mill fixture: axes +X, +Y and +Z, which the edits below change.
const std::wstring kSampleModel = std::wstring(L"" SIM_TEST_DATA_DIR) + L"/machmodel/three_axis_mill.msfx";

// Each test starts with the sample model loaded, and teardown unloads it and resets the
// kernel-wide state that tests here write: the stroke limits, the machine axes and the ready flag.
// Left set, these would make a later test read the machine definition's limits in place of the
// model's own.
class VmAxisExportsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    }
    void TearDown() override {
        guiVmUnload();
        for (auto& s : GetNcMachineSettings().strokeLimits) s = {};
        GetNcMachineAxes() = NcMachineAxes{};
        GetRunControlState().machineReady = 0;
        NcKernelTest::TearDown();
    }
    // Reads one axis afresh through the export, so a caller compares what the model holds now and
    // not an earlier copy. It returns a value, so it can't use an ASSERT macro, which needs a void
    // function; on failure it reports the axis and hands back the struct, which started zeroed.
    static tagGUIVmMoveAxisProperty Property(long axis) {
        tagGUIVmMoveAxisProperty p{};
        EXPECT_EQ(guiGetMoveAxisProperty(axis, &p), 0) << axis;
        return p;
    }
    // Collects the word of each posted message with the given code, in serial order. A serial
    // without a message is skipped and does not end the search, and the range runs 64 past the
    // total count, so numbering that has gaps or starts above 1 is still covered.
    static std::vector<std::wstring> Words(long code) {
        std::vector<std::wstring> found;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && n->msg.code == code)
                found.push_back(n->msg.word);
        return found;
    }
};

TEST_F(VmAxisExportsTest, DirectionTableHasThirteenCodesWithTheirNames) {
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetMoveDirType(nullptr), -1);
    ASSERT_EQ(guiGetMoveDirType(pack.get()), 0);
    const wchar_t* names[] = {L"NO_MOVE", L"+X_AXIS", L"-X_AXIS", L"+Y_AXIS", L"-Y_AXIS", L"+Z_AXIS", L"-Z_AXIS",
                              L"+A_AXIS", L"-A_AXIS", L"+B_AXIS", L"-B_AXIS", L"+C_AXIS", L"-C_AXIS"};
    EXPECT_EQ(pack->lValue[0], 13);
    EXPECT_EQ(pack->lValue[3], 13);
    EXPECT_EQ(pack->lValue[5], 13);
    // The integer slot repeats the code itself. The flag is 0 for codes 0 to 6 (no move and the
    // linear directions) and 1 from code 7 on, where the rotary A, B and C directions begin.
    for (int n = 0; n < 13; ++n) {
        EXPECT_EQ(PackIntSlot(*pack, n), n) << n;
        EXPECT_EQ(PackTextAt(*pack, n), names[n]) << n;
        EXPECT_EQ(pack->bFlag[n], n >= 7 ? 1 : 0) << n;
    }
}

TEST_F(VmAxisExportsTest, AxisListShowsTheModelAndFollowsAnEdit) {
    EXPECT_EQ(guiGetMoveAxisList(nullptr), -1);
    tagGUIVmMoveAxisList list{};
    ASSERT_EQ(guiGetMoveAxisList(&list), 0);
    ASSERT_NE(list.directions, nullptr);
    ASSERT_NE(list.values, nullptr);
    ASSERT_NE(list.names, nullptr);
    // Codes of the direction table: 1 is +X, 3 is +Y and 5 is +Z.
    const int32_t dirs[] = {1, 3, 5};
    const wchar_t* names[] = {L"X", L"Y", L"Z"};
    double model[kVmAxes] = {};
    // The expected values are read straight from the model, so the test does not depend on the
    // posture the sample file starts in. Axes past the third must show direction 0 and a null
    // name, yet their value is still compared.
    ASSERT_EQ(vmlGetAllAxisValue(GetKernelMachineModel().slot, model), 0);
    for (int i = 0; i < kVmAxes; ++i) {
        EXPECT_EQ(list.directions[i], i < 3 ? dirs[i] : 0) << i;
        EXPECT_DOUBLE_EQ(list.values[i], model[i]) << i;
        if (i < 3) {
            ASSERT_NE(list.names[i], nullptr) << i;
            EXPECT_STREQ(list.names[i], names[i]);
        } else {
            EXPECT_EQ(list.names[i], nullptr) << i;
        }
    }

    // The views the host holds show the edit without another list call.
    ASSERT_EQ(guiSetMoveAxisProperty(1, L"4", 300), 0);
    // Code 4 is -Y. The struct filled before the edit is read again here, so its pointers must
    // lead to storage that the edit refreshes.
    EXPECT_EQ(list.directions[1], 4);
    ASSERT_EQ(guiSetMoveAxisProperty(2, L"Quill", 307), 0);
    ASSERT_NE(list.names[2], nullptr);
    EXPECT_STREQ(list.names[2], L"Quill");
    EXPECT_EQ(Property(1).direction, 4);

    // A name longer than the model keeps is cut to 63 characters.
    const std::wstring longName(80, L'n');
    ASSERT_EQ(guiSetMoveAxisProperty(0, longName.c_str(), 307), 0);
    EXPECT_EQ(std::wstring(Property(0).name), longName.substr(0, 63));
}

TEST_F(VmAxisExportsTest, SpecAxisListKeepsTheCallersNames) {
    // Only the first name is given and the rest are null. The check below compares the array's
    // address, so it proves that the call leaves the caller's pointer in place.
    const wchar_t* const own[kVmAxes] = {L"mine"};
    tagGUIVmMoveAxisList list{nullptr, nullptr, own};
    ASSERT_EQ(guiGetSpecMoveAxisList(&list), 0);
    EXPECT_NE(list.directions, nullptr);
    EXPECT_NE(list.values, nullptr);
    EXPECT_EQ(list.names, own);
    for (int i = 0; i < kVmSpecAxes; ++i) EXPECT_EQ(list.directions[i], 0) << "the sample has no spec axes: " << i;
    EXPECT_EQ(guiGetSpecMoveAxisList(nullptr), -1);
}

TEST_F(VmAxisExportsTest, ListsWithoutAModelAreNull) {
    guiVmUnload();
    tagGUIVmMoveAxisList list{};
    // The members start out pointing at real variables, so finding them null afterwards proves
    // that the failing call cleared them. They are set again before the second call for the same
    // reason.
    int32_t dummyDir = 0;
    double dummyValue = 0;
    list.directions = &dummyDir;
    list.values = &dummyValue;
    EXPECT_EQ(guiGetMoveAxisList(&list), -1);
    EXPECT_EQ(list.directions, nullptr);
    EXPECT_EQ(list.values, nullptr);
    EXPECT_EQ(list.names, nullptr);
    list.directions = &dummyDir;
    list.values = &dummyValue;
    EXPECT_EQ(guiGetSpecMoveAxisList(&list), -1);
    EXPECT_EQ(list.directions, nullptr);
    EXPECT_EQ(list.values, nullptr);
    tagGUIVmMoveAxisProperty p{};
    EXPECT_NE(guiGetMoveAxisProperty(0, &p), 0);
}

TEST_F(VmAxisExportsTest, PropertyEditsReachTheModel) {
    const tagGUIVmMoveAxisProperty x = Property(0);
    EXPECT_EQ(x.direction, 1);
    EXPECT_DOUBLE_EQ(x.minimum, -300.0);
    EXPECT_DOUBLE_EQ(x.maximum, 300.0);
    EXPECT_EQ(x.limitCheck, 1);
    EXPECT_STREQ(x.name, L"X");

    struct Case {
        long kind;
        const wchar_t* text;
        double tagGUIVmMoveAxisProperty::*field; // null: checked below by kind
        double expected;
    } cases[] = {
        {302, L"250.5", &tagGUIVmMoveAxisProperty::maximum, 250.5},
        {303, L"-125", &tagGUIVmMoveAxisProperty::minimum, -125.0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(guiSetMoveAxisProperty(0, c.text, c.kind), 0) << c.kind;
        EXPECT_DOUBLE_EQ(Property(0).*c.field, c.expected) << c.kind;
    }
    // Kinds 304, 305 and 306 write tilt[0], tilt[1] and tilt[2], hence the index kind - 304.
    for (long kind : {304L, 305L, 306L}) {
        ASSERT_EQ(guiSetMoveAxisProperty(0, L"12.5", kind), 0) << kind;
        EXPECT_DOUBLE_EQ(Property(0).tilt[kind - 304], 12.5) << kind;
    }
    // The limit switch is off only for a text that begins with "0".
    const std::pair<const wchar_t*, int16_t> switches[] = {{L"0", 0}, {L"1", 1}, {L"05", 0}, {L"OFF", 1}, {L"", 1}};
    for (const auto& [text, on] : switches) {
        ASSERT_EQ(guiSetMoveAxisProperty(0, text, 301), 0) << text;
        EXPECT_EQ(Property(0).limitCheck, on) << text;
    }
    // A direction code outside 0-12 is ignored.
    ASSERT_EQ(guiSetMoveAxisProperty(0, L"13", 300), 0);
    EXPECT_EQ(Property(0).direction, 1);
    // 299 and 308 lie just outside the kinds used here, 300 to 307, and give -200. A null text or
    // a null result struct gives -1 instead.
    EXPECT_EQ(guiSetMoveAxisProperty(0, L"1", 299), -200);
    EXPECT_EQ(guiSetMoveAxisProperty(0, L"1", 308), -200);
    EXPECT_EQ(guiSetMoveAxisProperty(0, nullptr, 302), -1);
    EXPECT_EQ(guiGetMoveAxisProperty(0, nullptr), -1);
    EXPECT_EQ(guiCheckVmModified(), 1);
}

TEST_F(VmAxisExportsTest, MachineDefinitionLimitsReplaceTheModels) {
    EXPECT_EQ(guiGetAxisLimitByMch(), 0);
    NcMachineAxes& axes = GetNcMachineAxes();
    // Entry 0 of the stroke limits belongs to machine axis 0, here X, and holds the set mark, the
    // minimum and the maximum. Entry 1 gets no letter, which leaves the model's Y without a
    // counterpart.
    axes.axes[0].letter = L'X';
    axes.axes[2].letter = L'Z';
    GetNcMachineSettings().strokeLimits[0] = {true, -50.0, 75.0};
    EXPECT_EQ(guiGetAxisLimitByMch(), 0) << "no machine definition is loaded";
    // The limits alone are not enough: the answer turns to 1 only once the machine is also marked
    // ready.
    GetRunControlState().machineReady = 1;
    EXPECT_EQ(guiGetAxisLimitByMch(), 1);

    const tagGUIVmMoveAxisProperty x = Property(0);
    EXPECT_DOUBLE_EQ(x.minimum, -50.0);
    EXPECT_DOUBLE_EQ(x.maximum, 75.0);
    EXPECT_EQ(x.limitCheck, 1);
    EXPECT_EQ(x.direction, 1) << "only the limits come from the definition";
    // Z has limits in the model but none in the definition; Y has no machine axis at all.
    for (long axis : {1L, 2L}) {
        const tagGUIVmMoveAxisProperty p = Property(axis);
        EXPECT_EQ(p.minimum, 0.0) << axis;
        EXPECT_EQ(p.maximum, 0.0) << axis;
        EXPECT_EQ(p.limitCheck, 0) << axis;
    }
}

TEST_F(VmAxisExportsTest, AxisComponentsAreListedAddedAndDeleted) {
    tagGUIVmMoveAxisComp c{};
    EXPECT_EQ(guiGetMoveAxisComp(0, nullptr, 0), -1);
    EXPECT_EQ(guiSetMoveAxisComp(0, nullptr), -1);
    // The getter returns 1 when the index holds a component, 0 past the last one and -1 for a null
    // struct. The loops below rely on this to stop.
    ASSERT_EQ(guiGetMoveAxisComp(2, &c, 0), 1);
    EXPECT_EQ(c.id, 4);
    EXPECT_STREQ(c.name, L"Head");
    EXPECT_EQ(guiGetMoveAxisComp(2, &c, 1), 0);

    tagGUIVmMoveAxisComp added{};
    // Only the id and the position are filled in. The name "Spindle" read back below therefore
    // comes from the model's component 5 and not from the caller.
    added.id = 5;
    added.position = {1.0, 2.0, 3.0};
    ASSERT_EQ(guiSetMoveAxisComp(2, &added), 0);
    tagGUIVmMoveAxisComp got{};
    bool found = false;
    // The added component is looked for by its id, since its place in the list is not assumed.
    for (long k = 0; guiGetMoveAxisComp(2, &got, k) == 1; ++k) {
        if (got.id != 5) continue;
        found = true;
        EXPECT_STREQ(got.name, L"Spindle");
        EXPECT_DOUBLE_EQ(got.position.x, 1.0);
        EXPECT_DOUBLE_EQ(got.position.y, 2.0);
        EXPECT_DOUBLE_EQ(got.position.z, 3.0);
    }
    EXPECT_TRUE(found);
    // The second argument is the component's id, not its index in the list.
    ASSERT_EQ(guiDeleteMoveAxisComp(2, 5), 0);
    for (long k = 0; guiGetMoveAxisComp(2, &got, k) == 1; ++k) EXPECT_NE(got.id, 5) << k;
    ASSERT_EQ(guiGetMoveAxisComp(2, &got, 0), 1);
    EXPECT_EQ(got.id, 4) << "the axis keeps its own component";
}

TEST_F(VmAxisExportsTest, MachineAxisAnglesAndAddresses) {
    const qxpos angles{10.0, 0.0, 30.0};
    EXPECT_EQ(guiCheckVmModified(), 0);
    ASSERT_EQ(guiSetVmMchAxisAngle(&angles), 0);
    qxpos back{};
    ASSERT_EQ(guiGetVmMchAxisAngle(&back), 0);
    EXPECT_DOUBLE_EQ(back.x, 10.0);
    EXPECT_DOUBLE_EQ(back.y, 0.0);
    EXPECT_DOUBLE_EQ(back.z, 30.0);
    EXPECT_EQ(guiCheckVmModified(), 1);

    wchar_t addresses[15][8];
    // Filling the rows with a visible character first means that the terminator found at the start
    // of each one was written by the call.
    for (auto& a : addresses) std::fill(std::begin(a), std::end(a), L'#');
    ASSERT_EQ(guiGetVmAxisAddr(addresses), 0);
    for (auto& a : addresses) EXPECT_EQ(a[0], L'\0');
    EXPECT_EQ(guiGetVmAxisAddr(nullptr), -1);

    // Axis 1 is accepted while the model is loaded, so its refusal after the unload below comes
    // from the missing model and not from the number.
    EXPECT_EQ(guiSetShowMoveAxis(1), 0);
    EXPECT_NE(guiSetShowMoveAxis(15), 0);
    guiVmUnload();
    EXPECT_NE(guiSetShowMoveAxis(1), 0) << "no model";
    EXPECT_NE(guiGetVmMchAxisAngle(&back), 0);
}

// Taking back or re-applying the posture is a move like any other: an axis beyond its stroke is
// posted each time, and one back within it is not.
TEST_F(VmAxisExportsTest, RestoringThePosturePostsItsStrokes) {
    // The present values are read first, so that only X is changed and no other axis can add a
    // stroke message.
    double axes[kVmAxes] = {};
    ASSERT_EQ(vmlGetAllAxisValue(GetKernelMachineModel().slot, axes), 0);
    axes[0] = 350.0; // X runs from -300 to 300
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    // The message counts axes from 1, so index 0 appears as 1.
    ASSERT_EQ(Words(-5021), std::vector<std::wstring>{L"[AxisNo : 1]"});

    // With the mark cleared, loading does not take the move back but applies the present posture
    // again. X is still at 350, so a second message is posted.
    guiVmSetManualMoved(0);
    guiLoadVmAxisVal(); // re-applies the posture beyond the stroke
    EXPECT_EQ(Words(-5021).size(), 2u);

    // With the mark set again, loading returns to the posture from before the move, which was kept
    // although the mark had been cleared in between. X is then within its stroke, the count stays
    // at 2, and the load clears the mark.
    guiVmSetManualMoved(1);
    guiLoadVmAxisVal();
    EXPECT_EQ(Words(-5021).size(), 2u) << "back within the stroke";
    EXPECT_EQ(guiVmIsManualMoved(), 0);
}

} // namespace
