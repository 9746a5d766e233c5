/*
 * Drives a dialog that lists the machine's axes, the components tied to the current axis and a
 * property grid, and that moves the axes by hand. m_current ties the three together: SelectAxis
 * sets it, then reloads the grid and the components for it. Moves go through m_commanded, a full
 * set of axis values sent to the kernel by AfterMove, while m_list holds what the kernel reports
 * back. Open must run first, since it reads the axes and builds the grid entries that later calls
 * update in place.
 */
#include "simstudio/workui/VmMoveAxisModel.h"

#include "common/QxFormat.h"

#include <charconv>
#include <cstdlib>
#include <cwchar>
#include <memory>

namespace {

using Kind = VmAxisGridItem::Kind;
namespace item = vm_axis_item;

// A typed number as the dialog reads it: its leading number, 0 when there is none.
double ParseReal(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

// Whole however long: a fixed buffer would leave a large value's text cut and unterminated.
std::wstring Format(const wchar_t* format, double value) {
    return FormatWindowsWideText(format, value);
}

// The shortest decimal text that reads back as the same value.
std::wstring RealText(double value) {
    // The shortest form of a double needs at most 24 characters, so the buffer can't overflow and
    // the error code needs no test. Unlike the "%.3lf" of the list, it loses nothing: 0.12345
    // stays "0.12345".
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::wstring(buffer, end);
}

// The parent is an index into m_items, or -1 at the top level, so a group has to be added before
// its children.
VmAxisGridItem Entry(int code, Kind kind, int parent, std::uint32_t labelId, std::uint32_t descriptionId,
                     bool valueList = false) {
    VmAxisGridItem entry;
    entry.code = code;
    entry.kind = kind;
    entry.parent = parent;
    entry.labelId = labelId;
    entry.descriptionId = descriptionId;
    entry.valueList = valueList;
    return entry;
}

std::wstring Truncated(std::wstring text) {
    if (text.size() > 255) text.resize(255);
    return text;
}

} // namespace

VmMoveAxisModel::VmMoveAxisModel(VmModelCalls& kernel, VmMoveAxisHost& host, std::wstring limitQuestion)
    : m_kernel(kernel), m_host(host), m_limitQuestion(std::move(limitQuestion)), m_dirs(kernel) {}

// The order matters: m_commanded starts from the values just read, so that the first move leaves
// the other axes where they stand, and BuildGrid comes before RefreshGrid, which fills existing
// entries and adds none.
void VmMoveAxisModel::Open() {
    m_property = tagGUIVmMoveAxisProperty{};
    m_list = VmAxisList{};
    m_current = 0;
    ReadAxisList();
    m_commanded = m_list.values;
    LoadComponents();
    BuildGrid();
    RefreshGrid();
    m_kernel.guiSetShowMoveAxis(0);
}

void VmMoveAxisModel::ReadAxisList() {
    VmAxisList list;
    if (m_kernel.guiGetMoveAxisList(list) == 0) {
        m_list = list;
        m_axisRows = kAxes;
    } else {
        // An unreadable list also clears the directions, so DirectionOf gives 0 and Step and
        // MoveCurrentToZero do nothing.
        m_list = VmAxisList{};
        m_axisRows = 0;
    }
}

// Restarts the commands from where the model really stands, dropping any earlier command that it
// did not reach.
void VmMoveAxisModel::TakeKernelValues() {
    ReadAxisList();
    m_commanded = m_list.values;
}

std::int32_t VmMoveAxisModel::DirectionOf(int axis) const {
    return axis >= 0 && axis < kAxes ? m_list.directions[axis] : 0;
}

VmMoveAxisCell VmMoveAxisModel::AxisCell(int row, int column) const {
    VmMoveAxisCell cell;
    if (row < 0 || row >= m_axisRows) return cell;
    const std::int32_t code = m_list.directions[row];
    switch (column) {
    case 0:
        cell.text = std::to_wstring(row + 1);
        cell.align = 2;
        break;
    case 1:
        cell.text = m_list.names[row];
        cell.editable = true;
        break;
    case 2:
        cell.text = m_dirs.GetName(code);
        cell.align = 2;
        break;
    case 3:
        // An axis without a direction can't move, so its value cell stays blank and read-only.
        if (code != 0) {
            cell.text = Format(L"%.3lf", m_list.values[row]);
            cell.editable = true;
        }
        cell.align = 2;
        break;
    default:
        break;
    }
    return cell;
}

// A new name goes to the kernel and the list is read back, so the row shows what the kernel kept.
// A new value is rounded before the move: typing 1.23456 commands 1.235. An axis without a
// direction ignores a typed value.
void VmMoveAxisModel::EndAxisEdit(int row, int column, const std::wstring& text) {
    if (row < 0 || row >= m_axisRows) return;
    if (column == 1) {
        m_kernel.guiSetMoveAxisProperty(row, Truncated(text).c_str(), item::kName);
        ReadAxisList();
        SelectAxis(row);
    } else if (column == 3 && DirectionOf(row) != 0) {
        // Three decimals, as the list shows them.
        m_commanded[row] = ParseReal(Format(L"%.3lf", ParseReal(text)));
        AfterMove(true);
    }
}

void VmMoveAxisModel::SelectAxis(int row) {
    if (row < 0 || row >= kAxes) return;
    // Set first, because both reloads below read their axis from m_current.
    m_current = row;
    RefreshGrid();
    LoadComponents();
    m_kernel.guiSetShowMoveAxis(row);
}

void VmMoveAxisModel::OnAxisKey(int selected, bool up) {
    if (selected < 0) return;
    // The selection stops at both ends: up from row 0 gives -1, which is ignored.
    const int next = up ? selected - 1 : selected + 1;
    if (next >= 0 && next < m_axisRows) SelectAxis(next);
}

void VmMoveAxisModel::LoadComponents() {
    m_comps.clear();
    for (long k = 0;; ++k) {
        tagGUIVmMoveAxisComp record{};
        // The number of components isn't known beforehand; the first result of 0 or less ends the
        // list.
        if (m_kernel.guiGetMoveAxisComp(m_current, &record, k) <= 0) break;
        m_comps.push_back(record);
    }
    // The first component becomes the selected one, and an empty list posts id 0.
    const long first = m_comps.empty() ? 0 : m_comps.front().id;
    m_host.ShowComponentRows(ComponentRows(), m_comps.empty() ? -1 : 0);
    m_host.PostToOwner(kSelectComponent, first);
}

VmMoveAxisCell VmMoveAxisModel::ComponentCell(int row, int column) const {
    VmMoveAxisCell cell;
    if (row < 0 || row >= ComponentRows()) return cell;
    const tagGUIVmMoveAxisComp& comp = m_comps[row];
    switch (column) {
    case 0:
        // The length is bounded, so a name that fills its array without a terminator is not read
        // past 256 characters.
        cell.text.assign(comp.name, wcsnlen(comp.name, 256));
        break;
    case 1:
    case 2:
    case 3: {
        const double v[3] = {comp.position.x, comp.position.y, comp.position.z};
        cell.text = Format(L"%.4lf", v[column - 1]);
        cell.editable = true;
        break;
    }
    default:
        break;
    }
    return cell;
}

void VmMoveAxisModel::EndComponentEdit(int row, int column, const std::wstring& text) {
    if (row < 0 || row >= ComponentRows() || column < 1 || column > 3) return;
    // The edit goes into the cached record, which is then sent whole, so the two coordinates that
    // were not edited travel with it. Column 2, for example, replaces y and resends x and z.
    tagGUIVmMoveAxisComp& comp = m_comps[row];
    const double value = ParseReal(text);
    (column == 1 ? comp.position.x : column == 2 ? comp.position.y : comp.position.z) = value;
    m_kernel.guiSetMoveAxisComp(m_current, &comp);
}

void VmMoveAxisModel::OnComponentClick(int row) {
    if (row < 0 || row >= ComponentRows()) return;
    m_host.PostToOwner(kSelectComponent, m_comps[row].id);
}

void VmMoveAxisModel::AddComponent() {
    long id = 0;
    if (!m_host.PickComponent(id)) return;
    // Only the id is filled in; position and name start cleared, and the reload then shows what
    // the kernel holds for the component.
    tagGUIVmMoveAxisComp record{};
    record.id = static_cast<std::int32_t>(id);
    m_kernel.guiSetMoveAxisComp(m_current, &record);
    LoadComponents();
}

void VmMoveAxisModel::RemoveComponent(int selected) {
    if (selected < 0 || selected >= ComponentRows()) return;
    m_kernel.guiDeleteMoveAxisComp(m_current, m_comps[selected].id);
    // Reloading renumbers the rows and moves the selection back to the first one.
    LoadComponents();
}

// The returned index serves as the parent of later entries and lets the caller fill in a field of
// the new one.
int VmMoveAxisModel::Add(VmAxisGridItem entry) {
    m_items.push_back(std::move(entry));
    return static_cast<int>(m_items.size()) - 1;
}

int VmMoveAxisModel::IndexOf(int code) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].code == code) return static_cast<int>(i);
    return -1;
}

// Rebuilds the entries from scratch, with axis values as placeholders until RefreshGrid runs. The
// pack starts cleared, so both steps are 0 if the kernel leaves it untouched.
void VmMoveAxisModel::BuildGrid() {
    auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
    m_kernel.guiGetVmProperty(pack.get());
    m_linearStep = pack->dValue[1];
    m_rotaryStep = pack->dValue[2];

    m_items.clear();
    const int machine = Add(Entry(item::kMachineGroup, Kind::Group, -1, 20422, 0));
    m_items[Add(Entry(item::kLinearStep, Kind::Real, machine, 20423, 20425))].real = m_linearStep;
    m_items[Add(Entry(item::kRotaryStep, Kind::Real, machine, 20424, 20426))].real = m_rotaryStep;

    const int axis = Add(Entry(item::kAxisGroup, Kind::Group, -1, 20334, 0));
    Add(Entry(item::kName, Kind::Text, axis, 20327, 20479));
    m_items[Add(Entry(item::kDirection, Kind::Choice, axis, 20503, 20504))].text = L"NoMove";
    const int valueGroup = Add(Entry(item::kValueGroup, Kind::Group, axis, 20505, 0, true));
    m_items[Add(Entry(item::kValueA, Kind::Real, valueGroup, 0, 20506))].label = L"A";
    m_items[Add(Entry(item::kValueB, Kind::Real, valueGroup, 0, 20506))].label = L"B";
    m_items[Add(Entry(item::kValueC, Kind::Real, valueGroup, 0, 20506))].label = L"C";
    m_items[Add(Entry(item::kLimitOn, Kind::Boolean, axis, 20323, 20454))].on = true;
    const int limitGroup = Add(Entry(item::kLimitGroup, Kind::Group, axis, 20338, 0, true));
    Add(Entry(item::kUpper, Kind::Real, limitGroup, 20571, 20364));
    Add(Entry(item::kLower, Kind::Real, limitGroup, 20572, 20365));

    // When the kernel reports this setting, the limits are shown but can't be edited. All four
    // codes were added above, so IndexOf can't return -1 here.
    if (m_kernel.guiGetAxisLimitByMch())
        for (int code : {item::kLimitOn, item::kUpper, item::kLower, item::kLimitGroup})
            m_items[IndexOf(code)].enabled = false;
}

void VmMoveAxisModel::RefreshGrid() {
    tagGUIVmMoveAxisProperty property{};
    // A failed read leaves the grid with its previous values.
    if (m_kernel.guiGetMoveAxisProperty(m_current, &property) != 0) return;
    m_property = property;
    // The two step entries are passed over here, as they belong to the whole machine and don't
    // change with the axis.
    for (VmAxisGridItem& entry : m_items) {
        switch (entry.code) {
        case item::kDirection:
            entry.text = m_dirs.GetName(property.direction);
            break;
        case item::kLimitOn:
            entry.on = property.limitCheck != 0;
            break;
        case item::kUpper:
            entry.real = property.maximum;
            break;
        case item::kLower:
            entry.real = property.minimum;
            break;
        case item::kValueA:
        case item::kValueB:
        case item::kValueC:
            // Turns the entry's code into an index 0 to 2, which holds only while the codes of A,
            // B and C are consecutive.
            entry.real = property.tilt[entry.code - item::kValueA];
            break;
        case item::kName:
            entry.text.assign(property.name, wcsnlen(property.name, 64));
            break;
        default:
            break;
        }
    }
}

// The kernel takes each property as text, so the value is first converted according to its kind: a
// direction name becomes its code, a real its exact decimal text. The kernel's result is handed
// back, with 0 as success; a group has no value of its own and reports 0.
long VmMoveAxisModel::ApplyLeaf(const VmAxisGridItem& entry) {
    std::wstring text;
    switch (entry.kind) {
    case Kind::Choice:
        text = std::to_wstring(m_dirs.CodeOf(entry.text));
        break;
    case Kind::Text:
        text = Truncated(entry.text);
        break;
    case Kind::Boolean:
        text = entry.on ? L"-1" : L"0";
        break;
    case Kind::Real:
        text = RealText(entry.real);
        break;
    case Kind::Group:
        return 0;
    }
    long result = 0;
    // The steps are properties of the machine, not of an axis. They are also kept here because
    // Step adds them to the commanded value.
    if (entry.code == item::kLinearStep) {
        result = m_kernel.guiSetVmProperty(text.c_str(), item::kLinearStep);
        m_linearStep = entry.real;
    } else if (entry.code == item::kRotaryStep) {
        result = m_kernel.guiSetVmProperty(text.c_str(), item::kRotaryStep);
        m_rotaryStep = entry.real;
    } else {
        result = m_kernel.guiSetMoveAxisProperty(m_current, text.c_str(), entry.code);
        // Direction and name also appear in the axis list, so it is read again and repainted once
        // the kernel has accepted them.
        if (result == 0 && (entry.code == item::kDirection || entry.code == item::kName)) {
            ReadAxisList();
            m_host.InvalidateAxisList();
        }
    }
    m_host.RedrawViews();
    return result;
}

// A group applies its children in order, nested groups included, and stops at the first failure.
// Applying the value group sends A, B and C; if B fails, C is not sent and A stays applied.
long VmMoveAxisModel::ApplyPropertyChange(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    if (m_items[index].kind != Kind::Group) return ApplyLeaf(m_items[index]);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].parent != index) continue;
        if (const long r = ApplyPropertyChange(static_cast<int>(i)); r != 0) return r;
    }
    return 0;
}

// Sends the values of all axes, not just the changed one. The list is read back after the move, so
// it shows where the model ended up, while m_commanded keeps what was asked for.
void VmMoveAxisModel::AfterMove(bool refreshMessages) {
    m_kernel.guiVmManualMove(m_commanded.data());
    m_host.PostToOwner(kRefreshPositions, 0);
    m_host.RedrawViews();
    ReadAxisList();
    m_host.InvalidateAxisList();
    if (refreshMessages) m_host.RefreshMessagePane();
}

void VmMoveAxisModel::MoveAllToZero() {
    m_commanded.fill(0.0);
    AfterMove(false);
}

void VmMoveAxisModel::MoveCurrentToZero() {
    if (DirectionOf(m_current) == 0) return;
    // The other axes are taken from the kernel first, so that this move changes the current axis
    // alone.
    TakeKernelValues();
    m_commanded[m_current] = 0.0;
    AfterMove(true);
}

void VmMoveAxisModel::Step(int sign) {
    const std::int32_t code = DirectionOf(m_current);
    if (code == 0) return;
    TakeKernelValues();
    // The direction code decides which step applies. With a linear step of 10 and an axis standing
    // at 25, a negative sign commands 15; a sign of 0 counts as positive and commands 35.
    const double step = CVmMoveDirCtrl::IsRotary(code) ? m_rotaryStep : m_linearStep;
    m_commanded[m_current] += sign < 0 ? -step : step;
    AfterMove(true);
}

// Returns true as soon as the user answers yes for an axis, and the remaining axes are then not
// asked about. Axes that can't be read are skipped.
bool VmMoveAxisModel::ConfirmAxisLimits() {
    for (int i = 0; i < kAxes; ++i) {
        tagGUIVmMoveAxisProperty property{};
        if (m_kernel.guiGetMoveAxisProperty(i, &property) != 0) continue;
        // Equal limits are asked about too: a minimum of 0 with a maximum of 0 leaves no range to
        // move in.
        if (property.limitCheck != 1 || property.minimum < property.maximum) continue;
        wchar_t suffix[32];
        // Axes are numbered from 1 for the user, as in the list, so index 2 is shown as " [3]".
        std::swprintf(suffix, 32, L" [%ld]", static_cast<long>(i + 1));
        if (m_host.AskYesNo(m_limitQuestion + suffix)) return true;
    }
    return false;
}

bool VmMoveAxisModel::Close() {
    // A yes keeps the dialog open, and false tells the caller so.
    if (ConfirmAxisLimits()) return false;
    m_host.CloseByOwner();
    return true;
}

long VmMoveAxisRenderOn(VmModelCalls& kernel, long renderWord) {
    // Sets one bit and keeps the others, so 3 becomes 7 and a word that already has the bit is
    // unchanged. The caller gets back the word that was sent.
    const long word = renderWord | 4;
    kernel.guiSetVmOptionRender(word);
    return word;
}
