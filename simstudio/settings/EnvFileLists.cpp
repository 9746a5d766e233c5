// Cut colours, message attributes and stored views in the settings file.
#include "simstudio/settings/EnvFile.h"

#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/KernelCalls.h"

#include <algorithm>
#include <cwchar>
#include <memory>

using namespace envkeys;

namespace {

constexpr int kCutColorCount = 120;

bool DefaultCutColors(KernelCalls& kernel, std::vector<uint32_t>& colors) {
    tagGUIPackParams pack{};
    if (kernel.guiGetDefaultCutColor(&pack) != 0) return false;
    const int count = std::min<int>(std::max<int32_t>(PackColorCount(pack), 0), kCutColorCount);
    colors.assign(pack.crColor, pack.crColor + count);
    return true;
}

std::wstring RgbText(uint32_t c) {
    return std::to_wstring(c & 0xFF) + L":" + std::to_wstring((c >> 8) & 0xFF) + L":" +
           std::to_wstring((c >> 16) & 0xFF);
}

} // namespace

void CEnvFile::ReadCutColors(CQxXML& doc) {
    m_cutColors.clear();
    if (!DefaultCutColors(*m_kernel, m_cutColors)) return;
    for (int i = 0; i < kCutColorCount; ++i) {
        const auto items = EnvSplitNonEmpty(Text(doc, kCommon, Numbered3(L"CutColor", i + 1)));
        if (items.size() != 3) continue;
        const uint32_t colour = (static_cast<uint32_t>(EnvParseInt(items[0])) & 0xFF) |
                                ((static_cast<uint32_t>(EnvParseInt(items[1])) & 0xFF) << 8) |
                                ((static_cast<uint32_t>(EnvParseInt(items[2])) & 0xFF) << 16);
        if (m_cutColors.size() < static_cast<size_t>(i) + 1) m_cutColors.resize(i + 1, 0);
        m_cutColors[i] = colour;
    }
}

bool CEnvFile::ApplyCutColors() {
    if (m_cutColors.empty()) return false;
    tagGUIPackParams pack{};
    const size_t count = std::min<size_t>(m_cutColors.size(), 128);
    PackColorCount(pack) = static_cast<int32_t>(count);
    for (size_t i = 0; i < count; ++i)
        pack.crColor[i] = m_cutColors[i];
    m_kernel->guiSetCutColor(&pack);
    return true;
}

bool CEnvFile::SaveCutColors(const std::vector<uint32_t>& colors, bool all) {
    std::vector<uint32_t> defaults;
    // Without the defaults nothing can be told apart: the file stays as it is.
    if (!all && !DefaultCutColors(*m_kernel, defaults)) return false;
    return RewriteDocument(false, [&](CQxXML& doc) {
        for (int n = 1; n <= kCutColorCount; ++n)
            Remove(doc, kCommon, Numbered3(L"CutColor", n));
        const size_t count = std::min<size_t>(colors.size(), kCutColorCount);
        for (size_t j = 0; j < count; ++j) {
            if (!all && j < defaults.size() && colors[j] == defaults[j]) continue;
            Put(doc, kCommon, Numbered3(L"CutColor", static_cast<int>(j) + 1), RgbText(colors[j]));
        }
        return true;
    });
}

void CEnvFile::ReadMessAttrs(CQxXML& doc) {
    const long count = m_kernel->guiGetVariableMessAttrCount();
    if (count <= 0) return;
    m_kernel->guiSetDefaultMessSetting();
    std::vector<KernelCalls::MessAttr> records(static_cast<size_t>(count));
    if (m_kernel->guiGetVariableMessAttr(records.data(), count) != 0) return;
    for (const KernelCalls::MessAttr& r : records) {
        const int32_t setting = Int(doc, kCommon, Numbered(L"MessAttr", r.number), -1);
        if (setting != -1) m_kernel->guiSetMessCurSetting(r.number, setting);
    }
}

bool CEnvFile::SaveMessAttr(long number, long setting, long defaultSetting) {
    return RewriteDocument(true, [&](CQxXML& doc) {
        const std::wstring key = Numbered(L"MessAttr", number);
        Remove(doc, kCommon, key);
        if (setting != defaultSetting) PutInt(doc, kCommon, key, static_cast<int32_t>(setting));
        return true;
    });
}

void CEnvFile::ReadUserViews(CQxXML& doc) {
    for (int i = 0; i < 100; ++i) {
        const std::wstring name = Text(doc, m_editionSection, Numbered(L"UserViewName", i));
        if (name.empty()) continue;
        const std::wstring data = Text(doc, m_editionSection, Numbered(L"UserView", i));
        if (data.empty()) continue;
        wchar_t nameBuffer[256] = {}, dataBuffer[256] = {};
        name.copy(nameBuffer, 255);
        data.copy(dataBuffer, 255);
        m_kernel->guiSetPstInfo(i, nameBuffer, dataBuffer);
    }
}

bool CEnvFile::SaveUserViews() {
    auto infos = std::make_unique<KernelCalls::PstInfos>();
    return RewriteDocument(true, [&](CQxXML& doc) {
        if (m_kernel->guiGetPstInfo(infos.get()) != 0) return false;
        for (int i = 0; i < 100; ++i) {
            const bool defined = (infos->entry[i].flags & 0xF0000000u) != 0;
            const std::wstring name(infos->entry[i].name, wcsnlen(infos->entry[i].name, 128));
            const std::wstring data(infos->data[i], wcsnlen(infos->data[i], 256));
            Put(doc, m_editionSection, Numbered(L"UserViewName", i), defined ? name : std::wstring());
            Put(doc, m_editionSection, Numbered(L"UserView", i), defined ? data : std::wstring());
        }
        return true;
    });
}
