#pragma once

// The kernel's list of NC messages and alarms: posting, numbering, stamping, the message log and
// the display queue. The kernel's state lock serialises every call.

#include "nckernel/NcMessage.h"
#include "nckernel/nctext/NcMessageFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Posts a message. code < 0: a definition code whose error text is the format; code 0: the first
// argument is the text; code > 0: a string id whose text is the format. Returns the serial number
// (1 or more) of the stored message, 0 when switched off, suppressed or only logged, -1 on failure.
long PostNcMessageArgs(long code, long related, long origin, long flags, const NcMessageArg* args,
                       size_t count);

template <class... Args>
long PostNcMessage(long code, long related, long origin, long flags, const Args&... args) {
    const NcMessageArg list[] = {NcMessageArg(args)..., NcMessageArg()};
    return PostNcMessageArgs(code, related, origin, flags, list, sizeof...(Args));
}

// Saves origin and the offending word as the cause of the next message, then empties the word.
void SetMessageOrigin(long origin);
// The offending word that the next message attaches (cut to 511 characters).
void SetMessageWordText(const std::wstring& word);
// Copies the word at a program text position (up to its block end) into the offending word.
void SetMessageWord(int64_t position);
// The same, appended to the offending word (which stays within 511 characters).
void AppendMessageWord(int64_t position);
// The offending word the next message will attach.
const std::wstring& GetMessageWordText();
// The additional information the batch alarm log writes beside every alarm (cut to 511 characters);
// posting leaves it in place until it is set again.
void SetMessageAdditionalText(const std::wstring& text);
const std::wstring& GetMessageAdditionalText();

// Library start and end.
long InitMessageList();
long FreeMessageList();
bool HasMessageList();

// Keeps the messages whose kind bit is in mask, renumbers them; mask 0 empties the list.
void ClearMessageList(uint32_t mask);
long GrowMessagePool();
size_t GetMessagePoolBlockCount();

NcMessageNode* FindMessageByNumber(long displayNumber);
NcMessageNode* FindMessageBySerial(long serial);
NcMessageNode* GetLastPostedMessage();
long SetMessagePosition(long serial, const double* position, long value);

// Show mask: kind k is bit 1 << k. Replacing it renumbers the display numbers.
void SetMessageShowMask(uint32_t mask);
uint32_t GetMessageShowMask();
long GetMessageCount(uint32_t kindMask);
long GetMessageTotalCount();

// Display queue.
long QueueMessageForDisplay(NcMessageNode* node);
long ClearMessageQueue();
NcMessageNode* PopDisplayMessage();
long GetDisplayQueueCount();
void SetSimErrorDetected(bool flag);

// The last text posted with flag 128; taking it clears it.
const wchar_t* TakeLastFlaggedMessageText();

std::wstring FormatMessageArrow(const std::wstring& text);

// The user-interface string table: a private copy sorted by id, replacing the previous one.
void SetMessLanguageTable(const mlxConstLanguageTag* table, long count);
// The error tables (kept by pointer) also index each definition's texts.
void SetErrorMessLanguageTables(const mlxConstLanguageTag* errors, long errorCount,
                                const mlxConstLanguageTag* infos, long infoCount);
// At the kernel's stop: forgets the borrowed error tables and the string table, and puts the
// definitions back as built in. The caller's tables need not outlive the kernel.
void ReleaseMessageLanguageTables();
// Text of a string id: "unknown" for an id the table lacks, empty for an entry without a text.
std::wstring LoadResString(long id);

// Log outputs: the message log, the batch communication log and the macro-debugger part trace.
void SetLogFileName(const std::wstring& path);
const std::wstring& MessageLogFileName();
void SetCommLogFileName(const std::wstring& path);
void CloseMessageLogs();
void LogMessageLine(const std::wstring& text, const std::wstring& word, const std::wstring& context);
