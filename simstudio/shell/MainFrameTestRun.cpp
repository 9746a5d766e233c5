// Automatic test runs: the list is loaded once the start-up is done; each step runs the item at the
// frame's index with its own settings, points the kernel's test log at the item's folder, tells the
// controlling window which item runs and loads the item's project.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/QxTestList.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "common/QxFormat.h"

namespace {
// The load flags of a test run's project load.
constexpr std::uint32_t kTestLoadFlags = 0x42000;
} // namespace

void CMainFrame::SetTestRun(const std::wstring& listPath, const std::wstring& logRoot,
                            std::function<void(long)> controller) {
    m_bTestRun = true;
    m_strTestListPath = listPath;
    m_strTestLogRoot = logRoot;
    m_testController = std::move(controller);
}

long CMainFrame::OnTestListStart() {
    if (m_strTestListPath.empty()) {
        Post(ShellMessage::kTestRunStep, 0, 0);
        return 0;
    }
    m_pTestList = std::make_unique<CQxTestList>();
    if (m_pTestList->LoadFile(m_strTestListPath))
        Post(ShellMessage::kTestRunStep, 0, 0);
    else
        Post(ShellMessage::kClose, 0, 0);
    return 0;
}

std::wstring CMainFrame::TestProductTag(std::uint32_t productMode) {
    switch (productMode) {
    case 1:
        return L"S";
    case 2:
        return L"M";
    case 4:
        return L"T64";
    case 8:
        return L"U";
    case 16:
        return L"N64";
    case 32:
        return L"Vorn";
    default:
        return std::wstring();
    }
}

std::wstring CMainFrame::TestLogFolder(const std::wstring& root, std::int32_t id, std::int32_t subId,
                                       std::uint32_t productMode) {
    const std::wstring tag = TestProductTag(productMode);
    wchar_t sub[64] = {};
    if (!tag.empty()) FormatWideString(sub, 64, L"TestLogs_%05d_%02d_%s", id, subId, tag.c_str());
    std::wstring folder = root;
    if (folder.empty() || folder.back() != L'/') folder += L'/';
    return folder + sub;
}

void CMainFrame::ApplyTestSettings() {
    const CQxTestItem* item = nullptr;
    if (m_pTestList && m_nTestIndex >= 0 && static_cast<std::size_t>(m_nTestIndex) < m_pTestList->Items().size())
        item = &m_pTestList->Items()[static_cast<std::size_t>(m_nTestIndex)];
    m_strTestEnvXml = item ? item->envXml : std::wstring();
    std::wstring full;
    if (!m_strTestEnvXml.empty()) full = m_pTestList->Root() + L"/" + m_strTestEnvXml;
    if (m_testSettingsLoader) m_testSettingsLoader(full);
}

long CMainFrame::OnTestRunStep() {
    if (!m_pTestList) {
        Post(m_nTestIndex != 0 ? ShellMessage::kClose : ShellMessage::kTestRunGo, 0, 0);
        return 0;
    }
    if (m_nTestIndex < 0 || static_cast<std::size_t>(m_nTestIndex) >= m_pTestList->Items().size()) {
        Post(ShellMessage::kClose, 0, 0);
        return 0;
    }
    ApplyTestSettings();
    const CQxTestItem item = m_pTestList->Items()[static_cast<std::size_t>(m_nTestIndex)];
    const std::wstring project = m_pTestList->Root() + L"/" + item.project;
    if (m_testController) {
        m_kernel.guiInitTestLog(TestLogFolder(m_strTestLogRoot, item.id, item.subId, m_nProductMode));
        m_testController(item.index);
    }
    if (!StartLoadProject(kTestLoadFlags, project, 1)) Post(ShellMessage::kClose, 0, 0);
    return 0;
}
