// Key, mouse and shortcut tables in the settings file.
#include "simstudio/settings/EnvFile.h"

#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/KeyMouseBind.h"

using namespace envkeys;

void CEnvFile::ReadViewBindings(CQxXML& doc) {
    for (int r = 0; r < 20; ++r) {
        m_keyCode[r] = -1;
        for (int s = 0; s < 8; ++s) {
            const std::wstring text = Text(doc, kCommon, Cell(L"K", r, s));
            int operation = -1;
            const size_t colon = text.find(L':');
            if (!text.empty() && colon != std::wstring::npos) {
                if (colon > 0) m_keyCode[r] = EnvParseInt(text.substr(0, colon));
                const std::wstring after = text.substr(colon + 1);
                operation = after.empty() ? -1 : EnvParseInt(after);
            }
            m_keyOperation[r][s] = operation;
        }
    }
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s) {
            m_dragOperation[r][s] = Int(doc, kCommon, Cell(L"M", r, s), -1);
            m_dragOption[r][s] = Int(doc, kCommon, Cell(L"MOP", r, s), 0);
        }
}

void CEnvFile::WriteViewBindings(CQxXML& doc) {
    CKeyMouseBind local(nullptr, nullptr);
    CKeyMouseBind& defaults = m_context.bindings ? *m_context.bindings : local;
    int allDefault = 1;
    for (int r = 0; r < 20; ++r) {
        if (m_keyCode[r] != defaults.KeyDefaults(0, r, -1)) allDefault = 0;
        for (int s = 0; s < 8; ++s) {
            const std::wstring key = Cell(L"K", r, s);
            Remove(doc, kCommon, key);
            if (m_keyCode[r] == -1) continue;
            if (m_keyOperation[r][s] != defaults.KeyDefaults(0, r, s)) allDefault = 0;
            if (m_keyOperation[r][s] != -1)
                Put(doc, kCommon, key,
                    EnvFormatInt(m_keyCode[r]) + L":" + EnvFormatInt(m_keyOperation[r][s]));
        }
    }
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s) {
            Remove(doc, kCommon, Cell(L"M", r, s));
            if (m_dragOperation[r][s] != -1) PutInt(doc, kCommon, Cell(L"M", r, s), m_dragOperation[r][s]);
            Remove(doc, kCommon, Cell(L"MOP", r, s));
            if (m_dragOption[r][s] != 0) {
                PutInt(doc, kCommon, Cell(L"MOP", r, s), m_dragOption[r][s]);
                allDefault = 0;
            } else if (m_dragOperation[r][s] != defaults.MouseDefaults(0, r, s)) {
                allDefault = 0;
            }
        }
    PutInt(doc, kCommon, L"VCustomDefault", allDefault);
}

void CEnvFile::ReadShortcutKeys(CQxXML& doc) {
    for (int r = 0; r < kMaxShortcutKeys; ++r) {
        bool counted = false;
        for (int s = 0; s < 8; ++s) {
            const std::wstring text = Text(doc, kCommon, Cell(L"SC", r, s));
            const size_t colon = text.find(L':');
            if (text.empty() || colon == std::wstring::npos) continue;
            const int32_t vk = EnvParseInt(text.substr(0, colon));
            if (vk <= 0) continue;
            counted = true;
            auto [it, added] = m_shortcutKeys.try_emplace(vk);
            if (added) it->second.fill(-1);
            const std::wstring after = text.substr(colon + 1);
            it->second[s] = after.empty() ? -1 : EnvParseInt(after);
        }
        if (!counted) break;
    }
}

void CEnvFile::WriteShortcutKeys(CQxXML& doc) {
    // Rows after the twelfth are never read back, so a thirteenth key is not written at all.
    int row = 0;
    for (const auto& [vk, slots] : m_shortcutKeys) {
        if (row >= kMaxShortcutKeys) break;
        for (int s = 0; s < 8; ++s) {
            const std::wstring key = Cell(L"SC", row, s);
            Remove(doc, kCommon, key);
            if (slots[s] != -1) Put(doc, kCommon, key, EnvFormatInt(vk) + L":" + EnvFormatInt(slots[s]));
        }
        ++row;
    }
    for (; row < kMaxShortcutKeys; ++row)
        for (int s = 0; s < 8; ++s)
            Remove(doc, kCommon, Cell(L"SC", row, s));
    PutInt(doc, kCommon, L"SCCustomDefault", m_shortcutsDefault);
}

bool CEnvFile::SaveKeyMouseBindings(bool withShortcuts) {
    return RewriteDocument(false, [&](CQxXML& doc) {
        WriteViewBindings(doc);
        if (withShortcuts) WriteShortcutKeys(doc);
        return true;
    });
}

bool CEnvFile::LoadKeyMouseBindings() {
    CQxXML doc;
    if (!OpenDocument(doc, false)) return false;
    ReadViewBindings(doc);
    ReadShortcutKeys(doc);
    m_shortcutsDefault = Int(doc, kCommon, L"SCCustomDefault", 1);
    return true;
}

bool CEnvFile::ApplyKeyMouseBindings() {
    CKeyMouseBind* bind = m_context.bindings;
    if (!bind) return true;
    if (m_viewBindingsDefault == 1) {
        bind->KeyDefaults(1, 0, 0);
        bind->MouseDefaults(1, 0, 0);
        bind->ClickDefaults(1, 0, 0);
    } else {
        KeyMouseTables& t = KeyMouseBindTables();
        for (int r = 0; r < 20; ++r) {
            t.keyCode[r] = m_keyCode[r];
            for (int s = 0; s < 8; ++s) {
                const int op = m_keyOperation[r][s];
                t.keyOperation[r][s] = (op < -1 || op > 19 || m_keyCode[r] == -1) ? -1 : op;
            }
        }
        t.RecountKeys();
        for (int r = 0; r < 16; ++r)
            for (int s = 0; s < 8; ++s) {
                const int op = m_dragOperation[r][s];
                const bool valid = op >= -1 && op <= 10;
                t.mouseOperation[r][s] = valid ? op : -1;
                t.mouseParam[r][s] = valid ? m_dragOption[r][s] : 0;
            }
        bind->ClickDefaults(1, 0, 0);
    }
    bind->SetEnableHover(m_enableHover);
    return true;
}

bool CEnvFile::GetShortcutAccelerators(AccelList& accelerators) const {
    if (m_shortcutKeys.empty()) return false;
    ShortcutKeysToAccel(MakeShortcutCommandMap(), m_shortcutKeys, accelerators);
    return true;
}
