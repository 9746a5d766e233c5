/*
 * Carries out the batch lines that write to the log or have the host put something out: text,
 * date, precision, position, stock properties and the tool report. Parse keeps what a line needs,
 * and Exec does the work only when BeginExec allows it. The Z-height and section commands check
 * their words the same way but end in NotApplicable, while the echo switch changes a bit in the
 * shared batch state.
 */
#include "simstudio/batch/PrintCommands.h"

#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/BatchText.h"

#include "common/QxFormat.h"

namespace QXBATCH {

namespace {

constexpr long kTextLength = 256;

// A format with the program's length format in place of every "%s".
std::wstring WithLengthFormat(std::wstring format, const std::wstring& length) {
    // The result serves as a format itself: with a length format of "%.3f", "$  X%s, Y%s, Z%s"
    // becomes "$  X%.3f, Y%.3f, Z%.3f", which then takes the three coordinates.
    WideReplaceAll(format, L"%s", length);
    return format;
}

} // namespace

int CBCPrint::Parse() {
    // A missing or empty word is no error: m_line stays empty and Exec then logs nothing.
    if (ArgCount() >= 1 && !Arg(0).empty()) m_line = L"$  " + Arg(0);
    return Accept();
}

int CBCPrint::Exec() {
    if (BeginExec() && !m_line.empty()) Batch().WriteLog(m_line);
    return CBCommand::Exec();
}

void CBCPrint::Reset() {
    CBCommand::Reset();
    m_line.clear();
}

int CBCPrintTime::Exec() {
    if (BeginExec()) {
        wchar_t date[kTextLength] = {};
        Host().guiBatchGetDate(date, kTextLength);
        // Set again after the call, so the text ends inside the buffer even if the host filled it
        // to the last character.
        date[kTextLength - 1] = 0;
        Batch().WriteLog(FormatBatchText(L"$  %s", date));
    }
    return CBCommand::Exec();
}

int CBCPrintPrecision::Exec() {
    if (BeginExec()) {
        const std::wstring format = WithLengthFormat(L"$  PRECISION %s", Host().LengthFormat());
        Batch().WriteLog(
            FormatBatchText(format.c_str(), Host().guiBatchGetPrecision()).substr(0, kTextLength - 1));
    }
    return CBCommand::Exec();
}

int CBCPrintPosition::Exec() {
    if (BeginExec()) {
        qxpos position{};
        Host().guiBatchGetCurrPos(&position);
        const std::wstring format = WithLengthFormat(L"$  X%s, Y%s, Z%s", Host().LengthFormat());
        Batch().WriteLog(FormatBatchText(format.c_str(), position.x, position.y, position.z));
    }
    return CBCommand::Exec();
}

int CBCPrintVolume::Exec() {
    if (BeginExec()) Host().guiOutputWorkProperty(3);
    return CBCommand::Exec();
}

int CBCPrintGravity::Exec() {
    if (BeginExec()) Host().guiOutputWorkProperty(4);
    return CBCommand::Exec();
}

int CBCPrintZ::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 2 || !ReadBatchReal(Arg(0), m_x) || !ReadBatchReal(Arg(1), m_y)) return Refuse();
    return Accept();
}

int CBCPrintZ::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    return NotApplicable();
}

void CBCPrintZ::Reset() {
    CBCommand::Reset();
    m_x = m_y = 0;
}

int CBCSectionCommand::Parse() {
    SetErrorNumber(kErrBadArguments);
    const int kind = Kind();
    const bool hasFile = kind == 2 || kind == 3 || kind == 5;
    const bool hasTexts = kind <= 3;
    // Four coordinates are common to all kinds. Kind 4 needs only these; kind 1 adds a count and
    // four texts, 4 + 1 + 4 = 9; kinds 2 and 3 put a path in front, 10; kind 5 has path,
    // coordinates and count, 6.
    const std::size_t least = kind == 4 ? 4 : kind == 5 ? 6 : hasFile ? 10 : 9;
    if (ArgCount() < least) return Refuse();
    m_kind = kind;
    std::size_t next = 0;
    if (hasFile && (!ReadPath(next++, 0, m_output) || !FitsKernelPath(m_output))) return Refuse();
    if (!ReadBatchReal(Arg(next), m_start.x) || !ReadBatchReal(Arg(next + 1), m_start.y) ||
        !ReadBatchReal(Arg(next + 2), m_end.x) || !ReadBatchReal(Arg(next + 3), m_end.y))
        return Refuse();
    next += 4;
    if (kind != 4 && !ReadBatchLong(Arg(next++), m_count)) return Refuse();
    // The least word count checked above covers all four texts, so next cannot run past the last
    // word here.
    if (hasTexts)
        for (std::wstring& text : m_texts)
            text = Arg(next++).substr(0, 255);
    return Accept();
}

int CBCSectionCommand::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    return NotApplicable();
}

void CBCSectionCommand::Reset() {
    CBCommand::Reset();
    m_kind = 0;
    m_start = m_end = qxpos{};
    m_count = 0;
    for (std::wstring& text : m_texts)
        text.clear();
    m_output.clear();
}

int CBCReport::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"clear")) {
        m_mode = 1;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"time")) return Refuse();
    m_mode = 2;
    if (ArgCount() >= 2 && !Arg(1).empty()) {
        // A report file whose folder cannot be made would be lost while the batch says done.
        std::wstring path;
        if (!ReadPath(1, 0, path)) return Refuse();
        m_path = path;
        // The item is looked at only when a path was given; without one, Exec leaves the host's
        // output item alone.
        if (ArgCount() >= 3 && !Arg(2).empty()) m_item = Arg(2);
    }
    return Accept();
}

int CBCReport::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    long written = 0;
    bool csvWritten = false;
    if (m_mode == 1) {
        host.guiClearReport();
    } else {
        // A tool report the kernel could not write is lost; the table for the CSV file is still there.
        if (host.guiToolReport() < 0) written = -1;
        if (!m_item.empty()) host.guiSetOutputItem(m_item.c_str());
        if (!m_path.empty() && !IsReplaceableTarget(m_path)) {
            // The kernel never sees such a target, so the reason is told here.
            Batch().PostBatchMessage(kErrCsvNotWritten, m_path);
            written = -1;
        } else if (!m_path.empty()) {
            // The kernel's message for a report it cannot write names the file it was given: it is
            // given the target, while the former report waits beside it.
            const long csv = WriteMovingAside(m_path.c_str(), [&](const wchar_t* target) {
                const long status = host.guiOutputCSVReport(target);
                // Only a negative status is a failure. A positive one becomes 0, so that the test
                // for nonzero below does not take it for one.
                return status < 0 ? status : 0L;
            });
            // A CSV that was written leaves an earlier -1 from the tool report in place: the file
            // is noted as written, yet the batch still fails.
            if (csv != 0) written = csv;
            csvWritten = csv == 0;
        }
    }
    // Reached in both modes and after a failed write too, so the report is ended before FailBatch
    // is called.
    host.guiTermReport(1);
    if (csvWritten) Batch().NoteWritten(m_path);
    if (written != 0) return FailBatch();
    return CBCommand::Exec();
}

void CBCReport::Reset() {
    CBCommand::Reset();
    m_mode = 0;
    m_path.clear();
    m_item.clear();
}

void CBCEcho::Apply() {
    BatchState& state = State();
    // EchoCommandLine tests this bit on each call, so a change holds for the lines echoed from
    // then on.
    state.BatchFlags = WithBits(state.BatchFlags, kBatchEcho, m_switch);
}

void CBCEcho::Reset() {
    CBOnOffCommand::Reset();
    // Must follow the base Reset, so that echo starts as on whatever value the base leaves in the
    // switch.
    m_switch = 1;
}

} // namespace QXBATCH
