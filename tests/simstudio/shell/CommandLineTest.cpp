#include "simstudio/shell/CommandLineInfo.h"

#include "nckernel/GuiPackParams.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

std::vector<int> SetFlags(const CCLInfo& info) {
    std::vector<int> flags;
    for (int i = 0; i < CCLInfo::kFlagCount; ++i)
        if (info.m_bFlag[i] && i != 18 && i != 56 && i != 57 && i != 63) flags.push_back(i);
    return flags;
}

CCLInfo Parse(std::vector<std::wstring> args, const std::wstring& start = L"/start") {
    CCLInfo info(start);
    info.ParseCommandLine(args);
    return info;
}

std::wstring Wide(const char16_t* text) {
    std::wstring out;
    for (; *text; ++text)
        out += static_cast<wchar_t>(*text);
    return out;
}

TEST(CommandLine, BatchInAnyCaseAndMark) {
    for (const auto& args : {std::vector<std::wstring>{L"-BATCH", L"t.bat"}, {L"/batch", L"t.bat"}}) {
        const CCLInfo info = Parse(args);
        EXPECT_EQ(info.m_szPath[0], L"/start/t.bat");
        EXPECT_EQ(SetFlags(info), (std::vector<int>{7, 8}));
        EXPECT_EQ(info.BatchWord(), 0x30000u);
    }
    // A value that begins with a slash is not an option.
    EXPECT_EQ(Parse({L"/batch", L"/x/t.bat"}).m_szPath[0], L"/x/t.bat");
    const CCLInfo negative = Parse({L"/prec", L"-5", L"/arc90tol", L"-0.5"});
    EXPECT_DOUBLE_EQ(negative.m_dValue[0], -5.0);
    EXPECT_DOUBLE_EQ(negative.m_dValue[2], -0.5);
    EXPECT_TRUE(negative.HeadlessProblem().find(L"unknown") == std::wstring::npos);
}

TEST(CommandLine, BracketedToolPathOverTwoArguments) {
    CCLInfo info = Parse({L"/fm_in_tp", L"(/a", L"b.tol)"});
    EXPECT_EQ(info.m_szPath[3], L"/a b.tol");
    EXPECT_EQ(SetFlags(info), (std::vector<int>{24, 44}));
    EXPECT_FALSE(info.m_bShowSplash);

    // One plain argument counts as complete at the hand-over; brackets stay as given.
    CCLInfo single = Parse({L"/fm_in", L"/p/x.prjx"});
    EXPECT_TRUE(SetFlags(single).empty());
    auto pack = std::make_unique<tagGUIPackParams>();
    single.FillKernelParamFields(*pack);
    EXPECT_EQ(pack->bFlag[45], 1);
    EXPECT_EQ(pack->bFlag[26], 1);
    EXPECT_EQ(Wide(pack->szPath[5]), L"/p/x.prjx");
}

TEST(CommandLine, DroppedValuesRunToTheNextOption) {
    const CCLInfo info = Parse({L"/rvl", L"x", L"y", L"z", L"/trace"});
    EXPECT_EQ(SetFlags(info), (std::vector<int>{15}));
    EXPECT_TRUE(info.m_szPath[5].empty());
}

TEST(CommandLine, HandOverPack) {
    CCLInfo info = Parse({L"/memsize", L"512", L"/prec", L"0.25", L"/appname", L"Shop", L"/kiv_%_"});
    auto pack = std::make_unique<tagGUIPackParams>();
    info.FillKernelParamFields(*pack);
    EXPECT_EQ(pack->lValue[8], 512);
    const std::int32_t header[8] = {2, 0, 4, 8, 14, 78, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pack->lValue[i], header[i]) << i;
    EXPECT_DOUBLE_EQ(pack->dValue[0], 0.25);
    EXPECT_EQ(Wide(pack->szText[1]), L"Shop");
    for (int flag : {18, 56, 57, 63, 5, 9})
        EXPECT_EQ(pack->bFlag[flag], 1) << flag;
    EXPECT_EQ(pack->bFlag[0], 0);
    EXPECT_EQ(info.ProductMode(), 16);
}

TEST(CommandLine, TextsAndNumbersAreCutOrZeroed) {
    CCLInfo info =
        Parse({L"/appname", std::wstring(300, L'a'), L"/memsize", L"99999999999", L"/igesmesh", L"12ab"});
    EXPECT_EQ(info.m_szText[1].size(), 255u);
    EXPECT_EQ(info.m_lValue[0], 0); // out of range: no wrapped value
    EXPECT_EQ(info.m_lValue[1], 12);
}

TEST(CommandLine, BareArgumentsNeedARegularProjectFile) {
    const auto dir = std::filesystem::temp_directory_path() / "cmdline_bare";
    std::filesystem::create_directories(dir);
    const auto project = dir / "p.prjx", other = dir / "o.txt";
    std::ofstream(project) << "# /_/_/_/ MILVOX_PROJECT_FILE 3.1\nrest\n";
    std::ofstream(other) << "plain\n";
    EXPECT_EQ(Parse({project.wstring()}).m_szPath[5], project.wstring());
    EXPECT_EQ(SetFlags(Parse({project.wstring()})), (std::vector<int>{26}));
    EXPECT_TRUE(Parse({other.wstring()}).m_szPath[5].empty());
    EXPECT_TRUE(Parse({dir.wstring()}).m_szPath[5].empty());
    EXPECT_TRUE(Parse({L"/dev/zero"}).m_szPath[5].empty());
    // A project named in Shift-JIS ("部品"), as the program's arguments give it.
    const std::string listed = (dir / "\x95\x94\x95\x69.prjx").string();
    std::filesystem::copy_file(project, listed);
    const std::wstring wideListed = platform::WideFromNative(listed);
    EXPECT_EQ(Parse({wideListed}).m_szPath[5], wideListed);
    // prjf and a later bare project: the later wins.
    EXPECT_EQ(Parse({L"/prjf", L"/q/a.prjx", project.wstring()}).m_szPath[5], project.wstring());
    // A project path longer than the program takes is refused, not cut to another path.
    const auto deep = dir / std::string(130, 'a') / std::string(130, 'b') / "p.prjx";
    std::filesystem::create_directories(deep.parent_path());
    std::filesystem::copy_file(project, deep);
    const CCLInfo tooLong = Parse({deep.wstring()});
    EXPECT_TRUE(tooLong.m_szPath[5].empty());
    EXPECT_EQ(tooLong.HeadlessProblem().rfind(L"path too long: ", 0), 0u) << tooLong.HeadlessProblem();
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ProjectFileHeaderGivesTheFormat) {
    const auto dir = std::filesystem::temp_directory_path() / "cmdline_header";
    std::filesystem::create_directories(dir);
    const struct {
        const char* line;
        std::int32_t format;
    } cases[] = {
        {"# /_/_/_/ P r o j e c t - f i l e x\n", 1},
        {"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e \r\n", 1},
        {"# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/", 1},
        {"# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 3.1 _/_/_/_/\n", 3},
        {"PROJECT_VERSION 4.0 _/_/_/_/ 2026-01-01\n", 4},
        {"PROJECT_VERSION 7 _/_/_/_/\n", 2},  // no minor: unreadable
        {"PROJECT_VERSION x.1 _/_/_/_/\n", 2}, // no digits
        {"# /_/_/_/ MILVOX_PROJECT_FILE 3.1\n", 2},
        {"plain text\n", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const auto path = dir / "h.prjx";
        std::ofstream(path, std::ios::binary) << c.line;
        std::int32_t format = 99;
        EXPECT_TRUE(CheckProjectFileHeader(path.wstring(), &format)) << c.line;
        EXPECT_EQ(format, c.format) << c.line;
    }
    std::int32_t format = 99;
    EXPECT_FALSE(CheckProjectFileHeader((dir / "none.prjx").wstring(), &format));
    EXPECT_FALSE(CheckProjectFileHeader(dir.wstring(), &format));
    EXPECT_FALSE(CheckProjectFileHeader(L"/dev/zero", &format));
    EXPECT_EQ(format, 99) << "untouched when nothing was read";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, HeadlessRefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::wstring> args;
        bool accepted;
    } cases[] = {
        {{L"/headless", L"/kiv_%_", L"/batch", L"t.bat", L"/tolvar", L"3"}, true},
        {{L"/headless", L"/kiv_%_", L"/nosuch"}, false},
        {{L"/headless", L"/kiv_%_", L"/batch"}, false},
        {{L"/headless", L"/kiv_%_", L"/batch", L"/trace"}, false},
        {{L"/headless", L"/kiv_%_", L"/memsize", L"12x"}, false},
        {{L"/headless", L"/kiv_%_", L"/appname", std::wstring(256, L'a')}, false},
        // Characters beyond U+FFFF take two of the text's 255 UTF-16 units.
        {{L"/headless", L"/kiv_%_", L"/appname", std::wstring(127, L'\U0001F600')}, true},
        {{L"/headless", L"/kiv_%_", L"/appname", std::wstring(128, L'\U0001F600')}, false},
        {{L"/headless", L"/kiv_%_", L"/fm_in_tp", L"(/a", L"b"}, false},
        {{L"/headless", L"/kiv_%_", L"/batchmode"}, false},
        {{L"/headless", L"/kiv_%_", L"/batch", L"t.bat", L"/tolvar", L"2"}, false},
        {{L"/headless", L"/kiv_%_", L"/batch", L"t.bat", L"/tolvar", L"x"}, false},
        {{L"/headless", L"/batch", L"t.bat"}, false},
        {{L"/headless", L"/kiv_%_", L"/mch", std::wstring(255, L'm')}, false}, // too long once absolute
    };
    for (const Case& c : cases) {
        const CCLInfo info = Parse(c.args);
        EXPECT_TRUE(info.m_bHeadless);
        EXPECT_EQ(info.HeadlessProblem().empty(), c.accepted) << testing::PrintToString(c.args.size());
    }
}

} // namespace
