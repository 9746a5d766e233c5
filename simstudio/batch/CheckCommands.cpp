#include "simstudio/batch/CheckCommands.h"

#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/BatchText.h"

namespace QXBATCH {

namespace {

constexpr std::uint32_t kCollisionCheck = 0x40;
constexpr std::uint32_t kCollisionCheckOn = 0x2;
constexpr std::uint32_t kCollisionCheckForced = 0x80;
constexpr std::uint32_t kCollisionCheckJig = 0x2000000;
// The kernel's answer when no hole check has run.
constexpr long kNoHoleList = -9999;
constexpr std::uint32_t kNoHoleListText = 36103;

} // namespace

void CBCCollisionCheck::Apply() {
    IBatchHost& host = Host();
    std::uint32_t word = host.SimSettingWord(1);
    word = WithBits(word, kCollisionCheck, m_switch);
    if (word & kCollisionCheck)
        word |= kCollisionCheckOn;
    else if (word & kCollisionCheckForced)
        word |= kCollisionCheck | kCollisionCheckOn; // the check stays on while it is forced
    host.SetSimSettingGroup1(word, kCollisionCheck | kCollisionCheckOn);
}

void CBCCollisionCheckJig::Apply() {
    IBatchHost& host = Host();
    std::uint32_t word = host.SimSettingWord(1);
    word = WithBits(word, kCollisionCheckJig, m_switch);
    host.SetSimSettingGroup1(word, kCollisionCheckJig);
}

void CBCUncutWork::Apply() {
    Host().guiSetCutterCheck(m_switch);
}

void CBCOpSkip::Apply() {
    Host().SetOptionalSkipSwitch(m_switch);
    Host().guiSetOpSkip(0, m_switch);
}

void CBCOpStop::Apply() {
    Host().SetOptionalStopSwitch(m_switch);
    Host().guiSetOpStop(m_switch);
}

int CBCHoleCheck::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"on")) {
        m_mode = 1;
        return Accept();
    }
    if (BatchWordEquals(Arg(0), L"off")) {
        m_mode = 0;
        return Accept();
    }
    if (BatchWordEquals(Arg(0), L"report") && ArgCount() >= 2 && ReadPath(1, 0, m_path)) {
        m_mode = 2;
        return Accept();
    }
    return Refuse();
}

int CBCHoleCheck::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    if (m_mode == 2) {
        // The kernel replaces whatever the path names; a file marked read-only, a pipe or a device
        // is left alone, as for the other reports, and the reason told here.
        if (!IsReplaceableTarget(m_path)) {
            Batch().PostBatchMessage(kErrCsvNotWritten, m_path);
            return FailBatch();
        }
        // Without a hole list the kernel's writer would report a CSV file it could not write, for a
        // cause that is not this one: the line says why there is nothing to report.
        long holes = 0;
        if (Host().guiGetHoleCount(0, &holes) < 0) {
            Batch().WriteLog(L"$  " + BatchText(kNoHoleListText));
            return NotApplicable();
        }
        const long written = Host().guiBatchHoleCheckReport(m_path.c_str());
        // Without a hole list there is nothing to report; a report that could not be written is lost.
        if (written == kNoHoleList) return NotApplicable();
        if (written < 0) return FailBatch();
        Batch().NoteWritten(m_path);
    } else {
        Host().guiSetHoleCheck(m_mode);
        Batch().EchoOnOff(Code(), m_mode);
    }
    return CBCommand::Exec();
}

void CBCHoleCheck::Reset() {
    CBCommand::Reset();
    m_mode = 0;
    m_path.clear();
}

int CBCFinenessSlider::Parse() {
    SetErrorNumber(kErrBadArguments);
    long step = 0;
    if (ArgCount() < 1 || !ReadBatchLong(Arg(0), step)) return Refuse();
    m_position = Host().guiBatchGetFinenessSlider(step);
    return Accept();
}

// The kernel stores the value in the work items and builds nothing: the stock takes it at a rebuild.
// The next CUT saves the stock as it stands and loads it back after its program's reset, so without
// a reset here the value would never reach the stock.
int CBCFinenessSlider::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    Host().guiBatchSetFinenessSlider(m_position);
    return kResultReset;
}

void CBCFinenessSlider::Reset() {
    CBCommand::Reset();
    m_position = 0;
}

int CBCPrecision::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadBatchReal(Arg(0), m_precision) || !(m_precision > 0)) return Refuse();
    return Accept();
}

// As the fineness: the reset builds the stock with it.
int CBCPrecision::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    Host().guiBatchSetPrecision(m_precision);
    return kResultReset;
}

void CBCPrecision::Reset() {
    CBCommand::Reset();
    m_precision = 0;
}

} // namespace QXBATCH
