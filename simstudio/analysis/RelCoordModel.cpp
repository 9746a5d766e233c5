#include "simstudio/analysis/RelCoordModel.h"

#include "simstudio/analysis/CalcNumberText.h"

#include <cstring>
#include <memory>

using namespace relcoord_ids;

namespace {

constexpr int kAxisChecks[3] = {kAxisX, kAxisY, kAxisZ};
constexpr int kOriginEdits[3] = {kOriginX, kOriginY, kOriginZ};

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

} // namespace

CRelativeCoordModel::CRelativeCoordModel(RelCoordCalls& kernel, CalcDialogView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

void CRelativeCoordModel::OnInitDialog() {
    auto pack = ClearedPack();
    m_kernel.guiGetRelativePick(pack.get());
    m_on = pack->lValue[8];
    m_mode = pack->lValue[9];
    for (int i = 0; i < 3; ++i)
        m_origin[i] = pack->dValue[i];
    m_view.SetChecked(kEnable, m_on == 1);
    m_view.SetChecked(kMode0, m_mode == 0);
    m_view.SetChecked(kMode1, m_mode == 1 || m_mode == 2);
    m_view.SetChecked(kMode2, m_mode == 2);
    for (int i = 0; i < 3; ++i)
        m_view.SetText(kOriginEdits[i], CalcFormatNumber(m_origin[i], m_decimals));
    EnableControls(m_view.Checked(kEnable));
}

void CRelativeCoordModel::EnableControls(bool on) {
    for (int id : {kTakePick, kTakeCurrent, kZero, kAxisX, kAxisY, kAxisZ, kGroup, kMode0, kMode1, kOriginX, kOriginY,
                   kOriginZ})
        m_view.Enable(id, on);
    m_view.Enable(kMode2, on && m_view.Checked(kMode1));
    for (int i = 0; i < 3; ++i) {
        m_view.SetReadOnly(kOriginEdits[i], true);
        m_view.SetChecked(kAxisChecks[i], false);
    }
}

int CRelativeCoordModel::ModeOfRadios() const {
    if (m_view.Checked(kMode0)) return 0;
    return m_view.Checked(kMode2) ? 2 : 1;
}

bool CRelativeCoordModel::OnCommand(int id) {
    switch (id) {
    case kEnable:
        EnableControls(m_view.Checked(kEnable));
        return true;
    case kMode0:
        m_view.Enable(kMode2, false);
        return true;
    case kMode1:
        m_view.Enable(kMode2, true);
        return true;
    case kAxisX:
    case kAxisY:
    case kAxisZ: {
        const int axis = id - kAxisX;
        m_view.SetReadOnly(kOriginEdits[axis], !m_view.Checked(id));
        return true;
    }
    case kTakePick: {
        qxpos picked{0, 0, 0};
        if (m_kernel.guiStdPickGetPick(&picked) != 0) return true;
        const qxpos standard = m_kernel.guiGetStdPoint();
        SetOrigin(picked.x - standard.x, picked.y - standard.y, picked.z - standard.z);
        return true;
    }
    case kTakeCurrent: {
        const qxpos current = m_kernel.guiStdPickGetCur(ModeOfRadios());
        SetOrigin(current.x, current.y, current.z);
        return true;
    }
    case kZero:
        SetOrigin(0, 0, 0);
        return true;
    default:
        return false;
    }
}

void CRelativeCoordModel::SetOrigin(double x, double y, double z) {
    const double candidate[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (!m_view.Checked(kAxisChecks[i])) continue;
        m_view.SetText(kOriginEdits[i], CalcFormatNumber(candidate[i], m_decimals));
        m_view.SetChecked(kAxisChecks[i], false);
        m_view.SetReadOnly(kOriginEdits[i], true);
    }
}

void CRelativeCoordModel::OnOK() {
    m_on = m_view.Checked(kEnable) ? 1 : 0;
    m_mode = ModeOfRadios();
    for (int i = 0; i < 3; ++i)
        m_origin[i] = CalcReadNumber(m_view.Text(kOriginEdits[i]));
    auto pack = ClearedPack();
    pack->lValue[8] = m_on;
    pack->lValue[9] = m_mode;
    for (int i = 0; i < 3; ++i)
        pack->dValue[i] = m_origin[i];
    m_kernel.guiSetRelativePick(pack.get());
}
