// Reading and loading a DXF drawing: entities per second for a drawing of many lines and circles,
// and vertices per second for one long light-weight polyline (loading stays linear in its length).

#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfReader.h"

#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path WriteDrawing(const std::string& name, const std::string& entities) {
    const auto dir = std::filesystem::temp_directory_path() / "nckernel-bench";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream out(path, std::ios::binary);
    out << "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n0\r\nLAYER\r\n2\r\nA\r\n0\r\nENDTAB\r\n"
           "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n"
        << entities << "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    return path;
}

void Load(benchmark::State& state, const std::filesystem::path& path) {
    const std::wstring wide = platform::WideFromNative(path.string());
    for (auto _ : state) {
        CDxfReader reader;
        if (reader.Read(wide.c_str()) != 0) state.SkipWithError("read failed");
        CDxfCtrl ctrl;
        if (ctrl.Load(reader, 0) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(ctrl.layers.data());
    }
}

void BM_DxfLinesAndCircles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string entities;
    for (int i = 0; i < n; ++i) {
        const std::string x = std::to_string(i % 1000) + ".25", y = std::to_string(i / 1000) + ".5";
        entities += "0\r\nLINE\r\n8\r\nA\r\n10\r\n" + x + "\r\n20\r\n" + y + "\r\n30\r\n0\r\n11\r\n" + y + "\r\n21\r\n" +
                    x + "\r\n31\r\n0\r\n";
        entities += "0\r\nCIRCLE\r\n8\r\nA\r\n10\r\n" + x + "\r\n20\r\n" + y + "\r\n30\r\n0\r\n40\r\n2.5\r\n";
    }
    const auto path = WriteDrawing("shapes-" + std::to_string(n) + ".dxf", entities);
    Load(state, path);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_DxfLinesAndCircles)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DxfLongPolyline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string entities = "0\r\nLWPOLYLINE\r\n8\r\nA\r\n90\r\n" + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i)
        entities += "10\r\n" + std::to_string(i) + "\r\n20\r\n" + std::to_string(i % 7) + "\r\n";
    const auto path = WriteDrawing("polyline-" + std::to_string(n) + ".dxf", entities);
    Load(state, path);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DxfLongPolyline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
