/*
 * Fills a PrjKernelApi table with small lambdas that forward to the kernel's global functions of
 * the same names. BindKernelExports is the entry point and calls BindOptimisationExports and
 * BindWorkExports for their groups. Most lambdas only forward; the others adapt types, going
 * through local long or int16_t variables where the kernel writes through pointers of another
 * width. The lambdas capture nothing, so a filled table can be copied and outlive the binding
 * call.
 */
#include "simstudio/project/PrjKernelBinding.h"

#include "nckernel/DxfInterface.h"
#include "nckernel/GuiAxes.h"
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSafeMonitor.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiViews.h"
#include "nckernel/GuiWorkRecorder.h"
#include "simstudio/project/PrjKernelApi.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

// Inside the lambdas an unqualified name such as guiInitLoadPrj finds the global kernel function,
// because this is a free function. In a member of PrjKernelApi the same name would find the table
// entry, and the lambda would no longer reach the kernel directly. Binding assigns entries without
// calling the kernel functions, and a second call simply replaces them.
void BindKernelExports(PrjKernelApi& api) {
    // The explicit cast narrows the kernel's result to the table's int32_t; the same is done for
    // the other results that are cast this way.
    api.guiInitLoadPrj = [] { return static_cast<int32_t>(guiInitLoadPrj()); };
    api.guiTermLoadPrj = [](const wchar_t* path) { return static_cast<int32_t>(guiTermLoadPrj(path)); };
    api.guiInitSavePrj = [] { return static_cast<int32_t>(guiInitSavePrj()); };
    api.guiGetPathName = [](tagGUIPackParams* pack) { return static_cast<int32_t>(guiGetPathName(pack)); };
    api.guiSetPathName = [](const tagGUIPackParams& pack) { guiSetPathName(pack); };
    api.guiGetDirName = [](tagGUIPackParams* pack) { return static_cast<int32_t>(guiGetDirName(pack)); };
    api.guiSetDirName = [](const tagGUIPackParams& pack) { guiSetDirName(pack); };
    api.guiGetSafeMonPath = [](std::wstring& path) { guiGetSafeMonPath(path); };
    api.guiSetSafeMonPath = [](const std::wstring& path) { guiSetSafeMonPath(path); };
    api.guiGetSimSetting = [](int32_t group, tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiGetSimSetting(group, pack));
    };
    api.guiSetSimSetting = [](int32_t group, tagGUIPackParams* pack, bool rebuild) {
        return static_cast<int32_t>(guiSetSimSetting(group, pack, rebuild ? 1 : 0));
    };
    api.guiGetOptimParams = [](tagGUIPackParams* pack) { guiGetOptimParams(pack); };
    // guiGetOptimParams is bound above because the optimisation group's function does not assign
    // it.
    BindOptimisationExports(api);
    api.guiGetLineColorModePrj = [] { return static_cast<wchar_t>(guiGetLineColorModePrj()); };
    api.guiSetLineColorModePrj = [](wchar_t mode) { guiSetLineColorModePrj(mode); };
    // The step through uint16_t stops sign extension where wchar_t is 32 bits wide: a 16-bit
    // result of -32768 becomes 0x8000 and not 0xFFFF8000, so the caller sees just the 16 flag
    // bits.
    api.guiGetToolShow = [] { return static_cast<wchar_t>(static_cast<uint16_t>(guiGetToolShow())); };
    // The reverse of the getter: 0x8000 goes back to the kernel as -32768, the same 16 bits. Bits
    // above the lowest 16 are dropped.
    api.guiSetToolShow = [](wchar_t bits) { guiSetToolShow(static_cast<int16_t>(bits)); };
    api.guiSetToolColor = [](int32_t type, wchar_t edge, wchar_t shank, wchar_t holder) {
        // Each colour is reduced to 16 bits, so 0xFFFF arrives as -1 and anything above bit 15 is
        // lost.
        guiSetToolColor(type, static_cast<int16_t>(edge), static_cast<int16_t>(shank),
                        static_cast<int16_t>(holder));
    };
    api.guiGetReportItemSetting = [](wchar_t* text, int32_t* options) {
        // The kernel writes through a long pointer, and long may be 64 bits wide, so handing it
        // the caller's int32_t directly could overwrite the memory behind it. The local starts
        // with the caller's value, which therefore goes in as well as out; options must not be
        // null.
        long value = *options;
        guiGetReportItemSetting(text, &value);
        *options = static_cast<int32_t>(value);
    };
    api.guiSetReportItemSetting = [](const wchar_t* first, const wchar_t* second, int32_t options) {
        guiSetReportItemSetting(first, second, options);
    };
    api.guiGetThickSetting = [] { return guiGetThickSetting(); };
    api.guiSetThickSetting = [](double v) { guiSetThickSetting(v); };
    api.guiGetPlotOutSetting = [](tagGUIPackParams* pack) { guiGetPlotOutSetting(pack); };
    api.guiSetPlotOutSetting = [](tagGUIPackParams* pack) { guiSetPlotOutSetting(pack); };
    api.guiGetModelCompN = [](tagGUIPackParams* pack) { guiGetModelCompN(pack); };
    api.guiSetModelCompN = [](tagGUIPackParams* pack) { guiSetModelCompN(pack); };
    api.guiGetEditInputGravityModelCompN = [] { return guiGetEditInputGravityModelCompN(); };
    api.guiGetModelCompT = [](tagGUIPackParams* pack) { guiGetModelCompT(pack); };
    api.guiSetModelCompT = [](tagGUIPackParams* pack) { guiSetModelCompT(pack); };
    api.guiGetDxfDisplaySetting = [](int32_t kind, tagGUIPackParams* pack) {
        return guiGetDxfDisplaySetting(kind, pack);
    };
    api.guiSetDxfDisplaySetting = [](int32_t kind, tagGUIPackParams* pack) {
        return guiSetDxfDisplaySetting(kind, pack);
    };
    api.guiGetDxfPrjInterface = [](qxDxfInterface& out) { guiGetDxfPrjInterface(out); };
    api.guiSetDxfPrjInterface = [](qxDxfInterface& record) { guiSetDxfPrjInterface(record); };
    // The two flags have the same type, so swapping them would still compile; their order must
    // match the table's, with stopping at all errors before not stopping on errors.
    api.guiGetStdBreakPointPrj = [](int32_t& index, wchar_t& allStop, wchar_t& noStop) {
        // Locals of the kernel's own widths receive the results. They start at 0, so an output the
        // kernel leaves alone reaches the caller as 0 and not as its previous value.
        long mode = 0;
        int16_t all = 0;
        int16_t no = 0;
        guiGetStdBreakPointPrj(&mode, &all, &no);
        index = static_cast<int32_t>(mode);
        allStop = static_cast<wchar_t>(all);
        noStop = static_cast<wchar_t>(no);
    };
    api.guiSetStdBreakPointPrj = [](int32_t index) { guiSetStdBreakPointPrj(index); };
    api.guiSafeMon_GetBlocks = [] { return guiSafeMon_GetBlocks(); };
    api.guiSafeMon_SetBlocks = [](int32_t count) { guiSafeMon_SetBlocks(count); };
    api.guiGetWorkRecorderDataPath = [] { return guiGetWorkRecorderDataPath(); };
    api.guiSetWorkRecorderDataPath = [](const std::wstring& path) { guiSetWorkRecorderDataPath(path); };
    api.guiGetWorkRecorderSetting = [](QxWorkRecorderSettings& out) { guiGetWorkRecorderSetting(out); };
    api.guiSetWorkRecorderTrigger = [](int32_t set, int32_t clear) { guiSetWorkRecorderTrigger(set, clear); };
    // The pointer goes on unchanged, so a null list stays distinct from an empty one.
    api.guiSetWorkRecorderSubProgram = [](int32_t mode, const std::vector<std::wstring>* names) {
        guiSetWorkRecorderSubProgram(mode, names);
    };
    api.guiGetOpSkipPrj = [] { return static_cast<int32_t>(guiGetOpSkipPrj()); };
    api.guiSetOpSkipPrj = [](int32_t v) { guiSetOpSkipPrj(v); };
    api.guiGetOpStop = [] { return static_cast<wchar_t>(guiGetOpStop()); };
    api.guiSetOpStop = [](wchar_t v) { guiSetOpStop(static_cast<int16_t>(v)); };
    api.guiGetSolidDispT = [](int32_t* mode, double* begin, double* end, int32_t* type) {
        // Unlike the report options, the caller's mode and type are not passed in: both locals
        // start at 0. The angle pointers go straight to the kernel, as double needs no conversion.
        long m = 0, t = 0;
        const long result = guiGetSolidDispT(&m, begin, end, &t);
        // A null mode or type is accepted, and that result is then dropped.
        if (mode) *mode = static_cast<int32_t>(m);
        if (type) *type = static_cast<int32_t>(t);
        return static_cast<int32_t>(result);
    };
    api.guiSetSolidDispT = [](int32_t* mode, double* begin, double* end, int32_t* type) {
        // A null pointer must stay null for the kernel, so the 0 used here is only a placeholder
        // that is never passed on. Whatever the kernel writes to m or t is not copied back,
        // whereas changes made through the angle pointers do reach the caller.
        long m = mode ? *mode : 0, t = type ? *type : 0;
        const long result = guiSetSolidDispT(mode ? &m : nullptr, begin, end, type ? &t : nullptr);
        return static_cast<int32_t>(result);
    };
    // The three lists share one type, so the compiler cannot catch a swapped order. Here texts and
    // rollover stand in the places the table calls relative and rotShow.
    api.guiGetStatItemPrj = [](std::vector<std::wstring>& items, std::vector<std::wstring>& macros,
                               std::vector<std::wstring>& texts, std::wstring& rollover) {
        guiGetStatItemPrj(items, macros, texts, rollover);
    };
    api.guiSetStatItemPrj = [](const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                               const std::vector<std::wstring>& texts, const std::wstring& rollover) {
        guiSetStatItemPrj(items, macros, texts, rollover);
    };
    api.guiIsStatName = [](const std::wstring& name) { return guiIsStatName(name); };
    api.guiGetAxisCenter = [](tagGUIPackParams* pack) { guiGetAxisCenter(pack); };
    api.guiSetAxisCenter = [](tagGUIPackParams* pack) { guiSetAxisCenter(pack); };
    api.guiGetLastViewCnt = [] { return static_cast<int32_t>(guiGetLastViewCnt()); };
    api.guiSaveLastViewInfo = [](int32_t view) { return static_cast<int32_t>(guiSaveLastViewInfo(view)); };
    api.guiGetLastPstInfo = [](int32_t index, std::wstring& text) {
        // The record lives on the heap for this one call, and make_unique value-initialises it
        // before the kernel fills it in.
        auto infos = std::make_unique<tagGUIPstInfos>();
        const long result = guiGetLastPstInfo(infos.get(), index);
        // The posture is taken from the first record whatever the index, since the index only
        // tells the kernel which one to fetch. The bound of 256 ends the read even when no
        // terminator is found. The text is replaced whatever the result, so callers must check
        // that the result is above 0 before using it.
        text.assign(infos->info[0], wcsnlen(infos->info[0], 256));
        return static_cast<int32_t>(result);
    };
    api.guiSetPstInfo = [](const std::vector<std::wstring>& postures) { guiSetPstInfo(postures); };
    api.guiGetInitialToolFromM = [] { return static_cast<int32_t>(guiGetInitialToolFromM()); };
    api.guiSetInitialToolFromM = [](int32_t code) { guiSetInitialToolFromM(code); };
    api.guiGetAxisPosSetting = [](int32_t axis, tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiGetAxisPosSetting(axis, pack));
    };
    api.guiSetAxisPosSetting = [](int32_t axis, tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiSetAxisPosSetting(axis, pack));
    };
    api.guiGetWorkCoordName = [](int32_t index) { return guiGetWorkCoordName(index); };
    api.guiSetWorkCoordName = [](int32_t index, const std::wstring& name) { guiSetWorkCoordName(index, name); };
    api.guiGetWorkCoordOffset = [](int32_t index, tagGUIPackParams& pack) { guiGetWorkCoordOffset(index, pack); };
    api.guiSetWorkCoordOffset = [](int32_t index, const tagGUIPackParams& pack) { guiSetWorkCoordOffset(index, pack); };
    api.guiGetWorkCoordOffsetOld = [](int32_t index, tagGUIPackParams& pack) { guiGetWorkCoordOffsetOld(index, pack); };
    api.guiSetWorkCoordOffsetOld = [](int32_t index, const tagGUIPackParams& pack) {
        guiSetWorkCoordOffsetOld(index, pack);
    };
    api.guiGetWorkCoordFixtureOffset = [](int32_t index, tagGUIPackParams& pack) {
        guiGetWorkCoordFixtureOffset(index, pack);
    };
    api.guiSetWorkCoordFixtureOffset = [](int32_t index, const tagGUIPackParams& pack) {
        guiSetWorkCoordFixtureOffset(index, pack);
    };
    // Comparing with 0 before narrowing matters: a nonzero value such as 256 cast straight to
    // unsigned char would turn into 0.
    api.guiIsVmActAxis = [] { return static_cast<unsigned char>(guiIsVmActAxis() != 0 ? 1 : 0); };
    api.guiSetInitAxis = [](qxpos xyz, qxpos uvw) { guiSetInitAxis(xyz, uvw); };
    api.guiSetReferenceAxis = [](int32_t n, qxpos xyz) { guiSetReferenceAxis(n, xyz); };
    api.guiConvertWorkCoordOffset = [] { guiConvertWorkCoordOffset(); };
    BindWorkExports(api);
}

// Binds the load and feed optimisation entries. It only assigns, so its place among the other
// bindings does not matter.
void BindOptimisationExports(PrjKernelApi& api) {
    api.guiGetLoadSetting = [](tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiGetLoadSetting(pack));
    };
    api.guiGetLoadOptSetting = [](tagGUIPackParams* pack) {
        return static_cast<int32_t>(guiGetLoadOptSetting(pack));
    };
    api.guiSetOptF = [](int16_t on) { guiSetOptF(on); };
    api.guiSetOptT = [](int16_t on) { guiSetOptT(on); };
    api.guiSetOptZ = [](int16_t on) { guiSetOptZ(on); };
    api.guiSetOptNoCallMacro = [](int16_t on) { guiSetOptNoCallMacro(on); };
    api.guiSetOptNoAutoVerify = [](int16_t on) { guiSetOptNoAutoVerify(on); };
    api.guiSetOptmsPeriodout = [](int16_t on) { guiSetOptmsPeriodout(on); };
    api.guiSetOptmsTapeout = [](int16_t on) { guiSetOptmsTapeout(on); };
    api.guiSetOptfsFs = [](int16_t mode) { guiSetOptfsFs(mode); };
    api.guiSetOptzsOptimA = [](int16_t on) { guiSetOptzsOptimA(on); };
    api.guiSetOptM = [](int16_t on) { guiSetOptM(on); };
    // The table gives all its on/off switches one int16_t signature; this one and the next two are
    // converted to wchar_t for the kernel.
    api.guiSetLoadPerSpin = [](int16_t on) { guiSetLoadPerSpin(static_cast<wchar_t>(on)); };
    api.guiSetLoadOnlyMax = [](int16_t on) { guiSetLoadOnlyMax(static_cast<wchar_t>(on)); };
    api.guiSetLoadOptSaveNcDir = [](int16_t on) { guiSetLoadOptSaveNcDir(static_cast<wchar_t>(on)); };
    api.guiSetOptmsEdge = [](double v) { guiSetOptmsEdge(v); };
    api.guiSetOptmsTool = [](double v) { guiSetOptmsTool(v); };
    api.guiSetOptmsZretract = [](double v) { guiSetOptmsZretract(v); };
    api.guiSetOptfsMax = [](double v) { guiSetOptfsMax(v); };
    api.guiSetOptfsMin = [](double v) { guiSetOptfsMin(v); };
    api.guiSetOptDefaultF = [](double v) { guiSetOptDefaultF(v); };
    api.guiSetOptfsPitch = [](double v) { guiSetOptfsPitch(v); };
    api.guiSetOptfsDist = [](double v) { guiSetOptfsDist(v); };
    api.guiSetOptfsPitch_mpr = [](double v) { guiSetOptfsPitch_mpr(v); };
    api.guiSetOptmtsOverrideS = [](double v) { guiSetOptmtsOverrideS(v); };
    // The index, value and force flag pass through unchecked, so keeping the index in range is up
    // to the caller; the same goes for guiSetOptzsD.
    api.guiSetOptzsDF = [](int32_t index, double v, int16_t force) { guiSetOptzsDF(index, v, force); };
    api.guiSetOptzsD = [](int32_t index, double v, int16_t force) { guiSetOptzsD(index, v, force); };
    api.guiSetLoadOptFilePath = [](const std::wstring& path) { guiSetLoadOptFilePath(path); };
}
