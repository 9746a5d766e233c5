/*
 * Holds the state of the attachment dialog and moves it between the parameter pack, the view and
 * the kernel. PrepareIndexHeadOpening fills a pack, LoadFromPack takes it into members, and edits
 * change those members and renew the preview. StoreToPack writes them back for both preview and
 * storing, so the two layouts must stay mirror images. Name and paths are read from the view's
 * fields again before each use. Register is the one way into the channel's list or the library,
 * and m_library decides which.
 */
#include "simstudio/tooldlg/IndexHeadModel.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolMillControls.h"
#include "platform/Utf16.h"

#include <cstring>
#include <cwchar>
#include <memory>

namespace {

constexpr std::uint32_t kCaption = 20000, kRegistered = 40003, kExists = 40002, kPathMissing = 40021,
                        kStationRange = 40028, kLibraryRange = 20632;
// Bits 0 to 10, one for each of the eleven possible values: no row of such a kind needs a rebuild.
constexpr std::uint32_t kAll = 0x7FF;

// A row's position is also its index in m_values, so reordering rows changes which pack value they
// edit, and no kind may have more than eleven. Quick-row bits follow the same positions: 1u << 6
// marks the seventh row, C, of kind 1.
const IndexHeadKindInfo kKinds[] = {
    {1, {L"IX", L"IZ", L"D1", L"D2", L"H1", L"H2", L"C"}, 1u << 6, 20094, L"", 0, 0, 0, 0, 0},
    {2, {L"D", L"H1", L"H2", L"B", L"C"}, 1u << 4, 20095, L"", 0, 0, 0, 0, 1},
    {4, {L"IX", L"IY", L"IZ", L"I", L"J", L"K", L"C"}, kAll, 20096, L"", 1, 20231, 0, 1891, 2},
    {64, {L"IX", L"IY", L"IZ", L"I", L"J", L"K", L"C"}, kAll, 20096, L"", 1, 20231, 0, 1891, 2},
    {0x20000008, {L"H1", L"H2", L"C"}, kAll, 20097, L"", 2, 1889, 1890, 20232, 3},
    {0x20000080, {L"H1", L"H2", L"C"}, kAll, 20097, L"", 2, 1889, 1890, 20232, 3},
    {0x20000010, {L"H1", L"H2", L"C", L"DP"}, kAll, 20098, L"", 2, 1889, 1890, 20233, 4},
    {0x20000100, {L"H1", L"H2", L"C", L"DP"}, kAll, 20098, L"", 2, 1889, 1890, 20233, 4},
    {0x20000020,
     {L"X", L"Y", L"Z", L"U", L"V", L"W", L"TA", L"TB", L"TC", L"SB", L"C"},
     kAll,
     20657,
     L"",
     2,
     1889,
     1890,
     0,
     8},
    {0x20000200,
     {L"X", L"Y", L"Z", L"U", L"V", L"W", L"TA", L"TB", L"TC", L"SB", L"C"},
     kAll,
     20657,
     L"",
     2,
     1889,
     1890,
     0,
     8},
    {0x10000001, {}, 0, 20072, L" FILE", 1, 20231, 0, 0, 5},
    {0x10000008, {}, 0, 20072, L" FILE", 1, 20231, 0, 0, 5},
    {0x10000002, {L"W", L"D", L"H", L"X", L"Y", L"Z", L"B", L"C"}, 0, 20072, L" BOX", 0, 0, 0, 0, 6},
    {0x10000004, {L"D", L"L", L"X", L"Y", L"Z", L"B", L"C"}, 0, 20072, L" CYLINDER", 0, 0, 0, 0, 7},
};

// Kinds 1 and 2 leave double slot 1 out.
int SlotOf(long kind, int value) {
    // For these kinds value 0 stays in slot 0 and value 1 goes to slot 2. Value 10 would reach
    // slot 11, where the step tolerances begin, so callers must check the result against
    // kIndexHeadValues.
    return (kind == 1 || kind == 2) && value >= 1 ? value + 1 : value;
}

std::wstring PackString(const char16_t* text, std::size_t limit) {
    return platform::GetUtf16(text, limit);
}

void PutString(char16_t* out, std::size_t limit, const std::wstring& text) {
    platform::PutUtf16(out, limit, text);
}

std::wstring Formatted(double value, int decimals) {
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), L"%.*f", decimals, value);
    return buffer;
}

bool NeedsPath1(long kind) {
    switch (kind) {
    case 4:
    case 64:
    case 0x20000008:
    case 0x20000010:
    case 0x20000020:
    case 0x20000080:
    case 0x20000100:
    case 0x20000200:
        return true;
    default:
        return false;
    }
}

bool NeedsPath2(long kind) {
    // Kinds 4 and 64 take a single shape file; the others that need a first one need a second as
    // well.
    return NeedsPath1(kind) && kind != 4 && kind != 64;
}

} // namespace

const IndexHeadKindInfo* FindIndexHeadKind(long kind) {
    // Null is a normal result for an unlisted kind; RowCount then gives 0 and CellText an empty
    // text.
    for (const IndexHeadKindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

long SwitchShapeKind(long kind) {
    // Kinds are 32-bit codes; the index head settings know their file variants.
    return IndexheadShapeFileKind(static_cast<int>(kind));
}

bool IndexHeadHasAngle(long kind) {
    return kind == 0x10000001 || kind == 0x10000002 || kind == 0x10000004 || kind == 0x10000008;
}

namespace {
IndexHeadCalls*& InstalledHeadKernel() {
    // One static slot shared by the setter and the getter. The pointer is only stored, so the
    // installed object must outlive its use.
    static IndexHeadCalls* kernel = nullptr;
    return kernel;
}
} // namespace

void SetIndexHeadKernel(IndexHeadCalls* kernel) {
    InstalledHeadKernel() = kernel;
}

IndexHeadCalls* IndexHeadKernel() {
    return InstalledHeadKernel();
}

bool PrepareIndexHeadOpening(IndexHeadCalls& kernel, const ToolDialogRequest& request, tagGUIPackParams& pack,
                             IndexHeadOpening& opening) {
    // Cleared first, so that paths which copy no pack still start from zeros.
    std::memset(&pack, 0, sizeof pack);
    opening = IndexHeadOpening{};
    opening.library = request.library != 0;
    opening.channel = opening.library ? 0 : request.list;
    if (request.library != 0 && request.create) {
        // A new library entry: the caller's pack with the smallest free number.
        if (request.pack != nullptr) pack = *request.pack;
        // A positive number already in the caller's pack is kept: 12 stays 12, while 0 asks the
        // kernel for a free one.
        const long id = PackIntSlot(pack, 0) > 0 ? PackIntSlot(pack, 0) : kernel.guiGetToolLibListEmptyID(3);
        if (id < 0) {
            opening.noFreeNumber = true;
            return false;
        }
        PackIntSlot(pack, 0) = static_cast<std::int32_t>(id);
        return true;
    }
    if (request.library != 0) {
        if (kernel.guiGetToolLibList(3, request.number, &pack) != 0) return false;
        PackIntSlot(pack, 0) = static_cast<std::int32_t>(request.number);
        return true;
    }
    if (request.fromLibrary) {
        // Taken into the channel without a number: the user gives the station.
        if (kernel.guiGetToolLibList(3, request.number, &pack) != 0) return false;
        PackIntSlot(pack, 0) = -1;
        return true;
    }
    if (request.create) {
        if (request.pack != nullptr) pack = *request.pack;
        // -1 means no station yet; NumberFieldText shows it as 0, and no typed station can equal
        // it, so Register checks each one for an existing entry.
        PackIntSlot(pack, 0) = -1;
        return true;
    }
    return kernel.guiGetAttachParams(request.list, request.number, &pack) == 0;
}

// --- the dialog ---

IndexHeadModel::IndexHeadModel(IndexHeadCalls& kernel, IndexHeadView& view, long channel, long continuation,
                               bool library, int decimals)
    : m_kernel(kernel), m_view(view), m_channel(channel), m_continuation(continuation), m_library(library),
      m_decimals(decimals) {}

void IndexHeadModel::LoadFromPack(const tagGUIPackParams& pack) {
    m_number = PackIntSlot(pack, 0);
    // A zero kind is read as 1. The kind has to be known before the values, because SlotOf depends
    // on it.
    m_kind = PackIntSlot(pack, 1) != 0 ? PackIntSlot(pack, 1) : 1;
    m_name = PackString(pack.szText[0], 256);
    for (int k = 0; k < kIndexHeadValues; ++k) {
        const int slot = SlotOf(m_kind, k);
        m_values[k] = slot < kIndexHeadValues ? pack.dValue[slot] : 0;
    }
    // For the kinds with a mounting angle slot 10 holds that angle; their rows stop well before
    // it.
    m_angle = IndexHeadHasAngle(m_kind) ? pack.dValue[10] : 0;
    for (int p = 0; p < 3; ++p)
        m_paths[p] = PackString(pack.szPath[p], 260);
    // Slots 11 and 12 hold the first tolerance of paths 1 and 2, slots 13 and 14 the second.
    for (int s = 0; s < 4; ++s)
        m_step[s] = pack.dValue[11 + s];
}

void IndexHeadModel::StoreToPack(tagGUIPackParams& pack) const {
    PackIntSlot(pack, 0) = static_cast<std::int32_t>(m_number);
    PackIntSlot(pack, 1) = static_cast<std::int32_t>(m_kind);
    PutString(pack.szText[0], 256, m_name);
    for (int k = 0; k < kIndexHeadValues; ++k) {
        const int slot = SlotOf(m_kind, k);
        if (slot < kIndexHeadValues) pack.dValue[slot] = m_values[k];
    }
    // Slot 1, which SlotOf skips, is filled here: 0 for kind 1, a repeat of D for kind 2. With D
    // 80 and H1 50, kind 2 stores 80, 80, 50 in slots 0 to 2.
    if (m_kind == 1) pack.dValue[1] = 0;
    if (m_kind == 2) pack.dValue[1] = m_values[0];
    // Must follow the value loop, which has already written m_values[10] to this slot.
    if (IndexHeadHasAngle(m_kind)) pack.dValue[10] = m_angle;
    for (int s = 0; s < 4; ++s)
        pack.dValue[11 + s] = m_step[s];
    for (int p = 0; p < 3; ++p)
        PutString(pack.szPath[p], 260, m_paths[p]);
}

int IndexHeadModel::RowCount() const {
    const IndexHeadKindInfo* kind = Kind();
    return kind ? static_cast<int>(kind->rows.size()) : 0;
}

std::wstring IndexHeadModel::NumberFieldText() const {
    return std::to_wstring(m_number < 0 ? 0 : m_number);
}

std::wstring IndexHeadModel::CellText(int row, int column) const {
    const IndexHeadKindInfo* kind = Kind();
    if (kind == nullptr || row < 0 || row >= RowCount()) return {};
    if (column == 0) return kind->rows[static_cast<std::size_t>(row)];
    if (column == 1) return Formatted(m_values[row], m_decimals);
    return {};
}

void IndexHeadModel::CellEdited(int row, const std::wstring& text) {
    if (row < 0 || row >= RowCount()) return;
    // The stored value carries the shown decimals only.
    m_values[row] = std::wcstod(Formatted(std::wcstod(text.c_str(), nullptr), m_decimals).c_str(), nullptr);
    // A valid row implies a known kind, so Kind() is not null here. For kind 1, row 6 only
    // re-places the preview while row 0 rebuilds it.
    const bool quick = (Kind()->quickRows >> row) & 1u;
    UpdatePreview(!quick);
}

void IndexHeadModel::AngleChosen(const std::wstring& text) {
    // Any text other than exactly 45 means 0.
    m_angle = text == L"45" ? 45 : 0;
    UpdatePreview(false);
}

void IndexHeadModel::PathChosen(int path, const std::wstring& file, bool step, double tolerance1,
                                double tolerance2) {
    if (path < 1 || path > 2) return;
    // UpdatePreview reads both paths from the view again, so the view's field must already show
    // the chosen file or this assignment is overwritten.
    m_paths[path - 1] = file;
    if (step) {
        m_kind = SwitchShapeKind(m_kind);
        // Path 1 uses m_step 0 and 2, path 2 uses 1 and 3.
        m_step[path - 1] = tolerance1;
        m_step[path + 1] = tolerance2;
    }
    UpdatePreview(true);
    m_view.FitPreview(0);
}

void IndexHeadModel::TakeFields() {
    // The third path has no field and keeps what LoadFromPack gave it.
    m_name = m_view.NameText();
    m_paths[0] = m_view.PathText(1);
    m_paths[1] = m_view.PathText(2);
}

void IndexHeadModel::UpdatePreview(bool rebuild) {
    TakeFields();
    // make_unique value-initializes the pack, so fields that StoreToPack does not write start at
    // zero.
    auto pack = std::make_unique<tagGUIPackParams>();
    StoreToPack(*pack);
    if (!rebuild) {
        m_kernel.guiSetPreviewIdxhead(pack.get(), 0);
        return;
    }
    tagGUIPackParams* shape = pack.get();
    // The job borrows the pack by raw pointer, so RunShapeJob may return only when the job is
    // over.
    if (m_view.RunShapeJob([this, shape] { return m_kernel.guiSetPreviewIdxhead(shape, 1); }) != 0)
        m_view.ShowMessageDialog();
}

int IndexHeadModel::Register(long number) {
    UpdatePreview(true);
    // OnOK passes 0 to have the number field read; the library commands pass a free number, and
    // the field is then ignored.
    if (number <= 0) number = std::wcstol(m_view.NumberText().c_str(), nullptr, 10);
    TakeFields();
    // Cut to the slot, a path would name another shape file: it has to be chosen again.
    const auto unfit = [](const std::wstring& path) { return platform::Utf16Length(path) > 259; };
    if ((NeedsPath1(m_kind) && m_paths[0].empty()) || (NeedsPath2(m_kind) && m_paths[1].empty()) ||
        unfit(m_paths[0]) || unfit(m_paths[1])) {
        m_view.ShowError(ToolString(kPathMissing));
        return -1;
    }
    if (!m_library) {
        if (number > 999 || number < 0) {
            m_view.ShowError(ToolString(kStationRange));
            return -1;
        }
        // Asks only when the number differs from the current one: storing station 5 again as 5
        // overwrites silently, while moving it to an occupied 7 needs a Yes.
        if (number != m_number && m_kernel.guiExistAttachlist(m_channel, number) == -1 &&
            !m_view.AskYesNo(std::to_wstring(number) + ToolString(kExists))) {
            m_view.SetCaption(ToolString(kCaption));
            m_view.FocusNumber();
            return -1;
        }
    } else if (number < 1 || number > 9999) {
        m_view.ShowError(ToolString(kLibraryRange));
        return -1;
    }
    // Set before StoreToPack, which writes m_number into the pack's first slot.
    m_number = number;
    auto pack = std::make_unique<tagGUIPackParams>();
    StoreToPack(*pack);
    // The check reports through the callback, so a failure needs no further message here.
    if (CheckIndexheadShapeParams(*pack, [this](const std::wstring& text) { m_view.ShowError(text); }) != 0)
        return -1;
    if (!m_library) {
        // The entry must exist in the channel's list before its parameters can be set.
        if (m_kernel.guiAddAttachlist(m_channel, number) != 0) {
            m_view.ShowMessageDialog();
            m_view.SetCaption(ToolString(kCaption));
            return -1;
        }
        m_kernel.guiSetAttachParams(m_channel, number, pack.get());
        m_view.SetToolListModified();
    } else if (m_kernel.guiAddToolLibList(3, number, pack.get()) != 0) {
        m_view.ShowMessageDialog();
        m_view.SetCaption(ToolString(kCaption));
        return -1;
    }
    m_view.SetCaption(ToolString(kCaption) + L" / " + ToolString(kRegistered));
    m_view.NotifyStored(number);
    m_view.FitPreview(0);
    return 0;
}

bool IndexHeadModel::OnOK() {
    if (Register(0) != 0) return false;
    // After a successful store the dialog stays open only for a channel with a nonzero
    // continuation and a flag other than 1, ready for the next attachment.
    return m_library || m_view.ToolNotCont() == 1 || m_continuation == 0;
}

void IndexHeadModel::OnStoreAsNew() {
    const long id = m_kernel.guiGetToolLibListEmptyID(3);
    if (id < 0) {
        m_view.ShowMessageDialog();
        return;
    }
    // Stores under the free number to wherever m_library points; the number field is not
    // consulted.
    Register(id);
}

void IndexHeadModel::OnRegisterInLibrary() {
    const long id = m_kernel.guiGetToolLibListEmptyID(3);
    if (id < 0) {
        m_view.ShowMessageDialog();
        return;
    }
    // The station keeps its own number: a later OK must not take the library number for it.
    const long station = m_number;
    // Switched for this one call, so that Register applies the 1 to 9999 range and writes to the
    // library. Mode and station are put back whether or not it stored.
    m_library = true;
    const int stored = Register(id);
    m_library = false;
    m_number = station;
    if (stored == 0) m_view.SetAttachmentLibraryModified();
}

void IndexHeadModel::ContinueToggled(bool ticked) {
    // The stored flag is the inverse of the tick: ticked saves 0, which lets OnOK keep the dialog
    // open.
    m_view.SaveToolNotCont(ticked ? 0 : 1);
}
