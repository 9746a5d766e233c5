// DXF section: the project's DXF drawings (files, layers with placement, colour and code, the
// drawing's placement and line width) and the settings of the older single-drawing form.
#pragma once

#include "nckernel/DxfInterface.h"
#include "simstudio/project/PrjSerializer.h"

#include <array>

class CQxPrjSrDxf : public CQxPrjSerializer {
public:
    struct ViewPlane {
        int32_t layer = 0;
        uint8_t color[3] = {0, 0, 0};
        uint8_t show = 0;
    };

    explicit CQxPrjSrDxf(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    qxDxfLayerInfo* LayerAt(int32_t index);

    int16_t m_startup = 0;
    int16_t m_show = 0;
    std::wstring m_strDxfFileName;
    uint8_t m_bFileListRead = 0;
    qxDxfInterface m_interface;
    int32_t m_curLayer = -1; // index into m_interface.layers: the list may grow under a pointer
    int32_t m_nDxfType = 0;
    int32_t m_nUserChoice2D = 1;
    int32_t m_nBase3faceCirCol = 1;
    double m_dBase3faceCirDia = 0.5;
    int32_t m_nShowMode = 0;
    std::array<ViewPlane, 5> m_planes; // XY, XZP, XZM, YZP, YZM
    double m_mat[16] = {};
    int32_t m_nSet3Face = 0;
    qxpos m_posTrans{0.0, 0.0, 0.0};
    qxpos m_posRot{0.0, 0.0, 0.0};
};
