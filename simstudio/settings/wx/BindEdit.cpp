#include "simstudio/settings/wx/BindEdit.h"

#include "simstudio/settings/ViewOpeAction.h"

namespace {

// Toolkit key codes and the virtual-key codes they stand for; the first row of a code wins when
// going back from the code.
struct KeyCodePair {
    int key;
    unsigned vk;
};
constexpr KeyCodePair kKeys[] = {
    {WXK_BACK, 0x08},
    {WXK_TAB, 0x09},
    {WXK_RETURN, 0x0D},
    {WXK_NUMPAD_ENTER, 0x0D},
    {WXK_SHIFT, 0x10},
    {WXK_CONTROL, 0x11},
    {WXK_ALT, 0x12},
    {WXK_ESCAPE, 0x1B},
    {WXK_SPACE, 0x20},
    {WXK_PAGEUP, 0x21},
    {WXK_PAGEDOWN, 0x22},
    {WXK_END, 0x23},
    {WXK_HOME, 0x24},
    {WXK_LEFT, 0x25},
    {WXK_UP, 0x26},
    {WXK_RIGHT, 0x27},
    {WXK_DOWN, 0x28},
    {WXK_INSERT, 0x2D},
    {WXK_DELETE, 0x2E},
    {WXK_NUMPAD_MULTIPLY, 0x6A},
    {WXK_NUMPAD_ADD, 0x6B},
    {WXK_NUMPAD_SUBTRACT, 0x6D},
    {WXK_NUMPAD_DECIMAL, 0x6E},
    {WXK_NUMPAD_DIVIDE, 0x6F},
    {WXK_NUMPAD_LEFT, 0x25},
    {WXK_NUMPAD_UP, 0x26},
    {WXK_NUMPAD_RIGHT, 0x27},
    {WXK_NUMPAD_DOWN, 0x28},
    {WXK_NUMPAD_PAGEUP, 0x21},
    {WXK_NUMPAD_PAGEDOWN, 0x22},
    {WXK_NUMPAD_HOME, 0x24},
    {WXK_NUMPAD_END, 0x23},
    {'+', 0xBB},
    {'=', 0xBB},
    {',', 0xBC},
    {'-', 0xBD},
    {'.', 0xBE},
    {'/', 0xBF},
};

} // namespace

unsigned BindVirtualKeyOf(int keyCode) {
    if (keyCode >= 'a' && keyCode <= 'z') return static_cast<unsigned>(keyCode - 'a' + 'A');
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return static_cast<unsigned>(keyCode);
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24) return static_cast<unsigned>(0x70 + keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return static_cast<unsigned>(0x60 + keyCode - WXK_NUMPAD0);
    for (const KeyCodePair& p : kKeys)
        if (p.key == keyCode) return p.vk;
    return 0;
}

int BindKeyCodeOf(unsigned virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<int>(virtualKey);
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return WXK_F1 + static_cast<int>(virtualKey - 0x70);
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return WXK_NUMPAD0 + static_cast<int>(virtualKey - 0x60);
    for (const KeyCodePair& p : kKeys)
        if (p.vk == virtualKey) return p.key;
    return 0;
}

std::vector<wxAcceleratorEntry> BindAcceleratorEntries(std::span<const simstudiores::AccelRecord> records) {
    std::vector<wxAcceleratorEntry> entries;
    for (const simstudiores::AccelRecord& r : records) {
        const int key = BindKeyCodeOf(r.key);
        if (key == 0) continue;
        int flags = wxACCEL_NORMAL;
        if (r.fVirt & simstudiores::kAccelControl) flags |= wxACCEL_CTRL;
        if (r.fVirt & simstudiores::kAccelShift) flags |= wxACCEL_SHIFT;
        if (r.fVirt & simstudiores::kAccelAlt) flags |= wxACCEL_ALT;
        entries.emplace_back(flags, key, r.cmd);
    }
    return entries;
}

CBindEdit::CBindEdit(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS) {
    Bind(wxEVT_KEY_DOWN, &CBindEdit::OnKeyDown, this);
    // Characters never reach the text: the field shows key names only.
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
}

void CBindEdit::TakeKey(int virtualKey) {
    if (ViewOpeAcceptedKey(virtualKey)) {
        m_nKey = virtualKey;
        ChangeValue(ViewOpeKeyName(virtualKey));
    } else {
        Clear();
    }
}

void CBindEdit::Clear() {
    m_nKey = 0;
    ChangeValue(wxString());
}

void CBindEdit::OnKeyDown(wxKeyEvent& event) {
    // Modifiers alone are chosen with the check boxes; Tab still moves the focus.
    const int code = event.GetKeyCode();
    if (code == WXK_SHIFT || code == WXK_CONTROL || code == WXK_ALT) return;
    if (code == WXK_TAB) {
        event.Skip();
        return;
    }
    TakeKey(static_cast<int>(BindVirtualKeyOf(code)));
}
