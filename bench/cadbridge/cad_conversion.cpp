// Conversion of a CAD model of about 1,000 faces to STL: time per model and triangles per second.
// The model is a 400 x 400 x 20 plate with a 22 x 22 grid of blind holes (two faces each), written
// once as STEP and as IGES. Outputs go to a scratch cache folder and are removed after each run.
#include "cadbridge/cadbridge.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <benchmark/benchmark.h>
#include <gp_Ax2.hxx>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kGrid = 22;

TopoDS_Shape PlateWithHoles() {
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 400.0, 400.0, 20.0).Shape();
    TopTools_ListOfShape arguments;
    arguments.Append(plate);
    TopTools_ListOfShape tools;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const gp_Ax2 axis(gp_Pnt(12.0 + 17.5 * i, 12.0 + 17.5 * j, 8.0), gp_Dir(0, 0, 1));
            tools.Append(BRepPrimAPI_MakeCylinder(axis, 6.0, 20.0).Shape());
        }
    }
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    return cut.Shape();
}

struct Models {
    std::string folder;
    std::string step;
    std::string iges;
    int faces = 0;

    Models() {
        // The user's temporary folder ($TMPDIR first), not a fixed /tmp.
        std::string pattern = (std::filesystem::temp_directory_path() / "cadbridge-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        ::setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        const TopoDS_Shape shape = PlateWithHoles();
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
            ++faces;
        step = folder + "/plate.step";
        iges = folder + "/plate.igs";
        STEPControl_Writer stepWriter;
        stepWriter.Transfer(shape, STEPControl_AsIs);
        stepWriter.Write(step.c_str());
        IGESControl_Controller::Init();
        IGESControl_Writer igesWriter("MM", 0);
        igesWriter.AddShape(shape);
        igesWriter.ComputeModel();
        igesWriter.Write(iges.c_str());
    }
    ~Models() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const Models& TheModels() {
    static const Models models;
    return models;
}

void Convert(benchmark::State& state, const std::string& path) {
    const double linear = static_cast<double>(state.range(0)) / 1000.0; // 0: the default rule
    const std::wstring source(path.begin(), path.end());
    std::uintmax_t triangles = 0;
    for (auto _ : state) {
        OCCExecute converter(linear, 0.0);
        wchar_t output[260];
        if (converter.Perform(source.c_str(), output, 1) != 0) {
            state.SkipWithError("conversion failed");
            break;
        }
        state.PauseTiming();
        const std::filesystem::path stl(output);
        triangles = (std::filesystem::file_size(stl) - 84) / 50;
        std::filesystem::remove(stl);
        state.ResumeTiming();
    }
    state.counters["faces"] = TheModels().faces;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(triangles) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ConvertStep(benchmark::State& state) {
    Convert(state, TheModels().step);
}
void BM_ConvertIges(benchmark::State& state) {
    Convert(state, TheModels().iges);
}

// Linear deflection in thousandths: the default rule, then 0.05.
BENCHMARK(BM_ConvertStep)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertIges)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
