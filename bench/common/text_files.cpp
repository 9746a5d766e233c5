// Throughput of the text-file layer: reading and converting a large code page 932 NC program line
// by line and block by block (MB/s), tokenizing project/batch lines (lines/s), and parsing settings XML
// made mostly of comments, escapes or keys (each pass must stay linear in the text's size).
#include "common/QxFile.h"
#include "common/QxFileParser.h"
#include "common/QxXML.h"
#include "common/QxXMLParser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A code page 932 NC program of about `megabytes` MB with Japanese comments, made once per run.
const std::filesystem::path& SampleProgram(int megabytes) {
    static std::filesystem::path path;
    if (!path.empty()) return path;
    std::string name = "bench-cp932-";
    name += std::to_string(::getpid());
    name += ".nc";
    path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    const std::string comment =
        "(\x8D\x48\x8B\xEF\x8C\xF0\x8A\xB7 T01 \x83\x47\x83\x93\x83\x68\x83\x7E\x83\x8B)";
    size_t written = 0;
    for (long n = 1; written < static_cast<size_t>(megabytes) << 20; ++n) {
        std::string line = "N";
        line += std::to_string(n);
        line += " G01 X";
        line += std::to_string(n % 1000);
        line += ".125 Y-";
        line += std::to_string(n % 377);
        line += ".5 F1200.";
        if (n % 4 == 0) line += comment;
        line += "\r\n";
        out << line;
        written += line.size();
    }
    std::atexit([] { std::filesystem::remove(path); });
    return path;
}

void BM_ReadLinesCp932(benchmark::State& state) {
    const auto& path = SampleProgram(16);
    const auto bytes = std::filesystem::file_size(path);
    const std::wstring wpath = path.wstring();
    size_t lines = 0;
    for (auto _ : state) {
        CQxFile file(932);
        file.Open(wpath.c_str(), CQxFile::ModeRead);
        std::wstring line;
        while (file.ReadLine(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLinesCp932)->Unit(benchmark::kMillisecond);

void BM_ReadBlocksCp932(benchmark::State& state) {
    const auto& path = SampleProgram(16);
    const auto bytes = std::filesystem::file_size(path);
    const std::wstring wpath = path.wstring();
    std::vector<wchar_t> buffer(2 * CQxFile::BlockBytes);
    for (auto _ : state) {
        CQxFile file(932);
        file.Open(wpath.c_str(), CQxFile::ModeRead);
        size_t total = 0;
        while (file.IsOpen() && !file.IsEof())
            total += file.ReadBlock(buffer.data());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadBlocksCp932)->Unit(benchmark::kMillisecond);

class CountingHandler : public CQxFileHandler {
public:
    void OnBeginFile() override {}
    void OnEndFile() override {}
    void OnToken(const wchar_t* token) override { tokens += token[0] != 0; }
    void OnEndOfLine(const wchar_t*) override { ++lines; }
    size_t tokens = 0, lines = 0;
};

void BM_TokenizeProjectLines(benchmark::State& state) {
    const std::vector<std::wstring> lines = {
        L"NCFILE \"/data/jobs/part 12/O1000.nc\" 1 # main program",
        L"TOOLFILE\t\"/data/tools/\u5DE5\u5177.tol\"\t0",
        L"STOCK BOX 0.0 0.0 0.0 120.0 80.0 40.0",
        L"# comment line with \"quotes\" and spaces",
        L"",
        L"VIEW 1 0.5 0.25 -0.75 1.0 ZOOM 2.5",
    };
    CountingHandler handler;
    CQxFileParser parser(new CQxFileContext(&handler));
    CQxFileContext& context = parser.Context();
    size_t fed = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            for (wchar_t ch : line)
                context.PutChar(ch);
            context.PutChar(L'\n');
        }
        fed += lines.size();
    }
    benchmark::DoNotOptimize(handler.tokens);
    state.SetItemsProcessed(static_cast<int64_t>(fed));
}
BENCHMARK(BM_TokenizeProjectLines);

// A settings document of `state.range(0)` empty comments before one value.
void BM_ParseXmlComments(benchmark::State& state) {
    std::wstring xml = L"<config><A>";
    for (int64_t i = 0; i < state.range(0); ++i)
        xml += L"<!---->";
    xml += L"<x>1</x></A></config>";
    for (auto _ : state) {
        CQxXMLParser parser;
        benchmark::DoNotOptimize(parser.Parse(xml));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ParseXmlComments)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An XML value of `state.range(0)` escaped characters.
void BM_UnescapeXmlValue(benchmark::State& state) {
    std::wstring value;
    for (int64_t i = 0; i < state.range(0); ++i)
        value += L"&lt;";
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlUnescape(value));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(value.size()));
}
BENCHMARK(BM_UnescapeXmlValue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A settings file of one section with `state.range(0)` distinct keys.
void BM_LoadXmlManyKeys(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench-keys-" + std::to_string(::getpid()) + ".xml");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<config><A>";
        for (int64_t i = 0; i < state.range(0); ++i)
            out << "<k" << i << ">1</k" << i << ">";
        out << "</A></config>";
    }
    for (auto _ : state) {
        CQxXML xml;
        benchmark::DoNotOptimize(xml.Load(path.wstring().c_str()));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadXmlManyKeys)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
