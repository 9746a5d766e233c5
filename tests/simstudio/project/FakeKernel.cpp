/*
 * Stands in for a simulation kernel by filling the callbacks of api with lambdas that keep project
 * state in plain members. Tests put values in or read them out through those members, while the
 * caller goes through api. Most callbacks first append their own name to calls, which CountCalls
 * tallies, and then copy between the arguments and the members. Numbered settings groups sit in
 * one map behind Setting, and several dedicated setters write into the same groups, so a later
 * group read reports their values. The lambdas capture this, so the object must stay alive and in
 * place while api is in use.
 */
#include "FakeKernel.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Groups listed here treat integer slot 0 as a word of switches, with slot 1 telling which bits a
// write may change. guiSetSimSetting stores slot 0 of other groups as given.
bool IsMaskedGroup(int32_t group) {
    return group == 1 || group == 5 || group == 17 || group == 24;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::wstring();
    return path.substr(0, cut + 1);
}

// The caller's array must have room for count records, and count must not be negative because it
// is cast to size_t. With 2 items and count 3 the third record comes back zeroed and the result is
// 0. With 5 items and count 3 the first three are still copied, but the result is -1.
int32_t FillRecords(const std::vector<tagWrkJigInterface>& items, int32_t count, tagWrkJigInterface* out) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = tagWrkJigInterface{};
    // Both bounds are needed: the first stops at the stored items, the second at the end of the
    // caller's array.
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(count); ++i)
        out[i] = items[i];
    return items.size() > static_cast<size_t>(count) ? -1 : 0;
}

// Replaces the record with the same id in place, otherwise appends. A list filled only through
// here therefore holds one record per id, in the order the ids first arrived.
void StoreRecord(std::vector<tagWrkJigInterface>& items, const tagWrkJigInterface& record) {
    for (auto& item : items)
        if (item.id == record.id) {
            item = record;
            return;
        }
    items.push_back(record);
}

} // namespace

// Builds the record guiGetDefaultParamWJ hands out. The visible number is one above the id, so
// kind 2 with id 0 is named Jig1. A kind other than 1 or 2 gets the Chuck name.
tagWrkJigInterface FakeKernel::DefaultRecord(int32_t kind, int32_t id) {
    tagWrkJigInterface r{};
    r.id = id;
    const std::wstring name = (kind == 1 ? L"Work" : kind == 2 ? L"Jig" : L"Chuck") + std::to_wstring(id + 1);
    // At most 15 characters are copied, and wcsncpy adds no terminator when it is cut short. The
    // terminator then comes from the zeroed record, so the value initialisation above must stay.
    std::wcsncpy(r.name, name.c_str(), 15);
    r.col = kind == 3 ? 32768 : 32896;
    // Only kind 1 gets a form, sizes and precision values; for other kinds these fields stay zero.
    if (kind == 1) {
        r.form = 8451;
        r.param[0] = r.param[1] = r.param[4] = 100.0;
        r.prec = 0.2;
        r.fineness = 3;
    }
    return r;
}

// Names the coordinate systems first, then installs the callbacks. Installing them changes no
// project state; that happens when they are called.
FakeKernel::FakeKernel() {
    // The index fixes the name: 0 is G53, 1 is EXOFS, 2 to 7 are G54 to G59, 8 to 106 are G54.1P01
    // to P99, 107 to 307 are G54.1P100 to P300, and 308 to 315 are G54.2P01 to P08. Index 7, for
    // example, prints 7 + 2 after G5.
    for (int i = 0; i < 316; ++i) {
        wchar_t name[16];
        if (i == 0)
            std::swprintf(name, 16, L"G53");
        else if (i == 1)
            std::swprintf(name, 16, L"EXOFS");
        else if (i < 8)
            std::swprintf(name, 16, L"G5%d", i + 2);
        else if (i < 107)
            std::swprintf(name, 16, L"G54.1P%02d", i - 7);
        else if (i < 308)
            std::swprintf(name, 16, L"G54.1P%03d", i - 7);
        else
            std::swprintf(name, 16, L"G54.2P%02d", i - 307);
        workCoords[static_cast<size_t>(i)].name = name;
    }
    // Starting a load resets only the drawing data and the recorder's subprograms, mode and
    // triggers; other state carries over from before. The reset happens even when initLoadResult
    // is set to report a failure.
    api.guiInitLoadPrj = [this] {
        calls.push_back("guiInitLoadPrj");
        dxf = qxDxfInterface{};
        recorder.subprograms.clear();
        recorder.triggers = 7;
        recorder.subprogramMode = 0;
        return initLoadResult;
    };
    api.guiTermLoadPrj = [this](const wchar_t* path) {
        calls.push_back("guiTermLoadPrj");
        // A null path is stored as empty text, since assigning a null pointer to a wstring is
        // undefined.
        termLoadPath = path ? path : L"";
        return 0;
    };
    api.guiInitSavePrj = [this] {
        calls.push_back("guiInitSavePrj");
        return 0;
    };
    // Integer slots 0 and 1 together form the key. An unknown key and a stored empty path look
    // alike to the caller: path slot 0 is emptied and the result is -1.
    api.guiGetPathName = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetPathName");
        const auto it = paths.find({PackIntSlot(*pack, 0), PackIntSlot(*pack, 1)});
        SetPackPath(*pack, 0, it == paths.end() ? std::wstring() : it->second);
        return it == paths.end() || it->second.empty() ? -1 : 0;
    };
    api.guiSetPathName = [this](const tagGUIPackParams& pack) {
        calls.push_back("guiSetPathName");
        const std::pair<int32_t, int32_t> key{PackIntSlot(pack, 0), PackIntSlot(pack, 1)};
        paths[key] = PackPath(pack, 0);
        // Storing a path also replaces the folder kept under the first key. A folder that should
        // differ from the file's own must be set with guiSetDirName afterwards, and a path without
        // a separator leaves the folder empty.
        folders[{key.first, 0}] = FolderOf(PackPath(pack, 0));
    };
    api.guiGetDirName = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetDirName");
        // Folders depend on slot 0 alone; the second part of the key is fixed at 0 to match what
        // both setters write.
        const auto it = folders.find({PackIntSlot(*pack, 0), 0});
        SetPackPath(*pack, 0, it == folders.end() ? std::wstring() : it->second);
        return it == folders.end() || it->second.empty() ? -1 : 0;
    };
    api.guiSetDirName = [this](const tagGUIPackParams& pack) {
        calls.push_back("guiSetDirName");
        std::wstring folder = PackPath(pack, 0);
        // A missing separator is added so that a file name can be appended directly. Empty text
        // stays empty, which keeps guiGetDirName reporting -1 for it.
        if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        folders[{PackIntSlot(pack, 0), 0}] = folder;
    };
    api.guiGetSafeMonPath = [this](std::wstring& path) {
        calls.push_back("guiGetSafeMonPath");
        path = safeMonPath;
    };
    api.guiSetSafeMonPath = [this](const std::wstring& path) {
        calls.push_back("guiSetSafeMonPath");
        safeMonPath = path;
    };
    // The caller's whole pack is overwritten, and a group that was not stored before comes back
    // zeroed with result 0.
    api.guiGetSimSetting = [this](int32_t group, tagGUIPackParams* pack) {
        calls.push_back("guiGetSimSetting");
        *pack = Setting(group);
        return 0;
    };
    api.guiSetSimSetting = [this](int32_t group, tagGUIPackParams* pack, bool) {
        calls.push_back("guiSetSimSetting");
        // This is a reference into the map, so the old switch word and the old path must be read
        // before the assignment below replaces them.
        tagGUIPackParams& stored = Setting(group);
        const int32_t old = PackIntSlot(stored, 0);
        const std::wstring oldModelPath = PackPath(stored, 8);
        stored = *pack;
        // Group 17 takes the machine-model path only with its switch in the mask.
        if (group == 17 && !(PackIntSlot(*pack, 1) & 0x20)) SetPackPath(stored, 8, oldModelPath);
        // For these groups the plain copy above is only a first step; the switch word is now
        // rebuilt from the old and new bits.
        if (IsMaskedGroup(group)) {
            const int32_t mask = PackIntSlot(*pack, 1);
            // Bits outside the mask keep their old value and bits inside it take the new one. With
            // old 1100, mask 0110 and new 0011 in binary, 1000 and 0010 combine to 1010. A mask of
            // 0 therefore changes no switch, though the other fields of the pack are still stored.
            PackIntSlot(stored, 0) = (old & ~mask) | (PackIntSlot(*pack, 0) & mask);
            // The mask belongs to one write, so it is cleared and a later read does not return it
            // as data.
            PackIntSlot(stored, 1) = 0;
        }
        return 0;
    };
    api.guiGetAxisCenter = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetAxisCenter");
        for (int i = 0; i < 9; ++i)
            pack->dValue[i] = axisCenter[i];
    };
    api.guiSetAxisCenter = [this](tagGUIPackParams* pack) {
        calls.push_back("guiSetAxisCenter");
        for (int i = 0; i < 9; ++i)
            axisCenter[i] = pack->dValue[i];
    };
    api.guiGetInitialToolFromM = [this] {
        calls.push_back("guiGetInitialToolFromM");
        return initialToolFromM;
    };
    api.guiSetInitialToolFromM = [this](int32_t code) {
        calls.push_back("guiSetInitialToolFromM");
        initialToolFromM = code;
    };
    api.guiGetAxisPosSetting = [this](int32_t axis, tagGUIPackParams* pack) {
        calls.push_back("guiGetAxisPosSetting");
        // Valid axes are 0 to 14, with five values each. An axis outside that range leaves the
        // pack untouched, yet the call has already been logged.
        if (axis < 0 || axis > 14) return -1;
        for (int k = 0; k < 5; ++k)
            pack->dValue[k] = axisPositions[axis][k];
        return 0;
    };
    api.guiSetAxisPosSetting = [this](int32_t axis, tagGUIPackParams* pack) {
        calls.push_back("guiSetAxisPosSetting");
        if (axis < 0 || axis > 14) return -1;
        for (int k = 0; k < 5; ++k)
            axisPositions[axis][k] = pack->dValue[k];
        return 0;
    };
    api.guiGetWorkCoordName = [this](int32_t i) {
        calls.push_back("guiGetWorkCoordName");
        // at() throws std::out_of_range for an index beyond the table. A negative index ends up
        // there too, because the cast turns it into a huge number.
        return workCoords.at(static_cast<size_t>(i)).name;
    };
    api.guiSetWorkCoordName = [this](int32_t i, const std::wstring& name) {
        calls.push_back("guiSetWorkCoordName");
        // Names are cut to 15 characters, so a longer one does not read back as it was written.
        workCoords.at(static_cast<size_t>(i)).name = name.substr(0, 15);
    };
    api.guiGetWorkCoordOffset = [this](int32_t i, tagGUIPackParams& pack) {
        calls.push_back("guiGetWorkCoordOffset");
        // The current offset has 15 values, while the old offset and the fixture offset have 9.
        // Places of the pack beyond those copied keep what the caller had in them.
        std::copy_n(workCoords.at(static_cast<size_t>(i)).offset, 15, pack.dValue);
    };
    api.guiSetWorkCoordOffset = [this](int32_t i, const tagGUIPackParams& pack) {
        calls.push_back("guiSetWorkCoordOffset");
        std::copy_n(pack.dValue, 15, workCoords.at(static_cast<size_t>(i)).offset);
    };
    api.guiGetWorkCoordOffsetOld = [this](int32_t i, tagGUIPackParams& pack) {
        calls.push_back("guiGetWorkCoordOffsetOld");
        std::copy_n(workCoords.at(static_cast<size_t>(i)).offsetOld, 9, pack.dValue);
    };
    api.guiSetWorkCoordOffsetOld = [this](int32_t i, const tagGUIPackParams& pack) {
        calls.push_back("guiSetWorkCoordOffsetOld");
        std::copy_n(pack.dValue, 9, workCoords.at(static_cast<size_t>(i)).offsetOld);
    };
    // The fixture code travels in integer slot 0 next to its nine offsets, and the setter below
    // reads the same layout.
    api.guiGetWorkCoordFixtureOffset = [this](int32_t i, tagGUIPackParams& pack) {
        calls.push_back("guiGetWorkCoordFixtureOffset");
        const WorkCoord& w = workCoords.at(static_cast<size_t>(i));
        PackIntSlot(pack, 0) = w.fixtureCode;
        std::copy_n(w.fixtureOffset, 9, pack.dValue);
    };
    api.guiSetWorkCoordFixtureOffset = [this](int32_t i, const tagGUIPackParams& pack) {
        calls.push_back("guiSetWorkCoordFixtureOffset");
        WorkCoord& w = workCoords.at(static_cast<size_t>(i));
        w.fixtureCode = PackIntSlot(pack, 0);
        std::copy_n(pack.dValue, 9, w.fixtureOffset);
    };
    api.guiIsVmActAxis = [this] {
        calls.push_back("guiIsVmActAxis");
        return vmActAxis;
    };
    // Only the first position is kept; the second argument is ignored.
    api.guiSetInitAxis = [this](qxpos xyz, qxpos) {
        calls.push_back("guiSetInitAxis");
        initXyz = xyz;
    };
    api.guiSetReferenceAxis = [this](int32_t n, qxpos xyz) {
        calls.push_back("guiSetReferenceAxis");
        // There are four reference positions, 0 to 3, and another number is ignored without a sign
        // to the caller.
        if (n >= 0 && n < 4) references[n] = xyz;
    };
    // Only counts the requests. The old offsets are not carried over into the current ones, so a
    // test must not expect converted values.
    api.guiConvertWorkCoordOffset = [this] {
        calls.push_back("guiConvertWorkCoordOffset");
        ++convertCalls;
    };
    api.guiGetLineColorModePrj = [this] {
        calls.push_back("guiGetLineColorModePrj");
        return lineColorMode;
    };
    api.guiSetLineColorModePrj = [this](wchar_t mode) {
        calls.push_back("guiSetLineColorModePrj");
        // Only 1 switches the mode on; a value such as 2 is stored as 0.
        lineColorMode = mode == 1 ? 1 : 0;
    };
    api.guiGetToolShow = [this] {
        calls.push_back("guiGetToolShow");
        return toolShow;
    };
    api.guiSetToolShow = [this](wchar_t bits) {
        calls.push_back("guiSetToolShow");
        toolShow = bits;
    };
    api.guiSetToolColor = [this](int32_t type, wchar_t edge, wchar_t shank, wchar_t holder) {
        calls.push_back("guiSetToolColor");
        toolColorType = type;
        toolColors[0] = edge;
        toolColors[1] = shank;
        toolColors[2] = holder;
        // The colours are mirrored into group 7, with the type in integer slot 0 and the three
        // colours in flags 10 to 12, so guiGetSimSetting reports them. The mirror runs one way:
        // writing group 7 directly does not change toolColors.
        tagGUIPackParams& group7 = Setting(7);
        PackIntSlot(group7, 0) = type;
        for (int i = 0; i < 3; ++i)
            group7.bFlag[10 + i] = static_cast<int16_t>(toolColors[i]);
    };
    api.guiGetSolidDispT = [this](int32_t* mode, double* b, double* e, int32_t* type) {
        calls.push_back("guiGetSolidDispT");
        *mode = solidMode;
        *b = solidBegin;
        *e = solidEnd;
        *type = solidType;
        return 0;
    };
    api.guiSetSolidDispT = [this](int32_t* mode, double* b, double* e, int32_t* type) {
        calls.push_back("guiSetSolidDispT");
        // Brings an angle into 0 to 360 with both ends allowed: -30 becomes 330, 750 becomes 30,
        // and exactly 360 stays 360 because the second loop tests for greater than. A full turn is
        // thus kept apart from 0. The results also go back through the caller's pointers.
        const auto wrap = [](double a) {
            while (a < 0.0)
                a += 360.0;
            while (a > 360.0)
                a -= 360.0;
            return a;
        };
        *b = wrap(*b);
        *e = wrap(*e);
        solidMode = *mode;
        solidBegin = *b;
        solidEnd = *e;
        solidType = *type;
        return 0;
    };
    // Only values 0 and 3 are written, the same two the setter reads; the rest of the pack is left
    // alone.
    api.guiGetModelCompT = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetModelCompT");
        pack->dValue[0] = compInner;
        pack->dValue[3] = compOuter;
    };
    api.guiSetModelCompT = [this](tagGUIPackParams* pack) {
        calls.push_back("guiSetModelCompT");
        compInner = pack->dValue[0];
        compOuter = pack->dValue[3];
    };
    api.guiGetReportItemSetting = [this](wchar_t* text, int32_t* options) {
        calls.push_back("guiGetReportItemSetting");
        // wcsncpy fills all 259 places, padding short text with zeros, so the buffer must be at
        // least that long. The option bits are then added to those already in *options, so a
        // caller who wants just the stored bits must pass zero.
        std::wcsncpy(text, reportSelection.c_str(), 259);
        *options |= reportOptions;
    };
    api.guiSetReportItemSetting = [this](const wchar_t* first, const wchar_t* second, int32_t options) {
        calls.push_back("guiSetReportItemSetting");
        // Both parts must be non-null. The space is added even when the second part is empty, and
        // the joined text is what the getter returns.
        reportSelection = std::wstring(first) + L" " + second;
        reportOptions = options;
    };
    // Gathers what two separate setters store: guiSetSectionOut provides the mode and file,
    // guiSetSectionString the four texts. The leader goes to text slot 0 and the codes to slots 1
    // to 3.
    api.guiGetSectionInfo = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetSectionInfo");
        SetPackText(*pack, 0, sectionLeader);
        for (int i = 0; i < 3; ++i)
            SetPackText(*pack, i + 1, sectionCodes[i]);
        SetPackPath(*pack, 0, sectionFile);
        PackIntSlot(*pack, 0) = sectionMode;
    };
    api.guiSetSectionOut = [this](int32_t mode, const std::wstring& file) {
        calls.push_back("guiSetSectionOut");
        sectionMode = mode;
        sectionFile = file;
    };
    api.guiSetSectionString = [this](const std::wstring& leader, const std::wstring& sep,
                                     const std::wstring& cont, const std::wstring& term) {
        calls.push_back("guiSetSectionString");
        // Only the leader is cut, to 63 characters; the three codes are stored at full length.
        sectionLeader = leader.substr(0, 63);
        sectionCodes[0] = sep;
        sectionCodes[1] = cont;
        sectionCodes[2] = term;
    };
    api.guiGetMeasureCollate = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetMeasureCollate");
        SetPackText(*pack, 0, collateDelims);
        for (int i = 0; i < 3; ++i)
            PackIntSlot(*pack, i) = collateItems[i];
        pack->dValue[0] = collateTol[0];
        pack->dValue[1] = collateTol[1];
    };
    api.guiSetMeasureCollate = [this](tagGUIPackParams* pack) {
        calls.push_back("guiSetMeasureCollate");
        // At most 7 delimiter characters are kept, so a longer text comes back shortened.
        collateDelims = PackText(*pack, 0).substr(0, 7);
        for (int i = 0; i < 3; ++i)
            collateItems[i] = PackIntSlot(*pack, i);
        collateTol[0] = pack->dValue[0];
        collateTol[1] = pack->dValue[1];
    };
    api.guiGetThickSetting = [this] {
        calls.push_back("guiGetThickSetting");
        return thickness;
    };
    api.guiSetThickSetting = [this](double v) {
        calls.push_back("guiSetThickSetting");
        thickness = v;
    };
    api.guiGetPlotOutSetting = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetPlotOutSetting");
        // Plot output lives in group -1. Just this word and flag 0 are copied, unlike
        // guiGetSimSetting, which replaces the whole pack.
        PackIntSlot(*pack, 0) = PackIntSlot(Setting(-1), 0);
        pack->bFlag[0] = Setting(-1).bFlag[0];
    };
    api.guiSetPlotOutSetting = [this](tagGUIPackParams* pack) {
        calls.push_back("guiSetPlotOutSetting");
        PackIntSlot(Setting(-1), 0) = PackIntSlot(*pack, 0);
        Setting(-1).bFlag[0] = pack->bFlag[0];
    };
    // Returns the two stop flags along with the index, but the setter below changes only the
    // index.
    api.guiGetStdBreakPointPrj = [this](int32_t& index, wchar_t& all, wchar_t& no) {
        calls.push_back("guiGetStdBreakPointPrj");
        index = stdBreakPoint;
        all = errAllStop;
        no = errNoStop;
    };
    api.guiSetStdBreakPointPrj = [this](int32_t index) {
        calls.push_back("guiSetStdBreakPointPrj");
        stdBreakPoint = index;
    };
    api.guiSafeMon_GetBlocks = [this] {
        calls.push_back("guiSafeMon_GetBlocks");
        return safeMonBlocks;
    };
    api.guiSafeMon_SetBlocks = [this](int32_t n) {
        calls.push_back("guiSafeMon_SetBlocks");
        // Zero and negative counts fall back to 1000, so the conversion to unsigned does not see a
        // negative number.
        safeMonBlocks = n > 0 ? static_cast<uint32_t>(n) : 1000u;
    };
    api.guiGetMdlMemSize = [this] {
        calls.push_back("guiGetMdlMemSize");
        return mdlMemSize;
    };
    api.guiSetMdlMemSize = [this](int32_t n) {
        calls.push_back("guiSetMdlMemSize");
        mdlMemSize = n;
    };
    api.guiGetOpSkipPrj = [this] {
        calls.push_back("guiGetOpSkipPrj");
        return opSkip;
    };
    api.guiSetOpSkipPrj = [this](int32_t v) {
        calls.push_back("guiSetOpSkipPrj");
        opSkip = v;
    };
    api.guiGetOpStop = [this] {
        calls.push_back("guiGetOpStop");
        return opStop;
    };
    api.guiSetOpStop = [this](wchar_t v) {
        calls.push_back("guiSetOpStop");
        opStop = v;
    };
    api.guiGetWorkRecorderDataPath = [this] {
        calls.push_back("guiGetWorkRecorderDataPath");
        return recorderPath;
    };
    api.guiSetWorkRecorderDataPath = [this](const std::wstring& path) {
        calls.push_back("guiSetWorkRecorderDataPath");
        // An empty path is ignored and the earlier one stays, so this call cannot clear the path.
        if (!path.empty()) recorderPath = path;
    };
    api.guiGetWorkRecorderSetting = [this](QxWorkRecorderSettings& out) {
        calls.push_back("guiGetWorkRecorderSetting");
        out = recorder;
    };
    api.guiSetWorkRecorderTrigger = [this](int32_t set, int32_t clear) {
        calls.push_back("guiSetWorkRecorderTrigger");
        // Bits are set first and cleared second, so a bit named in both ends up off. From 7,
        // setting 8 and clearing 9 gives 15 and then 6.
        recorder.triggers = (recorder.triggers | set) & ~clear;
    };
    api.guiSetWorkRecorderSubProgram = [this](int32_t kind, const std::vector<std::wstring>* names) {
        calls.push_back("guiSetWorkRecorderSubProgram");
        recorder.subprogramMode = kind;
        // A null pointer changes the mode but keeps the list, whereas an empty list clears it. The
        // set drops duplicates and sorts the names, so the caller's order is lost.
        if (names) recorder.subprograms = std::set<std::wstring>(names->begin(), names->end());
    };
    api.guiGetStatItemPrj = [this](std::vector<std::wstring>& items, std::vector<std::wstring>& macros,
                                   std::vector<std::wstring>& relative, std::wstring& rot) {
        calls.push_back("guiGetStatItemPrj");
        items = statItems;
        macros = statMacros;
        relative = statRelative;
        rot = statRotShow;
    };
    api.guiSetStatItemPrj = [this](const std::vector<std::wstring>& items,
                                   const std::vector<std::wstring>& macros,
                                   const std::vector<std::wstring>& relative, const std::wstring& rot) {
        calls.push_back("guiSetStatItemPrj");
        // Keeps the first 70 items. Unlike the macros and relative texts below, a shorter list is
        // not padded.
        statItems.assign(items.begin(),
                         items.begin() + static_cast<long>(std::min<size_t>(items.size(), 70)));
        // The kernel keeps its 30 macro places and 7 relative texts; the lists fill them from the start.
        statMacros.assign(30, std::wstring());
        // The list was just refilled with blanks, so places beyond the new macros read as empty
        // rather than as leftovers. The minimum stops the copy at the shorter of the two lists.
        std::copy_n(macros.begin(), std::min<size_t>(macros.size(), 30), statMacros.begin());
        statRelative.assign(7, std::wstring());
        std::copy_n(relative.begin(), std::min<size_t>(relative.size(), 7), statRelative.begin());
        statRotShow = rot.substr(0, 3);
    };
    api.guiIsStatName = [this](const std::wstring& name) {
        calls.push_back("guiIsStatName");
        static const wchar_t* const kNames[] = {
            L"X",         L"Y",         L"Z",         L"A",          L"B",         L"C",        L"U",
            L"V",         L"W",         L"TNO",       L"MOVEMODE",   L"FEEDRATE",  L"SPINDLE",  L"LENGTHCOM",
            L"DIACOM",    L"COOLNT",    L"TTIME",     L"SELPLANE",   L"SELWORK5X", L"MC_ZVAL",  L"SEQNO",
            L"XRELATIVE", L"YRELATIVE", L"ZRELATIVE", L"XTOOLEND",   L"YTOOLEND",  L"ZTOOLEND", L"XWORK",
            L"YWORK",     L"ZWORK",     L"RCYCLE",    L"ZCYCLE",     L"XDELTA",    L"YDELTA",   L"ZDELTA",
            L"UDELTA",    L"VDELTA",    L"WDELTA",    L"CYCLESTART", L"SIMSPEED"};
        for (const wchar_t* known : kNames)
            if (name == known) return true;
        // Also accepts MACRO00 to MACRO29. Two digits are required, so MACRO7 fails on length and
        // MACRO30 on the final comparison. The length is tested first so that reading characters 5
        // and 6 stays in range.
        return name.size() == 7 && name.rfind(L"MACRO", 0) == 0 && std::iswdigit(name[5]) &&
               std::iswdigit(name[6]) && (name[5] - L'0') * 10 + (name[6] - L'0') < 30;
    };
    api.guiGetLastViewCnt = [this] {
        calls.push_back("guiGetLastViewCnt");
        // With posture keeping switched off, the result is -1 and the stored texts are left as
        // they were.
        if (!keepPostures) return -1;
        const int n = postureCount;
        // Reading the count also starts a new round: it returns to 0 and all six places are
        // emptied. Texts from earlier saves must be fetched before this call, and new saves come
        // after it.
        postureCount = 0;
        storedPostures.assign(6, std::wstring());
        return n;
    };
    api.guiSaveLastViewInfo = [this](int32_t view) {
        calls.push_back("guiSaveLastViewInfo");
        // Six postures fit in a round. A further save, or a view outside 0 to views - 1, fails
        // without taking a place.
        if (!keepPostures || view < 0 || view >= views || postureCount >= 6) return -1;
        // The increment moves on to the next free place, so texts are stored in the order of
        // saving, not by view number. The view number leads the text and viewTurn stands near its
        // end, which lets a test tell entries apart.
        storedPostures[static_cast<size_t>(postureCount++)] =
            std::to_wstring(view) + L":1.000:2.000:3.000:4.000:5.000:6.000:7.000:8.000:9.000:" +
            std::to_wstring(viewTurn) + L".000:1";
        return 0;
    };
    api.guiGetLastPstInfo = [this](int32_t index, std::wstring& text) {
        calls.push_back("guiGetLastPstInfo");
        if (index < 0 || index >= 6) return -1;
        text = storedPostures[static_cast<size_t>(index)];
        // Three results are possible: -1 for a bad index, 0 for an empty place and 1 for a stored
        // text.
        return text.empty() ? 0 : 1;
    };
    api.guiSetPstInfo = [this](const std::vector<std::wstring>& postures) {
        calls.push_back("guiSetPstInfo");
        // Restored postures are kept apart from the saved ones, so restoring does not disturb the
        // texts guiGetLastPstInfo returns.
        restoredPostures = postures;
    };
    // Optimisation: each setter lands where the settings groups report it.
    const auto bit10 = [this](int32_t mask) {
        // The returned setter holds the mask by value because it outlives the call that made it.
        // Setters made here and by the two helpers below log the shared name guiSetOpt, so
        // CountCalls cannot tell them apart. With the word at 0x6, switching on 0x8 gives 0xE.
        return [this, mask](int16_t on) {
            calls.push_back("guiSetOpt");
            int32_t& word = PackIntSlot(Setting(10), 0);
            word = on ? (word | mask) : (word & ~mask);
        };
    };
    // Each of these seven setters owns a different bit of the same word in group 10, so they can
    // be called in any order. A guiSetSimSetting on group 10 replaces the whole word, since that
    // group is not masked.
    api.guiSetOptF = bit10(0x8);
    api.guiSetOptT = bit10(0x2);
    api.guiSetOptZ = bit10(0x4);
    api.guiSetOptNoCallMacro = bit10(0x80);
    api.guiSetOptNoAutoVerify = bit10(0x100);
    api.guiSetOptmsPeriodout = bit10(0x40);
    api.guiSetOptmsTapeout = bit10(0x20);
    // Makes a setter for one number of one group. The group is looked up on each call, so nothing
    // is created in the map until the setter is used.
    const auto value = [this](int32_t group, int slot) {
        return [this, group, slot](double v) {
            calls.push_back("guiSetOpt");
            Setting(group).dValue[slot] = v;
        };
    };
    const auto flag = [this](int32_t group, int slot) {
        return [this, group, slot](int16_t v) {
            calls.push_back("guiSetOpt");
            Setting(group).bFlag[slot] = v;
        };
    };
    api.guiSetOptmsEdge = value(10, 0);
    api.guiSetOptmsTool = value(10, 1);
    api.guiSetOptmsZretract = value(10, 2);
    api.guiSetOptfsFs = flag(11, 0);
    api.guiSetOptfsMax = value(11, 0);
    api.guiSetOptfsMin = value(11, 1);
    api.guiSetOptDefaultF = value(11, 2);
    api.guiSetOptfsPitch = value(11, 3);
    api.guiSetOptfsDist = value(11, 4);
    api.guiSetOptzsOptimA = flag(12, 1);
    api.guiSetOptM = flag(16, 1);
    api.guiSetOptmtsOverrideS = value(16, 1);
    // Goes to slot 3 of group -2, whereas guiSetOptfsPitch uses slot 3 of group 11, so the two
    // pitches do not overwrite each other.
    api.guiSetOptfsPitch_mpr = value(-2, 3);
    api.guiSetLoadOptSaveNcDir = flag(-2, 0);
    // This setter and the next write the same places of group 12, so for one index the later call
    // wins. The index must lie within dValue. The third argument is ignored and neither call is
    // logged.
    api.guiSetOptzsDF = [this](int32_t index, double v, int16_t) { Setting(12).dValue[index] = v; };
    api.guiSetOptzsD = [this](int32_t index, double v, int16_t) { Setting(12).dValue[index] = v; };
    api.guiSetLoadPerSpin = [this](int16_t on) {
        // Group -3 holds the load switches. This bit and the one in the next setter are
        // independent, and guiGetLoadSetting returns both in integer slot 0.
        int32_t& word = PackIntSlot(Setting(-3), 0);
        word = on ? (word | 0x2000) : (word & ~0x2000);
    };
    api.guiSetLoadOnlyMax = [this](int16_t on) {
        int32_t& word = PackIntSlot(Setting(-3), 0);
        word = on ? (word | 0x4000) : (word & ~0x4000);
    };
    // The path joins the pitch and the save flag in group -2, so guiGetLoadOptSetting returns all
    // three in one pack.
    api.guiSetLoadOptFilePath = [this](const std::wstring& path) { SetPackPath(Setting(-2), 0, path); };
    api.guiGetLoadSetting = [this](tagGUIPackParams* pack) {
        *pack = Setting(-3);
        return 0;
    };
    api.guiGetLoadOptSetting = [this](tagGUIPackParams* pack) {
        *pack = Setting(-2);
        return 0;
    };
    api.guiGetOptimParams = [](tagGUIPackParams* pack) {
        const float values[6] = {5.0f, 10.0f, 220.0f, 100.0f, 50.0f, 3000.0f};
        // The raw bytes of six floats are laid over the integer array, starting at element 43. A
        // reader must copy them back as floats; reading them as integers gives meaningless
        // numbers.
        std::memcpy(&pack->lValue[43], values, sizeof values);
        pack->dValue[22] = 1000.0;
    };
    // Model comparison: group -4 holds the pack as stored; colours kept as 0-255 integers like the kernel.
    api.guiGetModelCompN = [this](tagGUIPackParams* pack) {
        calls.push_back("guiGetModelCompN");
        *pack = Setting(-4);
    };
    api.guiSetModelCompN = [this](tagGUIPackParams* pack) {
        calls.push_back("guiSetModelCompN");
        // Works on a copy so that the caller's pack keeps its exact colours.
        tagGUIPackParams stored = *pack;
        // Rounds the first 18 values to steps of 1/255: 0.5 becomes 127.5 + 0.5 = 128, stored as
        // 128/255, about 0.502. Tests should compare with that much tolerance. Adding 0.5 before
        // truncation rounds correctly only for values that are not negative.
        for (int k = 0; k < 18; ++k)
            stored.dValueEx[k] = static_cast<int>(pack->dValueEx[k] * 255.0 + 0.5) / 255.0;
        Setting(-4) = stored;
    };
    api.guiGetEditInputGravityModelCompN = [this] {
        calls.push_back("guiGetEditInputGravityModelCompN");
        const tagGUIPackParams& p = Setting(-4);
        // Values 18 to 20 lie just past the colours, so they come back exactly as guiSetModelCompN
        // received them.
        return qxpos{p.dValueEx[18], p.dValueEx[19], p.dValueEx[20]};
    };
    api.guiGetDxfDisplaySetting = [this](int32_t kind, tagGUIPackParams* pack) {
        calls.push_back("guiGetDxfDisplaySetting");
        if (kind == 1) pack->bFlag[0] = dxfShow;
        // The counts come from the current drawing data, so they follow guiSetDxfPrjInterface and
        // fall to zero after guiInitLoadPrj. Kinds not handled here leave the pack unchanged and
        // still return 0.
        if (kind == 3) PackIntSlot(*pack, 0) = static_cast<int32_t>(dxf.fileNames.size());
        if (kind == 6) PackIntSlot(*pack, 0) = static_cast<int32_t>(dxf.layers.size());
        return 0;
    };
    api.guiSetDxfDisplaySetting = [this](int32_t kind, tagGUIPackParams* pack) {
        calls.push_back("guiSetDxfDisplaySetting");
        // Only the show flag can be written this way; other kinds are accepted but have no effect.
        if (kind == 1) dxfShow = pack->bFlag[0];
        return 0;
    };
    api.guiGetDxfPrjInterface = [this](qxDxfInterface& out) {
        calls.push_back("guiGetDxfPrjInterface");
        out = dxf;
    };
    api.guiSetDxfPrjInterface = [this](qxDxfInterface& in) {
        calls.push_back("guiSetDxfPrjInterface");
        dxf = in;
    };
    api.guiGetWUDCnt = [this] {
        calls.push_back("guiGetWUDCnt");
        int32_t n = 0;
        for (const auto& e : setups)
            n += e.exists ? 1 : 0;
        return n;
    };
    api.guiGetWUDParamsWJ = [this](int32_t entry, tagGUIPackParams* pack) {
        calls.push_back("guiGetWUDParamsWJ");
        // An entry must be 0 to 3 and already exist. The range is tested first so that setups is
        // not read outside its bounds.
        if (entry < 0 || entry > 3 || !setups[entry].exists) return -1;
        PackIntSlot(*pack, 3) = setups[entry].kind;
        pack->dValueEx[3] = setups[entry].position.x;
        pack->dValueEx[4] = setups[entry].position.y;
        pack->dValueEx[5] = setups[entry].position.z;
        return 0;
    };
    api.guiSetWUDParamsWJ = [this](int32_t entry, int32_t kind, qxpos position, wchar_t) {
        calls.push_back("guiSetWUDParamsWJ");
        // Values for an entry that does not exist are dropped silently, so guiCreateWUD must come
        // first.
        if (entry < 0 || entry > 3 || !setups[entry].exists) return;
        setups[entry].kind = kind;
        setups[entry].position = position;
    };
    api.guiCreateWUD = [this](int32_t entry) {
        calls.push_back("guiCreateWUD");
        // Only marks the entry as existing. Its kind and position are not reset, so creating it
        // twice does no harm to values already set.
        if (entry >= 0 && entry <= 3) setups[entry].exists = true;
    };
    api.guiGetAllItemCntWJ = [this](int32_t* w, int32_t* j, int32_t* c) {
        calls.push_back("guiGetAllItemCntWJ");
        // Each count is optional; a null pointer skips it.
        if (w) *w = static_cast<int32_t>(works.size());
        if (j) *j = static_cast<int32_t>(jigs.size());
        if (c) *c = static_cast<int32_t>(chucks.size());
        return 0;
    };
    api.guiGetWorkParamsWJ = [this](int32_t, int32_t count, tagWrkJigInterface* out) {
        calls.push_back("guiGetWorkParamsWJ");
        // The first argument is ignored here and in the jig and chuck versions. A result of -1
        // means the array was too short, and guiGetAllItemCntWJ gives the size needed.
        return FillRecords(works, count, out);
    };
    api.guiGetJigParamsWJ = [this](int32_t, int32_t count, tagWrkJigInterface* out) {
        calls.push_back("guiGetJigParamsWJ");
        return FillRecords(jigs, count, out);
    };
    api.guiGetChuckParamsWJ = [this](int32_t, int32_t count, tagWrkJigInterface* out) {
        calls.push_back("guiGetChuckParamsWJ");
        return FillRecords(chucks, count, out);
    };
    api.guiSetWorkParamsWJ = [this](int32_t, tagWrkJigInterface* r) {
        calls.push_back("guiSetWorkParamsWJ");
        // Works with an id of 8 or more are dropped although the result is still 0; jigs and
        // chucks have no such limit.
        if (r->id < 8) StoreRecord(works, *r);
        return 0;
    };
    api.guiSetJigParamsWJ = [this](int32_t, tagWrkJigInterface* r) {
        calls.push_back("guiSetJigParamsWJ");
        StoreRecord(jigs, *r);
        return 0;
    };
    api.guiSetChuckParamsWJ = [this](int32_t, tagWrkJigInterface* r) {
        calls.push_back("guiSetChuckParamsWJ");
        StoreRecord(chucks, *r);
        return 0;
    };
    // The id in the record is input and must be set beforehand; everything else in it is replaced
    // by the defaults.
    api.guiGetDefaultParamWJ = [this](int32_t kind, tagWrkJigInterface* r) {
        calls.push_back("guiGetDefaultParamWJ");
        *r = DefaultRecord(kind, r->id);
    };
    api.guiConvShapeParamWJ = [this](int32_t, double* params, double* old, wchar_t toOld) {
        calls.push_back("guiConvShapeParamWJ");
        // The old form holds the same values in its first 13 places.
        for (int i = 0; i < 13; ++i) {
            // The flag picks the direction: nonzero copies params to old, zero copies old to
            // params. Places from 13 on stay as they were on either side.
            if (toOld)
                old[i] = params[i];
            else
                params[i] = old[i];
        }
    };
    api.guiGetMasterModel = [this](wchar_t& m, std::vector<std::wstring>& mf, wchar_t& l,
                                   std::vector<std::wstring>& wf) {
        calls.push_back("guiGetMasterModel");
        m = masterFlag;
        mf = masterFiles;
        l = lastOpenFlag;
        wf = workFiles;
    };
    api.guiSetMasterModel = [this](wchar_t m, wchar_t l, const std::vector<std::wstring>& files) {
        calls.push_back("guiSetMasterModel");
        masterFlag = m;
        lastOpenFlag = l;
        workFiles = files;
        // The master list changes only when the flag is set, while the work list is replaced every
        // time. A call with flag 0 thus leaves the earlier master files readable through
        // guiGetMasterModel.
        if (m) masterFiles = files;
    };
}

// Counts exact matches over the whole log, which no callback here clears.
size_t FakeKernel::CountCalls(const std::string& name) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

// Returns the stored pack itself, so writing through the reference changes the group. Asking for
// an unknown group creates it zeroed, even when the caller only reads, which means a missing group
// cannot be told from an all-zero one.
tagGUIPackParams& FakeKernel::Setting(int32_t group) {
    auto it = settings.find(group);
    if (it == settings.end()) it = settings.emplace(group, tagGUIPackParams{}).first;
    return it->second;
}
