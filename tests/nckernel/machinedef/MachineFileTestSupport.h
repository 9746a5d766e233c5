#pragma once

// Machine-file tests: the sample machines, edited copies written into a private folder.

#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/machinedef/MachineFileReader.h"

#include <fstream>
#include <sstream>
#include <string>

class MachineFileTest : public NcKernelTest {
protected:
    static std::string Sample(const char* name) {
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::wstring SamplePath(const char* name) {
        return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/" + name);
    }
    static std::string Mill() { return Sample("vertical_mill_3axis.mch"); }

    // The mill with `line` put before the line that begins with `before` (or at the end).
    static std::string MillWith(const std::string& line, const std::string& before = "") {
        std::string text = Mill();
        if (before.empty()) return text + line + "\n";
        const size_t at = text.find("\n" + before);
        return text.substr(0, at + 1) + line + "\n" + text.substr(at + 1);
    }
    // 1-based number of the first line that begins with the text.
    static int LineOf(const std::string& text, const std::string& start) {
        std::istringstream in(text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (line.rfind(start, 0) == 0) return n;
        return -1;
    }
    long Load(const std::string& text, const std::string& name = "machine.mch") {
        return LoadMachineFile(WriteFile(name, text).c_str());
    }
    void TearDown() override {
        LoadMachineFile(nullptr);
        NcKernelTest::TearDown();
    }
};
