// The holder-selection edit: a number edit with a browse button that opens the holder and
// attachment selection dialog for its channel and mode. Include only from files built with the
// toolkit.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <optional>

class wxButton;
class wxTextCtrl;

// Runs the selection dialog: the chosen number, none on Cancel. The program installs it (the dialog
// works on the tool lists' kernel calls); until then the browse button chooses nothing.
using HolderSelector =
    std::function<std::optional<long>(wxWindow* parent, long channel, long current, int mode)>;
void SetHolderSelector(HolderSelector selector);

class CToolSelectHolderBrowseEdit : public wxPanel {
public:
    // Modes: 1 the channel's holders, 0x10002 its index heads, 0x20002 its standard attachments.
    static constexpr int kHolders = 1, kIndexHeads = 0x10002, kStdAttachments = 0x20002;

    // The edit takes `editId`, so that the owner finds it by that id.
    CToolSelectHolderBrowseEdit(wxWindow* parent, int editId);

    void SetChannel(long channel) { m_channel = channel; }
    void SetMode(int mode) { m_mode = mode; }
    void EnableBrowseButton(bool enable);
    // Message 11041 to the owner after a choice: the edit's id.
    void SetChosenHandler(std::function<void(int editId)> handler) { m_chosen = std::move(handler); }

    wxTextCtrl* Edit() const { return m_pEdit; }
    wxButton* BrowseButton() const { return m_pBrowse; }
    void OnBrowse();

private:
    wxTextCtrl* m_pEdit = nullptr;
    wxButton* m_pBrowse = nullptr;
    long m_channel = 0;
    int m_mode = kHolders;
    bool m_browseEnabled = false;
    std::function<void(int)> m_chosen;
};
