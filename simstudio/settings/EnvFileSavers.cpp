// The savers: each rewrites only its own keys of the settings file.
#include "simstudio/settings/EnvFile.h"

#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"

using namespace envkeys;

namespace {

std::wstring Triple(long a, long b, long c) {
    return std::to_wstring(a) + L":" + std::to_wstring(b) + L":" + std::to_wstring(c);
}

} // namespace

bool CEnvFile::SaveEnvironment() {
    const EnvValues& v = *m_values;
    return RewriteDocument(true, [&](CQxXML& doc) {
        static const struct {
            const wchar_t* key;
            uint32_t bit;
        } kSwitches[] = {{L"PrjNoUpdate", 0x1},    {L"PrjSaveOldType", 0x20},   {L"SaveEachWatch", 0x2},
                         {L"PrjLoadDefault", 0x8}, {L"DisableAnimation", 0x80}, {L"PrjSaveAbsPath", 0x40}};
        for (const auto& s : kSwitches)
            PutInt(doc, kCommon, s.key, (v.CommonFlags & s.bit) ? 1 : 0);
        Put(doc, kCommon, L"TextEditor", (v.CommonFlags & 0x4) ? v.TextEditor : std::wstring());
        Put(doc, kCommon, L"NcExt", v.NcExt);
        return true;
    });
}

bool CEnvFile::SaveCutHistoryReport() {
    tagGUIPackParams pack{};
    PackFlagSlot(pack, 0) = 0;
    m_kernel->guiGetReportEnv(&pack);
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, m_editionSection, L"OrderCutHist", PackSlotText(pack.szText[0], 256));
        PutInt(doc, m_editionSection, L"DecimalCutHist", PackIntSlot(pack, 0));
        return true;
    });
}

bool CEnvFile::SaveProcessReport() {
    tagGUIPackParams pack{};
    PackFlagSlot(pack, 0) = 1;
    m_kernel->guiGetReportEnv(&pack);
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, m_editionSection, L"OrderProcess", PackSlotText(pack.szText[0], 256));
        PutInt(doc, m_editionSection, L"DecimalProcess", PackIntSlot(pack, 0));
        return true;
    });
}

bool CEnvFile::SaveNcEditor(int language) {
    const EnvValues& v = *m_values;
    const std::wstring L = LanguageSuffix(language);
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, kCommon, L"NcEditorFontName" + L, language == 2 ? v.NcEditorFontNameZh : v.NcEditorFontName);
        PutInt(doc, kCommon, L"NcEditorFontSize" + L, v.NcEditorFontSize);
        for (int i = 0; i < 9; ++i) {
            const std::wstring fore = Numbered2(L"NcEditorColorFore", i),
                               back = Numbered2(L"NcEditorColorBack", i);
            Remove(doc, kCommon, fore);
            if (v.NcEditorColorFore[i] != 0xFFFFFFFFu)
                PutInt(doc, kCommon, fore, static_cast<int32_t>(v.NcEditorColorFore[i]));
            Remove(doc, kCommon, back);
            if (v.NcEditorColorBack[i] != 0xFFFFFFFFu)
                PutInt(doc, kCommon, back, static_cast<int32_t>(v.NcEditorColorBack[i]));
        }
        PutInt(doc, kCommon, L"NcEditorShowOption", v.NcEditorShowOption);
        PutInt(doc, kCommon, L"NcEditorFindOption", v.NcEditorFindOption);
        return true;
    });
}

bool CEnvFile::SaveNcPrint(int language) {
    const EnvValues& v = *m_values;
    const std::wstring L = LanguageSuffix(language);
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, kCommon, L"NcPrintFontName" + L, v.NcPrintFontName);
        PutInt(doc, kCommon, L"NcPrintFontSize" + L, v.NcPrintFontSize);
        PutInt(doc, kCommon, L"NcPrintColumns" + L, v.NcPrintColumns);
        Put(doc, kCommon, L"NcPrintSpaces" + L, v.NcPrintSpaces);
        static const wchar_t* const kPlaces[3] = {L"L", L"C", L"R"};
        for (int i = 0; i < 3; ++i)
            Put(doc, kCommon, L"NcPrintHeader" + std::wstring(kPlaces[i]) + L, v.NcPrintHeader[i]);
        for (int i = 0; i < 3; ++i)
            Put(doc, kCommon, L"NcPrintFooter" + std::wstring(kPlaces[i]) + L, v.NcPrintFooter[i]);
        Put(doc, kCommon, L"NcPrintName" + L, v.NcPrintName);
        PutInt(doc, kCommon, L"NcPrintPageSize" + L, v.NcPrintPageSize);
        PutInt(doc, kCommon, L"NcPrintOrientation" + L, v.NcPrintOrientation);
        return true;
    });
}

bool CEnvFile::SaveBackColor(int16_t mode, const int16_t simple[3], const int16_t grad1[3],
                             const int16_t grad2[3]) {
    return RewriteDocument(true, [&](CQxXML& doc) {
        const std::wstring& E = m_editionSection;
        PutInt(doc, E, L"BackColorMode", mode);
        Put(doc, E, L"BackSimpleColor", Triple(simple[0], simple[1], simple[2]));
        Put(doc, E, L"BackGradColor1", Triple(grad1[0], grad1[1], grad1[2]));
        Put(doc, E, L"BackGradColor2", Triple(grad2[0], grad2[1], grad2[2]));
        return true;
    });
}

bool CEnvFile::SaveDxfStd() {
    KernelCalls::DxfStd dxf;
    dxf.color[0] = dxf.color[1] = dxf.color[2] = 255;
    m_kernel->guiGetDxfStdSetting(&dxf);
    const long gravity = m_kernel->guiGetDxfGravityCoord();
    return RewriteDocument(true, [&](CQxXML& doc) {
        Remove(doc, kCommon, L"DxfStdColor");
        if (dxf.color[0] != 255 || dxf.color[1] != 255 || dxf.color[2] != 255)
            Put(doc, kCommon, L"DxfStdColor", Triple(dxf.color[0], dxf.color[1], dxf.color[2]));
        PutInt(doc, kCommon, L"DxfStdLineWidth", dxf.lineWidth);
        PutInt(doc, kCommon, L"DxfGravityCoord", gravity != 0 ? 1 : 0);
        return true;
    });
}

bool CEnvFile::SaveAddIns(const std::wstring& folder) {
    AddInSelection* addIns = m_context.addIns;
    if (!addIns) return false;
    return RewriteDocument(true, [&](CQxXML& doc) {
        // Put removes the old folder itself, and keeps it when the new one cannot be stored.
        if (folder.empty()) {
            Remove(doc, kCommon, L"AddInsPath");
            return true;
        }
        Put(doc, kCommon, L"AddInsPath", folder);
        static const wchar_t* const kAddIns[12] = {L"AddInLoadNC",  L"AddInSaveNC",  L"AddInLoadPRJ",
                                                   L"AddInSavePRJ", L"AddInLoadBAT", L"AddInSaveBAT",
                                                   L"AddInLoadMCH", L"AddInSaveMCH", L"AddInLoadWRK",
                                                   L"AddInSaveWRK", L"AddInLoadDXF", L"AddInSaveDXF"};
        for (unsigned i = 0; i < 12; ++i)
            Put(doc, m_editionSection, std::wstring(kAddIns[i]) + L"x64U", addIns->GetSelectedAddIn(1u << i));
        return true;
    });
}

bool CEnvFile::SaveToolNotCont() {
    const bool on = m_values->ToolNotCont == 1;
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, kCommon, L"ToolNotCont", on ? L"1" : L"");
        return true;
    });
}

bool CEnvFile::SaveLibrary() {
    const EnvValues& v = *m_values;
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, kCommon, L"WrkJigLIBMch", v.WrkJigLIBMch == 0 ? L"0" : L"");
        Put(doc, kCommon, L"WrkJigLIBPath", v.WrkJigLIBPath);
        return true;
    });
}

bool CEnvFile::SaveScreenShot(int language) {
    const EnvValues& v = *m_values;
    const std::wstring L = LanguageSuffix(language);
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"ScreenShotSaveFormat", v.ScreenShotSaveFormat);
        Put(doc, kCommon, L"ScreenShotSaveFolder" + L, v.ScreenShotSaveFolder);
        Put(doc, kCommon, L"ScreenShotFileName" + L, v.ScreenShotFileName);
        PutInt(doc, kCommon, L"ScreenShotWidth", v.ScreenShotWidth);
        PutInt(doc, kCommon, L"ScreenShotHeight", v.ScreenShotHeight);
        PutInt(doc, kCommon, L"ScreenShotKeepAspectRatio", (v.ScreenShotFlags & 0x1) ? 1 : 0);
        PutInt(doc, kCommon, L"ScreenShotClipBoard", (v.ScreenShotFlags & 0x2) ? 1 : 0);
        PutInt(doc, kCommon, L"ScreenShotEachTime", (v.ScreenShotFlags & 0x4) ? 1 : 0);
        PutInt(doc, kCommon, L"ScreenShotBkColorMode", (v.ScreenShotFlags & 0x8) ? 1 : 0);
        PutInt(doc, kCommon, L"ScreenShotBkColor", static_cast<int32_t>(v.ScreenShotBkColor));
        return true;
    });
}

bool CEnvFile::SaveVmSettings() {
    const EnvValues& v = *m_values;
    int allCol = 0, replay = 0;
    m_kernel->GetVmSetting(allCol, replay);
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"VmCopySTL", (v.VmFlags & 0x1) ? 1 : 0);
        PutInt(doc, kCommon, L"VmSaveRelPath", (v.VmFlags & 0x2) ? 1 : 0);
        PutInt(doc, kCommon, L"VmAllCollision", allCol != 0 ? 1 : 0);
        PutInt(doc, kCommon, L"VmReplayCount", replay);
        return true;
    });
}

bool CEnvFile::SaveVmShowSettings() {
    tagGUIPackParams pack{};
    if (m_kernel->guiGetVmShowSetting(&pack) != 0) return false;
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"VmOptionRender", PackIntSlot(pack, 0));
        PutInt(doc, kCommon, L"VmErrEffect", PackIntSlot(pack, 1));
        Put(doc, kCommon, L"VmColColor", Triple(pack.bFlag[0], pack.bFlag[1], pack.bFlag[2]));
        Put(doc, kCommon, L"VmStrokeColor", Triple(pack.bFlag[3], pack.bFlag[4], pack.bFlag[5]));
        return true;
    });
}

bool CEnvFile::SaveViewShowSize() {
    tagGUIPackParams pack{};
    if (m_kernel->guiGetSimSetting(21, &pack) != 0) return false;
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"MarkSize", PackIntSlot(pack, 0));
        PutInt(doc, kCommon, L"PointSize", PackIntSlot(pack, 1));
        return true;
    });
}

bool CEnvFile::SaveMessageOptions(uint32_t bits) {
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"MessageOptionToolNumber", (bits & 0x4) ? 1 : 0);
        PutInt(doc, kCommon, L"MessageOptionProgramName", (bits & 0x8) ? 1 : 0);
        PutInt(doc, kCommon, L"MessageOptionSequenceName", (bits & 0x10) ? 1 : 0);
        return true;
    });
}

bool CEnvFile::SaveToolpathDxf() {
    const EnvValues& v = *m_values;
    return RewriteDocument(true, [&](CQxXML& doc) {
        PutInt(doc, kCommon, L"ToolpathDxfType", v.ToolpathDxfType);
        PutInt(doc, kCommon, L"ToolpathDxfRapid", v.ToolpathDxfRapid != 0 ? 1 : 0);
        return true;
    });
}

bool CEnvFile::SaveCutColorByFeed() {
    tagGUIPackParams pack{};
    const bool filled = m_kernel->guiGetCutColor_FEnv(&pack) != 0;
    return RewriteDocument(true, [&](CQxXML& doc) {
        static const wchar_t* const kKeys[3] = {L"CutColorbyF_Color_Trial", L"CutColorbyF_Fvalue_Trial",
                                                L"CutColorbyF_Enable_Trial"};
        for (int i = 0; i < 3; ++i)
            Put(doc, kCommon, kKeys[i], filled ? PackSlotText(pack.szText[i], 256) : std::wstring());
        return true;
    });
}

bool CEnvFile::SaveHoleCompTolerance(const std::wstring& text) {
    return SaveCommonKey(L"HoleCompTolerance", text);
}

bool CEnvFile::SaveCommonKey(const wchar_t* key, const std::wstring& value) {
    return RewriteDocument(true, [&](CQxXML& doc) {
        Put(doc, kCommon, key, value);
        return true;
    });
}
