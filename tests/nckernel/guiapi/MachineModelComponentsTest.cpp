// Editing one component of the machine model from the component editor: its shape and its
// properties from text.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"

#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cwchar>
#include <memory>
#include <string>

namespace {

const std::wstring kSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
constexpr long kTable = 2;

class MachineModelComponentsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        ASSERT_GE(guiVmLoad(kSampleModel.c_str()), 0);
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    static tagVmComponents Component(long id) {
        tagVmComponents c{};
        EXPECT_EQ(vmlGetVmComp(GetKernelMachineModel().slot, id, &c), 0);
        return c;
    }
};

TEST_F(MachineModelComponentsTest, FlagsAreOffOnlyForATextBeginningWithZero) {
    const struct {
        const wchar_t* text;
        long kind;
        int16_t on;
    } cases[] = {{L"0", 23, 0}, {L"1", 23, 1}, {L"01", 23, 0}, {L"yes", 23, 1},
                 {L"0", 22, 0}, {L"7", 22, 1}, {L"1", 21, 1},  {L"0.5", 21, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << std::string(c.text, c.text + std::wcslen(c.text)));
        ASSERT_EQ(guiSetVmCompProperty(kTable, c.text, c.kind), 0);
        const tagVmComponents comp = Component(kTable);
        EXPECT_EQ(c.kind == 23 ? comp.show : (c.kind == 22 ? comp.colCheck : comp.transparent), c.on);
    }
}

TEST_F(MachineModelComponentsTest, OffsetNameAndRefusals) {
    ASSERT_EQ(guiSetVmCompProperty(kTable, L"12.5", 7), 0);
    EXPECT_EQ(Component(kTable).offset.y, 12.5);
    ASSERT_EQ(guiSetVmCompProperty(kTable, L"TABLE-2", 4), 0);
    EXPECT_EQ(std::wstring(Component(kTable).name), L"TABLE-2");
    EXPECT_EQ(guiSetVmCompProperty(kTable, nullptr, 23), -1);
    // Kinds the editor does not set are refused before the model is asked.
    for (const long kind : {0L, 3L, 12L, 20L, 24L})
        EXPECT_EQ(guiSetVmCompProperty(kTable, L"1", kind), -200) << kind;
    EXPECT_EQ(guiSetVmCompProperty(77, L"1", 23), -22003);
}

TEST_F(MachineModelComponentsTest, ShapeComesFromThePackAndAFailureNamesTheComponent) {
    const long slot = GetKernelMachineModel().slot;
    long type = 0;
    double sizes[13] = {};
    wchar_t path[260] = {};
    ASSERT_EQ(vmlGetCompShapeProperty(slot, kTable, &type, sizes, path), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = static_cast<int32_t>(type);
    for (int i = 0; i < 13; ++i)
        pack->dValue[i] = sizes[i];
    pack->dValue[0] = sizes[0] + 40;
    SetPackPathAt(*pack, 0, path);
    ASSERT_EQ(guiSetVmCompShape(kTable, pack.get()), 0);
    double after[13] = {};
    long typeAfter = 0;
    ASSERT_EQ(vmlGetCompShapeProperty(slot, kTable, &typeAfter, after, path), 0);
    EXPECT_EQ(typeAfter, type);
    EXPECT_EQ(after[0], sizes[0] + 40);

    EXPECT_EQ(guiSetVmCompShape(kTable, nullptr), -1);
    const long posted = GetMessageTotalCount();
    EXPECT_EQ(guiSetVmCompShape(77, pack.get()), -22003);
    EXPECT_EQ(GetMessageWordText(), L"Component ID 77");
    EXPECT_EQ(GetMessageTotalCount(), posted) << "the caller posts the message";
}

} // namespace
