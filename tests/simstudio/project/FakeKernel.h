// An in-memory kernel behind the project sections' export table: it remembers what the sections
// set and answers what they ask, and it logs every call so that tests can see whether the kernel
// was touched.
#pragma once

#include "simstudio/project/PrjKernelApi.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeKernel {
public:
    FakeKernel();

    PrjKernelApi api;
    std::vector<std::string> calls;

    std::map<std::pair<int32_t, int32_t>, std::wstring> paths;
    std::map<std::pair<int32_t, int32_t>, std::wstring> folders;
    std::wstring safeMonPath;
    std::map<int32_t, tagGUIPackParams> settings;
    int32_t initLoadResult = 0;
    std::wstring termLoadPath;

    size_t CountCalls(const std::string& name) const;
    tagGUIPackParams& Setting(int32_t group);
};
