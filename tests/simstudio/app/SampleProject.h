// A project of the sample machine, tools and program in a folder of its own, for the program's
// start-up tests, and a default project that only coarsens the program's first work.
#pragma once

#include <filesystem>
#include <fstream>

inline constexpr const char* kProjectHeader =
    "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ M7.0.3 2025-01-06(mon) 00:05\r\n";

// Work 0 as the kernel has it (a group line with the id alone changes nothing else), on the
// coarsest fineness level: every reset of a start builds and saves it with a fifth of the
// standard level's tiles. For starts whose checks do not look at that work's grid.
inline constexpr const char* kCoarseWorkLines = ".WUD0.work 0\r\n.wrkjig.fineness 1\r\n";

inline std::filesystem::path WriteSampleProject(const std::filesystem::path& folder, bool coarseWork = false) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const char* sub : {"machines", "tools", "nc"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / sub, folder / sub, fs::copy_options::recursive);
    const fs::path project = folder / "job.prjx";
    std::ofstream(project, std::ios::binary)
        << kProjectHeader
        << ".ncdfile1 \"nc/O0001.nc\"\r\n.mchfile \"machines/vertical_mill_3axis.mch\"\r\n"
           ".tolfiles1 \"tools/sample.tol\"\r\n.operation.lastncdata_open ON\r\n"
        << (coarseWork ? kCoarseWorkLines : "");
    return project;
}

// The Vorn edition's default project under `dataHome` (the program's XDG data folder), which a start
// without a named project loads: it only puts work 0 on the coarsest level.
inline void WriteCoarseDefaultProject(const std::filesystem::path& dataHome) {
    const std::filesystem::path folder = dataHome / "Orvane Technology" / "MILVOX" / "Vorn";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "default.prjx", std::ios::binary) << kProjectHeader << kCoarseWorkLines;
}
