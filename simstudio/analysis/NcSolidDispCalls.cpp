#include "simstudio/analysis/NcModelCompCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"

#include <cstring>
#include <memory>

void NcSolidDispCalls::guiInitSolidDisp() {
    ::guiInitSolidDisp();
}
long NcSolidDispCalls::guiGetSolidDisp(SolidDispState* s) {
    qxpos point{0, 0, 0};
    const long result = ::guiGetSolidDisp(&s->on, &s->clip, &point, &s->code, &s->third, &s->colourIndex);
    s->point = {point.x, point.y, point.z};
    return result;
}
long NcSolidDispCalls::guiSetSolidDisp(const SolidDispState& s) {
    const qxpos point{s.point.x, s.point.y, s.point.z};
    return ::guiSetSolidDisp(&s.on, &s.clip, &point, &s.code, &s.third, &s.colourIndex);
}
void NcSolidDispCalls::guiResetSolidDisp() {
    ::guiResetSolidDisp();
}
long NcSolidDispCalls::guiIsRotateWorkSolidDisp() {
    return ::guiIsRotateWorkSolidDisp();
}
std::vector<std::uint32_t> NcSolidDispCalls::guiGetColor(int count) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    pack->lValue[7] = count;
    ::guiGetColor(pack.get());
    return std::vector<std::uint32_t>(pack->crColor, pack->crColor + count);
}
std::vector<std::pair<ModelCompPoint, ModelCompPoint>> NcSolidDispCalls::WorkBoxes() {
    long works = 0;
    ::guiGetAllItemCntWJ(&works, nullptr, nullptr);
    if (works <= 0) return {};
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(works));
    const long got = ::guiGetWorkParamsWJ(-1, works, records.data());
    const long n = got < 0 ? works : (got < works ? got : works);
    std::vector<std::pair<ModelCompPoint, ModelCompPoint>> boxes;
    for (long i = 0; i < n; ++i) {
        const auto& r = records[static_cast<std::size_t>(i)];
        const qxpos offset{r.pos[0], r.pos[1], r.pos[2]};
        double lo[3] = {}, hi[3] = {};
        if (::guiGetMinMaxWork(r.id, lo, hi, &offset) != 0) continue;
        boxes.push_back({{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}});
    }
    return boxes;
}
long NcSolidDispCalls::guiStdPickGetPick(ModelCompPoint* point) {
    qxpos p{0, 0, 0};
    const long result = ::guiStdPickGetPick(&p);
    if (result == 0) *point = {p.x, p.y, p.z};
    return result;
}
long NcSolidDispCalls::guiGetSolidDispT(long* mode, double* angle1, double* angle2, long* flag) {
    return ::guiGetSolidDispT(mode, angle1, angle2, flag);
}
long NcSolidDispCalls::guiSetSolidDispT(long* mode, double* angle1, double* angle2, long* flag) {
    return ::guiSetSolidDispT(mode, angle1, angle2, flag);
}
