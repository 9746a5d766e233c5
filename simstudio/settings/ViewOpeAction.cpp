/*
 * Pairs display names with the numbers that binding tables store, and turns key codes and modifier
 * bits into text. Each derived BuildLists appends through AddOperation and AddInput to parallel
 * vectors, where position i of the names belongs to position i of the values. Lookups search the
 * values and use the position found to read the name. BuildLists must run before a lookup can find
 * anything, and since nothing here clears the vectors, a second run on the same object appends
 * every entry again.
 */
#include "simstudio/settings/ViewOpeAction.h"

#include "platform/Utf8.h"
#include "simstudio/settings/Shortcuts.h"
#include "simstudiores/StringTable.h"

namespace {

// The scan stops at the first match, so of two entries with the same value the later one is never
// found.
int IndexOf(const std::vector<int>& values, int value) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

std::wstring Pair(int first, int second) {
    return ViewOpeString(first) + L" (" + ViewOpeString(second) + L")";
}

} // namespace

std::wstring ViewOpeString(int stringId) {
    return platform::WideFromUtf8(simstudiores::LoadString(static_cast<uint32_t>(stringId)));
}

std::wstring ViewOpeTooltipPart(const std::wstring& text) {
    const size_t first = text.find(L'\n');
    if (first == std::wstring::npos) return {};
    const size_t next = text.find(L'\n', first + 1);
    // For "A\nBc\nD" the breaks are at 1 and 4, so substr(2, 2) gives "Bc"; without a second break
    // the rest of the text is taken.
    return text.substr(first + 1, next == std::wstring::npos ? std::wstring::npos : next - first - 1);
}

// Combination 5 has bits 1 and 4 and gives "Ctrl-Alt-"; 0 gives an empty prefix, and higher bits
// are ignored.
std::wstring ViewOpeModifierPrefix(int combination) {
    std::wstring prefix;
    if (combination & 1) prefix += L"Ctrl-";
    if (combination & 2) prefix += L"Shift-";
    if (combination & 4) prefix += L"Alt-";
    return prefix;
}

std::wstring ViewOpeKeyName(int vk) {
    std::wstring name;
    // For digits and capital letters the key code equals the character code, so it can be cast
    // directly.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        name.assign(1, static_cast<wchar_t>(vk));
    } else if (vk >= 96 && vk <= 105) {
        // 96 to 105 become "Num 0" to "Num 9": 101 - 96 gives "Num 5".
        name = L"Num " + std::to_wstring(vk - 96);
    } else if (vk >= 112 && vk <= 135) {
        // 112 - 111 gives "F1", and the top of the range, 135, gives "F24".
        name = L"F" + std::to_wstring(vk - 111);
    } else {
        switch (vk) {
        case 8:
            name = L"Backspace";
            break;
        case 9:
            name = L"Tab";
            break;
        case 13:
            name = L"Enter";
            break;
        case 27:
            name = L"Esc";
            break;
        case 32:
            name = L"Space";
            break;
        case 33:
            name = L"Page Up";
            break;
        case 34:
            name = L"Page Down";
            break;
        case 35:
            name = L"End";
            break;
        case 36:
            name = L"Home";
            break;
        case 37:
            name = L"Left";
            break;
        case 38:
            name = L"Up";
            break;
        case 39:
            name = L"Right";
            break;
        case 40:
            name = L"Down";
            break;
        case 44:
            name = L"Prnt Scrn";
            break;
        case 45:
            name = L"Insert";
            break;
        case 46:
            name = L"Delete";
            break;
        case 47:
            name = L"Help";
            break;
        case 106:
            name = L"Num *";
            break;
        case 107:
            name = L"Num +";
            break;
        case 109:
            name = L"Num -";
            break;
        case 110:
            name = L"Num Del";
            break;
        case 111:
            name = L"Num /";
            break;
        default:
            break;
        }
    }
    if (name.size() > 50) name.resize(50);
    return name;
}

// Narrower than ViewOpeKeyName: Insert (45) or F1 (112) have a name but are refused here. Every
// code accepted here does have a name, so a new range needs a matching name there.
bool ViewOpeAcceptedKey(int vk) {
    return (vk >= 33 && vk <= 40) || (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) ||
           (vk >= 96 && vk <= 107) || (vk >= 109 && vk <= 111);
}

std::wstring CViewOpeAction::OperationName(int value) const {
    const int i = OperationIndex(value);
    // The index is tested before the cast, because -1 as size_t would read far outside the vector.
    return i < 0 ? std::wstring() : m_operationNames[static_cast<size_t>(i)];
}

std::wstring CViewOpeAction::InputName(int value) const {
    const int i = InputIndex(value);
    return i < 0 ? std::wstring() : m_inputNames[static_cast<size_t>(i)];
}

int CViewOpeAction::OperationIndex(int value) const {
    return IndexOf(m_operations, value);
}

int CViewOpeAction::InputIndex(int value) const {
    return IndexOf(m_inputs, value);
}

// Both vectors grow together; a push to just one would shift every later name against its value.
void CViewOpeAction::AddOperation(std::wstring name, int value) {
    m_operationNames.push_back(std::move(name));
    m_operations.push_back(value);
}

void CViewOpeAction::AddInput(std::wstring name, int value) {
    m_inputNames.push_back(std::move(name));
    m_inputs.push_back(value);
}

void CViewOpeKeyAction::BuildLists() {
    static const int directions[4] = {20108, 20109, 20110, 20111};
    for (int i = 0; i < 4; ++i)
        AddOperation(Pair(20102, directions[i]), i);
    // The second group starts at 10, so direction 2 is value 2 in the first group and 12 in this
    // one.
    for (int i = 0; i < 4; ++i)
        AddOperation(Pair(20103, directions[i]), 10 + i);
    AddOperation(Pair(20104, 20112), 14);
    AddOperation(Pair(20104, 20113), 15);
    AddOperation(ViewOpeTooltipPart(ViewOpeString(32880)), 16);
    AddOperation(Pair(32879, 20569), 17);
    AddOperation(Pair(32879, 20570), 18);
    AddOperation(ViewOpeTooltipPart(ViewOpeString(32968)), 19);
}

void CViewOpeMouseAction::BuildLists() {
    static const int operations[4] = {20102, 20103, 20104, 20105};
    for (int i = 0; i < 4; ++i)
        AddOperation(ViewOpeString(operations[i]), i);
    // These values are bits: MouseRows tests them against the button kind and takes the first
    // input that shares one, so the order of the calls decides the name of a kind with several
    // bits.
    AddInput(ViewOpeString(20111) + ViewOpeString(20241), 1);
    AddInput(ViewOpeString(20239) + ViewOpeString(20241), 2);
    AddInput(ViewOpeString(20109) + ViewOpeString(20241), 4);
    AddInput(ViewOpeString(20240) + ViewOpeString(20102), 8);
}

void CShortcutKeyAction::BuildLists() {
    for (const auto& [command, slot] : MakeShortcutCommandMap()) {
        // A command without a string is left out of the list, so its slot has no name to find.
        if (!simstudiores::HasString(static_cast<uint32_t>(command))) continue;
        AddOperation(ViewOpeTooltipPart(ViewOpeString(command)), slot);
    }
    // The value is the virtual-key code: F4 is 111 + 4 = 115 and F12 is 123.
    static const int keys[8] = {4, 5, 6, 7, 8, 10, 11, 12};
    for (int n : keys)
        AddInput(L"F" + std::to_wstring(n), 111 + n);
}
