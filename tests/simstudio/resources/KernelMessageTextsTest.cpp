// The program's texts of the kernel's message numbers against what the kernel hands them: every
// number the kernel posts has a text, each text takes exactly the arguments its posting sites pass,
// and a posted message shows its text with the detail filled in.

#include "simstudiores/KernelTexts.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What the kernel passes with each number, from its posting sites: s a text, d an integer, f a
// real, empty for nothing. A number posted with different arguments at different sites, or handed
// on as the cause of another message (whose text the kernel shows unformatted), takes nothing.
struct PostedArgs {
    std::int32_t code;
    const char* kinds;
};

// Rows of numbers by family read better than one number a line.
// clang-format off
const PostedArgs kPosted[] = {
    // Files, memory and plain refusals, posted bare and as causes; a file's path goes as the word.
    {-2, ""}, {-3, ""}, {-4, ""}, {-5, ""}, {-6, ""}, {-7, ""}, {-8, ""}, {-10, ""}, {-12, ""},
    {-100, ""}, {-200, ""},
    {-1001, ""}, {-1005, ""}, {-1007, ""}, {-1404, ""},
    {-1600, ""}, {-1602, ""}, // the batch's own errors, looked up by number and shown as they are
    // Files of the program: tool, stock, STL, DXF, machine, model, reports.
    {-1050, ""}, {-1100, ""}, {-1149, ""}, {-1154, ""}, {-1158, ""}, {-1410, ""}, {-1416, ""},
    {-1417, ""}, {-1650, ""}, {-1705, ""}, {-1706, ""}, {-1800, ""}, {-1801, ""}, {-1802, ""},
    {-1803, ""}, {-1804, ""}, {-1807, ""}, {-1960, ""}, {-1962, ""}, {-1984, ""}, {-1988, ""},
    {-1989, ""}, {-1990, ""}, {-1991, ""}, {-1992, ""}, {-1993, ""}, {-1994, ""}, {-1996, ""},
    {-1997, ""}, {-2535, ""}, {-3050, ""}, {-3101, ""}, {-3110, ""}, {-3115, ""}, {-3116, ""},
    {-3201, ""}, {-3907, ""}, {-3908, ""}, {-3914, ""}, {-3917, ""}, {-9997, ""}, {-9998, ""},
    {-9999, ""},
    {-3909, ""},  // the work model's name or file goes as the word
    {-3918, "d"}, // the tool report's failure code
    // The program's own requests: holder list, free tool library id, work edit, model preview.
    {-1144, ""}, {-1173, ""}, {-3911, ""}, {-3921, ""},
    // Program reading and running.
    {-1004, ""}, {-2001, ""}, {-2003, ""}, {-2004, ""}, {-2005, ""}, {-2007, ""}, {-2010, ""},
    {-2012, ""}, {-2014, ""}, {-2016, ""}, {-2017, ""}, {-2023, ""}, {-2025, ""}, {-2026, ""},
    {-2028, ""}, {-2029, ""}, {-2031, ""}, {-2032, ""}, {-2053, ""}, {-2070, ""}, {-2080, ""},
    {-2081, ""}, {-2082, ""}, {-2086, ""}, {-2088, ""}, {-2098, ""}, {-2099, ""}, {-2501, ""},
    {-2502, ""}, {-2504, ""}, {-2505, ""}, {-2506, ""}, {-2510, ""}, {-2511, ""}, {-2512, ""},
    {-2513, ""}, {-2514, ""}, {-2515, ""}, {-2516, ""}, {-2517, ""}, {-2518, ""}, {-2519, ""},
    {-2520, ""}, {-2521, ""}, {-2522, ""}, {-2523, ""}, {-2525, ""}, {-2532, ""}, {-3900, ""},
    {-3901, ""}, {-3930, ""}, {-3932, ""}, {-9002, ""}, {-9003, ""},
    {-2059, ""}, {-2085, ""}, {-2087, ""}, {-2095, ""}, {-2524, ""}, {-2527, ""}, {-2528, ""},
    {-2529, ""}, {-2530, ""}, {-2531, ""},
    // The lathe and lap cycles' refusals.
    {-2044, ""}, {-2054, ""}, {-2055, ""}, {-2057, ""}, {-2058, ""},
    {-1052, ""},  // the index status goes as the cause
    {-7906, "s"}, // the tool named by the skip move
    // Machine definition, index heads, machine model.
    {-300, ""}, {-1000, ""}, {-1002, ""}, {-1003, ""}, {-1020, ""}, {-1106, ""}, {-1153, ""}, {-2002, ""},
    {-3152, ""}, {-3154, ""}, {-3155, ""}, {-3202, ""}, {-5020, ""}, {-5021, ""}, {-5055, ""},
    {-5056, ""}, {-6012, ""}, {-6013, ""}, {-22003, ""}, {-22004, ""},
    {-3151, "d"}, // the model's result for a move it cannot check
    // The machine model library's results, handed on as causes of the model file's messages.
    {-21001, ""}, {-21002, ""}, {-21003, ""}, {-21004, ""}, {-21005, ""}, {-21101, ""}, {-21102, ""},
    {-22005, ""}, {-22006, ""}, {-23001, ""}, {-23002, ""}, {-23003, ""}, {-23004, ""}, {-23005, ""},
    {-23006, ""}, {-23007, ""}, {-23008, ""}, {-23009, ""}, {-23010, ""}, {-23011, ""}, {-23012, ""},
    // Moves, compensation, offsets, tool changes.
    {-1101, ""}, {-1105, ""}, {-1107, ""}, {-2008, ""}, {-2009, ""}, {-2011, ""}, {-2015, ""},
    {-2018, ""}, {-2019, ""}, {-2020, ""}, {-2021, ""}, {-2022, ""}, {-2033, ""}, {-2037, ""},
    {-2039, ""}, {-2040, ""}, {-2041, ""}, {-2100, ""}, {-5031, ""}, {-6010, ""}, {-6011, ""},
    {-6020, ""}, {-6021, ""}, {-6022, ""}, {-6023, ""}, {-6024, ""}, {-6025, ""}, {-6026, ""},
    {-6027, ""}, {-7003, ""}, {-7014, ""}, {-7099, ""}, {-7908, ""}, {-9004, ""}, {-9005, ""},
    {-2042, ""}, {-2534, ""},
    {-7012, ""}, // the touch's tool text at the skip move, nothing at the tool change
    {-3934, "s"}, // the tool name missing from the tool database
    {-5045, "s"}, {-6000, "s"}, {-6001, "s"}, {-6002, "s"}, {-6014, "s"}, // the tool's number
    {-6003, "s"}, {-6004, "s"}, {-6005, "s"}, {-6006, "s"},              // tool, feed and speed
    // Checks while the stock is cut.
    {-1203, ""}, {-1400, ""}, {-3153, ""}, {-3156, ""}, {-5000, ""}, {-5001, ""}, {-5002, ""},
    {-5003, ""}, {-5010, ""}, {-5011, ""}, {-5013, ""}, {-5030, ""}, {-5047, ""}, {-5048, ""},
    {-5049, ""}, {-5100, ""}, {-5101, ""}, {-5110, ""}, {-5111, ""}, {-7017, ""}, {-7905, ""},
    {-9001, ""}, {-9006, ""}, {-1205, ""}, {-7016, ""},
    {-1200, "s"}, {-1201, "s"}, {-1204, "s"},                             // the tool's number
    {-3006, "s"}, {-3007, "s"}, {-7015, "s"}, {-7020, "s"},               // tool / works
    {-1750, "s"}, {-3919, "s"}, {-3920, "s"},                             // the model's name
    {-5006, "s"}, {-5007, "s"}, {-5008, "s"},                             // " / " and the item
    {-5040, "s"}, {-5041, "s"}, {-5042, "s"}, {-5043, "s"}, {-5044, "s"}, // the hole's tool
    {-5050, "s"}, {-5051, "s"}, {-5052, "s"}, {-5053, "s"}, {-5140, "s"},
    {-5054, "s"}, // the tool number of a back boring cycle without a back boring tool
    {-7907, "s"}, // the tool that stops on a hit
};
// clang-format on

// The kinds of the text's conversions in order, '?' for one no argument fits.
std::string ConversionKinds(const char* text) {
    std::string kinds;
    for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("0123456789.-+ #l", *p))
            ++p;
        kinds += *p == 's' ? 's' : (*p == 'd' || *p == 'i') ? 'd' : (*p == 'f' || *p == 'g') ? 'f' : '?';
        if (*p) ++p;
    }
    return kinds;
}

std::map<std::int32_t, std::string> InstalledTexts() {
    std::map<std::int32_t, std::string> texts;
    const simstudiores::KernelTextTable table = simstudiores::KernelMessageTexts();
    for (std::size_t i = 0; i < table.count; ++i)
        texts[table.entries[i].id] = table.entries[i].text;
    return texts;
}

TEST(KernelMessageTexts, EveryPostedNumberHasATextTakingTheArgumentsItsSitesPass) {
    const std::map<std::int32_t, std::string> texts = InstalledTexts();
    std::map<std::int32_t, std::string> posted;
    for (const PostedArgs& p : kPosted)
        EXPECT_TRUE(posted.emplace(p.code, p.kinds).second) << "listed twice: " << p.code;
    for (const auto& [code, kinds] : posted) {
        const auto it = texts.find(code);
        ASSERT_NE(it, texts.end()) << "no text for " << code;
        EXPECT_EQ(ConversionKinds(it->second.c_str()), kinds) << code << ": " << it->second;
    }
    // A text for a number that no site posts is one whose arguments nobody checked.
    for (const auto& [code, text] : texts)
        EXPECT_NE(posted.count(code), 0u) << "text for a number not posted: " << code << " " << text;
}

TEST(KernelMessageTexts, EveryTextFormatsItsArgumentsCompletely) {
    const std::map<std::int32_t, std::string> texts = InstalledTexts();
    for (const PostedArgs& p : kPosted) {
        const auto it = texts.find(p.code);
        if (it == texts.end()) continue; // reported above
        std::vector<NcMessageArg> args;
        std::vector<std::wstring> shown;
        for (const char* k = p.kinds; *k; ++k) {
            switch (*k) {
            case 's':
                args.emplace_back(L"<detail " + std::to_wstring(args.size()) + L">");
                shown.push_back(args.back().Text());
                break;
            case 'd':
                args.emplace_back(4711L + static_cast<long>(args.size()));
                shown.push_back(std::to_wstring(args.back().Int()));
                break;
            default:
                args.emplace_back(2.5 + static_cast<double>(args.size()));
                shown.push_back(std::to_wstring(args.back().Real()).substr(0, 3));
                break;
            }
        }
        const std::wstring format = platform::WideFromUtf8(it->second);
        const std::wstring text = FormatNcMessage(format.c_str(), args.data(), args.size());
        // An unformatted conversion stays in the text as it was written.
        EXPECT_EQ(text.find(L'%'), std::wstring::npos) << p.code << ": " << it->second;
        for (const std::wstring& s : shown)
            EXPECT_NE(text.find(s), std::wstring::npos) << p.code << ": " << it->second;
    }
}

TEST(KernelMessageTexts, EveryTextBelongsToADefinitionOfTheKernel) {
    // The kernel posts only numbers it defines: a text under another number is never shown.
    const simstudiores::KernelTextTable table = simstudiores::KernelMessageTexts();
    for (std::size_t i = 0; i < table.count; ++i)
        EXPECT_NE(FindMessageDef(0, table.entries[i].id), nullptr) << table.entries[i].id;
}

// The texts installed in the kernel's message list as the program installs them at start.
class KernelMessagePosting : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNcKernelState();
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        const simstudiores::KernelTextTable table = simstudiores::KernelMessageTexts();
        m_wide.reserve(table.count);
        for (std::size_t i = 0; i < table.count; ++i) {
            m_wide.push_back(platform::WideFromUtf8(table.entries[i].text));
            m_tags.push_back({table.entries[i].id, m_wide.back().c_str()});
        }
        SetErrorMessLanguageTables(m_tags.data(), static_cast<long>(m_tags.size()), nullptr, 0);
    }
    void TearDown() override {
        SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
        FreeMessageList();
    }
    static const tagMessage& Posted(long serial) {
        static const tagMessage none{};
        const NcMessageNode* node = serial > 0 ? FindMessageBySerial(serial) : nullptr;
        return node ? node->msg : none;
    }
    std::vector<std::wstring> m_wide;
    std::vector<mlxConstLanguageTag> m_tags;
};

TEST_F(KernelMessagePosting, PostedMessagesShowTheirTextWithTheDetail) {
    const struct {
        long serial;
        const wchar_t* text;
    } cases[] = {
        {PostNcMessage(-7906, 0, 281, 0, L"T12"), L"The skip move found no contact: T12"},
        {PostNcMessage(-5006, 0, 49, 0, L" / Vice 2"), L"The tool touches a jig or chuck / Vice 2."},
        {PostNcMessage(-1750, -3, 0x0F0001A4, 0, L"Chuck ,-3"),
         L"The collision data of a model cannot be built: Chuck ,-3"},
        {PostNcMessage(-3918, 0, 0, 0, 28L), L"The tool report cannot be written (error 28)."},
        {PostNcMessage(-6003, 0, 0x10001a3, 0, L"T3 F = 0.100 S = 1000.000"),
         L"The feed differs from the tool's recommended feed and its range: T3 F = 0.100 S = 1000.000"},
        {PostNcMessage(-5045, 0, 0x10001a5, 0, L"T7"), L"The tool has run past its tool life: T7"},
        {PostNcMessage(-3909, 0, 423 | 1 << 24, 0), L"The stock cannot be built from the work model."},
        {PostNcMessage(-2516, 0, 0, 0), L"The sequence number to jump to cannot be found."},
        {PostNcMessage(-3934, 0, 66, 0, L"DRILL-8.5"), L"The tool database has no tool named DRILL-8.5."},
        {PostNcMessage(-5054, 0, 458, 0, L"T12"),
         L"The back boring cycle runs without a back boring tool: T12"},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.serial, 0) << static_cast<int>(&c - cases);
        EXPECT_STREQ(Posted(c.serial).text, c.text);
    }
}

TEST_F(KernelMessagePosting, ACauseShowsTheTextOfItsNumber) {
    // A report whose file cannot be opened, a machine file line the reader does not know, a tool
    // file that names a missing shape file, a machine model file that defines an axis twice.
    const struct {
        long code;
        long related;
        const wchar_t* text;
        const wchar_t* cause;
    } cases[] = {
        {-3907, -5, L"The process report cannot be written.", L"The file cannot be opened or created."},
        {-1994, -300, L"The machine definition file cannot be read.",
         L"The line holds no keyword of the machine definition."},
        {-1153, -3, L"A file or attachment that the tool definition names does not exist.",
         L"The file cannot be found or opened."},
        {-1992, -23008, L"The machine model file cannot be read.",
         L"An axis of the machine model file is defined twice."},
    };
    for (const auto& c : cases) {
        const long serial = PostNcMessage(c.code, c.related, 376 | 3 << 24, 0);
        ASSERT_GT(serial, 0) << c.code;
        const tagMessage& m = Posted(serial);
        EXPECT_STREQ(m.text, c.text);
        ASSERT_NE(m.cause, nullptr) << c.code;
        EXPECT_STREQ(m.cause->text, c.cause);
    }
    // The facet library's "file not found" shares its number with a text that takes the tool: as a
    // cause, which comes without arguments, it shows no unfilled conversion.
    const long serial = PostNcMessage(-3919, -1200, 0x0D0001A4, 0, L"Vice 1");
    ASSERT_GT(serial, 0);
    EXPECT_STREQ(Posted(serial).text, L"The model of the jig or chuck cannot be built: Vice 1");
    ASSERT_NE(Posted(serial).cause, nullptr);
    EXPECT_STREQ(Posted(serial).cause->text, L"Cutting move without a feed");
}

TEST_F(KernelMessagePosting, TheMessageLogAndTheBatchLogShowTheTextWithTheDetail) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kernel-message-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SetLogFileName((dir / "messages.log").wstring());
    SetCommLogFileName((dir / "batch.log").wstring());
    GetNcKernelSettings().batchCommLog = true;
    SetMessageWordText(L"G31 X10.");
    ASSERT_GT(PostNcMessage(-7906, 0, 281, 0, L"T12"), 0);
    GetNcKernelSettings().batchCommLog = false;
    SetCommLogFileName(L"");
    SetLogFileName(L"");
    CloseMessageLogs();
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string log = read(dir / "messages.log");
    const std::string batch = read(dir / "batch.log");
    std::filesystem::remove_all(dir);
    EXPECT_NE(log.find("The skip move found no contact: T12  [E:-7906, F:281, I:0]"), std::string::npos)
        << log;
    EXPECT_NE(batch.find("The skip move found no contact: T12 G31 X10."), std::string::npos) << batch;
}

} // namespace
