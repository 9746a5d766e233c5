// The named operations and inputs that the binding dialogs offer: view operations bound to keys,
// to mouse buttons, and the run commands bound to function keys; with the key names the binding
// lists show.
#pragma once

#include <string>
#include <vector>

class CViewOpeAction {
public:
    virtual ~CViewOpeAction() = default;
    // Fills the lists; the base has none.
    virtual void BuildLists() {}

    // The name of the operation or input with that value; empty when none has it.
    std::wstring OperationName(int value) const;
    std::wstring InputName(int value) const;
    // Position in the lists of the first entry with that value, -1 for none.
    int OperationIndex(int value) const;
    int InputIndex(int value) const;

    std::vector<std::wstring> m_operationNames;
    std::vector<int> m_operations;
    std::vector<std::wstring> m_inputNames;
    std::vector<int> m_inputs;

protected:
    void AddOperation(std::wstring name, int value);
    void AddInput(std::wstring name, int value);
};

// Key operations 0-3 and 10-19; 4 to 9 are not offered.
class CViewOpeKeyAction : public CViewOpeAction {
public:
    void BuildLists() override;
};

// Mouse operations 0-3 and the button kinds 1, 2, 4 and the wheel (8).
class CViewOpeMouseAction : public CViewOpeAction {
public:
    void BuildLists() override;
};

// The six run commands and the function keys F4-F8 and F10-F12.
class CShortcutKeyAction : public CViewOpeAction {
public:
    void BuildLists() override;
};

// The text of a string id.
std::wstring ViewOpeString(int stringId);
// The tool-tip part of a command string: after the first line break up to the next one; empty
// when the text has no line break.
std::wstring ViewOpeTooltipPart(const std::wstring& text);
// "Ctrl-", "Shift-", "Alt-" for the bits 1, 2 and 4 that are set, in this order.
std::wstring ViewOpeModifierPrefix(int combination);
// The keyboard's name of a virtual-key code (at most 50 characters); empty for a code without one.
std::wstring ViewOpeKeyName(int virtualKey);
// The keys a key binding may take: page and cursor keys, digits, letters and the numeric keypad's
// keys other than the separator.
bool ViewOpeAcceptedKey(int virtualKey);
