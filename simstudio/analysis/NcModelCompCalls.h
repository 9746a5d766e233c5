// The comparison, measurement, thickness, section and solid display dialogs' kernel calls wired to
// nckernel's exports.
#pragma once

#include "simstudio/analysis/MeasureCalls.h"
#include "simstudio/analysis/MeasureCollateModel.h"
#include "simstudio/analysis/ModelCompCalls.h"
#include "simstudio/analysis/SectionInfoModel.h"
#include "simstudio/analysis/SolidDispModel.h"
#include "simstudio/analysis/ThickCalls.h"

class NcModelCompCalls : public ModelCompCalls {
public:
    void guiGetModelComp(tagGUIPackParams* pack) override;
    long guiSetDesignModelComp(tagGUIPackParams* pack) override;
    void guiSetTolModelComp(tagGUIPackParams* pack) override;
    void guiGetMinTolModelComp(double* tolerance) override;
    void guiSetTargetIDModelComp(long target) override;
    void guiSetAreaModelComp(bool on, long divisions, const ModelCompPoint& min, const ModelCompPoint& max) override;
    void guiSetShowElmModelComp(long flags) override;
    long guiGetModelCompMinMax(ModelCompPoint* min, ModelCompPoint* max) override;
    long guiGetRubberBandAreaModelComp(long view, ModelCompPoint* min, ModelCompPoint* max) override;
    long guiGetResultModelComp(long* gouge, long* uncut) override;
    void guiTermModelComp() override;
    long guiGetAllItemCntWJ() override;
    std::vector<ModelCompWorkItem> guiGetWorkParamsWJ(long count) override;
    long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) override;
    void guiInitProgressWJ(tagGUIPackParams* pack) override;
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override;
    long guiFileOpenWrk(long id, const wchar_t* path) override;
};

class NcMeasureCalls : public MeasureCalls {
public:
    ModelCompPoint guiGetSettingOrigin() override;
    long guiInitMeasureThick(tagGUIPackParams* pack) override;
    long guiPickMeasureThick(tagGUIPackParams* pack) override;
    long guiInitMeasureTwoElm(tagGUIPackParams* pack) override;
    long guiPickMeasureTwoElm(tagGUIPackParams* pack) override;
    long guiSetPickAttr(long attributes) override;
};

class NcThickCalls : public ThickCalls {
public:
    double guiGetThickSetting() override;
    std::wstring GetPathName(long kind, long index) override;
    void SetPathName(long kind, long index, const std::wstring& path) override;
    bool guiCheckStdWrk(const std::wstring& path) override;
    void guiInitProgressWJ(tagGUIPackParams* pack) override;
    void guiProgressCancelWJ(int cancel) override;
    long guiEnthickModel() override;
};

class NcSectionInfoCalls : public SectionInfoCalls {
public:
    void guiGetSectionInfo(tagGUIPackParams* pack) override;
    void guiSetSectionInfo(tagGUIPackParams* pack) override;
    long guiCalcSectionInfo() override;
    void guiTermSectionInfo() override;
};

class NcSolidDispCalls : public SolidDispCalls {
public:
    void guiInitSolidDisp() override;
    long guiGetSolidDisp(SolidDispState* state) override;
    long guiSetSolidDisp(const SolidDispState& state) override;
    void guiResetSolidDisp() override;
    long guiIsRotateWorkSolidDisp() override;
    std::vector<std::uint32_t> guiGetColor(int count) override;
    std::vector<std::pair<ModelCompPoint, ModelCompPoint>> WorkBoxes() override;
    long guiStdPickGetPick(ModelCompPoint* point) override;
    long guiGetSolidDispT(long* mode, double* angle1, double* angle2, long* flag) override;
    long guiSetSolidDispT(long* mode, double* angle1, double* angle2, long* flag) override;
};

class NcMeasureCollateCalls : public MeasureCollateCalls {
public:
    std::wstring GetPathName(long kind, long index) override;
    void SetPathName(long kind, long index, const std::wstring& path) override;
    void guiGetMeasureCollate(tagGUIPackParams* pack) override;
    void guiSetMeasureCollate(tagGUIPackParams* pack) override;
    long guiZfmatchingGo() override;
};
