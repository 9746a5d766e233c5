// The machine-model exports: the format check, loading and unloading with the current component,
// the messages of a load that fails, the model's error check as the kernel's message list, and the
// moved-by-hand mark.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiVmMotion.h"

#include "machmodel/machmodel.h"

#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const std::wstring kSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

// No model is loaded in SetUp, since several tests check the answers given without one. TearDown
// can unload in every case because an unload with nothing loaded returns 0.
class MachineModelExportsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    struct Posted {
        long origin;
        std::wstring word;
    };
    // Collects the messages with one code in the order of their serials, so the first element is
    // the oldest. The search runs 64 serials past the count; numbers that have no message are
    // skipped, so going too far costs nothing.
    static std::vector<Posted> Messages(long code) {
        std::vector<Posted> found;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && n->msg.code == code)
                found.push_back({n->msg.origin, n->msg.word});
        return found;
    }
    // Reads the position from the model itself and not from the kernel's axis table, so a test can
    // see whether the two agree.
    static double ModelAxis(int axis) {
        double values[kVmAxes] = {};
        vmlGetAllAxisValue(GetKernelMachineModel().slot, values);
        return values[axis];
    }
};

TEST_F(MachineModelExportsTest, LoadSetsTheCurrentComponentAndUnloadClearsIt) {
    EXPECT_EQ(guiCheckMsfFileVer(kSampleModel.c_str()), 0);
    EXPECT_EQ(guiSetCurVmCompID(5), -1) << "no model yet";
    const long slot = guiVmLoad(kSampleModel.c_str());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(GetKernelMachineModel().slot, slot);
    // 0 means a model is loaded and no component chosen yet, while -1, seen after the unload,
    // means there is no model.
    EXPECT_EQ(guiGetCurVmCompID(), 0);
    EXPECT_EQ(guiSetCurVmCompID(3), 0);
    EXPECT_EQ(guiGetCurVmCompID(), 3);
    EXPECT_EQ(guiCheckVmModified(), 0) << "nothing edited since the load";
    EXPECT_EQ(guiGetVmErrListCount(0), 0) << "the sample loads without warnings";
    EXPECT_TRUE(Messages(-1992).empty());

    EXPECT_EQ(guiVmUnload(), 0);
    EXPECT_FALSE(MachineModelLoaded());
    EXPECT_EQ(guiGetCurVmCompID(), -1);
    EXPECT_EQ(guiSetCurVmCompID(5), -1);
    EXPECT_EQ(guiCheckVmModified(), 0);
    // Unloading also empties the model's entry in the kernel path table.
    EXPECT_EQ(GetKernelPath(7, 0), L"");
    EXPECT_EQ(guiVmUnload(), 0) << "nothing left to unload";

    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    EXPECT_EQ(guiVmAllUnload(), 0);
    EXPECT_FALSE(MachineModelLoaded());
}

TEST_F(MachineModelExportsTest, OlderFormatIsToldFromTheFirstLine) {
    // 1 is an answer and not a failure: the file can be read but does not begin with an MSFVER
    // line. Failures are negative, as the next test shows.
    EXPECT_EQ(guiCheckMsfFileVer(WriteFile("old.msf", "COMP_START\nCOMP_ID 1\n").c_str()), 1);
    EXPECT_EQ(guiCheckMsfFileVer(WriteFile("new.msfx", "MSFVER 2.0\n").c_str()), 0);
}

// A file that is not there: the version query and the load each post -1992 with the path as the word and
// their own origin; no model stays loaded.
TEST_F(MachineModelExportsTest, MissingFilePostsItsPathAndLeavesNoModel) {
    // The suffix is added to the path of a file just written, so the folder exists and only the
    // file itself is absent.
    const std::wstring missing = WriteFile("x", "") + L"-absent.msfx";
    const long version = guiCheckMsfFileVer(missing.c_str());
    EXPECT_LT(version, 0);
    // A good model is loaded first so that the failing load has something to lose: the old model,
    // its path and the current component must all be gone afterwards.
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    const long load = guiVmLoad(missing.c_str());
    EXPECT_LT(load, 0);
    EXPECT_FALSE(MachineModelLoaded()) << "the old model went first";
    EXPECT_EQ(GetKernelPath(7, 0), L"");
    EXPECT_EQ(guiGetCurVmCompID(), -1);
    const std::vector<Posted> posted = Messages(-1992);
    // One message comes from the version query and one from the failed load, in that order. The
    // good load between them posts none with this code.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].origin, 0x4000166);
    EXPECT_EQ(posted[0].word, missing);
    EXPECT_EQ(posted[1].origin, 0x2000166);
    EXPECT_EQ(posted[1].word, missing);
}

TEST_F(MachineModelExportsTest, LoadWithoutPathNeedsAMachineDefinition) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    // The file name is settled before the old model is dropped, so this failure keeps the model. A
    // path to an absent file, as in the test above, loses it.
    EXPECT_EQ(guiVmLoad(nullptr), -1004);
    EXPECT_TRUE(MachineModelLoaded()) << "nothing is unloaded when no file can be named";
    const std::vector<Posted> posted = Messages(-1992);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].origin, 0x2000166);
}

// A model with an axis that moves nothing and a component whose shape file is missing: the check's
// entries become the kernel's list in order, with the place of each as the detail, counted by level.
TEST_F(MachineModelExportsTest, ErrorCheckBuildsTheListInOrder) {
    const std::string text =
        "MSFVER 2.0\n"
        "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE STL missing.stl\nCOMP_END\n"
        "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_LIMIT ON 0 0.00001\nAXIS_END\n";
    // The load succeeds even though the shape file is missing; such defects are reported by the
    // check and do not stop the load.
    ASSERT_GE(guiVmLoad(WriteFile("check.msfx", text).c_str()), 0);
    // The list is emptied first, so the six entries counted below can only come from the check
    // itself.
    EXPECT_EQ(guiClearVmErrList(), 0);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    const long count = guiVmErrCheck();
    ASSERT_EQ(count, 6);
    EXPECT_EQ(guiGetVmErrListCount(0), 6);
    // The argument filters by level: 1 counts warnings, 2 counts errors, and both 0 and 7 count
    // everything, here 3 + 3 = 6.
    EXPECT_EQ(guiGetVmErrListCount(7), 6);
    // The kernel defines -22007, -22005 and -22006 as errors, -22502..-22504 as warnings.
    EXPECT_EQ(guiGetVmErrListCount(2), 3);
    EXPECT_EQ(guiGetVmErrListCount(1), 3);

    // The expected entries in list order. A null detail marks a row whose full text is not fixed
    // here; for it only the leading " ==> " is checked.
    struct Row {
        long code;
        int level;
        const wchar_t* detail;
    } rows[] = {{-22502, 1, L" ==> AxisNo : 1"},
                {-22503, 1, L""},
                {-22007, 2, nullptr},
                {-22504, 1, nullptr},
                {-22005, 2, L""},
                {-22006, 2, L""}};
    // The list is walked in two ways at once, by index and by the next links, and both must reach
    // the same node at each step. After the sixth entry the link must be null.
    const tagGUIVmErrCheckMess* walk = guiGetVmErrList(0);
    for (long i = 0; i < 6; ++i) {
        const tagGUIVmErrCheckMess* m = guiGetVmErrList(i);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(m, walk) << "the links follow the list";
        EXPECT_EQ(m->code, rows[i].code) << i;
        EXPECT_EQ(m->level, rows[i].level) << i;
        if (rows[i].detail != nullptr)
            EXPECT_STREQ(m->detail, rows[i].detail) << i;
        else
            EXPECT_EQ(std::wstring(m->detail).rfind(L" ==> ", 0), 0u) << "a component's place: " << i;
        EXPECT_NE(m->text[0], L'\0') << i;
        walk = m->next;
    }
    EXPECT_EQ(walk, nullptr);
    // Valid indices run from 0 to the count less one, so 6 is the first one past the end. It and a
    // negative index both give null.
    EXPECT_EQ(guiGetVmErrList(6), nullptr);
    EXPECT_EQ(guiGetVmErrList(-1), nullptr);

    EXPECT_EQ(guiClearVmErrList(), 0);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    EXPECT_EQ(guiGetVmErrListCount(2), 0);
    EXPECT_EQ(guiGetVmErrList(0), nullptr);
    // Unloading drops the list too.
    ASSERT_EQ(guiVmErrCheck(), 6);
    guiVmUnload();
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
}

TEST_F(MachineModelExportsTest, StationsNeedAToolChannel) {
    // The first argument decides the refusal: -1 and 12 are turned down whichever second argument
    // goes with them, while 0 is accepted.
    EXPECT_EQ(guiInitStationVm(-1, 0), -1);
    EXPECT_EQ(guiInitStationVm(12, 1), -1);
    EXPECT_EQ(guiInitStationVm(0, 1), 0) << "nothing mounted: nothing to attach";
}

// The moved-by-hand mark: set by the first move by hand, the posture before it taken back once.
TEST_F(MachineModelExportsTest, ManualMoveWithoutAModelNothingIsMarked) {
    EXPECT_EQ(guiVmIsManualMoved(), -1);
    EXPECT_EQ(guiLoadVmAxisVal(), -1);
    // Setting the mark without a model has no effect that can be read: the answer stays -1 and
    // does not become 1.
    guiVmSetManualMoved(1);
    EXPECT_EQ(guiVmIsManualMoved(), -1);
}

TEST_F(MachineModelExportsTest, ManualMoveLoadTakesBackThePostureBeforeTheFirstMoveOnce) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0) << "a fresh model was not moved";
    const double before = ModelAxis(0);

    double axes[kVmAxes] = {};
    // The values are absolute positions, not steps. The second move to before + 40 ends exactly
    // there and not at before + 65.
    axes[0] = before + 25.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
    axes[0] = before + 40.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before + 40.0);

    // The posture before the first move comes back, not the one between the moves.
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before);
    // The kernel's target is taken back together with the model, so both hold the same posture
    // again.
    EXPECT_DOUBLE_EQ(GetKernelMachineModel().target[0], before);

    // A second call only moves the model to what it already has.
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(0), before);
}

// A move by hand to values the model refuses (no number, infinite) moves nothing and leaves the
// kernel's axis table and the moved-by-hand mark as they were.
TEST_F(MachineModelExportsTest, ManualMoveTheModelRefusesLeavesTheAxisTable) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    double axes[kVmAxes] = {};
    axes[0] = ModelAxis(0) + 25.0;
    const double spec[kVmSpecAxes] = {};
    // Not a number, plus infinity and minus infinity are each tried once in an ordinary axis and
    // once in a spec axis.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(bad);
        for (const bool inSpec : {false, true}) {
            // The mark is cleared before the valid move, which sets it, and again after it, so a
            // mark found at the end could only come from the refused move.
            guiVmSetManualMoved(0);
            ASSERT_EQ(guiSetVmAxisVal(axes, spec, 0), 0);
            guiVmSetManualMoved(0);
            // A reference to the live table, while the two vectors below are copies. The later
            // comparisons therefore set the present state against the one before the refused move.
            const KernelMachineModel& m = GetKernelMachineModel();
            const std::vector<double> values(std::begin(m.values), std::end(m.values));
            const std::vector<double> specValues(std::begin(m.specValues), std::end(m.specValues));
            double wrong[kVmAxes], wrongSpec[kVmSpecAxes];
            std::copy(std::begin(axes), std::end(axes), wrong);
            std::copy(std::begin(spec), std::end(spec), wrongSpec);
            // Axis 0 gets a good new value alongside the bad one elsewhere. It must not move
            // either: a single bad value refuses the whole set.
            wrong[0] = ModelAxis(0) + 10.0;
            (inSpec ? wrongSpec[0] : wrong[2]) = bad;
            // The result is 0 even though the move is refused, so a caller cannot learn of the
            // refusal from it.
            EXPECT_EQ(guiSetVmAxisVal(wrong, wrongSpec, 0), 0);
            EXPECT_EQ(std::vector<double>(std::begin(m.values), std::end(m.values)), values) << inSpec;
            EXPECT_EQ(std::vector<double>(std::begin(m.specValues), std::end(m.specValues)), specValues)
                << inSpec;
            EXPECT_DOUBLE_EQ(ModelAxis(0), axes[0]) << inSpec;
            EXPECT_EQ(guiVmIsManualMoved(), 0) << inSpec;
        }
    }
}

TEST_F(MachineModelExportsTest, ManualMoveClearedMarkKeepsTheMovedPosture) {
    ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    const double before = ModelAxis(1);
    double axes[kVmAxes] = {};
    axes[1] = before - 10.0;
    ASSERT_EQ(guiSetVmAxisVal(axes, nullptr, 0), 0);
    // Clearing the mark makes the present posture the accepted one. The load below still returns 0
    // but leaves the axis at before - 10.
    guiVmSetManualMoved(0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    EXPECT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_DOUBLE_EQ(ModelAxis(1), before - 10.0) << "with the mark cleared there is nothing to take back";
    // The mark can also be set directly, with no move at all.
    guiVmSetManualMoved(1);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
}

} // namespace
