#pragma once

// Start and stop of the kernel library, the start-up parameter fields, the debug and temporary
// settings, and the small exports the host calls around start and stop.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {
class INotificationSink;
}

// Takes the command-line fields (a copy) and fills the environment record: 0, -9993 or -9994.
NCKERNEL_API long guiInitParamFields(tagGUIPackParams pack);
// flags bit 0: normal start; else bit 1: start for the machine-model manager. 0, or -1.
NCKERNEL_API long guiInitDll(long flags);
NCKERNEL_API void guiTermDll();
// Start and stop for the machine-model manager: the Kiv edition, guiInitDll(2), the program store
// and text buffer, a log file named by the date and time in the data folder (an old one of that name
// is removed; a failure throws std::filesystem::filesystem_error), load number 10, the gradient
// background (black, blue to black) and the stroke-compatibility report.
NCKERNEL_API void guiStartOstrel();
NCKERNEL_API void guiEndOstrel();
// The frame that receives 1524-1534; null drops them. Callable from any thread.
NCKERNEL_API void guiSetFrameHwnd(platform::INotificationSink* frame);
NCKERNEL_API void guiSetRunNo(long runNumber);
NCKERNEL_API void guiSetLsStackSize(long n);
NCKERNEL_API long guiGetMajorVersion();

NCKERNEL_API void guiSetDebugSetting(tagGUIPackParams& pack);
NCKERNEL_API void guiGetDebugSetting(tagGUIPackParams& pack);
NCKERNEL_API void guiSetTempEnvSetting(tagGUIPackParams& pack);
NCKERNEL_API void guiGetTempEnvSetting(tagGUIPackParams& pack);

// Bounded copy (count ignored) and append; 0, 80 (STRUNCATE) when cut, 22 (EINVAL) or 34 (ERANGE).
NCKERNEL_API int unisncpy_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count);
NCKERNEL_API int inusncpy_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count);
NCKERNEL_API int unisncat_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count);
NCKERNEL_API int inusncat_s(wchar_t* dst, size_t dstChars, const wchar_t* src, size_t count);
NCKERNEL_API wchar_t _uniconv(wchar_t c);
NCKERNEL_API wchar_t _inuconv(wchar_t c);

// Parameter fields read back, line colours.
NCKERNEL_API long guiGetParamFieldU(long field);
NCKERNEL_API long guiGetParamFieldC(long field, wchar_t* buffer);
NCKERNEL_API long guiGetLineColorMode();
NCKERNEL_API void guiSetLineColorMode(long bits);
NCKERNEL_API long guiGetLineColorModePrj();
NCKERNEL_API void guiSetLineColorModePrj(long mode);
// Redraws the tool path of every channel in the current line colours from the motion file.
NCKERNEL_API void guiUpdateLineColor();
// Class bounds of the feed (F) and second-value (L) line colours: dValue[0..3]; the getters add the
// feed extremes (dValue[4], [5]) or the L data value (dValue[4]). Colours as COLORREF values: six
// for F (entry 0, then the five classes), seven for L (entry 2 first).
NCKERNEL_API void guiGetDistributionF(tagGUIPackParams* pack);
NCKERNEL_API void guiSetDistributionF(tagGUIPackParams* pack);
NCKERNEL_API void guiGetDistributionColorF(uint32_t* colours);
NCKERNEL_API long guiCheckDistributionF();
NCKERNEL_API void guiGetDistributionL(tagGUIPackParams* pack);
NCKERNEL_API void guiSetDistributionL(tagGUIPackParams* pack);
NCKERNEL_API void guiGetDistributionColorL(uint32_t* colours);
NCKERNEL_API long guiCheckDistributionL();
// Applies the model memory size and the work thickness handed over at start once a project is
// loaded; each is used once.
NCKERNEL_API void guiSetParamFieldsAfterLoadPrj();

// The stop request of a continuous run and the flag the run sets when it stopped at it.
NCKERNEL_API std::atomic<int16_t>* guiGetGuiStop();
NCKERNEL_API void guiSetGuiStop(int16_t value);
NCKERNEL_API int16_t guiGetGuiStopFlag();
NCKERNEL_API void guiSetGuiStopFlag(int16_t value);
// 1 when the last continuous run ended at a program stop (M00, or M01 with the optional stop on)
// before the end of the main program, so that running on goes on after it; 0 otherwise.
NCKERNEL_API int16_t guiGetProgramStopFlag();
