#include "simstudio/project/PrjSrDxf.h"

#include "simstudio/project/PrjKernelApi.h"

#include <cmath>

namespace {

constexpr int32_t kFile = 1370;
constexpr int32_t kLayer = 1371;
constexpr int32_t kLayerPos = 1372;
constexpr int32_t kLayerRot = 1373;
constexpr int32_t kLayerColor = 1374;
constexpr int32_t kStartupBit = 0x80;
// Highest file or layer index a project line may name: far above the drawings and layers the kernel
// shows, low enough that a hostile index cannot make the lists take gigabytes.
constexpr int32_t kMaxListIndex = 4095;

bool IsZero(double v) {
    return std::fabs(v) <= 1e-10;
}

std::wstring Setting(const wchar_t* name) {
    return std::wstring(L".setting.dxfsetting.") + name;
}

} // namespace

CQxPrjSrDxf::CQxPrjSrDxf(const PrjKernelApi* api) : CQxPrjSerializer(api) {
    const uint8_t colors[5][3] = {{255, 0, 0}, {0, 255, 255}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};
    for (size_t i = 0; i < m_planes.size(); ++i)
        for (int c = 0; c < 3; ++c)
            m_planes[i].color[c] = colors[i][c];
    m_planes[0].show = 1;
    for (int i = 0; i < 16; i += 5)
        m_mat[i] = 1.0;
}

bool CQxPrjSrDxf::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSimSetting && api.guiSetSimSetting && api.guiGetDxfDisplaySetting &&
           api.guiSetDxfDisplaySetting && api.guiGetDxfPrjInterface && api.guiSetDxfPrjInterface;
}

void CQxPrjSrDxf::RegisterItems() {
    const auto bind = [this](const std::wstring& keyword, int32_t id, void* target, int32_t type,
                             int32_t subtype, int32_t rule) {
        AddCommand(keyword.c_str(), id);
        Bind(id, TargetInfo{target, type, subtype, rule, 0, 0});
    };
    bind(L".option.dxfdrawing_show", 726, &m_show, 5, 1, 1);
    bind(L".setting.InitDxfShow", 1315, &m_startup, 5, 1, 1);
    bind(Setting(L"cDxfFileName"), 1316, &m_strDxfFileName, 4, 3, 0);
    bind(Setting(L"nDxfType"), 1317, &m_nDxfType, 1, 0, 1);
    bind(Setting(L"nUserChoice2D"), 1318, &m_nUserChoice2D, 1, 0, 1);
    bind(Setting(L"nBase3faceCirCol"), 1319, &m_nBase3faceCirCol, 1, 0, 1);
    bind(Setting(L"dBase3faceCirDia"), 1320, &m_dBase3faceCirDia, 2, 0, 0);
    bind(Setting(L"nShowMode"), 1321, &m_nShowMode, 1, 0, 1);
    static const wchar_t* const kPlanes[5] = {L"XY", L"_XZP", L"_XZM", L"_YZP", L"_YZM"};
    for (int i = 0; i < 5; ++i)
        bind(Setting(L"nLayerNo") + kPlanes[i], 1322 + i, &m_planes[static_cast<size_t>(i)].layer, 1, 0, 1);
    for (int e = 0; e < 16; ++e)
        bind(Setting(L"mMat.a[") + std::to_wstring(e) + L"]", 1327 + e, &m_mat[e], 2, 0, 0);
    static const wchar_t* const kColorPlanes[5] = {L"", L"XZP", L"XZM", L"YZP", L"YZM"};
    static const wchar_t* const kRgb[3] = {L"ucr", L"ucg", L"ucb"};
    for (int p = 0; p < 5; ++p)
        for (int c = 0; c < 3; ++c)
            bind(Setting(kRgb[c]) + kColorPlanes[p], 1343 + 3 * p + c,
                 &m_planes[static_cast<size_t>(p)].color[c], 6, 0, 1);
    for (int p = 0; p < 5; ++p)
        bind(Setting(L"ucShow") + kColorPlanes[p], 1358 + p, &m_planes[static_cast<size_t>(p)].show, 6, 0, 1);
    bind(Setting(L"posTrans.x"), 1363, &m_posTrans.x, 2, 0, 0);
    bind(Setting(L"posTrans.y"), 1364, &m_posTrans.y, 2, 0, 0);
    bind(Setting(L"posTrans.z"), 1365, &m_posTrans.z, 2, 0, 0);
    bind(Setting(L"posRot.x"), 1366, &m_posRot.x, 2, 0, 0);
    bind(Setting(L"posRot.y"), 1367, &m_posRot.y, 2, 0, 0);
    bind(Setting(L"posRot.z"), 1368, &m_posRot.z, 2, 0, 0);
    bind(Setting(L"nSet3Face"), 1369, &m_nSet3Face, 1, 0, 1);
    SetCommandAttributes(AddCommand(L".dxffile", kFile), 3, 3, true, -1, false);
    SetCommandAttributes(AddCommand(L".dxflayer", kLayer), 3, 3, true, -1, false);
    SetCommandAttributes(AddCommand(L".dxflayerpos", kLayerPos), 3, 3, false, kLayer, false);
    SetCommandAttributes(AddCommand(L".dxflayerrot", kLayerRot), 3, 3, false, kLayer, false);
    SetCommandAttributes(AddCommand(L".dxflayercolor", kLayerColor), 3, 3, false, kLayer, false);
    bind(L".dxflinewidth", 1375, &m_interface.lineWidth, 1, 0, 2);
    bind(L".dxftrans.x", 1376, &m_interface.transX, 2, 0, 2);
    bind(L".dxftrans.y", 1377, &m_interface.transY, 2, 0, 2);
    bind(L".dxftrans.z", 1378, &m_interface.transZ, 2, 0, 2);
    bind(L".dxfrot.x", 1379, &m_interface.rotX, 2, 0, 2);
    bind(L".dxfrot.y", 1380, &m_interface.rotY, 2, 0, 2);
    bind(L".dxfrot.z", 1381, &m_interface.rotZ, 2, 0, 2);
}

void CQxPrjSrDxf::CollectState() {
    const PrjKernelApi& api = Api();
    tagGUIPackParams pack{};
    api.guiGetSimSetting(17, &pack);
    m_startup = (PackIntSlot(pack, 0) & kStartupBit) ? 1 : 0;
    pack = tagGUIPackParams{};
    api.guiGetDxfDisplaySetting(1, &pack);
    m_show = pack.bFlag[0];
    api.guiGetDxfPrjInterface(m_interface);
    m_curLayer = -1;
    if (!m_interface.fileNames.empty()) {
        m_strDxfFileName = m_interface.fileNames.front();
        m_interface.ConvertFromTransRot(m_posTrans, m_posRot);
        // A drawing without layers leaves the XY colour as it was.
        if (!m_interface.layers.empty())
            for (int c = 0; c < 3; ++c)
                m_planes[0].color[c] = m_interface.layers.front().color[c];
    }
}

void CQxPrjSrDxf::ApplyState() {
    const PrjKernelApi& api = Api();
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = kStartupBit;
    PackIntSlot(pack, 0) = m_startup ? kStartupBit : 0;
    api.guiSetSimSetting(17, &pack, false);
    pack = tagGUIPackParams{};
    pack.bFlag[0] = m_show;
    api.guiSetDxfDisplaySetting(1, &pack);
    if (!m_bFileListRead) {
        m_interface.fileNames.clear();
        if (!m_strDxfFileName.empty()) {
            m_interface.fileNames.push_back(m_strDxfFileName);
            m_interface.ConvertToTransRot(m_posTrans, m_posRot);
            for (int c = 0; c < 3; ++c)
                m_interface.defaultColor[c] = m_planes[0].color[c];
        }
    }
    api.guiSetDxfPrjInterface(m_interface);
}

int32_t CQxPrjSrDxf::GetItemCount(int32_t id) {
    if (id != kFile && (id < kLayer || id > kLayerColor)) return 0;
    tagGUIPackParams pack{};
    Api().guiGetDxfDisplaySetting(id == kFile ? 3 : 6, &pack);
    return PackIntSlot(pack, 0);
}

qxDxfLayerInfo* CQxPrjSrDxf::LayerAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_interface.layers.size()) return nullptr;
    return &m_interface.layers[static_cast<size_t>(index)];
}

bool CQxPrjSrDxf::IsItemToWrite(int32_t id) {
    if (!m_startup) return false;
    const qxDxfLayerInfo* layer = LayerAt(m_nRepeat);
    if (id == kLayerPos)
        return layer && (!IsZero(layer->posX) || !IsZero(layer->posY) || !IsZero(layer->posZ));
    if (id == kLayerRot)
        return layer && (!IsZero(layer->rotX) || !IsZero(layer->rotY) || !IsZero(layer->rotZ));
    return true;
}

int32_t CQxPrjSrDxf::WriteItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    const int32_t r = m_nRepeat;
    if (id == kFile) {
        if (r >= 0 && static_cast<size_t>(r) < m_interface.fileNames.size()) {
            WritePathToken(*list, m_interface.fileNames[static_cast<size_t>(r)], WriteFolder());
            WriteLongToken(*list, 1, r);
        }
        return 0;
    }
    const qxDxfLayerInfo* layer = LayerAt(r);
    if (!layer) return 0;
    switch (id) {
    case kLayer:
        WriteLongToken(*list, 0, r);
        WriteLongToken(*list, 1, layer->code);
        WriteByteToken(*list, 2, layer->show);
        break;
    case kLayerPos:
        WritePointTokens(*list, 0, {layer->posX, layer->posY, layer->posZ});
        break;
    case kLayerRot:
        WritePointTokens(*list, 0, {layer->rotX, layer->rotY, layer->rotZ});
        break;
    case kLayerColor:
        for (int c = 0; c < 3; ++c)
            WriteByteToken(*list, c, layer->color[c]);
        break;
    default:
        break;
    }
    return 0;
}

int32_t CQxPrjSrDxf::ReadItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    switch (id) {
    case kFile: {
        std::wstring path;
        ReadPathToken(*list, path, ProjectFolder().c_str());
        const int32_t index = ReadLongToken(*list, 1);
        // An index below the list is no place for a file: the line is ignored, as is one no drawing
        // list could reach (the list would grow to billions of entries).
        if (index < 0 || index > kMaxListIndex) return 0;
        if (m_interface.fileNames.size() <= static_cast<size_t>(index))
            m_interface.fileNames.resize(static_cast<size_t>(index) + 1);
        m_interface.fileNames[static_cast<size_t>(index)] = path;
        m_bFileListRead = 1;
        return 0;
    }
    case kLayer: {
        const int32_t index = ReadLongToken(*list, 0);
        const int32_t code = ReadLongToken(*list, 1);
        const int32_t show = ReadLongToken(*list, 2);
        if (index < 0 || index > kMaxListIndex) {
            m_curLayer = -1;
            return 0;
        }
        if (m_interface.layers.size() <= static_cast<size_t>(index))
            m_interface.layers.resize(static_cast<size_t>(index) + 1);
        qxDxfLayerInfo& layer = m_interface.layers[static_cast<size_t>(index)];
        layer = qxDxfLayerInfo{};
        layer.code = code;
        layer.show = static_cast<uint8_t>(show);
        m_curLayer = index;
        return 0;
    }
    case kLayerPos:
    case kLayerRot:
    case kLayerColor: {
        qxDxfLayerInfo* layer = LayerAt(m_curLayer);
        if (!layer) return 0;
        if (id == kLayerColor) {
            for (int c = 0; c < 3; ++c)
                layer->color[c] = static_cast<uint8_t>(ReadLongToken(*list, c));
            return 0;
        }
        PrjPoint p{0.0, 0.0, 0.0};
        ReadPointTokens(*list, 0, p);
        if (id == kLayerPos) {
            layer->posX = p.x;
            layer->posY = p.y;
            layer->posZ = p.z;
        } else {
            layer->rotX = p.x;
            layer->rotY = p.y;
            layer->rotZ = p.z;
        }
        return 0;
    }
    default:
        return 0;
    }
}
