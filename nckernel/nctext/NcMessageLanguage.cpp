// The message texts: the error and information tables the program installs (kept by pointer), and
// the user-interface string table (a private copy, sorted by id).

#include "nckernel/nctext/NcMessageInternal.h"

#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

struct LanguageTable {
    const mlxConstLanguageTag* table = nullptr;
    long count = 0;
};

LanguageTable g_errors;
LanguageTable g_infos;

struct ResString {
    int32_t id;
    std::wstring text; // empty also for an entry without a text
};

// Sorted by id (stable: of two equal ids the first one given wins), searched without any cache, so
// worker threads may look texts up at the same time and no order of the caller's table hides an id.
std::vector<ResString> g_strings;

} // namespace

const wchar_t* GetDefinitionErrorText(const NcMessageDef& def) {
    if (def.errorTextIndex >= 0 && def.errorTextIndex < g_errors.count)
        return g_errors.table[def.errorTextIndex].text;
    return nullptr;
}

const wchar_t* GetDefinitionInfoText(const NcMessageDef& def) {
    if (def.infoTextIndex >= 0 && def.infoTextIndex < g_infos.count)
        return g_infos.table[def.infoTextIndex].text;
    return nullptr;
}

void SetMessLanguageTable(const mlxConstLanguageTag* table, long count) {
    std::vector<ResString> copy;
    if (table && count > 0) {
        try {
            copy.reserve(static_cast<size_t>(count));
            for (long i = 0; i < count; ++i)
                copy.push_back({table[i].code, table[i].text ? std::wstring(table[i].text) : std::wstring()});
        } catch (const std::bad_alloc&) {
            // The entries copied so far stay usable.
        }
        std::stable_sort(copy.begin(), copy.end(),
                         [](const ResString& a, const ResString& b) { return a.id < b.id; });
    }
    // The previous table goes with the swap.
    g_strings.swap(copy);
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
    const auto it = std::lower_bound(g_strings.begin(), g_strings.end(), id,
                                     [](const ResString& e, long v) { return e.id < v; });
    if (it == g_strings.end() || it->id != id) return L"unknown";
    return it->text;
}

void ReleaseMessageLanguageTables() {
    SetErrorMessLanguageTables(nullptr, 0, nullptr, 0);
    SetMessLanguageTable(nullptr, 0);
    ResetMessageDefs();
}
