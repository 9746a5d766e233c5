/*
 * Drives the kernel's hole comparison for the hole check dialog. Most calls go to the single
 * comparison object that the kernel hands out, so its directions, results, current selection and
 * tolerance are shared by all users of that object. Directions and result rows are copied into the
 * dialog's own types, and the DXF layer and hole display calls go straight to the global exports.
 */
#include "simstudio/analysis/NcHoleCheckCalls.h"

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/dxf/DxfDisplay.h"

#include <cstring>
#include <memory>

namespace {

// The object is fetched anew for each call, so no reference to it is kept here.
CQxHoleCompare& Compare() {
    return *::guiGetHoleCompareInstance();
}

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

} // namespace

void NcHoleCheckCalls::Init(int rebuild) {
    Compare().Init(rebuild);
}

std::vector<HoleCheckDirection> NcHoleCheckCalls::HoleDirections() {
    auto pack = ClearedPack();
    // Two limits end the loop: the returned count and lValue[6]. A count of 12 with lValue[6] at
    // 10 gives ten directions.
    const long count = Compare().GetHoleDirParam(*pack);
    std::vector<HoleCheckDirection> out;
    // The pack lists as many directions as it has room for.
    for (long i = 0; i < count && i < pack->lValue[6]; ++i) {
        HoleCheckDirection d;
        // The vectors lie one after another, three doubles each: direction 2 is read from
        // dValueEx[6], [7] and [8].
        d.i = pack->dValueEx[3 * i];
        d.j = pack->dValueEx[3 * i + 1];
        d.k = pack->dValueEx[3 * i + 2];
        // Only the first lValue[0] directions have a hole count in the int slots; later ones
        // report 0.
        d.holes = i < pack->lValue[0] ? PackIntSlot(*pack, static_cast<int>(i)) : 0;
        out.push_back(d);
    }
    return out;
}

long NcHoleCheckCalls::SetCurrentHoleDir(long direction, long hole) {
    return Compare().SetCurrentHoleDir(direction, hole);
}

long NcHoleCheckCalls::Exec(const std::vector<long>& layers) {
    return Compare().Exec(layers);
}

bool NcHoleCheckCalls::GetResult(std::vector<HoleCheckResult>& out) {
    std::vector<qxHoleCompResult> rows;
    const bool ok = Compare().GetResult(rows);
    // The old contents of out go even when the call reports false, and rows delivered with false
    // are still copied.
    out.clear();
    for (const qxHoleCompResult& r : rows) {
        HoleCheckResult h;
        h.direction = r.direction;
        h.hole = r.hole;
        h.dxf = r.dxf;
        h.match = r.match;
        h.x = r.position.x, h.y = r.position.y, h.z = r.position.z;
        h.number = r.number;
        out.push_back(h);
    }
    return ok;
}

void NcHoleCheckCalls::SetCurrentResult(long row) {
    Compare().SetCurrentResult(row);
}

bool NcHoleCheckCalls::GetCurrentProcessParam(std::vector<long>& tools) {
    return Compare().GetCurrentProcessParam(tools);
}

void NcHoleCheckCalls::SetCurrentProcess(long index) {
    Compare().SetCurrentProcess(index);
}

long NcHoleCheckCalls::GetErrorCount() {
    return Compare().GetErrorCount();
}

double NcHoleCheckCalls::SetTolerance(double tolerance) {
    return Compare().SetTolerance(tolerance);
}

double NcHoleCheckCalls::GetTolerance() {
    return Compare().GetTolerance();
}

void NcHoleCheckCalls::SetShowHole(int on) {
    ::guiSetShowHole(static_cast<int16_t>(on));
}

long NcHoleCheckCalls::InitHoleState(long value) {
    return ::guiInitHoleState(value);
}

long NcHoleCheckCalls::TermHoleReport() {
    return ::guiTermHoleReport();
}

// Sets the same flag of setting kind 1 as NcDxfDisplayCalls::SetShowSwitch, so this check and the
// DXF display dialogs change one shared switch.
void NcHoleCheckCalls::SetDxfShown(bool on) {
    auto pack = ClearedPack();
    pack->bFlag[0] = on ? 1 : 0;
    ::guiSetDxfDisplaySetting(1, pack.get());
}

void NcHoleCheckCalls::SetDxfCurrentLayer(long layer) {
    ::guiSetDxfCurrentLayer(static_cast<int32_t>(layer));
}

// Hidden layers stay in the list with their flag off, so an entry's index equals its index in the
// kernel's vector.
std::vector<HoleCheckLayer> NcHoleCheckCalls::DxfLayers() {
    std::vector<HoleCheckLayer> out;
    const std::vector<qxDxfLayerDraw>* layers = ::guiGetDxfLayerDraw();
    // A missing layer vector gives an empty list, the same as a vector without layers.
    if (layers == nullptr) return out;
    for (const qxDxfLayerDraw& l : *layers)
        out.push_back(HoleCheckLayer{l.name, l.show != 0});
    return out;
}

long NcHoleCheckCalls::DxfCircleCenterCount(long layer) {
    return ::guiGetDxfCircleCenterCount(static_cast<int32_t>(layer));
}
