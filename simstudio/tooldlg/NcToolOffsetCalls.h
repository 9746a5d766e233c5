// The offset dialogs' kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolOffsetModel.h"

// Stateless, so positions and data stay with the kernel between calls. An entry is addressed by
// channel, a kind or mode, and number; there is no parameter through which a caller could give a
// name.
class NcToolOffsetCalls : public ToolOffsetCalls {
public:
    long guiExistToollist(long channel, long kind, long number) override;
    long guiAddToollist(long channel, long kind, long number) override;
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    long guiSetNextToolItem(long channel, long mode, long number) override;
    void guiSetMinToolDia() override;
    long guiGetMaxOffset() override;
};
