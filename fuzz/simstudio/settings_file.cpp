// The settings file loader over the bytes as the user's settings file in a data folder of its own,
// with the text-import formats, the key and mouse tables and the kernel's cut colours and message
// attributes in play. A load writes nothing; a file that loaded is rewritten by a saver into one that
// loads again.
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/TextInputFormats.h"
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A kernel that answers the getters the load asks, so that the file's lists meet real tables.
class Kernel : public KernelCalls {
public:
    long guiGetDefaultCutColor(tagGUIPackParams* pack) override {
        PackColorCount(*pack) = 120;
        for (int i = 0; i < 120; ++i)
            pack->crColor[i] = 0x010203u * static_cast<uint32_t>(i + 1);
        return 0;
    }
    long guiGetVariableMessAttrCount() override { return 3; }
    long guiGetVariableMessAttr(MessAttr* records, long capacity) override {
        if (capacity < 3) return -1;
        for (int i = 0; i < 3; ++i)
            records[i] = MessAttr{1000 + i, 1, 1, i};
        return 0;
    }
};

class FormatStore : public TextInputFormatStore {
public:
    void ClearFormats(int kind) override { lists[kind & 1].clear(); }
    void AddFormat(int kind, const TextInputFormat& format) override { lists[kind & 1].push_back(format); }
    const std::vector<TextInputFormat>& Formats(int kind) const override { return lists[kind & 1]; }
    std::vector<TextInputFormat> lists[2];
};

class Host : public IKeyMouseHost {
public:
    int ModifierSlot() override { return 0; }
    void SetCapture(KeyMouseWindow) override {}
    void ReleaseCapture() override {}
    bool HasCapture(KeyMouseWindow) override { return false; }
    void SetCursor(int) override {}
    void PostMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void SendMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void Repaint(KeyMouseWindow) override {}
};

std::string Bytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Session {
    Kernel kernel;
    Host host;
    FormatStore formats;
    EnvValues values;
    CKeyMouseBind bindings{&kernel, &host};
    EnvFileContext Context(const std::wstring& folder) {
        SetDefaultEditorSettings(values);
        EnvFileContext c;
        c.dataFolder = folder;
        c.editionFlags = 0x20;
        c.values = &values;
        c.kernel = &kernel;
        c.textInput = &formats;
        c.bindings = &bindings;
        return c;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::filesystem::path folder = fuzz::Folder() / "data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::wstring folderText = folder.wstring() + L"/";

    Session first;
    CEnvFile file(first.Context(folderText));
    const std::string name = std::filesystem::path(file.m_path).filename().string();
    fuzz::WriteInput("data/" + name, data, size);
    const bool loaded = file.Load(0);
    FUZZ_CHECK(Bytes(file.m_path) == std::string(reinterpret_cast<const char*>(data), size));
    file.ApplyKeyMouseBindings();
    file.ApplyCutColors();
    AccelList accelerators;
    file.GetShortcutAccelerators(accelerators);
    if (!loaded) return 0;

    FUZZ_CHECK(file.LoadKeyMouseBindings());
    if (file.SaveEnvironment() && file.SaveKeyMouseBindings(true) && file.SaveTextInputFormats()) {
        Session second;
        CEnvFile reread(second.Context(folderText));
        FUZZ_CHECK(reread.Load(0));
    }
    return 0;
}
