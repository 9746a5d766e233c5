#include "simstudio/shell/wx/PickKernel.h"

#include "simstudio/settings/EnvValues.h"

#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWorkSetup.h"
#include "platform/Utf16.h"

#include <memory>

namespace {

void CopyPoint(const qxpos& p, double out[3]) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

std::wstring FromPackText(const char16_t* text, std::size_t capacity) {
    return platform::GetUtf16(text, capacity);
}

} // namespace

void CPickKernel::GetPickInfo(long& flags, long& count) {
    guiGetPickInfo(&flags, &count);
}

bool CPickKernel::GetPickElm(long index, PickElement& element) {
    // The pack is large; a cleared one starts every counter at 0.
    auto pack = std::make_unique<tagGUIPackParams>();
    if (guiGetPickElm(index, pack.get()) != 0) return false;
    element.kind = pack->lValue[8];
    element.item = pack->lValue[9];
    for (int i = 0; i < 4; ++i)
        element.d[i] = pack->dValue[i];
    for (int i = 0; i < 5; ++i)
        for (int a = 0; a < 3; ++a)
            element.p[i][a] = pack->dValueEx[3 * i + a];
    element.name = FromPackText(pack->szText[0], 256);
    return true;
}

void CPickKernel::GetStdPoint(double point[3]) {
    CopyPoint(guiGetStdPoint(), point);
}

void CPickKernel::SetStdPoint(const double point[3]) {
    guiSetStdPoint(qxpos{point[0], point[1], point[2]});
}

void CPickKernel::GetRelativePick(int& on, double point[3]) {
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetRelativePick(pack.get());
    on = pack->lValue[8];
    for (int i = 0; i < 3; ++i)
        point[i] = pack->dValue[i];
}

void CPickKernel::GetSettingOrigin(double point[3]) {
    CopyPoint(guiGetSettingOrigin(), point);
}

bool CPickKernel::LatheDiameter() {
    return guiGetLatheDia() == 1;
}

void CPickKernel::GetWork0p(long item, double point[3]) {
    CopyPoint(guiGetWork0p(item), point);
}

long CPickKernel::WorkItemCount() {
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}

std::wstring CPickKernel::VmCompName(long id) {
    wchar_t name[512] = {};
    if (guiGetVmCompName(id, name) < 0) return {};
    name[511] = 0;
    return name;
}

int CPickKernel::CoordDecimals() {
    return m_coordDecimals ? m_coordDecimals() : kDisplayDecimals;
}

void CPickKernel::BuildPickDetail() {
    guiBuildPickDetail();
}

bool CPickKernel::GetPickDetail(long index, PickPaneDetail& detail) {
    long kind = 0;
    int16_t flags[5] = {};
    long ints[3] = {};
    double values[10] = {};
    qxpos points[8] = {};
    const long result = guiGetPickDetail(index, &kind, flags, ints, values, points);
    detail.kind = kind;
    if (result != 0) return false;
    for (int i = 0; i < 5; ++i)
        detail.marks[i] = flags[i];
    for (int i = 0; i < 3; ++i)
        detail.numbers[i] = ints[i];
    for (int i = 0; i < 10; ++i)
        detail.v[i] = values[i];
    for (int i = 0; i < 8; ++i)
        CopyPoint(points[i], detail.p[i]);
    return true;
}

std::vector<PickHole> CPickKernel::GetPickHoles(long index) {
    std::vector<PickHole> holes;
    long count = 0;
    if (guiGetPickHole(index, &count) != 0) return holes;
    for (long m = 0; m < count; ++m) {
        PickHole h;
        wchar_t first[512] = {}, second[512] = {};
        if (guiGetPickHoleDetail(index, m, &h.tool, &h.feed, &h.speed, first, second) != 0) continue;
        h.text1 = first;
        h.text2 = second;
        holes.push_back(h);
    }
    return holes;
}

double CPickKernel::AngleVec1Vec2(const double a[3], const double b[3]) {
    return guiGetAngleVec1Vec2(qxpos{a[0], a[1], a[2]}, qxpos{b[0], b[1], b[2]});
}
