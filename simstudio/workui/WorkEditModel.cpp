/*
 * Drives the stock editing dialog by turning the selected page's inputs into kernel edit steps and
 * reading the resulting stock back into the property grid. Init must succeed before FinishInit,
 * since it supplies the shape and lathe flag that the grid and the pages are built from. The
 * modified flag then steers the rest: a successful step sets it, and leaving the item or the
 * dialog asks about saving only while it is set. Kernel failures are mostly negative results,
 * which lead to the kernel's message list. Packs carry data both ways, so a slot can hold the item
 * id going in and a result coming out.
 */
#include "simstudio/workui/WorkEditModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Packs are too large for every caller's stack.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    // Slots that a kernel call does not fill read as 0 afterwards, which callers that go on after
    // a failure depend on.
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

bool Has(std::uint32_t mode, std::uint32_t bits) {
    return (mode & bits) != 0;
}

} // namespace

std::wstring WorkLengthText(double value, int decimals) {
    // The largest double has 309 digits before the point, so the buffer holds any value with up to
    // 200 decimals; snprintf cuts off anything longer. Negative decimals count as 0.
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, value);
    return std::wstring(text, text + std::strlen(text));
}

std::wstring WorkTrimFraction(std::wstring text) {
    // Without this early return "100" would lose its zeros and become "1". With a point, "12.500"
    // becomes "12.5" and "12.000" shrinks to "12." and then gets one zero back.
    if (text.find(L'.') == std::wstring::npos) return text;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.') text += L'0';
    return text;
}

std::wstring WorkGridText(double value, int decimals) {
    return WorkTrimFraction(WorkLengthText(value, decimals));
}

double WorkTextToDouble(const std::wstring& text) {
    std::string narrow;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    // Copying ends at the first non-ASCII character, so the cast to char loses nothing. from_chars
    // then reads the longest number at the start: "12.5 mm" gives 12.5 and "12,5" gives 12,
    // whatever the locale.
    for (; i < text.size() && text[i] < 0x80; ++i)
        narrow += static_cast<char>(text[i]);
    const char* first = narrow.c_str();
    // from_chars accepts a leading minus but no plus, so "+5" would otherwise read as 0.
    if (*first == '+') ++first;
    double value = 0;
    const auto result = std::from_chars(first, narrow.c_str() + narrow.size(), value);
    // Covers both a text without a number and a number outside the range of double.
    if (result.ec != std::errc()) return 0;
    return value;
}

std::wstring WorkItemText(const WorkItemEntry& item) {
    return std::to_wstring(item.id + 1) + L" : " + item.name;
}

WorkEditModel::WorkEditModel(WorkEditCalls& kernel, WorkEditView& view, std::uint32_t productMode,
                             int decimals)
    : m_kernel(kernel), m_view(view), m_mode(productMode), m_decimals(decimals) {}

bool WorkEditModel::Init() {
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = m_itemId;
    if (m_kernel.guiInitWorkEdit(pack.get()) < 0) {
        m_view.ShowMessageDialog();
        return false;
    }
    m_lathe = pack->bFlag[0] != 0;
    // Slot 0 carried the item id into the call and now holds the shape kind. Any value other than
    // the box kind counts as a cylinder.
    m_shapeKind = PackIntSlot(*pack, 0) == kWorkShapeBox ? kWorkShapeBox : kWorkShapeCylinder;

    m_items.clear();
    const long count = m_kernel.guiGetAllItemCntWJ();
    // With fewer than two items the list stays empty, and ShowsItemChoice then reports that no
    // choice is needed.
    if (count >= 2) m_items = m_kernel.guiGetWorkParamsWJ(kWorkItemCapacity);
    if (m_items.size() > static_cast<std::size_t>(kWorkItemCapacity)) m_items.resize(kWorkItemCapacity);
    // Must follow the reading of m_lathe, which decides whether the Kiv and Vorn modes get the
    // reverse page.
    BuildPageTable();
    return true;
}

void WorkEditModel::FinishInit() {
    BuildPropertyGrid(m_shapeKind);
    m_view.GridChanged(true);
    RefreshPropertyGrid();
    ClearModified();
}

void WorkEditModel::BuildPageTable() {
    using namespace work_edit_kind;
    using namespace work_mode;
    m_pages.clear();
    // The first matching test wins when several bits are set: mode 0x3 has both kTirso and kSolid
    // and gets the Tirso pages, including reverse. A mode with none of the tested bits, such as
    // kTool alone, has no pages.
    if (Has(m_mode, kTirso))
        m_pages = {{kAnchor, 20305}, {kZTurn, 20304}, {kReverse, 1114}, {kColor, 20306}};
    else if (Has(m_mode, kSolid))
        m_pages = {{kAnchor, 20305}, {kZTurn, 20304}, {kColor, 20306}};
    else if (Has(m_mode, kTurn))
        m_pages = {{kReverse, 1114}, {kColor, 20306}};
    else if (Has(m_mode, kKiv | kVorn)) {
        m_pages = {{kAnchor, 20305}, {kRotate, 20102}};
        if (m_lathe) m_pages.push_back({kReverse, 1114});
        m_pages.push_back({kColor, 20306});
    }
}

void WorkEditModel::FitAndInvalidate() {
    if (m_view.PreviewView() < 0) return;
    m_view.FitPreview();
    m_view.InvalidatePreview();
}

void WorkEditModel::EndPreview() {
    m_view.StopPreviewRedraw();
    const int preview = m_view.PreviewView();
    if (preview >= 0) m_kernel.guiTermPreview(preview, kWorkEditPreviewKind);
}

void WorkEditModel::ClearModified() {
    m_view.EnableReset(false);
    m_modified = 0;
}

std::optional<std::wstring> WorkEditModel::ChooseFile() {
    return m_view.ChooseWorkFile(m_itemId, false);
}

void WorkEditModel::BuildPropertyGrid(long shapeKind) {
    using namespace work_mode;
    // The three positions have fixed meanings: 0 placement, 1 size, 2 data. A group the mode does
    // not use stays empty, and RefreshPropertyGrid skips it.
    for (auto& group : m_groups)
        group.reset();
    const bool box = shapeKind == kWorkShapeBox;
    const std::wstring zero = WorkGridText(0, m_decimals);
    // True for kTool alone or for no bits at all; such a mode gets just the size group, and so
    // does kTurn alone.
    const bool standard = !Has(m_mode, kSolid | kTirso | kTurn | kKiv | kVorn);
    if (!standard && !Has(m_mode, kTurn)) {
        const std::wstring description = Res(Has(m_mode, kKiv | kVorn) ? 20314 : box ? 20312 : 20313);
        WorkGridGroup placement{Res(2076), 0, {}};
        for (const wchar_t* name : {L"X", L"Y", L"Z"})
            placement.properties.push_back({name, zero, description});
        m_groups[0] = std::move(placement);
    }
    // The group's data records which shape its rows were built for, and RefreshPropertyGrid goes
    // by it when it picks the pack values.
    WorkGridGroup size{Res(20150), box ? kWorkShapeBox : kWorkShapeCylinder, {}};
    if (box)
        size.properties = {{L"W", zero, Res(20285)}, {L"D", zero, Res(20287)}, {L"H", zero, Res(20291)}};
    else
        size.properties = {{L"D", zero, Res(20236)}, {L"L", zero, Res(20291)}};
    m_groups[1] = std::move(size);
    if (Has(m_mode, kSolid | kTirso)) {
        WorkGridGroup data{Res(20585), 0, {}};
        data.properties.push_back({Res(20315), L"0", Res(20316)});
        data.properties.push_back({Res(20319), Res(20317), Res(20317) + L"/" + Res(20318)});
        m_groups[2] = std::move(data);
    }
}

void WorkEditModel::RefreshPropertyGrid() {
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = m_itemId;
    if (m_kernel.guiPropertyWorkEdit(pack.get()) < 0) m_view.ShowMessageDialog();
    auto text = [this](double v) { return WorkGridText(v, m_decimals); };
    if (auto& placement = m_groups[0]) {
        for (std::size_t i = 0; i < placement->properties.size() && i < 3; ++i)
            placement->properties[i].value = text(pack->dValueEx[i]);
    }
    if (auto& size = m_groups[1]) {
        // A box reads dValue 0, 1 and 4 as W, D and H; a cylinder reads 1 and 5 as D and L. The
        // row counts are checked too, so the fixed indices stay in range.
        if (size->data == kWorkShapeBox && size->properties.size() == 3) {
            size->properties[0].value = text(pack->dValue[0]);
            size->properties[1].value = text(pack->dValue[1]);
            size->properties[2].value = text(pack->dValue[4]);
        } else if (size->data == kWorkShapeCylinder && size->properties.size() == 2) {
            size->properties[0].value = text(pack->dValue[1]);
            size->properties[1].value = text(pack->dValue[5]);
        }
    }
    if (auto& data = m_groups[2]; data && data->properties.size() == 2) {
        data->properties[0].value = std::to_wstring(PackIntSlot(*pack, 0));
        const int32_t model = PackIntSlot(*pack, 1);
        // Just 3 and 5 have a text; any other number shows an empty value.
        data->properties[1].value = model == 3 ? Res(20317) : model == 5 ? Res(20318) : std::wstring();
    }
    m_view.GridChanged(false);
}

void WorkEditModel::Apply() {
    using namespace work_edit_kind;
    const int kind = m_view.SelectedKind();
    if (kind < 0) return;
    WorkEditPoint point;
    WorkEditPoint angles;
    long value = 0;
    switch (kind) {
    case kAnchor: {
        const auto texts = m_view.AnchorTexts();
        point = {WorkTextToDouble(texts[0]), WorkTextToDouble(texts[1]), WorkTextToDouble(texts[2])};
        // The point has been read by now, so the edits can return to zero for the next step. The
        // posted update then finds a zero point and takes the marker away.
        const std::wstring zero = LengthText(0);
        m_view.SetAnchorTexts({zero, zero, zero});
        m_view.PostAxisUpdate();
        break;
    }
    case kZTurn:
        value = m_view.ZTurnData();
        break;
    case kReverse:
        value = m_view.ReverseData();
        break;
    case kRotate:
        if (const auto data = m_view.ReadRotation()) {
            angles = {(*data)[0], (*data)[1], (*data)[2]};
            point = {(*data)[3], (*data)[4], (*data)[5]};
        }
        break;
    case kColor:
        value = m_view.ColorIndex();
        break;
    default:
        break;
    }
    if (m_kernel.guiWorkEdit(static_cast<int16_t>(kind), m_itemId, value, point, angles) < 0) {
        m_view.ShowMessageDialog();
    } else {
        RefreshPropertyGrid();
        // Only the first successful step enables the reset button; later steps find the flag
        // already set.
        if (m_modified == 0) {
            m_view.EnableReset(true);
            m_modified = 1;
        }
    }
    FitAndInvalidate();
}

void WorkEditModel::Reset() {
    if (m_modified != 1) return;
    if (m_kernel.guiResetWorkEdit(m_itemId, 1) < 0) m_view.ShowMessageDialog();
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = m_itemId;
    // After the restore the edit is started again for the same item, so further steps work on the
    // restored stock.
    if (m_kernel.guiInitWorkEdit(pack.get()) < 0) m_view.ShowMessageDialog();
    FitAndInvalidate();
    RefreshPropertyGrid();
    ClearModified();
}

void WorkEditModel::ChangeItem(long newId) {
    if (newId == m_itemId) return;
    if (m_modified == 1) {
        switch (m_view.Ask(40013)) {
        case WorkEditAnswer::kCancel:
            // The item choice already shows the new item and must be put back. The id doubles as
            // the list index here, so the two have to match.
            m_view.SelectItemIndex(m_itemId);
            return;
        case WorkEditAnswer::kYes:
            if (const auto path = ChooseFile())
                if (m_kernel.guiSaveWorkEdit(m_itemId, path->c_str()) < 0) m_view.ShowMessageDialog();
            break;
        case WorkEditAnswer::kNo:
            if (m_kernel.guiResetWorkEdit(m_itemId, 1) < 0) m_view.ShowMessageDialog();
            break;
        }
        ClearModified();
    }
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = static_cast<int32_t>(newId);
    if (m_kernel.guiInitWorkEdit(pack.get()) < 0) {
        m_view.ShowMessageDialog();
        return;
    }
    // The current item changes only once the kernel has accepted the new one; after a failed start
    // the id still names the old item.
    m_itemId = static_cast<int32_t>(newId);
    // Slot 0 now holds the new item's shape, which may differ from the old one, so the groups are
    // rebuilt and not just refilled.
    BuildPropertyGrid(PackIntSlot(*pack, 0));
    m_view.GridChanged(true);
    RefreshPropertyGrid();
    FitAndInvalidate();
    ClearModified();
}

bool WorkEditModel::Save() {
    const auto path = ChooseFile();
    // Dismissing the file dialog is the one case that keeps the editing dialog open.
    if (!path) return false;
    if (m_kernel.guiSaveWorkEdit(m_itemId, path->c_str()) < 0) m_view.ShowMessageDialog();
    EndPreview();
    return true;
}

bool WorkEditModel::Cancel() {
    long reset = 0;
    if (m_modified == 1) {
        switch (m_view.Ask(40013)) {
        case WorkEditAnswer::kCancel:
            // Returns before EndPreview, because the dialog stays open and still needs its
            // preview.
            return false;
        case WorkEditAnswer::kYes:
            if (auto path = ChooseFile()) {
                // Reading the request word also clears it, so it is read once, and only after a
                // path was chosen. The add-in's first path, if it gives one, replaces the chosen
                // path.
                if ((m_view.TakeAddInRequest() & 0x200) != 0) {
                    const auto chosen = m_view.SaveFileByAddIn(m_itemId, *path);
                    if (chosen && !chosen->empty()) path = chosen->front();
                }
                const long saved = m_view.BatchMode()
                                       ? m_kernel.guiFileSaveWrkForBatch(m_itemId, 0, path->c_str())
                                       : m_kernel.guiFileSaveWrk(m_itemId, -1, path->c_str());
                // Any nonzero result of these two save calls counts as a failure, unlike the other
                // calls here, where only negative ones do.
                if (saved != 0) m_view.ShowMessageDialog();
            }
            break;
        case WorkEditAnswer::kNo:
            reset = m_kernel.guiResetWorkEdit(m_itemId, 1);
            break;
        }
    } else {
        // An unmodified item is also handed back to the kernel, but with restore 0 instead of the
        // 1 used to discard changes.
        reset = m_kernel.guiResetWorkEdit(m_itemId, 0);
    }
    if (reset < 0) m_view.ShowMessageDialog();
    EndPreview();
    return true;
}

void WorkEditModel::Destroyed() {
    if (m_kernel.guiTermWorkEdit() < 0) m_view.ShowMessageDialog();
    m_view.RedrawViews();
}

void WorkEditModel::UpdateAxisMarker() {
    using namespace work_edit_kind;
    const int kind = m_view.SelectedKind();
    std::optional<WorkEditPoint> point;
    if (kind == kAnchor) {
        const auto texts = m_view.AnchorTexts();
        point =
            WorkEditPoint{WorkTextToDouble(texts[0]), WorkTextToDouble(texts[1]), WorkTextToDouble(texts[2])};
    } else if (kind == kRotate) {
        const auto data = m_view.ReadRotation();
        point = data ? WorkEditPoint{(*data)[3], (*data)[4], (*data)[5]} : WorkEditPoint{};
    }
    const auto tiny = [](double v) { return std::fabs(v) < 1e-10; };
    // The marker is hidden on pages without a point and when all three coordinates are practically
    // zero; (0, 0, 5) still shows it. The kernel is told to remove it only if it was shown.
    if (!point || (tiny(point->x) && tiny(point->y) && tiny(point->z))) {
        if (m_axisShown) m_kernel.guiShowAxisWorkEdit(nullptr);
        m_axisShown = 0;
        m_view.InvalidatePreview();
        return;
    }
    m_kernel.guiShowAxisWorkEdit(&*point);
    m_axisShown = 1;
    m_view.InvalidatePreview();
}

std::optional<std::array<std::wstring, 3>>
WorkEditModel::PickedPointTexts(int command, long item, const std::optional<WorkEditPoint>& resolved) {
    WorkEditPoint point;
    if (command == kWorkEditTopCentre || command == kWorkEditBottomCentre) {
        auto pack = ClearedPack();
        PackIntSlot(*pack, 0) = static_cast<int32_t>(item);
        pack->bFlag[0] = command == kWorkEditTopCentre ? 1 : 0;
        // Success is exactly 0 here. Otherwise the point stays at zero and three zero texts are
        // returned.
        if (m_kernel.guiCalcCenterPosWorkEdit(pack.get()) == 0)
            point = {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    } else {
        if (!resolved) return std::nullopt;
        point = *resolved;
    }
    // Values that would print as "-0.000" print as zero.
    const double limit = -0.5 * std::pow(10.0, -m_decimals);
    // With 3 decimals the limit is -0.0005: -0.0004 and a negative zero become 0, while -0.0006
    // stays and prints as "-0.001".
    for (double* v : {&point.x, &point.y, &point.z})
        if (*v <= 0 && *v > limit) *v = 0;
    return std::array<std::wstring, 3>{LengthText(point.x), LengthText(point.y), LengthText(point.z)};
}

std::vector<std::uint32_t> WorkEditModel::ColourList(const std::vector<std::uint32_t>& cutColours) {
    using namespace work_mode;
    if (!Has(m_mode, kTirso | kKiv | kVorn)) return cutColours;
    auto pack = ClearedPack();
    pack->lValue[7] = 1; // the colour count
    m_kernel.guiGetColor(pack.get());
    // One entry was asked for, so only crColor[0] is read; it stays 0 if the kernel fills nothing.
    return {pack->crColor[0]};
}

std::vector<std::pair<long, std::uint32_t>> WorkEditModel::ReverseChoices() const {
    using namespace work_mode;
    std::vector<std::pair<long, std::uint32_t>> choices{{0, 33068}};
    // The second choice needs a bit outside kTurn, kKiv and kVorn: mode 0x8 offers one choice,
    // mode 0x9 offers both.
    if ((m_mode & ~(kTurn | kKiv | kVorn)) != 0) choices.push_back({1, 33069});
    return choices;
}
