#pragma once

// The window onto the kernel's message list: reading by shown index, counts, show mode, posting
// from the host, the adjustable message levels, the text tables and the jump to a message's block.

#include "nckernel/NcMessage.h"
#include "nckernel/nckernel_export.h"

#include <cstddef>
#include <cstdint>

struct tagGUIMessAttr {
    int32_t number;
    int32_t level;
    int32_t defaultLevel;
    int32_t category;
};

NCKERNEL_API long guiInitErrorMessLanguage(const mlxConstLanguageTag* texts, long textCount,
                                           const mlxConstLanguageTag* infos, long infoCount);
NCKERNEL_API long guiInitMessLanguage(const mlxConstLanguageTag* table, long count);
// The user-interface string table (copied): the texts of positive message numbers.
extern "C" NCKERNEL_API void Language_wingui(const mlxConstLanguageTag* table, long count);

NCKERNEL_API tagMessage* guiGetMessage(long shownIndex);
NCKERNEL_API long guiResetMessage(long keepMask);
NCKERNEL_API long guiGetMessageCount(long kindMask);
NCKERNEL_API long guiGetMessageTotalCount();
NCKERNEL_API long guiSetShowMessMode(long kindMask);
NCKERNEL_API long guiGetErrorCount();
NCKERNEL_API tagMessage* guiGetError();
NCKERNEL_API long guiSetSimErrorDetected(int16_t flag);

NCKERNEL_API long guiSetShowMessCategory(long category);
NCKERNEL_API long guiGetMessageAttrStr(long listedIndex, const wchar_t** text);
NCKERNEL_API long guiGetMessageAttrInfoStr(long listedIndex, const wchar_t** text);
NCKERNEL_API long guiGetVariableMessAttrCount();
NCKERNEL_API long guiGetVariableMessAttr(tagGUIMessAttr* records, long capacity);
NCKERNEL_API void guiSetDefaultMessSetting();
NCKERNEL_API long guiSetMessCurSetting(long number, long level);

NCKERNEL_API long guiSetShowMessPos(long shownIndex);
// Selects the message's block (selector 0: its text position, else its second one).
NCKERNEL_API long guiSetMessageObj(int16_t selector, long shownIndex);
// The selected block in the program text, or null; the pointer is valid until the text changes.
NCKERNEL_API const wchar_t* guiGetMessageObj(long* programIndex);

// Highlights the tool path of the message's block: 1 when a segment was highlighted, else 0.
NCKERNEL_API long guiHighlightMessageToolPath(long shownIndex);
// The tool-path display's highlight of the first segment a block made (1 found, 0 not); until one
// is installed nothing is highlighted.
using ToolPathBlockHighlightFn = long (*)(int32_t blockNumber);
NCKERNEL_API void SetToolPathBlockHighlight(ToolPathBlockHighlightFn highlight);

NCKERNEL_API long guiSetMessageStr(const wchar_t* text);
NCKERNEL_API long guiSetMessageID(long number, long value);
NCKERNEL_API void guiSetMessage(long number, long value, long place, long index, long flags,
                                const wchar_t* text);
NCKERNEL_API void guiGetMessageByErrorNo(long number, wchar_t* buffer, size_t capacity);
NCKERNEL_API long guiDbgSetMessage();

// The alarm log of the customer batch cut: its extensions and no-alarm text switch the log on; a
// cut opens it (flag not 0) next to the NC program and closes it (flag 0).
NCKERNEL_API void guiBatchSetVarnelDEBCom(const wchar_t* logExtension, const wchar_t* noAlarmText,
                                          const wchar_t* commExtension);
NCKERNEL_API void guiBatchCutVarnelDEBCom(long start);

// The message marker the kernel view draws (guiSetShowMessPos).
struct MessageMarker {
    bool on = false;
    double point[3] = {};
    long value = 0;
};
const MessageMarker& GetMessageMarker();
// Switches the marker off (point value 0); the simulation reset does so.
void ClearMessageMarker();
