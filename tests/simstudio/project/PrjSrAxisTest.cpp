/*
 * Checks how work coordinates, axis positions and the old tool start point travel between a fake
 * kernel and a project file. SaveBody writes the kernel's state through a manager and returns the
 * text without its header; Load puts the given bytes into a scratch file and reads them into a
 * kernel. Round trips therefore put kHeader21 in front of the saved body again. Files with the old
 * header use other keywords, and the start point in them waits for ApplyPending, which is why Load
 * hands back the manager.
 */
#include "ProjectFiles.h"

#include "simstudio/project/PrjSrAxis.h"

#include <gtest/gtest.h>

namespace {

using prjtest::Body;
using prjtest::kHeader21;
using testfiles::ScratchDir;
using testfiles::WriteBytes;

const std::string kSrAxisOldHeader = "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n";

// Each value brings its own leading blank, so the result can be appended directly to a keyword or
// a number: Zeros(2) gives " 0.0000 0.0000".
std::string Zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 0.0000";
    return s;
}

class PrjSrAxisTest : public ::testing::Test {
protected:
    std::string SaveBody(FakeKernel& k) {
        const auto path = dir.Path("axis.prjx");
        CQxPrjSerializeManager manager(&k.api);
        EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), 0);
        return Body(path);
    }
    // The manager is built on the address of k.api, so the kernel passed in has to outlive the
    // returned object.
    std::unique_ptr<CQxPrjSerializeManager> Load(FakeKernel& k, const std::string& bytes,
                                                 int32_t expected = 0) {
        const auto path = dir.Path("in.prjx");
        WriteBytes(path, bytes);
        auto manager = std::make_unique<CQxPrjSerializeManager>(&k.api);
        EXPECT_EQ(manager->Load(path.wstring(), false), expected);
        return manager;
    }

    ScratchDir dir;
    FakeKernel kernel;
};

TEST_F(PrjSrAxisTest, WorkCoordinateWritesItsFourLines) {
    // One non-zero offset is enough for the whole group: all nine .W5SV values follow, then the
    // .W5SF and .W5SA lines as zeros. Record 3 has no offsets and gets no header.
    kernel.workCoords[2].offsetOld[0] = 100.0;
    const std::string body = SaveBody(kernel);
    const std::string expected = ".setting.WORK5SYS[0] 2 316 G54\r\n.W5SV 100.0000" + Zeros(8) +
                                 "\r\n.W5SF 0" + Zeros(9) + "\r\n.W5SA 0" + Zeros(9) + "\r\n";
    EXPECT_NE(body.find(expected), std::string::npos) << body;
    EXPECT_EQ(body.find(".setting.WORK5SYS[0] 3 "), std::string::npos);
    EXPECT_EQ(body.find(".W5OFFSET"), std::string::npos) << "no machine-model axes";
}

TEST_F(PrjSrAxisTest, AllZeroCoordinatesWriteNoLines) {
    kernel.workCoords[5].offset[3] = 7.0; // only the fifteen-axis offsets, without machine-model axes
    // A fixture code alone does not make a record worth writing while its offsets are zero.
    kernel.workCoords[6].fixtureCode = 1;
    const std::string body = SaveBody(kernel);
    for (const char* word : {".setting.WORK5SYS", ".W5SV", ".W5SF", ".W5SA", ".W5OFFSET"})
        EXPECT_EQ(body.find(word), std::string::npos) << word << "\n" << body;
    EXPECT_NE(body.find(".setting.initial_tool_fromM 0\r\n"), std::string::npos) << "always written";
}

TEST_F(PrjSrAxisTest, FifteenAxisOffsetsWithMachineModelAxes) {
    kernel.vmActAxis = 1;
    // Entry 0 goes out as fifteen zeros whatever the kernel holds, so this 5.0 must show up
    // neither in the text nor after the reload.
    kernel.workCoords[0].offset[0] = 5.0;
    kernel.workCoords[9].offset[14] = -2.5;
    const std::string body = SaveBody(kernel);
    EXPECT_NE(body.find(".W5OFFSET 0" + Zeros(15) + "\r\n"), std::string::npos) << "entry 0 as zeros\n"
                                                                                << body;
    EXPECT_NE(body.find(".W5OFFSET 9" + Zeros(14) + " -2.5000\r\n"), std::string::npos) << body;
    FakeKernel fresh;
    fresh.workCoords[9].offset[14] = 1.0;
    Load(fresh, kHeader21 + body.substr(0, body.size()));
    EXPECT_EQ(fresh.workCoords[9].offset[14], -2.5);
    EXPECT_EQ(fresh.workCoords[0].offset[0], 0.0);
}

// An index moves up by 252 when its name is the matching one: 56 with G54.2P01 goes to 308, 63
// with G54.2P08 to 315. With 57 and G54.2P01 index and name disagree, and lower case does not
// match either, so both keep their plain index. The table has 316 records, 0 to 315, so 400 and -3
// address none.
TEST_F(PrjSrAxisTest, HeaderIndexAndNameDecideTheRecord) {
    const struct {
        const char* line;
        int32_t record; // -1: no record changes
        const wchar_t* name;
    } cases[] = {
        {".setting.WORK5SYS[0] 56 316 G54.2P01", 308, L"G54.2P01"},
        {".setting.WORK5SYS[0] 63 316 G54.2P08", 315, L"G54.2P08"},
        {".setting.WORK5SYS[0] 57 316 G54.2P01", 57, L"G54.2P01"},
        {".setting.WORK5SYS[0] 56 316 g54.2p01", 56, L"g54.2p01"},
        {".setting.WORK5SYS[0] 12 316 \"A B\"", 12, L"A B"},
        {".setting.WORK5SYS[0] 400 316 Far", -1, nullptr},
        {".setting.WORK5SYS[0] -3 316 Neg", -1, nullptr},
        {".setting.WORK5SYS[0] 12 316", 12, L""}, // a record without a name
        {".setting.WORK5SYS[0] 12", -1, nullptr},
    };
    for (const auto& c : cases) {
        FakeKernel k;
        const std::vector<FakeKernel::WorkCoord> before = k.workCoords;
        Load(k, kHeader21 + c.line + "\r\n.W5SV 1 2 3 4 5 6 7 8 9\r\n");
        for (int32_t i = 0; i < 316; ++i) {
            // The ninth .W5SV value is the marker: 9 in offsetOld[8] shows which record received
            // the line.
            const bool changed =
                k.workCoords[static_cast<size_t>(i)].name != before[static_cast<size_t>(i)].name ||
                k.workCoords[static_cast<size_t>(i)].offsetOld[8] != 0.0;
            if (i == c.record) {
                EXPECT_EQ(k.workCoords[static_cast<size_t>(i)].name, c.name) << c.line;
                EXPECT_EQ(k.workCoords[static_cast<size_t>(i)].offsetOld[8], 9.0) << c.line;
            } else if (i != 0) { // a header line that is ignored leaves its sub-lines on record 0
                EXPECT_FALSE(changed) << c.line << " changed record " << i;
            }
        }
    }
}

// A line with too few values is dropped whole: the 1 of ".W5SV 1 2" does not replace the 3.0. Load
// expects the result 0 by default, so this is no error either.
TEST_F(PrjSrAxisTest, ShortLinesAreIgnored) {
    kernel.workCoords[4].offsetOld[0] = 3.0;
    kernel.workCoords[4].fixtureOffset[0] = 4.0;
    Load(kernel,
         kHeader21 + ".setting.WORK5SYS[0] 4 316 G57\r\n.W5SV 1 2\r\n.W5SF 1 2 3\r\n.W5OFFSET 4 1\r\n");
    EXPECT_EQ(kernel.workCoords[4].offsetOld[0], 3.0);
    EXPECT_EQ(kernel.workCoords[4].fixtureOffset[0], 4.0);
}

// An old start point is turned into axis positions through guiSetInitAxis, unless the file gives
// an axis position as well, which then stands. The tool M code 6 leads to the kernel's convert
// call instead.
TEST_F(PrjSrAxisTest, OldFilesConvertAfterTheLoad) {
    const struct {
        const char* what;
        std::string body;
        bool initAxis;
        bool convert;
    } cases[] = {
        {"old start point", ".setting.initial_tool_pos.x 12.5\r\n", true, false},
        {"old start point beside an axis position",
         ".setting.initial_tool_pos.x 12.5\r\n.setting.initial_axis1 3\r\n", false, false},
        {"tool M code", ".setting.initial_tool_fromM 6\r\n", false, true},
        {"old table entry 56",
         ".setting.work5xsys56.worksysname G54.2P01\r\n.setting.work5xsys56.dBaseFx 7\r\n", false, false},
    };
    for (const auto& c : cases) {
        FakeKernel k;
        auto manager = Load(k, kSrAxisOldHeader + c.body);
        auto* axis = manager->Serializer(2);
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->ApplyPending(), 0);
        EXPECT_EQ(k.CountCalls("guiSetInitAxis"), c.initAxis ? 1u : 0u) << c.what;
        EXPECT_EQ(k.convertCalls, c.convert ? 1 : 0) << c.what;
        if (c.initAxis) {
            EXPECT_EQ(k.initXyz.x, 12.5);
        }
        axis->ApplyPending();
        EXPECT_LE(k.CountCalls("guiSetInitAxis"), 1u) << "a second call does nothing";
    }
    FakeKernel k;
    // Old files carry the index inside the keyword. Entry 56 goes to record 308, again 56 + 252,
    // even with a name like Pal, whereas in the newer header lines the name has to match; entry 3
    // stays at 3.
    Load(k, kSrAxisOldHeader + ".setting.work5xsys56.worksysname Pal\r\n.setting.work5xsys56.dBaseFx 7\r\n"
                         ".setting.work5xsys56.a 9\r\n.setting.work5xsys3.w 2\r\n");
    EXPECT_EQ(k.workCoords[308].name, L"Pal");
    EXPECT_EQ(k.workCoords[308].fixtureOffset[0], 7.0);
    // The letters pick a place among the nine offsets: a is index 3, w is index 8.
    EXPECT_EQ(k.workCoords[308].offsetOld[3], 9.0);
    EXPECT_EQ(k.workCoords[3].offsetOld[8], 2.0);
}

TEST_F(PrjSrAxisTest, AxisValuesRoundTripAndZeroKeepsTheKernelValue) {
    kernel.axisCenter[6] = 1e-11; // A x: too small to apply
    kernel.axisCenter[0] = 4.0;   // A y
    // Six decimals leave nothing of this value but its sign. The text "-0.000000" differs from
    // "0.000000", so the line is written all the same.
    kernel.axisPositions[2][3] = -0.0000004;
    kernel.axisPositions[14][0] = 250.0;
    kernel.initialToolFromM = 6;
    const std::string body = SaveBody(kernel);
    EXPECT_NE(body.find(".setting.referenc3_axis3 -0.000000\r\n"), std::string::npos) << body;
    // Keywords count axes from 1 and the array from 0, so axisPositions[14] is axis 15.
    EXPECT_NE(body.find(".setting.initial_axis15 250.000000\r\n"), std::string::npos);
    EXPECT_NE(body.find(".setting.a_axis_0p.y 4.000000\r\n"), std::string::npos);
    FakeKernel fresh;
    fresh.axisPositions[0][0] = 9.0;
    fresh.axisCenter[6] = 3.0;
    Load(fresh, kHeader21 + body);
    EXPECT_EQ(fresh.axisPositions[14][0], 250.0);
    EXPECT_EQ(fresh.axisPositions[0][0], 9.0) << "no line: the kernel's value stays";
    EXPECT_EQ(fresh.axisCenter[0], 4.0);
    EXPECT_EQ(fresh.axisCenter[6], 3.0) << "A x was not written: the kernel's value stays";
    EXPECT_EQ(fresh.initialToolFromM, 6);
}

// A header line of a record without a name ends after the table size; its offsets still belong to
// that record, not to the one addressed before it.
TEST_F(PrjSrAxisTest, RecordWithoutANameKeepsItsOffsets) {
    kernel.workCoords[2].offsetOld[0] = 100.0;
    kernel.workCoords[7].name.clear();
    kernel.workCoords[7].offsetOld[1] = 7.5;
    kernel.workCoords[7].fixtureCode = 3;
    kernel.workCoords[7].fixtureOffset[2] = -2.25;
    const std::string body = SaveBody(kernel);
    // The blank before the line end is where the name would stand.
    EXPECT_NE(body.find(".setting.WORK5SYS[0] 7 316 \r\n.W5SV 0.0000 7.5000"), std::string::npos) << body;
    FakeKernel fresh;
    Load(fresh, kHeader21 + body);
    EXPECT_EQ(fresh.workCoords[2].offsetOld[0], 100.0);
    EXPECT_EQ(fresh.workCoords[2].offsetOld[1], 0.0);
    EXPECT_EQ(fresh.workCoords[2].fixtureCode, 0);
    EXPECT_EQ(fresh.workCoords[2].name, L"G54");
    EXPECT_EQ(fresh.workCoords[7].name, L"");
    EXPECT_EQ(fresh.workCoords[7].offsetOld[1], 7.5);
    EXPECT_EQ(fresh.workCoords[7].fixtureCode, 3);
    EXPECT_EQ(fresh.workCoords[7].fixtureOffset[2], -2.25);
}

TEST_F(PrjSrAxisTest, HeaderWithoutItsTableSizeTakesNoOtherRecordsLines) {
    // A header line that gives only its index, readable or not, addresses no
    // record: its sub-lines must not land on the record of the header before it.
    const char* const headers[] = {".setting.WORK5SYS[0] 7", ".setting.WORK5SYS[0] x"};
    for (const char* header : headers) {
        FakeKernel fresh;
        // The stray values differ from what record 2 holds, so a misplaced line would show:
        // offsetOld[0] would turn from 100 to 5, offsetOld[1] from 0 to 6 and the fixture code
        // from 0 to 4.
        Load(fresh, kHeader21 + ".setting.WORK5SYS[0] 2 316 G54\r\n.W5SV 100.0000" + Zeros(8) +
                        "\r\n.W5SF 0 1.0000" + Zeros(8) + "\r\n" + header + "\r\n.W5SV 5.0000 6.0000" +
                        Zeros(7) + "\r\n.W5SF 4 9.0000" + Zeros(8) + "\r\n");
        EXPECT_EQ(fresh.workCoords[2].offsetOld[0], 100.0) << header;
        EXPECT_EQ(fresh.workCoords[2].offsetOld[1], 0.0) << header;
        EXPECT_EQ(fresh.workCoords[2].fixtureCode, 0) << header;
        EXPECT_EQ(fresh.workCoords[2].fixtureOffset[0], 1.0) << header;
        EXPECT_EQ(fresh.workCoords[7].offsetOld[0], 0.0) << header;
        EXPECT_EQ(fresh.workCoords[7].fixtureCode, 0) << header;
        // G59 is the name record 7 has in a new fake kernel, so the header line did not even clear
        // it.
        EXPECT_EQ(fresh.workCoords[7].name, L"G59") << header;
    }
}

} // namespace
