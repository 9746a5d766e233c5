#include "MachineFileTestSupport.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/RunControl.h"

#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "platform/FileSystem.h"

#include <filesystem>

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

// Library paths are taken relative to the machine file's folder, also when the machine file is
// named without one (it lies in the current folder).
TEST_F(MachineFileTest, LibrariesBesideAMachineNamedWithoutItsFolder) {
    WriteFile("lib9000.nc", "O9000\nM99\n");
    WriteFile("machine.mch", MillWith("MACLIB lib9000.nc\nINDEXHEAD_LIB heads.lib", "RAPIDRATE"));
    const std::filesystem::path library = std::filesystem::weakly_canonical(m_dir / "lib9000.nc");
    const std::filesystem::path heads = std::filesystem::weakly_canonical(m_dir / "heads.lib");
    // Back to the folder the tests started in, also when an assertion leaves early.
    struct CurrentFolder {
        std::filesystem::path before = std::filesystem::current_path();
        ~CurrentFolder() { std::filesystem::current_path(before); }
    } restore;
    std::filesystem::current_path(m_dir);
    for (const wchar_t* name : {L"machine.mch", L"./machine.mch"}) {
        SCOPED_TRACE(platform::NativePath(name));
        EXPECT_EQ(LoadMachineFile(name), 0) << GetNcMachineFileReader().lineCounter;
        ASSERT_EQ(GetNcTextBuffer().maclibPaths.size(), 1u);
        EXPECT_EQ(platform::NativePath(GetNcTextBuffer().maclibPaths[0].c_str()), library.string());
        EXPECT_EQ(platform::NativePath(GetNcMachineSettings().indexHeadLibrary.c_str()), heads.string());
    }
}

// An OSP machine: each MODIN run starts from its block's arguments, or, with CALLMODALBYREF on,
// from the locals the last run left.
TEST_F(MachineFileTest, ModalCallByReferenceKeepsTheLocalsOfTheLastRun) {
    const std::string base = "MACHINE osp_mill\nMACRO OSP7000\n"
                             "ADDRESS G3.1M3.0X5.4Y5.4Z5.4F5.3N5.0O4.0P5.3Q4.0%/\n"
                             "X_AXIS X 1 +GX\nY_AXIS Y 2 +GY\nZ_AXIS Z 3 +GZ\n"
                             "RAPID_MOVE G00\nCUTTING_MOVE G01\nREWIND_STOP M30\nPROGRAM_NUMBER O\n";
    const std::string program = "VC1=0\nMODIN OA PA=2\nG01 X1. F100\nG01 X2.\nG01 X3.\nMODOUT\nM30\n"
                                "OA\nVC1=VC1+PA\nPA=PA+1\nRTS\n";
    const struct {
        const char* line;
        double vc1;
    } cases[] = {
        {"", 2 + 2 + 2},
        {"CALLMODALBYREF 0\n", 2 + 2 + 2},
        {"CALLMODALBYREF 1\n", 2 + 3 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Load(base + c.line), 0) << GetNcMachineFileReader().lineCounter;
        ASSERT_EQ(LoadNcProgram(WriteFile("modin.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
        contexec();
        vardats v;
        ASSERT_NE(GetActiveCnc(), nullptr);
        ASSERT_TRUE(GetActiveCnc()->GetVariableForDisplay(&v, 1));
        EXPECT_DOUBLE_EQ(v.value, c.vc1);
    }
}
