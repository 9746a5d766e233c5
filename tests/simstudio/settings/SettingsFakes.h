// A recording kernel and window host, and a scratch data folder, for the settings tests.
#pragma once

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Every call of interest is logged as "name(arg,arg)"; the packs sent are kept by name.
class FakeKernel : public KernelCalls {
public:
    std::vector<std::string> calls;
    std::map<std::string, tagGUIPackParams> packs;
    long version = 27;
    long switchResult = 3;
    long pickResult = 0;
    long beginRubberBand = 0;
    std::vector<uint32_t> defaultCutColors;
    std::vector<KernelCalls::MessAttr> messAttrs;
    std::map<long, long> messSettings;
    KernelCalls::TimeDisp time{};
    tagGUIPackParams group21{};
    bool group21Ok = true;
    KernelCalls::PstInfos* views = nullptr;

    FakeKernel() {
        for (int i = 0; i < 120; ++i)
            defaultCutColors.push_back(0x010203u * static_cast<uint32_t>(i + 1));
    }

    template <typename... A> void Log(const char* name, A... args) {
        std::ostringstream s;
        s << name << "(";
        int n = 0;
        ((s << (n++ ? "," : "") << args), ...);
        s << ")";
        calls.push_back(s.str());
    }
    bool Called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }

    long guiGetMajorVersion() override { return version; }
    long guiSetEnvValueCommon(long flags) override { return Log("guiSetEnvValueCommon", flags), 0; }
    long guiSetSimSetting(long group, tagGUIPackParams* pack, long) override {
        packs["sim" + std::to_string(group)] = *pack;
        if (group == 21) group21 = *pack;
        return 0;
    }
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override {
        if (group != 21 || !group21Ok) return -1;
        *pack = group21;
        return 0;
    }
    long guiSetViewShowSize(tagGUIPackParams* pack, long redraw) override {
        // The kernel keeps the sizes as group 21 of its simulation settings.
        group21 = *pack;
        return Log("guiSetViewShowSize", PackIntSlot(*pack, 0), PackIntSlot(*pack, 1), redraw), 0;
    }
    long guiSetVmShowSetting(tagGUIPackParams* pack) override { return packs["vmshow"] = *pack, 0; }
    long guiSetTempEnvSetting(tagGUIPackParams* pack) override { return packs["tempenv"] = *pack, 0; }
    long guiSetReportEnv(tagGUIPackParams* pack) override {
        packs[pack->bFlag[0] ? "report1" : "report0"] = *pack;
        return 0;
    }
    long guiSetTimeSetting(KernelCalls::TimeDisp* p) override { return time = *p, 0; }
    long guiGetTimeSetting(KernelCalls::TimeDisp* p) override { return *p = time, 0; }
    long guiSetDxfStdSetting(KernelCalls::DxfStd* p) override {
        return Log("guiSetDxfStdSetting", int(p->color[0]), int(p->color[1]), int(p->color[2]), p->lineWidth),
               0;
    }
    long guiGetDefaultCutColor(tagGUIPackParams* pack) override {
        if (defaultCutColors.empty()) return -1;
        PackColorCount(*pack) = static_cast<int32_t>(defaultCutColors.size());
        for (size_t i = 0; i < defaultCutColors.size(); ++i)
            pack->crColor[i] = defaultCutColors[i];
        return 0;
    }
    long guiSetCutColor(tagGUIPackParams* pack) override { return packs["cutcolor"] = *pack, 0; }
    long guiGetVariableMessAttrCount() override { return static_cast<long>(messAttrs.size()); }
    long guiSetDefaultMessSetting() override { return Log("guiSetDefaultMessSetting"), 0; }
    long guiGetVariableMessAttr(KernelCalls::MessAttr* records, long capacity) override {
        if (capacity < static_cast<long>(messAttrs.size())) return -1;
        std::copy(messAttrs.begin(), messAttrs.end(), records);
        return 0;
    }
    long guiSetMessCurSetting(long number, long level) override {
        messSettings[number] = level;
        return Log("guiSetMessCurSetting", number, level), 0;
    }
    long guiGetPstInfo(KernelCalls::PstInfos* infos) override {
        if (!views) return -1;
        *infos = *views;
        return 0;
    }
    long guiSetPstInfo(long index, const wchar_t*, const wchar_t*) override {
        return Log("guiSetPstInfo", index), 0;
    }

    long guiRotateKeyQxView(long v, long a, long b) override { return Log("guiRotateKeyQxView", v, a, b), 0; }
    long guiScrollKeyQxView(long v, long a, long b) override { return Log("guiScrollKeyQxView", v, a, b), 0; }
    long guiZoomKeyQxView(long v, long k) override { return Log("guiZoomKeyQxView", v, k), 0; }
    long guiSwitchQxView(long v, long d) override { return Log("guiSwitchQxView", v, d), switchResult; }
    long guiRotateQxView(long v, long p, long dx, long dy) override {
        return Log("guiRotateQxView", v, p, dx, dy), 0;
    }
    long guiScrollQxView(long v, long p, long dx, long dy) override {
        return Log("guiScrollQxView", v, p, dx, dy), 0;
    }
    long guiZoomQxView(long v, long p, long dy) override { return Log("guiZoomQxView", v, p, dy), 0; }
    long guiPickQxView(long v, long f, long x, long y) override {
        return Log("guiPickQxView", v, f, x, y), pickResult;
    }
    long guiSetSolidTypeView(long v, long t) override { return Log("guiSetSolidTypeView", v, t), 0; }
    long guiDrawQxView(long v) override { return Log("guiDrawQxView", v), 0; }
    long guiAreaZoomQxView(long v, long x, long y) override { return Log("guiAreaZoomQxView", v, x, y), 0; }
    long guiBeginRubberBandQxView(long v, long x, long y) override {
        return Log("guiBeginRubberBandQxView", v, x, y), beginRubberBand;
    }
    long guiDrawRubberBandQxView(long v, long x, long y) override {
        return Log("guiDrawRubberBandQxView", v, x, y), 0;
    }
    long guiEndRubberBandQxView(long v) override { return Log("guiEndRubberBandQxView", v), 0; }
    long guiSetMinMaxPreview(long v, long m, long k, long f) override {
        return Log("guiSetMinMaxPreview", v, m, k, f), 0;
    }
};

// A data folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = std::filesystem::temp_directory_path() /
               ("simstudio_settings_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        data = root / "Orvane Technology" / "MILVOX";
        std::filesystem::create_directories(data);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(data, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }
    std::wstring Folder() const { return data.wstring() + L"/"; }
    std::filesystem::path File(const std::string& name) const { return data / name; }

    std::filesystem::path root;
    std::filesystem::path data;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A settings document in the file's own form (CR LF, indents) from "Section" -> "Key" -> value lines.
inline std::string SettingsXml(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& sections,
    const std::string& root = "config") {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + root + ">\r\n";
    for (const auto& [name, keys] : sections) {
        s += "  <" + name + ">\r\n";
        for (const auto& [k, v] : keys)
            s += "    <" + k + ">" + v + "</" + k + ">\r\n";
        s += "  </" + name + ">\r\n";
    }
    return s + "</" + root + ">\r\n";
}

struct EnvFixture {
    ScratchFolder folder;
    FakeKernel kernel;
    EnvValues values;
    EnvFixture() { SetDefaultEditorSettings(values); }
    EnvFileContext Context(uint32_t edition = 0x20) {
        EnvFileContext c;
        c.dataFolder = folder.Folder();
        c.editionFlags = edition;
        c.values = &values;
        c.kernel = &kernel;
        return c;
    }
    std::filesystem::path SettingsPath() const { return folder.File("simstudio2025.xml"); }
};
