#include "maintool/UtilityApp.h"

#include "common/QxXML.h"
#include "maintool/UtilEnvLoad.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

UtilityEnvironment UtilityEnvironment::FromProcess() {
    return {Env("XDG_DATA_HOME"), Env("HOME")};
}

std::string ApplicationDataFolder(const UtilityEnvironment& env) {
    std::string base;
    if (!env.xdgDataHome.empty() && env.xdgDataHome[0] == '/')
        base = env.xdgDataHome;
    else if (!env.home.empty() && env.home[0] == '/') {
        base = env.home;
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        base += "/.local/share";
    } else
        return {};
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

std::string BaseSettingsFolder(const UtilityEnvironment& env) {
    const std::string data = ApplicationDataFolder(env);
    return data.empty() ? data : data + "/Orvane Technology/MILVOX/";
}

bool CQxUtilityApp::InitInstance(IUtilityUi& ui, const std::string& resourcePath) {
    if (!m_hResourceLib.Load(resourcePath)) {
        ui.ShowMessage(L"Cannot load " + platform::WideFromUtf8(ResourceModule::kLibraryName));
        return false;
    }
    if (!isMainProgramClosed()) {
        ui.ShowMessage(L"simstudio.exe running");
        return false;
    }
    const UtilityEdition edition = ToolEdition();
    m_nEditionFlags = edition.editionFlags;
    m_nEditionType = edition.editionType;
    m_nVersion = edition.version;
    m_strProductWord = edition.productWord;
    m_bFileTabShown = LocateSettingsFolder();
    ui.RunMainDialog(*this);
    return false;
}

int CQxUtilityApp::ExitInstance() {
    m_hResourceLib.Free();
    return 0;
}

bool CQxUtilityApp::LocateSettingsFolder() {
    const std::string data = ApplicationDataFolder(environment);
    if (data.empty()) return false;
    m_strSettingsFolder = platform::WideFromNative(data) + L"/Orvane Technology/MILVOX" + L"/";
    m_szBaseFolder = m_strSettingsFolder;
    CUtilEnvLoad env(m_szBaseFolder);
    env.Load();
    // The common reader takes a missing or empty file for an empty document; neither is a settings
    // file that could be read.
    if (!CUtilEnvLoad::FileExists(env.Path()) || platform::FileSize(env.Path()) == 0) return false;
    CQxXML xml;
    xml.SetRootName(L"config");
    xml.Load(env.Path().c_str());
    if (!xml.IsLoaded()) return false;
    if (xml.GetInt(L"Common", L"SaveEachWatch", 1) == 1) {
        m_strSettingsFolder += m_strProductWord;
        std::error_code ignored;
        std::filesystem::create_directories(platform::NativePath(m_strSettingsFolder), ignored);
        m_strSettingsFolder += L"/";
    }
    return true;
}
