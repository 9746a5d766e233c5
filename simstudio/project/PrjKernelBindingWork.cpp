// The work, jig and chuck entries of the project's export table, on the kernel's set-up exports, and
// the work properties' section and collation settings.
#include "simstudio/project/PrjKernelBinding.h"

#include "nckernel/GuiSectionSettings.h"
#include "nckernel/GuiWorkSetup.h"
#include "simstudio/project/PrjKernelApi.h"

void BindWorkExports(PrjKernelApi& api) {
    api.guiGetWUDCnt = [] { return static_cast<int32_t>(guiGetWUDCnt()); };
    api.guiCreateWUD = [](int32_t slot) { guiCreateWUD(slot); };
    api.guiGetWUDParamsWJ = [](int32_t slot, tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiGetWUDParamsWJ(slot, pack));
    };
    api.guiSetWUDParamsWJ = [](int32_t slot, int32_t kind, qxpos position, wchar_t unload) {
        guiSetWUDParamsWJ(slot, kind, &position, static_cast<int16_t>(unload));
    };
    api.guiGetAllItemCntWJ = [](int32_t* works, int32_t* jigs, int32_t* chucks) {
        long w = 0, j = 0, c = 0;
        const long result = guiGetAllItemCntWJ(&w, &j, &c);
        if (works) *works = static_cast<int32_t>(w);
        if (jigs) *jigs = static_cast<int32_t>(j);
        if (chucks) *chucks = static_cast<int32_t>(c);
        return static_cast<int32_t>(result);
    };
    api.guiGetWorkParamsWJ = [](int32_t slot, int32_t n, tagWrkJigInterface* out) {
        return static_cast<int32_t>(guiGetWorkParamsWJ(slot, n, out));
    };
    api.guiGetJigParamsWJ = [](int32_t slot, int32_t n, tagWrkJigInterface* out) {
        return static_cast<int32_t>(guiGetJigParamsWJ(slot, n, out));
    };
    api.guiGetChuckParamsWJ = [](int32_t slot, int32_t n, tagWrkJigInterface* out) {
        return static_cast<int32_t>(guiGetChuckParamsWJ(slot, n, out));
    };
    api.guiSetWorkParamsWJ = [](int32_t slot, tagWrkJigInterface* record) {
        return static_cast<int32_t>(guiSetWorkParamsWJ(slot, record));
    };
    api.guiSetJigParamsWJ = [](int32_t slot, tagWrkJigInterface* record) {
        return static_cast<int32_t>(guiSetJigParamsWJ(slot, record));
    };
    api.guiSetChuckParamsWJ = [](int32_t slot, tagWrkJigInterface* record) {
        return static_cast<int32_t>(guiSetChuckParamsWJ(slot, record));
    };
    api.guiGetDefaultParamWJ = [](int32_t kind, tagWrkJigInterface* record) {
        guiGetDefaultParamWJ(kind, record);
    };
    api.guiConvShapeParamWJ = [](int32_t shapeKind, double* params, double* oldParams, wchar_t toOld) {
        guiConvShapeParamWJ(shapeKind, params, oldParams, toOld);
    };
    api.guiGetMdlMemSize = [] { return guiGetMdlMemSize(); };
    api.guiSetMdlMemSize = [](int32_t size) { guiSetMdlMemSize(size); };
    api.guiGetMasterModel = guiGetMasterModel;
    api.guiSetMasterModel = guiSetMasterModel;
    // The work properties' section output and measurement collation.
    api.guiGetSectionInfo = [](tagGUIPackParams* pack) { guiGetSectionInfo(pack); };
    api.guiSetSectionOut = [](int32_t mode, const std::wstring& file) { guiSetSectionOut(mode, file.c_str()); };
    api.guiSetSectionString = [](const std::wstring& leader, const std::wstring& separator,
                                 const std::wstring& continuation, const std::wstring& terminator) {
        guiSetSectionString(leader.c_str(), separator.c_str(), continuation.c_str(), terminator.c_str());
    };
    api.guiGetMeasureCollate = [](tagGUIPackParams* pack) { guiGetMeasureCollate(pack); };
    api.guiSetMeasureCollate = [](tagGUIPackParams* pack) { guiSetMeasureCollate(pack); };
}
