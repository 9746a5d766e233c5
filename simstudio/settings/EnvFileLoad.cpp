// CEnvFile::Load: every key of the settings file to its user, in the file's catalogue order.
#include "simstudio/settings/EnvFile.h"

#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"
#include "platform/Utf16.h"

#include <cstring>

using namespace envkeys;

namespace {

// A text cut to the field's capacity.
std::wstring Kept(const std::wstring& text, size_t characters) {
    return text.size() > characters ? text.substr(0, characters) : text;
}

// A path the program keeps in 259 units: a longer one, cut, would name another file or program, so
// it is not taken.
bool FitsPath(const std::wstring& path) {
    return platform::Utf16Length(path) <= 259;
}

void CopyToSlot(char16_t* slot, size_t capacity, const std::wstring& text) {
    platform::PutUtf16(slot, capacity, text);
}

void SetBit(uint32_t& word, uint32_t bit, bool on) {
    word = on ? (word | bit) : (word & ~bit);
}

std::wstring TrimLeadingBlanks(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : text.substr(first);
}

} // namespace

bool CEnvFile::Load(int language) {
    {
        // A copy of an older file must not replace what another instance's saver just wrote.
        platform::FileLock lock(LockPath());
        MigrateOldFile();
    }
    CQxXML doc;
    if (!OpenDocument(doc, false)) {
        m_viewBindingsDefault = 1;
        return false;
    }
    EnvValues& v = *m_values;
    KernelCalls& k = *m_kernel;
    const std::wstring C = kCommon, E = m_editionSection, S = kSystem;
    v.CommonFlags = 0;
    const std::wstring L = LanguageSuffix(language);

    // Group 1: bindings switches and the tables they guard.
    m_viewBindingsDefault = Int(doc, C, L"VCustomDefault", 1);
    if (m_viewBindingsDefault != 1) ReadViewBindings(doc);
    m_shortcutsDefault = Int(doc, C, L"SCCustomDefault", 1);
    if (m_shortcutsDefault != 1) ReadShortcutKeys(doc);
    m_enableHover = Int(doc, C, L"EnableHover", 1) != 0 ? 1 : 0;

    // Group 2: project and environment switches.
    static const struct {
        const wchar_t* key;
        int32_t missing;
        uint32_t bit;
    } kSwitches[] = {{L"PrjNoUpdate", 0, 0x1}, {L"PrjSaveOldType", 0, 0x20}, {L"SaveEachWatch", 1, 0x2}};
    for (const auto& s : kSwitches)
        if (Int(doc, C, s.key, s.missing) == 1) v.CommonFlags |= s.bit;
    if (const std::wstring editor = Text(doc, C, L"TextEditor"); !editor.empty() && FitsPath(editor)) {
        v.CommonFlags |= 0x4;
        v.TextEditor = editor;
    }
    if (Int(doc, C, L"PrjLoadDefault", 0) == 1) v.CommonFlags |= 0x8;
    if (Int(doc, C, L"DisableAnimation", 0) == 1) v.CommonFlags |= 0x80;
    if (Int(doc, C, L"PrjSaveAbsPath", 0) == 1) v.CommonFlags |= 0x40;
    k.guiSetEnvValueCommon(static_cast<long>(v.CommonFlags));
    if (const std::wstring ext = Text(doc, C, L"NcExt"); !ext.empty()) v.NcExt = Kept(ext, 255);

    // Group 3: NC editor.
    std::wstring font = Text(doc, C, L"NcEditorFontName" + L);
    if (font.empty()) font = L"Terminal";
    (language == 2 ? v.NcEditorFontNameZh : v.NcEditorFontName) = Kept(font, 31);
    if (const int32_t size = Int(doc, C, L"NcEditorFontSize" + L, 10); size >= 6 && size <= 24)
        v.NcEditorFontSize = size;
    for (int i = 0; i < 9; ++i) {
        if (const std::wstring t = Text(doc, C, Numbered2(L"NcEditorColorFore", i)); !t.empty())
            v.NcEditorColorFore[i] = EnvParseColor(t);
        if (const std::wstring t = Text(doc, C, Numbered2(L"NcEditorColorBack", i)); !t.empty())
            v.NcEditorColorBack[i] = EnvParseColor(t);
    }
    if (const int32_t o = Int(doc, C, L"NcEditorShowOption", -1); o >= 0) v.NcEditorShowOption = o;
    if (const int32_t o = Int(doc, C, L"NcEditorFindOption", -1); o >= 0) v.NcEditorFindOption = o;

    // Group 4: NC print.
    if (const std::wstring t = Text(doc, C, L"NcPrintFontName" + L); !t.empty())
        v.NcPrintFontName = Kept(t, 31);
    if (const int32_t n = Int(doc, C, L"NcPrintFontSize" + L, 10); n > 0) v.NcPrintFontSize = n;
    if (const int32_t n = Int(doc, C, L"NcPrintColumns" + L, 1); n >= 1 && n <= 4) v.NcPrintColumns = n;
    const std::wstring spaces = Text(doc, C, L"NcPrintSpaces" + L);
    v.NcPrintSpaces = spaces.empty() ? L"20:20:20:20:8:1" : Kept(spaces, 255);
    static const wchar_t* const kPlaces[3] = {L"L", L"C", L"R"};
    for (int i = 0; i < 3; ++i) {
        if (const std::wstring t = Text(doc, C, L"NcPrintHeader" + std::wstring(kPlaces[i]) + L); !t.empty())
            v.NcPrintHeader[i] = Kept(t, 255);
        if (const std::wstring t = Text(doc, C, L"NcPrintFooter" + std::wstring(kPlaces[i]) + L); !t.empty())
            v.NcPrintFooter[i] = Kept(t, 255);
    }
    if (const std::wstring t = Text(doc, C, L"NcPrintName" + L); !t.empty()) v.NcPrintName = Kept(t, 31);
    if (const int32_t n = Int(doc, C, L"NcPrintPageSize" + L, 0); n >= 1 && n <= 118)
        v.NcPrintPageSize = static_cast<int16_t>(n);
    if (const int32_t n = Int(doc, C, L"NcPrintOrientation" + L, 0); n == 1 || n == 2)
        v.NcPrintOrientation = static_cast<int16_t>(n);

    // Group 5: messages.
    ReadMessAttrs(doc);
    {
        tagGUIPackParams pack{};
        int32_t bits = 0;
        if (Int(doc, C, L"MessageOptionToolNumber", 1) > 0) bits |= 0x4;
        if (Int(doc, C, L"MessageOptionProgramName", 1) > 0) bits |= 0x8;
        if (Int(doc, C, L"MessageOptionSequenceName", 1) > 0) bits |= 0x10;
        PackIntSlot(pack, 0) = bits;
        PackIntSlot(pack, 1) = 0x4 | 0x8 | 0x10;
        k.guiSetSimSetting(24, &pack, 0);
    }

    // Group 6: screenshots.
    v.ScreenShotSaveFormat = Int(doc, C, L"ScreenShotSaveFormat", 0);
    if (const std::wstring t = Text(doc, C, L"ScreenShotSaveFolder" + L); !t.empty())
        v.ScreenShotSaveFolder = Kept(t, 255);
    const std::wstring shotName = Text(doc, C, L"ScreenShotFileName" + L);
    v.ScreenShotFileName = shotName.empty() ? L"Image" : Kept(shotName, 255);
    v.ScreenShotWidth = Int(doc, C, L"ScreenShotWidth", 100);
    v.ScreenShotHeight = Int(doc, C, L"ScreenShotHeight", 100);
    SetBit(v.ScreenShotFlags, 0x1, Int(doc, C, L"ScreenShotKeepAspectRatio", 1) != 0);
    SetBit(v.ScreenShotFlags, 0x2, Int(doc, C, L"ScreenShotClipBoard", 0) != 0);
    SetBit(v.ScreenShotFlags, 0x4, Int(doc, C, L"ScreenShotEachTime", 0) != 0);
    SetBit(v.ScreenShotFlags, 0x8, Int(doc, C, L"ScreenShotBkColorMode", 0) != 0);
    const std::wstring bk = Text(doc, C, L"ScreenShotBkColor");
    v.ScreenShotBkColor = bk.empty() ? 0xFFFFFFu : EnvParseColor(bk);

    // Group 7: view elements and add-in folder.
    v.DefaultViewShowElm = Int(doc, C, L"DefaultViewShowElm", 99);
    if (Int(doc, C, L"HideVersion", 0) != 0) v.HideVersion = 1;
    if (m_context.addIns) {
        if (const std::wstring t = Text(doc, C, L"AddInsPath"); !t.empty())
            m_context.addIns->SetAddInsPath(t);
    }

    // Group 8: tools.
    if (Int(doc, C, L"ToolNotCont", 0) == 1) v.ToolNotCont = 1;
    if (Int(doc, C, L"ToolSysValueManual", 0) == 1) v.ToolSysValueManual = 1;

    // Group 9: machine model.
    v.VmFlags = 0;
    if (Int(doc, C, L"VmCopySTL", 0) == 1) v.VmFlags |= 0x1;
    if (Int(doc, C, L"VmSaveRelPath", 1) == 1) v.VmFlags |= 0x2;
    {
        const int allCol = Int(doc, C, L"VmAllCollision", 0) != 0 ? 1 : 0;
        const int32_t replay = Int(doc, C, L"VmReplayCount", 0);
        k.ApplyVmSetting(allCol, replay > 0 ? replay : 0, replay > 0 ? 5 : 1);

        tagGUIPackParams pack{};
        int32_t render = Int(doc, C, L"VmOptionRender", -1);
        if (render == -1) render = 43;
        v.VmOptionRender = render;
        PackIntSlot(pack, 0) = render;
        PackIntSlot(pack, 1) = Int(doc, C, L"VmErrEffect", 0);
        // Three components each: the kernel reads the collision colour at flag slots 0-2 and the
        // stroke colour at 3-5, so extra items must not push the stroke colour out of place.
        static const wchar_t* const kColours[2] = {L"VmColColor", L"VmStrokeColor"};
        for (int c = 0; c < 2; ++c) {
            const std::wstring text = TrimLeadingBlanks(Text(doc, C, kColours[c]));
            int16_t rgb[3] = {255, 0, 0};
            if (!text.empty()) {
                const auto items = EnvSplitNonEmpty(text);
                for (size_t i = 0; i < 3; ++i)
                    rgb[i] = i < items.size() ? static_cast<int16_t>(EnvParseInt(items[i])) : 0;
            }
            for (int i = 0; i < 3; ++i)
                PackFlagSlot(pack, 3 * c + i) = rgb[i];
        }
        k.guiSetVmShowSetting(&pack);
        k.guiSetVmActAxis(Int(doc, C, L"VmActAxis", 1));
    }

    // Group 10: view marks.
    {
        tagGUIPackParams pack{};
        const int32_t mark = Int(doc, C, L"MarkSize", 12);
        const int32_t point = Int(doc, C, L"PointSize", 2);
        PackIntSlot(pack, 0) = mark > 0 ? mark : 12;
        PackIntSlot(pack, 1) = point > 0 ? point : 2;
        k.guiSetViewShowSize(&pack, 0);
    }

    // Group 11: kernel stack, then the text-import formats and cut colours.
    if (const int32_t stack = Int(doc, C, L"LsStack", 0); stack > 0) k.guiSetLsStackSize(stack);
    ReadTextInputFormats(doc);
    ReadCutColors(doc);

    // Group 12: single kernel switches.
    {
        KernelCalls::TimeDisp time;
        time.mode = Int(doc, C, L"TimeDisplay", 1);
        k.guiSetTimeSetting(&time);
    }
    k.guiSetCoord(Int(doc, C, L"HoleReportCoord", 0));
    v.ToolpathDxfRapid = Int(doc, C, L"ToolpathDxfRapid", 1) != 0 ? 1 : 0;
    v.ToolpathDxfType = Int(doc, C, L"ToolpathDxfType", 0);
    k.guiSetMcLatheOnOff(Int(doc, C, L"ToolBiteMcLathe", 0) != 0 ? 1 : 0);
    if (Int(doc, C, L"FileWatcher", 1) == 0) v.FileWatcher = 0;
    if (Int(doc, C, L"GatherOSVersion", 1) == 0) v.GatherOSVersion = 0;
    if (const std::wstring t = Text(doc, C, L"HoleCompTolerance"); !t.empty()) {
        const double tolerance = EnvParseDouble(t, 0.0);
        k.SetHoleCompareTolerance(tolerance);
    }

    // Group 13: reports.
    {
        const int32_t custom = Int(doc, C, L"ProcessSheetCustom", 0);
        if (custom == 1) v.ProcessSheetCustom = 1;
        k.guisetPrsheetCustom(custom);
        static const struct {
            const wchar_t* order;
            const wchar_t* decimals;
            int16_t which;
        } kReports[] = {{L"OrderProcess", L"DecimalProcess", 1}, {L"OrderCutHist", L"DecimalCutHist", 0}};
        for (const auto& r : kReports) {
            tagGUIPackParams pack{};
            PackFlagSlot(pack, 0) = r.which;
            PackIntCount(pack) = 1;
            const std::wstring order = Text(doc, E, r.order);
            if (!order.empty()) {
                PackTextCount(pack) = 1;
                CopyToSlot(pack.szText[0], 256, order);
            }
            PackIntSlot(pack, 0) = Int(doc, E, r.decimals, 4);
            k.guiSetReportEnv(&pack);
        }
    }

    // Group 14: cut colours by feed.
    {
        tagGUIPackParams pack{};
        const std::wstring colours = Text(doc, C, L"CutColorbyF_Color_Trial");
        if (colours.empty())
            k.guiSetDefault_CutColor_F(&pack);
        else
            CopyToSlot(pack.szText[0], 256, colours);
        CopyToSlot(pack.szText[1], 256, Text(doc, C, L"CutColorbyF_Fvalue_Trial"));
        CopyToSlot(pack.szText[2], 256, Text(doc, C, L"CutColorbyF_Enable_Trial"));
        k.guiSetCutColor_FEnv(&pack);
    }

    // Group 15: add-ins.
    if (m_context.addIns) {
        static const wchar_t* const kAddIns[12] = {L"AddInLoadNC",  L"AddInSaveNC",  L"AddInLoadPRJ",
                                                   L"AddInSavePRJ", L"AddInLoadBAT", L"AddInSaveBAT",
                                                   L"AddInLoadMCH", L"AddInSaveMCH", L"AddInLoadWRK",
                                                   L"AddInSaveWRK", L"AddInLoadDXF", L"AddInSaveDXF"};
        for (unsigned i = 0; i < 12; ++i)
            m_context.addIns->SetSelectedAddIn(1u << i, Text(doc, E, std::wstring(kAddIns[i]) + L"x64U"));
    }

    // Group 16: view background.
    {
        static const wchar_t* const kBack[4] = {L"BackColorMode", L"BackSimpleColor", L"BackGradColor1",
                                                L"BackGradColor2"};
        for (long kind = 0; kind < 4; ++kind)
            if (const std::wstring t = Text(doc, E, kBack[kind]); !t.empty())
                k.guiSetViewBackColor(kind, t.c_str());
    }

    // Group 17: holder display and scrap.
    k.guiDisableHolderDdabuf3(Int(doc, E, L"HDDA3Disable", 0));
    k.guiEnableShowHolderDdabuf3(Int(doc, E, L"HDDA3Show", 0));
    k.guiSetOptionHolderDdabuf3(0, Int(doc, E, L"HDDA3Vertical", 1));
    k.guiSetOptionHolderDdabuf3(1, Int(doc, E, L"HDDA3Horizon", 0));
    if (const std::wstring t = Text(doc, E, L"HDDA3Mesh"); !t.empty()) {
        const double mesh = EnvParseDouble(t, 0.0);
        k.guiSetMeshHolderDdabuf3(mesh);
    }
    k.guiSetHolderCol3Classic(Int(doc, E, L"HCol3Classic", 0));
    if (Int(doc, E, L"WorkScrap", 0) == 1) v.WorkScrap = 1;

    // Group 18: DXF display, then the stored views.
    {
        KernelCalls::DxfStd dxf;
        dxf.color[0] = dxf.color[1] = dxf.color[2] = 255;
        const auto items = EnvSplitNonEmpty(Text(doc, C, L"DxfStdColor"));
        if (items.size() == 3)
            for (int i = 0; i < 3; ++i)
                dxf.color[i] = static_cast<uint8_t>(EnvParseInt(items[i]) & 0xFF);
        dxf.lineWidth = Int(doc, C, L"DxfStdLineWidth", 0);
        k.guiSetDxfStdSetting(&dxf);
        k.guiSetDxfGravityCoord(Int(doc, C, L"DxfGravityCoord", 1) != 0 ? 1 : 0);
    }
    ReadUserViews(doc);

    // Group 19: work and jig library.
    if (Int(doc, C, L"WrkJigLIBMch", 1) == 0) v.WrkJigLIBMch = 0;
    if (const std::wstring t = Text(doc, C, L"WrkJigLIBPath"); !t.empty() && FitsPath(t)) v.WrkJigLIBPath = t;
    if (Int(doc, C, L"ProcessTableSetting", 0) == 1) v.ProcessTableSetting = 1;

    // Group 20: kernel switches of the simulation.
    {
        tagGUIPackParams pack{};
        PackFlagSlot(pack, 0) = Int(doc, E, L"OptimToolJig", 1) != 0;
        v.EnableClassicNC = Int(doc, C, L"EnableClassicNC", 0) != 0 ? 1 : 0;
        PackFlagSlot(pack, 1) = static_cast<int16_t>(v.EnableClassicNC);
        const std::wstring divide = Text(doc, C, L"RotateDivideAngle");
        pack.dValue[0] = divide.empty() ? 0.0 : EnvParseDouble(divide, 0.0);
        PackFlagSlot(pack, 2) = Int(doc, C, L"EnableCheckHHCycle", 0) != 0;
        const std::wstring axisTol = Text(doc, C, L"RotateAxisTolerance");
        double axis = axisTol.empty() ? 1e-7 : EnvParseDouble(axisTol, 1e-7);
        // NaN fails every comparison: only a value that is plainly non-negative is taken.
        if (!(axis >= 0.0)) axis = 1e-7;
        pack.dValue[1] = axis;
        const std::wstring planeTol = Text(doc, C, L"RotatePlaneTolerance");
        pack.dValue[2] = planeTol.empty() ? -1.0 : EnvParseDouble(planeTol, -1.0);
        PackFlagSlot(pack, 3) = Int(doc, C, L"CutUnity", 0) == 1;
        PackFlagSlot(pack, 4) = Int(doc, C, L"OspPrgNumVariable", 1) != 0;
        PackFlagSlot(pack, 5) = Int(doc, C, L"CutAsync", 1) == 1;
        PackFlagSlot(pack, 6) = Int(doc, C, L"VmAxisLimitCheck", 0) != 0;
        v.MacroRecorder = Int(doc, C, L"MacroRecorder", 0) == 1 ? 1 : 0;
        PackFlagSlot(pack, 7) = static_cast<int16_t>(v.MacroRecorder);
        PackFlagSlot(pack, 8) = Int(doc, C, L"CheckDecimal", 0) != 0;
        PackIntSlot(pack, 0) = Int(doc, C, L"ToolHolderArc", 0);
        k.guiSetTempEnvSetting(&pack);
    }

    // Group 21: "System".
    if (Int(doc, S, L"RunTwo", 0) == 1) v.RunFlags |= 0x1;
    if (const std::wstring rect = Text(doc, S, L"WindowRect"); rect.find(L':') != std::wstring::npos) {
        const auto fields = EnvSplit(rect);
        if (fields.size() >= 4)
            v.WindowRect = {EnvParseInt(fields[0]), EnvParseInt(fields[1]), EnvParseInt(fields[2]),
                            EnvParseInt(fields[3])};
    }
    return true;
}
