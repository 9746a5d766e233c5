#include "MachineFileTestSupport.h"

#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"

// The machine file's replacement pairs and macro libraries act on the program text store.
TEST_F(MachineFileTest, PairsApplyAndLibrariesAppendUntilTheNextRead) {
    WriteFile("lib9000.nc", "O9000\nG65 P9001\nM99\n");
    const std::string machine =
        MillWith("DNCWORD_REGEX \"G(\\\\d)0 \" \"G0$1 \"\nMACLIB lib9000.nc HIDE", "RAPIDRATE");
    ASSERT_EQ(Load(machine), 0) << GetNcMachineFileReader().lineCounter;
    ASSERT_EQ(GetNcTextBuffer().maclibPaths.size(), 1u);
    EXPECT_EQ(GetNcTextBuffer().regions[0].show, 0);

    const std::wstring program = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/nc/O1000.nc");
    ASSERT_EQ(LoadNcProgram(program), 0);
    const std::wstring text = MainText();
    // G90 and G40 are followed by a blank; G80 ends its line.
    EXPECT_NE(text.find(L"N10 G09 G54 G17 G04 G49 G80\n"), std::wstring::npos);

    ASSERT_EQ(BuildProgramIndex(), 0);
    EXPECT_EQ(GetNcTextBuffer().macroLibsAppended, 1);
    const NcTextBuffer& b = GetNcTextBuffer();
    const std::wstring all(b.Data() + 1, b.Data() + b.textEnd);
    EXPECT_NE(all.find(L"O9000"), std::wstring::npos);

    ASSERT_EQ(Load(Mill()), 0);
    EXPECT_EQ(GetNcTextBuffer().macroLibsAppended, 0);
    EXPECT_TRUE(GetNcTextBuffer().maclibPaths.empty());
    const std::wstring after(b.Data() + 1, b.Data() + b.textEnd);
    EXPECT_EQ(after.find(L"O9000"), std::wstring::npos);
    EXPECT_EQ(after, text);
}

// A library name that names no file, a folder included, fails its line and adds no library.
TEST_F(MachineFileTest, MissingLibraryFailsItsLine) {
    std::filesystem::create_directory(m_dir / "libs");
    for (const char* line : {"MACLIB no such.nc SHOW", "MACLIB libs", "MACLIB SHOW"}) {
        SCOPED_TRACE(line);
        const std::string machine = MillWith(line);
        EXPECT_EQ(Load(machine), -3);
        EXPECT_EQ(GetNcMachineFileReader().lineCounter, LineOf(machine, "MACLIB"));
        EXPECT_TRUE(GetNcTextBuffer().maclibPaths.empty());
    }
}
