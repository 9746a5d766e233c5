#include "simstudio/nceditor/NcSourceQuery.h"

#include "nckernel/GuiGraph.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiWorkRecorder.h"
#include "nckernel/MacroDebugRecords.h"

const std::array<NcSourceRow, 8>& NcSourceRows() {
    static const std::array<NcSourceRow, 8> rows = {{
        {0x1, &guiGetPickedObj},
        {0x2, &guiGetMessageObj},
        {0x10, &guiGetGraphObj},
        {0x20, &guiGetMacroStackObj},
        {0x40, &guiGetHoleObj},
        {0x80, &guiGetWorkRecorderLoadedObj},
        {0x100, &guiGetHoleCompareObj},
        {0x200, &guiGetMacroRecorderObj},
    }};
    return rows;
}

NcSourceQuery NcSourceQueryOf(unsigned flags) {
    for (const NcSourceRow& row : NcSourceRows())
        if (flags & row.mask) return row.query;
    return nullptr;
}
