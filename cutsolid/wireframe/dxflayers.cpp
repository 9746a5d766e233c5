// Layer maps (the current one is per thread) and the colour tables between DXF colour numbers and the
// system's palette.
#include "cutsolid/slwireframe.h"

#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "cutsolid/wireframe/dxfinternal.h"

namespace {

void SetEntry(tagLayerMap& e, int32_t number, const wchar_t* name, int32_t color, const wchar_t* lineType,
              int32_t show) {
    // Built aside: the texts may be the entry's own (a caller changing only colour or show flag).
    tagLayerMap fresh{};
    fresh.number = number;
    if (name) std::wcsncpy(fresh.name, name, 63);
    fresh.color = color;
    if (lineType) std::wcsncpy(fresh.lineType, lineType, 19);
    fresh.show = show;
    e = fresh;
}

// The built-in default map of this thread: layer "0" and the end entry.
struct DefaultMap {
    tagLayerMap entries[2];
    DefaultMap() {
        SetEntry(entries[0], 0, L"0", 0, L"SOLIDLINE", 1);
        SetEntry(entries[1], -1, L"", 0, L"", 0);
    }
};

thread_local DefaultMap t_defaultMap;
// The current map; the default map until a caller sets one (null is allowed: no current map).
thread_local bool t_currentSet = false;
thread_local tagLayerMap* t_currentMap = nullptr;

tagLayerMap* Current() {
    return t_currentSet ? t_currentMap : t_defaultMap.entries;
}

void MakeCurrent(tagLayerMap* map) {
    t_currentSet = true;
    t_currentMap = map;
}

} // namespace

int ColorFromAci(int aci) {
    if (aci == 0 || aci == 3 || (aci >= 90 && aci <= 109)) return 1;
    if (aci == 1 || (aci >= 10 && aci <= 29)) return 6;
    if (aci == 2 || (aci >= 50 && aci <= 69)) return 3;
    if (aci == 4 || (aci >= 130 && aci <= 149)) return 7;
    if (aci == 5 || (aci >= 150 && aci <= 189)) return 2;
    if (aci == 6 || (aci >= 190 && aci <= 209)) return 12;
    if (aci >= 7 && aci <= 9) return 0;
    if (aci >= 30 && aci <= 49) return 5;
    if ((aci >= 70 && aci <= 89) || (aci >= 110 && aci <= 129)) return 8;
    if (aci >= 210 && aci <= 249) return 4;
    return 0;
}

int AciFromColor(int color) {
    static constexpr int kAci[13] = {7, 3, 5, 2, 190, 30, 1, 4, 75, 2, 230, 1, 5};
    return color >= 0 && color <= 12 ? kAci[color] : 1;
}

bool IsDxfKeyword(const wchar_t* word) {
    static const wchar_t* const kWords[] = {L"SECTION", L"ENDSEC",   L"LAYER",      L"TABLES", L"TABLE",
                                            L"ENDTAB",  L"ENTITIES", L"HEADER",     L"BLOCKS", L"LINE",
                                            L"ARC",     L"CIRCLE",   L"CONTINUOUS", L"SPLINE"};
    for (const wchar_t* k : kWords)
        if (std::wcscmp(k, word) == 0) return true;
    return false;
}

tagLayerMap* NewDefaultLayerMap() {
    auto* map = static_cast<tagLayerMap*>(std::calloc(WF_LAYERMAP_ENTRIES, sizeof(tagLayerMap)));
    if (!map) return nullptr;
    map[0] = t_defaultMap.entries[0];
    map[1] = t_defaultMap.entries[1];
    return map;
}

int LayerMapCount(const tagLayerMap* map) {
    if (!map) return -1;
    int n = 0;
    while (n < WF_LAYERMAP_ENTRIES && map[n].number >= 0)
        ++n;
    return n;
}

tagLayerMap* slCreateLayerMap() {
    tagLayerMap* map = NewDefaultLayerMap();
    if (map) MakeCurrent(map);
    return map;
}

tagLayerMap* slDestroyLayerMap(tagLayerMap* map) {
    // The current map never refers to a freed map.
    if (map && t_currentSet && map == t_currentMap) t_currentSet = false;
    std::free(map);
    return nullptr;
}

void slSetLayerMap(tagLayerMap* map) {
    MakeCurrent(map);
}

void slSetDefaultLayerMap() {
    t_currentSet = false;
}

tagLayerMap* slGetCurentLayerMap() {
    return Current();
}

int slGetCurentLayerCnt() {
    return LayerMapCount(Current());
}

int slGetLayerNumFromName(tagLayerMap* map, wchar_t* name) {
    if (!map || !name) return -1;
    for (int i = 0; i < WF_LAYERMAP_ENTRIES && map[i].number >= 0; ++i)
        if (std::wcscmp(map[i].name, name) == 0) return i;
    return -1;
}

namespace {

// Entry n of the current map, when the map has room for it: maps hold WF_LAYERMAP_ENTRIES entries, the
// built-in map only its two.
bool HasEntry(int n) {
    const tagLayerMap* map = Current();
    if (!map || n < 0) return false;
    const int room = map == t_defaultMap.entries ? int(std::size(t_defaultMap.entries)) : WF_LAYERMAP_ENTRIES;
    return n < room;
}

} // namespace

int slGetColorFromLayer(int n) {
    return HasEntry(n) ? Current()[n].color : 0;
}

int slGetShowflgFromLayer(int n) {
    return HasEntry(n) ? Current()[n].show : 0;
}

void slChangeLayer(int n, wchar_t* name, int color, wchar_t* lineType, int show) {
    if (!HasEntry(n)) return;
    tagLayerMap& e = Current()[n];
    SetEntry(e, e.number, name, color, lineType, show);
}
