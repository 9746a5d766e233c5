// The application object's project services and number format.
#include "simstudio/project/PrjSerializeManager.h"
#include "simstudio/project/PrjSerializer.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/SimstudioApp.h"
#include "simstudio/shell/SimstudioAppServices.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {
constexpr std::uint32_t kCommonSaveEachWatch = 0x2, kCommonPrjSaveAbsPath = 0x40;
constexpr std::int32_t kProjectMajor = 2, kProjectMinor = 1;
constexpr std::uint32_t kTextCannotRead = 20625;
} // namespace

std::wstring CSimstudioApp::FormatNumber(double value, bool trim) const {
    return ::FormatNumber(value, trim);
}

std::wstring CSimstudioApp::DefaultProjectPath() const {
    std::string folder = m_strDataFolder;
    if ((m_pValues->CommonFlags & kCommonSaveEachWatch) && !m_strEdition.empty())
        folder += m_strEdition + "/";
    return platform::WideFromNative(folder + "default.prjx");
}

std::int32_t CSimstudioApp::LoadProject(const std::wstring& path) {
    std::unique_lock<std::mutex> hold(m_projectMutex);
    std::int32_t result = ::LoadProject(m_pProject, path.c_str());
    if (result >= 0) {
        hold.unlock();
        SetProjectPath(path);
        return result;
    }
    // Without a named project the default one is simply taken. A named one that opened but did not
    // read (a line that does not parse, a section or the kernel refusing its values) has no text of
    // its own; the user is still told that it was not loaded.
    if (!path.empty()) {
        std::wstring text = m_pProject ? m_pProject->ErrorText() : std::wstring();
        if (text.empty())
            text = platform::WideFromUtf8(simstudiores::LoadString(kTextCannotRead)) + L"\n" + path;
        DoMessageBox(text);
    }
    const std::wstring fallback = DefaultProjectPath();
    m_pProject = std::make_unique<CQxPrjSerializeManagerEx>();
    result = m_pProject->Load(fallback, false);
    hold.unlock();
    SetProjectPath(result >= 0 ? fallback : std::wstring());
    return result;
}

void CSimstudioApp::ApplyPendingProject() {
    constexpr std::int32_t kAxisSection = 2;
    std::lock_guard<std::mutex> hold(m_projectMutex);
    if (!m_pProject) return;
    if (CQxPrjSerializer* axis = m_pProject->Serializer(kAxisSection)) axis->ApplyPending();
}

std::int32_t CSimstudioApp::SaveProject(const std::wstring& path, std::int32_t kind) {
    const std::wstring tag = ProjectVersionTag(m_nProductMode);
    const bool relative = (m_pValues->CommonFlags & kCommonPrjSaveAbsPath) == 0;
    // The older type is format 1.0, which programs that know no later format still read.
    const std::int32_t major = kind == 1 ? 1 : kProjectMajor, minor = kind == 1 ? 0 : kProjectMinor;
    std::lock_guard<std::mutex> hold(m_projectMutex);
    if (!m_pProject) m_pProject = std::make_unique<CQxPrjSerializeManagerEx>();
    const std::int32_t result = m_pProject->Save(path, major, minor, relative, &tag);
    if (result < 0 && !m_pProject->ErrorText().empty()) DoMessageBox(m_pProject->ErrorText());
    return result;
}

void CSimstudioApp::SetProjectPath(const std::wstring& path) {
    m_strProjectPath = path;
    const std::size_t slash = path.find_last_of(L'/');
    m_strProjectFolder = slash == std::wstring::npos ? L"/" : path.substr(0, slash + 1);
    if (m_pFrame) m_pFrame->SetProjectPath(path);
}
