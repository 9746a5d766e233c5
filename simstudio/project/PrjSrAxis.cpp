/*
 * Declares the keywords of the axis section, moves its values between the kernel and member
 * arrays, and parses or formats the lines that carry work coordinates. On save, CollectState fills
 * the members and WriteItem formats the records; on load, bound items and ReadItem fill the
 * members and ApplyState hands them to the kernel. Sub-lines carry no record index, so
 * m_nCurWorkCoord, set by the main line before them, decides which record they belong to.
 * OnItemLoaded gathers marks about which layouts were met, and ApplyPending uses them to decide
 * which kernel conversions to run.
 */
#include "simstudio/project/PrjSrAxis.h"

#include "simstudio/project/PrjKernelApi.h"

#include <cmath>

namespace {

// Ids are tested as ranges and turned into record and field numbers by arithmetic, so renumbering
// one means changing RegisterItems, ReadItem, ReadOldKeyword and OnItemLoaded together.
constexpr int32_t kHeaderFirst = 691;
constexpr int32_t kHeaderLast = 696;
constexpr int32_t kSubOld = 697;
constexpr int32_t kSubFixture = 698;
constexpr int32_t kSubAux = 699;
constexpr int32_t kOffset15 = 1493;
// Pack double slots of the nine centres in member order (A x, y, z, B x, y, z, C x, y, z).
constexpr int kCenterSlots[9] = {6, 0, 1, 2, 7, 3, 4, 5, 8};

// The tolerance is absolute and inclusive: 5e-11 counts as zero, 2e-10 does not. A NaN fails the
// comparison and so counts as not zero.
bool IsZero(double v) {
    return std::fabs(v) <= 1e-10;
}

template <size_t N> bool AllZero(const std::array<double, N>& values) {
    for (double v : values)
        if (!IsZero(v)) return false;
    return true;
}

// The position in this table is the field number ReadOldKeyword gets back from the id: 0 is the
// name, and 1 to 9 go to offsetOld[0] to offsetOld[8]. Records 16 to 55 use only the first seven
// entries.
const wchar_t* const kOldFields[10] = {L".worksysname", L".x", L".y", L".z", L".a",
                                       L".b",           L".c", L".u", L".v", L".w"};
// Same numbering, but fields 1 to 3 go to fixtureOffset[0] to [2], while 4 to 6 go to offsetOld[3]
// to [5].
const wchar_t* const kOldFixtureFields[7] = {L".worksysname", L".dBaseFx", L".dBaseFy", L".dBaseFz",
                                             L".a",           L".b",       L".c"};

// For example, k = 3 with L".x" gives .setting.work5xsys3.x.
std::wstring OldKeyword(int32_t k, const wchar_t* field) {
    return L".setting.work5xsys" + std::to_wstring(k) + field;
}

} // namespace

CQxPrjSrAxis::CQxPrjSrAxis(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

// Tests every kernel function pointer this class calls, because the other methods call them
// without a null test of their own.
bool CQxPrjSrAxis::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetAxisCenter && api.guiSetAxisCenter && api.guiGetInitialToolFromM &&
           api.guiSetInitialToolFromM && api.guiGetAxisPosSetting && api.guiSetAxisPosSetting &&
           api.guiGetWorkCoordName && api.guiSetWorkCoordName && api.guiGetWorkCoordOffset &&
           api.guiSetWorkCoordOffset && api.guiGetWorkCoordOffsetOld && api.guiSetWorkCoordOffsetOld &&
           api.guiGetWorkCoordFixtureOffset && api.guiSetWorkCoordFixtureOffset && api.guiIsVmActAxis &&
           api.guiSetInitAxis && api.guiSetReferenceAxis && api.guiConvertWorkCoordOffset;
}

// Bindings refer to members by address, down to single array elements, so the arrays must keep
// their fixed place while the object lives. Ids must not overlap except where a parent id tells
// sub-commands apart.
void CQxPrjSrAxis::RegisterItems() {
    // Takes three consecutive ids starting at id, for x, y and z. The keywords belong to format 1
    // and are read-only: accepted on load, not saved.
    const auto oldPoint = [this](const wchar_t* stem, int32_t id, qxpos* p) {
        const std::wstring s(stem);
        SetCommandAttributes(BindDouble((s + L".x").c_str(), id, &p->x, 0), 1, 1, false, -1, true);
        SetCommandAttributes(BindDouble((s + L".y").c_str(), id + 1, &p->y, 0), 1, 1, false, -1, true);
        SetCommandAttributes(BindDouble((s + L".z").c_str(), id + 2, &p->z, 0), 1, 1, false, -1, true);
    };
    const auto readOnly = [this](const std::wstring& keyword, int32_t id) {
        SetCommandAttributes(AddCommand(keyword.c_str(), id), 1, 1, false, -1, true);
    };

    oldPoint(L".setting.initial_tool_pos", 92, &m_oldToolPos);
    oldPoint(L".setting.initial_tool_uvwpos", 95, &m_oldToolUvw);
    BindLong(L".setting.initial_tool_fromM", 98, &m_initialToolFromM, 1);
    // Column 0 of m_axisPositions is the initial position, columns 1 to 4 the four reference
    // positions; the row is the axis. Here n = 1 to 15 gives ids 99 to 113.
    for (int32_t n = 1; n <= 15; ++n)
        BindDouble((L".setting.initial_axis" + std::to_wstring(n)).c_str(), 98 + n,
                   &m_axisPositions[static_cast<size_t>(n - 1)][0], 0);
    oldPoint(L".setting.referencep", 114, &m_oldReference[0]);
    oldPoint(L".setting.referencep2", 117, &m_oldReference[1]);
    oldPoint(L".setting.referencep3", 120, &m_oldReference[2]);
    oldPoint(L".setting.referencep4", 123, &m_oldReference[3]);
    // Fifteen ids per reference position: r = 2, n = 3 gives 126 + 15 + 2 = 143, bound to
    // m_axisPositions[2][2]. The last id is 185.
    for (int32_t r = 1; r <= 4; ++r)
        for (int32_t n = 1; n <= 15; ++n)
            BindDouble((L".setting.referenc" + std::to_wstring(r) + L"_axis" + std::to_wstring(n)).c_str(),
                       126 + 15 * (r - 1) + (n - 1),
                       &m_axisPositions[static_cast<size_t>(n - 1)][static_cast<size_t>(r)], 0);
    static const wchar_t* const kCenterWords[9] = {
        L".setting.a_axis_0p.x", L".setting.a_axis_0p.y", L".setting.a_axis_0p.z",
        L".setting.b_axis_0p.x", L".setting.b_axis_0p.y", L".setting.b_axis_0p.z",
        L".setting.c_axis_0p.x", L".setting.c_axis_0p.y", L".setting.c_axis_0p.z"};
    for (size_t i = 0; i < 9; ++i)
        BindDouble(kCenterWords[i], 186 + static_cast<int32_t>(i), &m_centers[i], 0);
    // Ten ids per record, 195 to 354. The two loops below use seven per record, 355 to 634 and 635
    // to 690; ReadOldKeyword inverts the same formulas.
    for (int32_t k = 0; k <= 15; ++k)
        for (int32_t f = 0; f < 10; ++f)
            readOnly(OldKeyword(k, kOldFields[f]), 195 + 10 * k + f);
    for (int32_t k = 16; k <= 55; ++k)
        for (int32_t f = 0; f < 7; ++f)
            readOnly(OldKeyword(k, kOldFields[f]), 355 + 7 * (k - 16) + f);
    for (int32_t k = 56; k <= 63; ++k)
        for (int32_t f = 0; f < 7; ++f)
            readOnly(OldKeyword(k, kOldFixtureFields[f]), 635 + 7 * (k - 56) + f);
    // Ids 691 to 695 declare WORK5SYS[0] to [4] for format 1. Id 696 declares WORK5SYS[0] again
    // for formats 2 and 3, so the format range separates the two uses of one keyword.
    for (int32_t id = kHeaderFirst; id <= kHeaderLast; ++id) {
        const int32_t m = id == kHeaderLast ? 0 : id - kHeaderFirst;
        const int32_t lo = id == kHeaderLast ? 2 : 1;
        const int32_t hi = id == kHeaderLast ? 3 : 1;
        SetCommandAttributes(AddCommand((L".setting.WORK5SYS[" + std::to_wstring(m) + L"]").c_str(), id), lo,
                             hi, true, -1, false);
        // The three sub-commands keep the same ids under all six headers; only the parent id and
        // format range differ, so one branch in WriteItem and ReadItem serves them all.
        SetCommandAttributes(AddCommand(L".W5SV", kSubOld), lo, hi, false, id, false);
        SetCommandAttributes(AddCommand(L".W5SF", kSubFixture), lo, hi, false, id, false);
        SetCommandAttributes(AddCommand(L".W5SA", kSubAux), lo, hi, false, id, false);
    }
    static const wchar_t* const kDiffWords[9] = {
        L".setting.centerdiff_a.x", L".setting.centerdiff_a.y", L".setting.centerdiff_a.z",
        L".setting.centerdiff_b.x", L".setting.centerdiff_b.y", L".setting.centerdiff_b.z",
        L".setting.centerdiff_c.x", L".setting.centerdiff_c.y", L".setting.centerdiff_c.z"};
    for (size_t i = 0; i < 9; ++i) {
        const int32_t id = 706 + static_cast<int32_t>(i);
        const int32_t index = AddCommand(kDiffWords[i], id);
        Bind(id, TargetInfo{&m_centerDiff[i], 2, 0, 0, 0, 0});
        SetCommandAttributes(index, 1, 2, false, -1, false);
    }
    SetCommandAttributes(AddCommand(L".W5OFFSET", kOffset15), 2, 3, true, -1, false);
}

void CQxPrjSrAxis::CollectState() {
    const PrjKernelApi& api = Api();
    // One pack receives the results of successive calls, so its values are copied out before the
    // next call refills it.
    tagGUIPackParams pack{};
    api.guiGetAxisCenter(&pack);
    // The pack does not follow member order: A x comes from slot 6, A y from slot 0, B y from slot
    // 7 and C z from slot 8. ApplyState uses the same table the other way round.
    for (size_t i = 0; i < 9; ++i)
        m_centers[i] = pack.dValue[kCenterSlots[i]];
    m_initialToolFromM = api.guiGetInitialToolFromM();
    for (int32_t axis = 0; axis < 15; ++axis) {
        api.guiGetAxisPosSetting(axis, &pack);
        for (size_t k = 0; k < 5; ++k)
            m_axisPositions[static_cast<size_t>(axis)][k] = pack.dValue[k];
    }
    for (int32_t i = 0; i < kWorkCoordCount; ++i) {
        WorkCoordRecord& r = m_records[static_cast<size_t>(i)];
        r.name = api.guiGetWorkCoordName(i);
        api.guiGetWorkCoordOffset(i, pack);
        for (size_t k = 0; k < 15; ++k)
            r.offset[k] = pack.dValue[k];
        api.guiGetWorkCoordOffsetOld(i, pack);
        for (size_t k = 0; k < 9; ++k)
            r.offsetOld[k] = pack.dValue[k];
        api.guiGetWorkCoordFixtureOffset(i, pack);
        r.fixtureCode = PackIntSlot(pack, 0);
        for (size_t k = 0; k < 9; ++k)
            r.fixtureOffset[k] = pack.dValue[k];
    }
}

void CQxPrjSrAxis::ApplyState() {
    const PrjKernelApi& api = Api();
    tagGUIPackParams pack{};
    for (size_t i = 0; i < 9; ++i) {
        const int slot = kCenterSlots[i];
        // The pack starts zeroed, so skipping a near-zero value here leaves an exact 0 in its
        // slot; 5e-11 in A x is sent as 0.
        const bool ownAxisCoordinate = slot >= 6; // A x, B y, C z
        if (!ownAxisCoordinate || !IsZero(m_centers[i])) pack.dValue[slot] = m_centers[i];
    }
    api.guiSetAxisCenter(&pack);
    api.guiSetInitialToolFromM(m_initialToolFromM);
    for (int32_t axis = 0; axis < 15; ++axis) {
        for (size_t k = 0; k < 5; ++k)
            pack.dValue[k] = m_axisPositions[static_cast<size_t>(axis)][k];
        api.guiSetAxisPosSetting(axis, &pack);
    }
    // All 316 records are sent, including those the file did not mention, so the kernel's table
    // ends up matching m_records as a whole.
    for (int32_t i = 0; i < kWorkCoordCount; ++i) {
        const WorkCoordRecord& r = m_records[static_cast<size_t>(i)];
        api.guiSetWorkCoordName(i, r.name);
        for (size_t k = 0; k < 15; ++k)
            pack.dValue[k] = r.offset[k];
        api.guiSetWorkCoordOffset(i, pack);
        for (size_t k = 0; k < 9; ++k)
            pack.dValue[k] = r.offsetOld[k];
        api.guiSetWorkCoordOffsetOld(i, pack);
        PackIntSlot(pack, 0) = r.fixtureCode;
        for (size_t k = 0; k < 9; ++k)
            pack.dValue[k] = r.fixtureOffset[k];
        api.guiSetWorkCoordFixtureOffset(i, pack);
    }
}

// Nonzero for exactly the ids declared with repeat on; their lines are visited once per record,
// with IsItemToWrite dropping the empty ones.
int32_t CQxPrjSrAxis::GetItemCount(int32_t id) {
    return (id >= kHeaderFirst && id <= kHeaderLast) || id == kOffset15 ? kWorkCoordCount : 0;
}

// Bits 1 and 2 ask for a conversion; bits 4 and 8 say it is not needed or already done. Items 92
// and 99 both loaded give marks 5, so the old start points are not applied over the per-axis
// positions. Setting bit 4 or 8 afterwards makes a second call harmless.
int32_t CQxPrjSrAxis::ApplyPending() {
    const PrjKernelApi& api = Api();
    if ((m_nGroupMarks & 1) && !(m_nGroupMarks & 4)) {
        api.guiSetInitAxis(m_oldToolPos, m_oldToolUvw);
        for (int32_t n = 0; n < 4; ++n)
            api.guiSetReferenceAxis(n, m_oldReference[static_cast<size_t>(n)]);
        m_nGroupMarks |= 4;
    }
    if ((m_nGroupMarks & 2) && !(m_nGroupMarks & 8)) {
        // The call takes no arguments and works on what the kernel holds, so ApplyState has to
        // deliver the records first.
        api.guiConvertWorkCoordOffset();
        m_nGroupMarks |= 8;
    }
    return 0;
}

// Null when the index is outside 0 to 315, which is how -1 or a bad index from a file makes the
// following lines have no effect. Callers must test the result.
CQxPrjSrAxis::WorkCoordRecord* CQxPrjSrAxis::Current() {
    if (m_nCurWorkCoord < 0 || m_nCurWorkCoord >= kWorkCoordCount) return nullptr;
    return &m_records[static_cast<size_t>(m_nCurWorkCoord)];
}

// Looks the record up by m_nRepeat, since m_nCurWorkCoord moves on only when WriteItem runs for a
// main line.
bool CQxPrjSrAxis::IsItemToWrite(int32_t id) {
    if (m_nRepeat < 0 || m_nRepeat >= kWorkCoordCount) return true;
    const WorkCoordRecord& r = m_records[static_cast<size_t>(m_nRepeat)];
    if (id >= kHeaderFirst && id <= kHeaderLast)
        return !AllZero(r.offsetOld) || !AllZero(r.fixtureOffset) || !AllZero(r.auxValues) || r.auxCode != 0;
    // Both conditions are needed: the kernel must report 1, and at least one of the fifteen
    // offsets must be outside the zero tolerance.
    if (id == kOffset15) return Api().guiIsVmActAxis() == 1 && !AllZero(r.offset);
    return true;
}

int32_t CQxPrjSrAxis::WriteItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    list->decimals = 4;
    if (id >= kHeaderFirst && id <= kHeaderLast) {
        // Remembers the record for the sub-lines that follow, which are written without an index
        // of their own.
        m_nCurWorkCoord = m_nRepeat;
        const WorkCoordRecord* r = Current();
        list->decimals = 6;
        WriteLongToken(*list, 0, m_nCurWorkCoord);
        WriteLongToken(*list, 1, kWorkCoordCount);
        WriteStringToken(*list, 2, r ? r->name : std::wstring());
        return 0;
    }
    if (id == kOffset15) m_nCurWorkCoord = m_nRepeat;
    const WorkCoordRecord* r = Current();
    if (!r) return 0;
    // Only the offset values are replaced by 0.0 for record 0; its index and codes are written as
    // stored.
    const bool zero = m_nCurWorkCoord == 0; // the machine coordinate system carries no offsets
    switch (id) {
    case kSubOld:
        for (int32_t k = 0; k < 9; ++k)
            WriteDoubleToken(*list, k, zero ? 0.0 : r->offsetOld[static_cast<size_t>(k)]);
        break;
    case kSubFixture:
    case kSubAux: {
        const bool fixture = id == kSubFixture;
        // The code takes token 0, so the nine values move to tokens 1 to 9, making the ten tokens
        // ReadItem requires.
        WriteLongToken(*list, 0, fixture ? r->fixtureCode : r->auxCode);
        const auto& values = fixture ? r->fixtureOffset : r->auxValues;
        for (int32_t k = 0; k < 9; ++k)
            WriteDoubleToken(*list, k + 1, zero ? 0.0 : values[static_cast<size_t>(k)]);
        break;
    }
    case kOffset15:
        WriteLongToken(*list, 0, m_nCurWorkCoord);
        for (int32_t k = 0; k < 15; ++k)
            WriteDoubleToken(*list, k + 1, zero ? 0.0 : r->offset[static_cast<size_t>(k)]);
        break;
    default:
        break;
    }
    return 0;
}

int32_t CQxPrjSrAxis::ReadItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    const int32_t n = CountValues();
    if (id == kHeaderFirst || id == kHeaderLast) {
        // A record without a name is written with its line ending after the table size: it is
        // still addressed, so that its sub-lines do not land on the record before it. A line without
        // its table size is no header of ours: it and its sub-lines address no record.
        if (n < 2) {
            m_nCurWorkCoord = -1;
            return 0;
        }
        // The index is not checked here; Current() rejects a bad one. An entry 56 named G54.2P01
        // moves to 308 and 63 named G54.2P08 to 315, the last record. With another name, the entry
        // stays where it is.
        int32_t index = ReadLongToken(*list, 0);
        const std::wstring name = n >= 3 ? list->values[2] : std::wstring();
        // Older tables kept the eight G54.2 entries at 56-63.
        if (index >= 56 && index <= 63 && name == L"G54.2P0" + std::to_wstring(index - 55)) index += 252;
        m_nCurWorkCoord = index;
        if (WorkCoordRecord* r = Current()) r->name = name;
        return 0;
    }
    if (id > kHeaderFirst && id < kHeaderLast) return 0;
    if (id == kOffset15) {
        m_nCurWorkCoord = ReadLongToken(*list, 0);
        WorkCoordRecord* r = Current();
        // Needs the index plus fifteen values. A shorter line still selects the record but leaves
        // its offsets unchanged.
        if (r && n >= 16)
            for (int32_t k = 0; k < 15; ++k)
                ReadDoubleToken(*list, k + 1, r->offset[static_cast<size_t>(k)]);
        return 0;
    }
    if (id == kSubOld || id == kSubFixture || id == kSubAux) {
        // An index outside the table leaves its lines without a record: they are ignored.
        WorkCoordRecord* r = Current();
        if (!r) return 0;
        if (id == kSubOld) {
            if (n >= 9)
                for (int32_t k = 0; k < 9; ++k)
                    ReadDoubleToken(*list, k, r->offsetOld[static_cast<size_t>(k)]);
            return 0;
        }
        // One code and nine values, or nothing: a short line changes neither, so a record is not
        // left half updated.
        if (n < 10) return 0;
        const bool fixture = id == kSubFixture;
        (fixture ? r->fixtureCode : r->auxCode) = ReadLongToken(*list, 0);
        auto& values = fixture ? r->fixtureOffset : r->auxValues;
        for (int32_t k = 0; k < 9; ++k)
            ReadDoubleToken(*list, k + 1, values[static_cast<size_t>(k)]);
        return 0;
    }
    if (id >= 195 && id <= 690) ReadOldKeyword(id);
    return 0;
}

// Gets record and field from the id alone. The caller admits only 195 to 690, which keeps k within
// 0 to 55 or 308 to 315, and has already ruled out a null token list.
void CQxPrjSrAxis::ReadOldKeyword(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    int32_t k = 0;
    int32_t field = 0;
    if (id <= 354) {
        // Id 217 is 22 past the start, giving record 2, field 2 (.y), stored in offsetOld[1].
        k = (id - 195) / 10;
        field = (id - 195) % 10;
    } else if (id <= 634) {
        // Id 372 is 17 past the start, giving record 2 + 16 = 18, field 3 (.z).
        k = (id - 355) / 7 + 16;
        field = (id - 355) % 7;
    } else {
        // Keywords numbered 56 to 63 land in records 308 to 315, as in ReadItem. Id 645 gives
        // record 309, field 3, stored in fixtureOffset[2].
        k = (id - 635) / 7 + 308;
        field = (id - 635) % 7;
    }
    WorkCoordRecord& r = m_records[static_cast<size_t>(k)];
    if (field == 0) {
        r.name = PrjTokenRead(*list, 0);
        return;
    }
    if (k >= 308 && field <= 3)
        ReadDoubleToken(*list, 0, r.fixtureOffset[static_cast<size_t>(field - 1)]);
    else
        ReadDoubleToken(*list, 0, r.offsetOld[static_cast<size_t>(field - 1)]);
}

void CQxPrjSrAxis::OnItemLoaded(int32_t id, bool ok) {
    // A line that failed to load leaves the marks alone, so it neither requests nor suppresses a
    // conversion.
    if (!ok) return;
    if ((id >= 92 && id <= 97) || (id >= 114 && id <= 125))
        m_nGroupMarks |= 1;
    else if (id == 98 || (id >= 186 && id <= 195) || (id >= kHeaderFirst && id <= kHeaderLast))
        m_nGroupMarks |= 2;
    else if ((id >= 99 && id <= 113) || (id >= 126 && id <= 185))
        m_nGroupMarks |= 4;
    else if (id == kOffset15)
        m_nGroupMarks |= 8;
}
