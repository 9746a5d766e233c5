#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include "cutsolid/sltypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the controller classes: objects are live for the ids that have a class.
struct RecordingCnc : CNC {
    std::vector<const char*>* calls;
    explicit RecordingCnc(std::vector<const char*>* c) : calls(c) { Valid = 1; }
    void InitDialect() override { calls->push_back("InitDialect"); }
    void ResetDialect() override { calls->push_back("ResetDialect"); }
    void EndSubprogram(NcAddressGroup*, NcCommandDef*) override { calls->push_back("EndSubprogram"); }
    void AfterEndSubprogram() override { calls->push_back("AfterEndSubprogram"); }
    bool AllowsCompStart() override { return false; }
    bool IsOspFamily() override { return true; }
};

std::vector<const char*> g_calls;

bool HasClass(int id) {
    return id == 1 || id == 6 || (id >= 14 && id <= 18) || id == 20 || id == 21 || id == 26 || id == 27 ||
           id == 29 || id == 30 || id == 31;
}

CNC* TestFactory(int id) {
    return HasClass(id) ? new RecordingCnc(&g_calls) : nullptr;
}

std::vector<uint64_t> g_events;

int64_t RecordingEvaluator(uint64_t event, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    g_events.push_back(event);
    return 0;
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCncFactory(&TestFactory);
        SetTempEnvFlag(1, 0);
        g_calls.clear();
        g_events.clear();
    }
    void TearDown() override {
        SetCncFactory(nullptr);
        SetTempEnvFlag(1, 0);
        SelectDefaultController();
    }
    static void Select(const wchar_t* name) { SelectController(FindControllerRow(name), {}); }
};

} // namespace

TEST(ControllerTable, NamesAreExactAndAliasesShareIds) {
    EXPECT_EQ(FindControllerRow(L"FANUC_CNC"), 0);
    EXPECT_EQ(FindControllerRow(L"fanuc_cnc"), -1);
    EXPECT_EQ(FindControllerRow(L"OSP_M"), 55);
    EXPECT_EQ(ControllerTable[FindControllerRow(L"osp5000L")].id, 16);
    EXPECT_EQ(ControllerTable[FindControllerRow(L"F_18M")].evaluator, &Fanuc16mEvaluator);
    EXPECT_EQ(ControllerTable[kControllerRowCount].name, nullptr);
    for (int i = 0; i < kControllerRowCount; ++i)
        EXPECT_TRUE(ControllerTable[i].evaluator != nullptr || HasClass(ControllerTable[i].id)) << i;
}

TEST_F(SelectionTest, ObjectOrEvaluatorByClassAndPreference) {
    Select(L"FANUC_CNC");
    EXPECT_NE(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetControllerSelection().installedEvaluator, nullptr);
    EXPECT_EQ(GetControllerSelection().holder->hasObject, 1);

    SetTempEnvFlag(1, 1);
    Select(L"FANUC_CNC");
    EXPECT_EQ(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetControllerSelection().installedEvaluator, &FanucCncEvaluator);

    for (int preference : {0, 1}) {
        SetTempEnvFlag(1, preference);
        Select(L"FANUC_16M");
        EXPECT_EQ(GetActiveCnc(), nullptr);
        EXPECT_EQ(GetControllerSelection().installedEvaluator, &Fanuc16mEvaluator);
        EXPECT_EQ(GetControllerSelection().controllerId, 2);
        Select(L"OSP7000");
        EXPECT_NE(GetActiveCnc(), nullptr);
        EXPECT_EQ(GetControllerSelection().installedEvaluator, nullptr);
        EXPECT_EQ(GetControllerSelection().controllerId, 15);
    }
}

TEST_F(SelectionTest, NeitherObjectNorEvaluatorFallsBackToFanuc) {
    SetCncFactory([](int) -> CNC* { return nullptr; });
    Select(L"OSP_M");
    EXPECT_EQ(GetControllerSelection().installedEvaluator, &FanucCncEvaluator);
    EXPECT_EQ(GetControllerSelection().controllerId, 1);
    EXPECT_EQ(GetMacroArguments().scheme, 1);
}

TEST_F(SelectionTest, OptionsReachTheObjectAndDefaultDropsThem) {
    SelectController(FindControllerRow(L"OSP7000"), {L"MEMORY_B"});
    ASSERT_NE(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetActiveCnc()->Options, std::vector<std::wstring>{L"MEMORY_B"});
    SelectDefaultController();
    ASSERT_NE(GetActiveCnc(), nullptr);
    EXPECT_TRUE(GetActiveCnc()->Options.empty());
}

TEST_F(SelectionTest, HooksGoToTheEvaluatorWithZeroExtendedEvents) {
    SetTempEnvFlag(1, 1);
    Select(L"FANUC_CNC");
    auto& selection = GetControllerSelection();
    selection.installedEvaluator = &RecordingEvaluator;
    CncResetDialect();
    CncInitDialect();
    CncEndSubprogram(nullptr, nullptr);
    CncCallMacroProgram(6067, nullptr, nullptr);
    EXPECT_EQ(g_events, (std::vector<uint64_t>{0x00000000FFFFFFFFull, 1, 6060, 6067}));
    EXPECT_TRUE(CncAllowsCompStart());
    EXPECT_FALSE(CncSequenceMode());
    selection.controllerId = 15;
    EXPECT_TRUE(CncSequenceMode());
}

TEST_F(SelectionTest, HooksGoToALiveObjectOnly) {
    Select(L"FANUC_CNC");
    CNC* cnc = GetActiveCnc();
    ASSERT_NE(cnc, nullptr);
    cnc->CallFrames.push_back(L"O1000");
    CncResetDialect();
    CncEndSubprogram(nullptr, nullptr);
    EXPECT_EQ(g_calls, (std::vector<const char*>{"ResetDialect", "EndSubprogram", "AfterEndSubprogram"}));
    EXPECT_EQ(cnc->CallFrames, std::vector<std::wstring>{L"main"});
    // ERRCHK_ARCMOT decides whether the object is asked.
    machineSwitches[52] = 0;
    EXPECT_TRUE(CncAllowsCompStart());
    machineSwitches[52] = 1;
    EXPECT_FALSE(CncAllowsCompStart());
    cnc->Valid = 0;
    g_calls.clear();
    CncInitDialect();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(CncAllowsCompStart());
    EXPECT_TRUE(CncSequenceMode()); // asks the object whatever its flag
    machineSwitches[52] = 0;
}

TEST_F(SelectionTest, TermDialectEmptiesTheLetterScalesAlways) {
    SetTempEnvFlag(1, 1);
    Select(L"FANUC_CNC");
    GetMacroArguments().letterScales[3] = 10.0;
    CncTermDialect();
    EXPECT_TRUE(GetMacroArguments().letterScales.empty());
    EXPECT_EQ(GetMacroArguments().scheme, 0);
}

TEST(MacroArguments, SchemesAndRestore) {
    CMacroArguments args;
    args.Configure(1);
    EXPECT_EQ(args.assignment['D' - 'A'].variable, 7);
    EXPECT_EQ(args.assignment['A' - 'A'].scale, 0.001);
    args.Configure(9);
    EXPECT_EQ(args.assignment['D' - 'A'].variable, 4);
    EXPECT_EQ(args.assignment['K' - 'A'].variable, 11);
    args.assignment['G' - 'A'] = {10, 1.0};
    args.RestoreLetterValue('G' - 'A');
    EXPECT_EQ(args.assignment['G' - 'A'].variable, 0);
    args.assignment[25].variable = 99;
    args.RestoreLetterValue(26); // out of range: nothing
    args.RestoreLetterValue(-1);
    EXPECT_EQ(args.assignment[25].variable, 99);
}

TEST(ChainTransforms, PointsGoThroughBThenAThenC) {
    auto translation = [](double x, double y, double z) {
        tagSLm4x4s t{};
        for (int i = 0; i < 4; ++i)
            t.m[i][i] = 1.0;
        t.m[3][0] = x, t.m[3][1] = y, t.m[3][2] = z;
        return t;
    };
    tagSLm4x4s scale{};
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2.0;
    scale.m[3][3] = 1.0;
    const tagSLm4x4s a = scale, b = translation(1, 0, 0), c = translation(0, 0, 5);
    tagSLm4x4s r{};
    ChainTransforms(&r, &a, &b, &c);
    // The origin: +1 in X (B), doubled (A), +5 in Z (C).
    EXPECT_DOUBLE_EQ(r.m[3][0], 2.0);
    EXPECT_DOUBLE_EQ(r.m[3][2], 5.0);
    EXPECT_DOUBLE_EQ(r.m[0][0], 2.0);
}
