/*
 * Carries the user's points between an XML document and the kernel, with one parameter pack as the
 * vehicle in both directions. Loading reads the file into the document, fills a pack from it and
 * hands that to the kernel. Saving also reads the file first, then replaces the point sections
 * with what the kernel's pack holds. Neither writes to disk: that is left to the destructor, which
 * saves only a modified document.
 */
#include "simstudio/analysis/UdefPointFile.h"

#include "common/QxFormat.h"
#include "nckernel/GuiPackParams.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <memory>

namespace {
constexpr long kUserPointGroup = 9;
constexpr std::size_t kNameChars = 63; // the kernel keeps no more
constexpr std::size_t kPackText = 256;
constexpr int kShowSlot = 8;
const wchar_t* const kCommon = L"Common";

// Sections count from 1 with at least two digits: index 0 is "Point01", index 14 is "Point15".
std::wstring PointSection(long number) {
    return FormatWindowsWideText(L"%s%02ld", L"Point", number);
}

std::wstring PackName(const tagGUIPackParams& pack, int i) {
    return platform::GetUtf16(pack.szText[i], kPackText);
}

void SetPackName(tagGUIPackParams& pack, int i, const std::wstring& name) {
    platform::PutUtf16(pack.szText[i], kNameChars + 1, name);
}

// Four decimals are kept, so 1.23456 is stored as 1.2346 and a saved point can shift by up to
// 0.00005.
std::wstring Coordinate(double value) {
    return FormatWindowsWideText(L"%.4lf", value);
}
} // namespace

CUdefPointFile::CUdefPointFile(const std::wstring& path, IUdefPointKernel& kernel)
    : m_strPath(path), m_kernel(kernel) {
    m_doc.SetRootName(L"config");
}

CUdefPointFile::~CUdefPointFile() {
    if (m_doc.IsModified()) m_doc.Save(m_strPath.c_str());
    m_doc.Clear();
}

bool CUdefPointFile::ReadDocument() {
    m_doc.SetRootName(L"UserdefPoint");
    // The document class takes a missing file for an empty one; this file is never made here.
    if (!platform::PathExists(m_strPath) || platform::IsDirectory(m_strPath)) return false;
    m_doc.Load(m_strPath.c_str());
    return m_doc.IsLoaded();
}

bool CUdefPointFile::LoadPoints() {
    if (!ReadDocument()) return false;
    const long show = m_doc.GetInt(kCommon, L"ShowPoint", 1);
    // The kernel holds fifteen points: a longer list is cut there.
    const long count = std::clamp(m_doc.GetInt(kCommon, L"Count", 0), 0L, kMaxPoints);
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[0] = static_cast<std::int32_t>(count);
    PackIntSlot(*pack, 0) = static_cast<std::int32_t>(show);
    // Each point takes three consecutive doubles: i = 2 reads section "Point03" and fills dValueEx
    // 6, 7 and 8.
    for (long i = 0; i < count; ++i) {
        const std::wstring section = PointSection(i + 1);
        pack->bFlag[i] = static_cast<std::int16_t>(m_doc.GetInt(section.c_str(), L"Show", 0));
        const wchar_t* axes[] = {L"X", L"Y", L"Z"};
        for (int a = 0; a < 3; ++a)
            pack->dValueEx[3 * i + a] = ParseDouble(m_doc.GetString(section.c_str(), axes[a], L"").c_str());
        SetPackName(*pack, static_cast<int>(i), m_doc.GetString(section.c_str(), L"Name", L""));
    }
    m_kernel.guiSetSimSetting(kUserPointGroup, pack.get(), 0);
    return true;
}

bool CUdefPointFile::SavePoints() {
    if (!ReadDocument()) return false;
    auto pack = std::make_unique<tagGUIPackParams>();
    // Leaving before the first Set call keeps the document unmodified, so the destructor writes
    // nothing.
    if (m_kernel.guiGetSimSetting(kUserPointGroup, pack.get()) != 0) return true;
    // The count bounds the pack indexes below, so it is forced into range: 20 becomes 15 and -1
    // becomes 0.
    const long count = std::clamp<long>(pack->lValue[0], 0, kMaxPoints);
    m_doc.SetInt(kCommon, L"ShowPoint", PackIntSlot(*pack, 0));
    m_doc.SetInt(kCommon, L"Count", count);
    // All fifteen sections are emptied, not just those in use: when the count drops from 5 to 3,
    // "Point04" and "Point05" keep no old values.
    for (long number = 1; number <= kMaxPoints; ++number)
        m_doc.EmptySection(PointSection(number).c_str());
    for (long i = 0; i < count; ++i) {
        const std::wstring section = PointSection(i + 1);
        m_doc.SetString(section.c_str(), L"Name", PackName(*pack, static_cast<int>(i)).c_str());
        m_doc.SetInt(section.c_str(), L"Show", pack->bFlag[i]);
        m_doc.SetString(section.c_str(), L"X", Coordinate(pack->dValueEx[3 * i]).c_str());
        m_doc.SetString(section.c_str(), L"Y", Coordinate(pack->dValueEx[3 * i + 1]).c_str());
        m_doc.SetString(section.c_str(), L"Z", Coordinate(pack->dValueEx[3 * i + 2]).c_str());
    }
    return true;
}
