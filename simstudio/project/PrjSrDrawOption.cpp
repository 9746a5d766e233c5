#include "simstudio/project/PrjSrDrawOption.h"

#include "simstudio/project/PrjKernelApi.h"

namespace {

constexpr int32_t kDisplayGroup = 5;
constexpr int32_t kToolMirrorBits = 0x7E;

} // namespace

bool CQxPrjSrDrawOption::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSimSetting && api.guiSetSimSetting && api.guiGetLineColorModePrj &&
           api.guiSetLineColorModePrj && api.guiGetToolShow && api.guiSetToolShow;
}

void CQxPrjSrDrawOption::RegisterItems() {
    BindOnOffBit(L".option.radius_show", 716, &m_nOptionBits, 0x400);
    BindOnOffBit(L".option.marking_show", 717, &m_nOptionBits, 0x200);
    BindOnOffBit(L".option.projection_show", 718, &m_nOptionBits, 0x1000);
    BindOnOffBit(L".option.axis_show", 719, &m_nOptionBits, 0x80);
    BindOnOffBit(L".option.work_show", 720, &m_nOptionBits, 0x1);
    SetCommandAttributes(AddCommand(L".option.part_show", 721), 1, 2, false, -1, false);
    Bind(721, TargetInfo{&m_partShow, 5, 1, 1, 0, 0});
    BindOnOffBit(L".option.arrow_show", 722, &m_nOptionBits, 0x100);
    SetCommandAttributes(AddCommand(L".option.shadeop", 723), 1, 2, false, -1, false);
    Bind(723, TargetInfo{&m_shadeOp, 5, 1, 1, 0, 0});
    BindOnOffBit(L".option.rcomp_showpath", 724, &m_nOptionBits, 0x2000);
    AddCommand(L".option.linecolormode", 725);
    Bind(725, TargetInfo{&m_lineColorMode, 5, 0, 1, 0, 0});
    BindOnOffBit(L".option.screw_path_show", 727, &m_nOptionBits, 0x8000);
    SetCommandAttributes(AddCommand(L".ToolShow", 1471), 2, 3, false, -1, false);
    Bind(1471, TargetInfo{&m_toolShow, 5, 0, 1, 0, 0});
    SetCommandAttributes(AddCommand(L".option.tool_show", 1472), 1, 1, false, -1, false);
    SetCommandAttributes(AddCommand(L".option.holder_show", 1473), 1, 1, false, -1, false);
}

void CQxPrjSrDrawOption::CollectState() {
    tagGUIPackParams pack{};
    Api().guiGetSimSetting(kDisplayGroup, &pack);
    m_nOptionBits = PackIntSlot(pack, 0);
    m_lineColorMode = static_cast<uint16_t>(Api().guiGetLineColorModePrj());
    m_toolShow = static_cast<uint16_t>(Api().guiGetToolShow());
}

void CQxPrjSrDrawOption::ApplyState() {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = m_nApplyMask;
    if (m_bOldToolRead)
        PackIntSlot(pack, 1) |= kToolMirrorBits;
    else
        Api().guiSetToolShow(static_cast<wchar_t>(m_toolShow));
    PackIntSlot(pack, 0) = m_nOptionBits;
    Api().guiSetSimSetting(kDisplayGroup, &pack, false);
    Api().guiSetLineColorModePrj(static_cast<wchar_t>(m_lineColorMode));
}

int32_t CQxPrjSrDrawOption::WriteItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    const int32_t bits = m_nOptionBits;
    if (id == 1472) {
        const wchar_t* word = L"OFF";
        if (bits & 0x2) word = (bits & 0x50) ? L"SHADEDTOOL" : (bits & 0x20) ? L"WIREFRAMEDTOOL" : L"OFF";
        WriteStringToken(*list, 0, word);
        return 0;
    }
    if (id == 1473) {
        WriteStringToken(*list, 0, (bits & 0xC) ? L"ON" : L"OFF");
        return 0;
    }
    return -1;
}

int32_t CQxPrjSrDrawOption::ReadItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    if (id == 1472) {
        const std::wstring& word = PrjTokenRead(*list, 0);
        // OFF is written for a hidden tool: it hides the tool the kernel showed before the load.
        if (word == L"SHADEDTOOL")
            m_nOptionBits = (m_nOptionBits & ~0x60) | 0x12;
        else if (word == L"WIREFRAMEDTOOL")
            m_nOptionBits = (m_nOptionBits & ~0x50) | 0x22;
        else
            m_nOptionBits &= ~0x2;
        m_bOldToolRead = true;
        return 0;
    }
    if (id == 1473) {
        if (PrjTokenRead(*list, 0) == L"ON")
            m_nOptionBits |= 0xC;
        else
            m_nOptionBits &= ~0xC;
        m_bOldToolRead = true;
        return 0;
    }
    return -1;
}
