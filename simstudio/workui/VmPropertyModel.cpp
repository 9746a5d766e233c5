/*
 * Keeps the grid as one flat list of items that refer to their parent by index, so the list is
 * only appended to until RemoveAll empties it. The Build methods create the items, FillAllValues
 * then copies values into the leaves, and UpdateGroupVisibility decides what shows for the machine
 * or a component. The numeric data id ties a leaf together: it selects the source field when
 * filling and the kernel property when applying. Edits travel back through ApplyItemChange to
 * ApplyLeaf, which turns the item's value into text for the kernel, except for the shape, which
 * goes as a parameter pack.
 */
#include "simstudio/workui/VmPropertyModel.h"

#include "platform/Utf8.h"
#include "simstudio/workui/VmModelCalls.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdio>

namespace {

// Names of the kernel's shape kinds: a string id for the solids, a literal for the file kinds.
struct ShapeKindName {
    long code;
    std::uint32_t nameId;
    // When this is set it wins over nameId, which is 0 in those rows.
    const wchar_t* literal;
};
constexpr ShapeKindName kShapeKinds[] = {
    {0x2103, 20155, nullptr}, {0x2202, 20156, nullptr}, {0x2304, 20157, nullptr}, {0x2604, 20158, nullptr},
    {0x2707, 20159, nullptr}, {0x2403, 20160, nullptr}, {0x2506, 20161, nullptr}, {0x2805, 20162, nullptr},
    {0x2908, 20163, nullptr}, {0x2A02, 20164, nullptr}, {0x2B05, 20165, nullptr}, {0x2E80, 0, L"STL"},
    {0x2F80, 0, L"RVL"},      {0x3080, 0, L"DXF"},      {0x3180, 0, L"SWP"},      {0x3280, 0, L"IGES"},
    {0x3480, 0, L"STEP"},
};

// Names of 64 characters or more are cut to the 62 the kernel's name field keeps with room to spare.
constexpr std::size_t kNameLimit = 64;
constexpr std::size_t kNameCut = 62;
constexpr double kMinimumMargin = 0.1;
constexpr std::size_t kTextLimit = 255;

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Decides both where a leaf's value comes from and which kernel call takes its change. Id 102 goes
// to the machine, id 22 to the current component, so a new machine property needs an id from 100
// to 199 and a component property one outside it.
bool IsMachineId(long id) {
    return id >= 100 && id <= 199;
}

} // namespace

std::wstring VmShapeKindName(long kind) {
    // 0x2103 has no literal and loads string 20155, while 0x2E80 gives "STL" without touching the
    // string table.
    for (const ShapeKindName& row : kShapeKinds)
        if (row.code == kind) return row.literal != nullptr ? std::wstring(row.literal) : Text(row.nameId);
    return {};
}

// With 4 decimals, 12.34 is printed as "12.3400" and trimmed to "12.34", and 5 becomes "5.0". The
// limit for the zero rule is then -0.00005, so -0.00004 shows as "0.0" and -0.00006 as "-0.0001".
// The test uses <= so that a negative zero also loses its sign.
std::wstring VmGridReal(double value, int decimals) {
    // A value that rounds to zero from below is shown as 0, not "-0.0".
    if (value <= 0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0;
    // Sized to the text: a large value in a short buffer came out as its first digits.
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    // The extra character is room for the terminator that snprintf writes; pop_back removes it
    // again. A failed measurement counts as length 0 and gives an empty result.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    // Without a point the zeros are significant: 100 with 0 decimals must stay "100".
    if (text.find('.') != std::string::npos) {
        // Stops at a zero that directly follows the point, which leaves one digit there.
        while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
    }
    return std::wstring(text.begin(), text.end());
}

std::wstring VmVariantReal(double value) {
    // The longest %.15g result has a sign, 15 digits, a point and an exponent, well under 64
    // characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const std::string text(buffer);
    return std::wstring(text.begin(), text.end());
}

VmPropertyModel::VmPropertyModel(VmModelCalls& kernel, VmPropertyHost& host,
                                 std::vector<std::wstring> renderLabels)
    : m_kernel(kernel), m_host(host), m_renderLabels(std::move(renderLabels)),
      m_machinePack(std::make_unique<tagGUIPackParams>()), m_shapePack(std::make_unique<tagGUIPackParams>()) {
    // Exactly three labels are kept, padded with empty ones or cut, because FillItemValue indexes
    // them with options 0 to 2.
    m_renderLabels.resize(3);
    *m_machinePack = tagGUIPackParams{};
    *m_shapePack = tagGUIPackParams{};
}

VmPropertyModel::~VmPropertyModel() = default;

// The returned index serves as the parent of later items, so a group has to be added before its
// children.
int VmPropertyModel::AddItem(VmPropItem item) {
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size()) - 1;
}

void VmPropertyModel::RemoveAll() {
    m_items.clear();
    // The old indices would point into an empty list. With -1, Show does nothing and
    // RefreshPositions reports the missing group. The record, the machine values and the current
    // component survive, so the groups can be built and filled again.
    m_machineGroup = m_displayGroup = m_componentGroup = m_offsetGroup = m_positionGroup = m_setSpecGroup =
        -1;
    m_selected = -1;
}

namespace {
VmPropItem Group(std::uint32_t nameId, const wchar_t* literal = nullptr, int parent = -1,
                 VmPropKind kind = VmPropKind::kGroup) {
    VmPropItem item;
    item.kind = kind;
    item.nameId = nameId;
    if (literal != nullptr) item.literal = literal;
    item.parent = parent;
    return item;
}
// A leaf named by a literal passes nameId 0. The value fields keep their defaults until
// FillItemValue sets them.
VmPropItem Leaf(VmPropKind kind, long dataId, std::uint32_t nameId, std::uint32_t descriptionId, int parent,
                const wchar_t* literal = nullptr) {
    VmPropItem item;
    item.kind = kind;
    item.dataId = dataId;
    item.nameId = nameId;
    if (literal != nullptr) item.literal = literal;
    item.descriptionId = descriptionId;
    item.parent = parent;
    return item;
}
} // namespace

void VmPropertyModel::BuildMachineGroups() {
    m_machineGroup = AddItem(Group(0, L"VirtualMachine"));
    AddItem(Leaf(VmPropKind::kText, 101, 20327, 20353, m_machineGroup));
    AddItem(Leaf(VmPropKind::kReal, 102, 20329, 20483, m_machineGroup));
    m_displayGroup = AddItem(Group(20060));
    VmPropItem render = Leaf(VmPropKind::kChoice, 103, 20330, 20354, m_displayGroup);
    // The value must be one of the render labels, since ApplyLeaf looks the text up among them to
    // find its position.
    render.typed = false;
    AddItem(render);
    AddItem(Leaf(VmPropKind::kSlider, 106, 20085, 20476, m_displayGroup));
}

void VmPropertyModel::BuildComponentGroup() {
    m_componentGroup = AddItem(Group(20330));
    VmPropItem id = Leaf(VmPropKind::kInteger, 1, 0, 20356, m_componentGroup, L"ID");
    id.disabled = true;
    AddItem(id);
    VmPropItem parent = Leaf(VmPropKind::kInteger, 2, 0, 20357, m_componentGroup);
    // Set after Leaf because the name is put together from a string table entry and "ID".
    parent.literal = Text(20332) + L"ID";
    parent.disabled = true;
    AddItem(parent);
    AddItem(Leaf(VmPropKind::kText, 4, 20327, 20358, m_componentGroup));
    AddItem(Leaf(VmPropKind::kBool, 22, 20331, 20359, m_componentGroup));
    AddItem(Leaf(VmPropKind::kBool, 23, 20060, 20360, m_componentGroup));
    AddItem(Leaf(VmPropKind::kBool, 21, 20071, 20389, m_componentGroup));
    VmPropItem colour = Leaf(VmPropKind::kColour, 5, 337, 20361, m_componentGroup);
    colour.typed = false;
    // Holds until the first fill with a component record replaces it.
    colour.integer = kInitialColour;
    AddItem(colour);
    VmPropItem shape = Leaf(VmPropKind::kShape, 3, 1451, 20490, m_componentGroup);
    shape.typed = false;
    AddItem(shape);
}

// The three-level layout lets a change of one value list be applied as its three leaves. Ids 6 to
// 8 are the offset and 9 to 11 the angles; FillItemValue subtracts 6 or 9 to get the axis, so each
// run must stay consecutive and in x, y, z order.
void VmPropertyModel::BuildOffsetGroup() {
    m_offsetGroup = AddItem(Group(20333));
    const int offset = AddItem(Group(1941, nullptr, m_offsetGroup, VmPropKind::kValueList));
    const int angles = AddItem(Group(20502, nullptr, m_offsetGroup, VmPropKind::kValueList));
    const wchar_t* xyz[3] = {L"X", L"Y", L"Z"};
    const wchar_t* abc[3] = {L"A", L"B", L"C"};
    for (int i = 0; i < 3; ++i)
        AddItem(Leaf(VmPropKind::kReal, 6 + i, 0, 20362, offset, xyz[i]));
    for (int i = 0; i < 3; ++i)
        AddItem(Leaf(VmPropKind::kReal, 9 + i, 0, 20491, angles, abc[i]));
}

void VmPropertyModel::BuildPositionGroup() {
    m_positionGroup = AddItem(Group(20171));
    VmPropItem own = Group(20172, nullptr, m_positionGroup, VmPropKind::kValueList);
    own.editable = false;
    const int component = AddItem(own);
    VmPropItem point = Group(20066, nullptr, m_positionGroup, VmPropKind::kValueList);
    point.editable = false;
    // Kept in a member, unlike the first list's index, because UpdateGroupVisibility shows or
    // hides this list on its own.
    m_setSpecGroup = AddItem(point);
    const wchar_t* xyz[3] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i) {
        // Ids 27 to 29 read machinePosition and 24 to 26 below read setSpecPosition, so the id
        // order is the reverse of the display order.
        VmPropItem item = Leaf(VmPropKind::kReal, 27 + i, 0, 20510, component, xyz[i]);
        item.editable = false;
        AddItem(item);
    }
    for (int i = 0; i < 3; ++i) {
        VmPropItem item = Leaf(VmPropKind::kReal, 24 + i, 0, 20511, m_setSpecGroup, xyz[i]);
        item.editable = false;
        AddItem(item);
    }
}

// Groups and value lists are skipped because they have no data id of their own. The first matching
// leaf wins, and -1 means that its group has not been built.
int VmPropertyModel::Find(long dataId) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].dataId == dataId && m_items[i].kind != VmPropKind::kGroup &&
            m_items[i].kind != VmPropKind::kValueList)
            return static_cast<int>(i);
    return -1;
}

// Only stores the values; FillAllValues brings them into the items. An edit in the grid changes
// the item and not these fields, so a later fill shows whatever was last given here.
void VmPropertyModel::SetMachineValues(const std::wstring& name, double margin, int16_t renderOption,
                                       int32_t transparency) {
    m_machineName = name;
    m_margin = margin;
    m_renderOption = renderOption;
    m_transparency = transparency;
}

void VmPropertyModel::FillItemValue(VmPropItem& item) {
    const long id = item.dataId;
    if (IsMachineId(id)) {
        switch (id) {
        case 101:
            item.text = m_machineName;
            break;
        case 102:
            item.real = m_margin;
            break;
        case 103:
            // An option outside 0 to 2 leaves the previous text in place.
            if (m_renderOption >= 0 && m_renderOption < 3) item.text = m_renderLabels[m_renderOption];
            break;
        case 106:
            item.integer = m_transparency;
            break;
        default:
            break;
        }
        return;
    }
    // Without a component record the component leaves keep the values they have, while the machine
    // leaves above are still filled.
    if (m_record == nullptr) return;
    const tagGUIVmCompProperty& r = *m_record;
    // The position and angle ids only choose a triple and an axis here; the single assignment
    // after the switch reads the coordinate. Id 10, for example, gives offsetAngle with axis 1, so
    // its y.
    const qxpos* triple = nullptr;
    int axis = 0;
    switch (id) {
    case 1:
        item.integer = r.id;
        return;
    case 2:
        item.integer = r.parentId;
        return;
    case 3:
        item.text = VmShapeKindName(r.shapeType);
        return;
    case 4:
        item.text = r.name;
        return;
    case 5:
        item.integer = static_cast<std::uint32_t>(r.colour);
        return;
    case 21:
        item.flag = r.transparentFlag != 0;
        return;
    case 22:
        item.flag = r.collisionFlag != 0;
        return;
    case 23:
        item.flag = r.showFlag != 0;
        return;
    case 6:
    case 7:
    case 8:
        triple = &r.offset;
        axis = static_cast<int>(id - 6);
        break;
    case 9:
    case 10:
    case 11:
        triple = &r.offsetAngle;
        axis = static_cast<int>(id - 9);
        break;
    case 24:
    case 25:
    case 26:
        triple = &r.setSpecPosition;
        axis = static_cast<int>(id - 24);
        break;
    case 27:
    case 28:
    case 29:
        triple = &r.machinePosition;
        axis = static_cast<int>(id - 27);
        break;
    default:
        return;
    }
    item.real = axis == 0 ? triple->x : (axis == 1 ? triple->y : triple->z);
}

long VmPropertyModel::FillAllValues() {
    for (VmPropItem& item : m_items)
        if (item.kind != VmPropKind::kGroup && item.kind != VmPropKind::kValueList) FillItemValue(item);
    return 0;
}

// Climbs the whole parent chain, because the position leaves sit two levels down, below a value
// list. An item does not count as being under itself.
bool VmPropertyModel::IsUnder(int index, int group) const {
    for (int p = m_items[index].parent; p >= 0; p = m_items[p].parent)
        if (p == group) return true;
    return false;
}

long VmPropertyModel::RefreshPositions() {
    // The kernel call is handed the record that FillItemValue reads afterwards, so it has to come
    // first. A nonzero result leaves the shown positions alone and still returns 0.
    if (m_kernel.guiGetVmCompMchPos(m_record.get()) != 0) return 0;
    if (m_positionGroup < 0) return -1;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (IsUnder(i, m_positionGroup) && m_items[i].kind == VmPropKind::kReal) FillItemValue(m_items[i]);
    return 0;
}

// A negative index is ignored, so callers can pass a group that is not built or a failed Find
// directly.
void VmPropertyModel::Show(int index, bool on) {
    if (index >= 0) m_items[index].shown = on;
}

// A negative current component changes nothing, 0 stands for the machine itself, and any other id
// for a component. The component record must be set before this runs, since the attached state is
// read from it.
void VmPropertyModel::UpdateGroupVisibility() {
    if (m_current < 0) return;
    if (!m_host.ModelLoaded()) {
        m_description = false;
        m_selected = m_componentGroup;
        for (const int g : {m_machineGroup, m_displayGroup, m_componentGroup, m_offsetGroup, m_positionGroup})
            Show(g, false);
        return;
    }
    m_description = true;
    if (m_current == 0) {
        m_selected = m_machineGroup;
        Show(m_machineGroup, true);
        Show(m_displayGroup, true);
        for (const int g : {m_componentGroup, m_offsetGroup, m_positionGroup})
            Show(g, false);
        return;
    }
    m_selected = m_componentGroup;
    Show(m_machineGroup, false);
    Show(m_displayGroup, false);
    Show(m_componentGroup, true);
    // A missing record counts as not attached, which keeps the offset and position groups visible.
    const bool attached = m_record != nullptr && m_record->specValue != 0;
    Show(m_offsetGroup, !attached);
    Show(m_positionGroup, !attached);
    // Needed only while the position group shows; for an attached component that whole group is
    // already hidden.
    if (!attached) Show(m_setSpecGroup, m_record != nullptr && m_record->setSpecKind != 0);
    // An attached component still shows its name but cannot change it, whereas the leaves in the
    // loop below disappear entirely.
    if (const int name = Find(4); name >= 0) m_items[name].enabled = !attached;
    for (const long id : {21L, 22L, 23L, 5L, 3L})
        Show(Find(id), !attached);
}

// Must run before TakeShapeChoice, which clears the text; ApplyLeaf puts the saved text back when
// the kernel refuses the shape.
void VmPropertyModel::RememberShapeText() {
    if (const int shape = Find(3); shape >= 0) m_shapeTextBefore = m_items[shape].text;
}

void VmPropertyModel::TakeShapeChoice(const tagGUIPackParams& pack) {
    *m_shapePack = pack;
    if (const int shape = Find(3); shape >= 0) m_items[shape].text.clear();
}

long VmPropertyModel::ApplyItemChange(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return -1;
    VmPropItem& item = m_items[index];
    if (item.kind == VmPropKind::kGroup || item.kind == VmPropKind::kValueList) {
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
            // Only direct children are taken here; the recursion reaches deeper ones. Applying the
            // offset group visits its two value lists and so sends ids 6 to 11 in order.
            if (m_items[i].parent != index) continue;
            // The first failure ends the run, but leaves already sent stay applied in the kernel.
            if (const long r = ApplyItemChange(i); r != 0) return r;
        }
        return 0;
    }
    return ApplyLeaf(item);
}

// Corrections such as the name cut and the margin minimum are written into the item itself, so the
// grid and the kernel get the same value.
long VmPropertyModel::ApplyLeaf(VmPropItem& item) {
    const long id = item.dataId;
    // The shape is sent as the pack stored by TakeShapeChoice, not as text, and returns before the
    // parent messages below. On success the item shows the pack's first text.
    if (id == 3) {
        const long r = m_kernel.guiSetVmCompShape(m_current, m_shapePack.get());
        if (r != 0) {
            item.text = m_shapeTextBefore;
        } else {
            item.text = platform::GetUtf16(m_shapePack->szText[0]);
        }
        return r;
    }
    std::wstring text;
    switch (item.kind) {
    case VmPropKind::kText:
        // A name of 70 characters becomes 62, while one of 63 passes unchanged.
        if ((id == 4 || id == 101) && item.text.size() >= kNameLimit) item.text.resize(kNameCut);
        text = item.text;
        break;
    case VmPropKind::kChoice: {
        // Text that matches no label is sent as -1. With equal labels the last position wins, as
        // the loop does not stop at a match.
        long position = -1;
        for (std::size_t i = 0; i < m_renderLabels.size(); ++i)
            if (m_renderLabels[i] == item.text) position = static_cast<long>(i);
        text = std::to_wstring(position);
        break;
    }
    case VmPropKind::kReal:
        // A margin of 0.05 is raised to 0.1 before it is converted.
        if (id == 102 && item.real < kMinimumMargin) item.real = kMinimumMargin;
        text = VmVariantReal(item.real);
        break;
    case VmPropKind::kBool:
        // The text form of a variant's true is -1, not 1.
        text = item.flag ? L"-1" : L"0";
        break;
    case VmPropKind::kInteger:
    case VmPropKind::kSlider:
    case VmPropKind::kColour:
        // Colours go as decimal text too: the initial 0xFEC0D2 is sent as "16695506".
        text = std::to_wstring(item.integer);
        break;
    default:
        break;
    }
    // Covers every kind after the switch; names are already at 63 characters or fewer here.
    if (text.size() > kTextLimit) text.resize(kTextLimit);
    if (IsMachineId(id)) {
        const long r = m_kernel.guiSetVmProperty(text.c_str(), id);
        if (r == 0 && id == 101) m_host.SendToParent(vm_message::kRebuildTree);
        return r;
    }
    const long r = m_kernel.guiSetVmCompProperty(m_current, text.c_str(), id);
    // Messages go out only for a change the kernel accepted. A new name rebuilds the tree first,
    // and every accepted component property then refreshes the positions.
    if (r == 0) {
        if (id == 4) m_host.SendToParent(vm_message::kRebuildTree);
        m_host.SendToParent(vm_message::kRefreshPositions);
    }
    return r;
}

// The dialog and the redraw follow whatever ApplyItemChange returned, so the kernel's messages
// about a refused change are shown as well.
void VmPropertyModel::OnPropertyChanged(int index) {
    ApplyItemChange(index);
    m_host.ShowMessageDialog();
    m_host.RedrawViews();
}
