// The message texts: the language tables the program installs, kept by pointer.

#include "nckernel/nctext/NcMessageInternal.h"

#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageList.h"

namespace {

struct LanguageTable {
    const mlxConstLanguageTag* table = nullptr;
    long count = 0;
};

LanguageTable g_general;
LanguageTable g_errors;
LanguageTable g_infos;

const wchar_t* FindTableText(const LanguageTable& t, long code) {
    for (long i = 0; i < t.count; ++i) {
        if (t.table[i].code == code) return t.table[i].text;
    }
    return nullptr;
}

} // namespace

const wchar_t* GetDefinitionErrorText(const NcMessageDef& def) {
    if (def.errorTextIndex >= 0 && def.errorTextIndex < g_errors.count)
        return g_errors.table[def.errorTextIndex].text;
    return nullptr;
}

void SetMessLanguageTable(const mlxConstLanguageTag* table, long count) {
    g_general = LanguageTable{table, table ? count : 0};
}

void SetErrorMessLanguageTables(const mlxConstLanguageTag* errors, long errorCount,
                                const mlxConstLanguageTag* infos, long infoCount) {
    g_errors = LanguageTable{errors, errors ? errorCount : 0};
    g_infos = LanguageTable{infos, infos ? infoCount : 0};
    NcMessageDef* defs = GetNcMessageDefs();
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i) {
        defs[i].errorTextIndex = -1;
        defs[i].infoTextIndex = -1;
        for (long k = 0; k < g_errors.count; ++k) {
            if (g_errors.table[k].code == defs[i].code) {
                defs[i].errorTextIndex = static_cast<int32_t>(k);
                break;
            }
        }
        for (long k = 0; k < g_infos.count; ++k) {
            if (g_infos.table[k].code == defs[i].code) {
                defs[i].infoTextIndex = static_cast<int32_t>(k);
                break;
            }
        }
    }
}

std::wstring LoadResString(long id) {
    const wchar_t* t = FindTableText(g_general, id);
    return t ? std::wstring(t) : std::wstring();
}
