#include "simstudio/batch/FlowCommands.h"

#include "simstudio/batch/BatchHost.h"

namespace QXBATCH {

void CBCShowGroup5::Apply() {
    IBatchHost& host = Host();
    std::uint32_t word = host.SimSettingWord(5);
    word = WithBits(word, Bit(), m_switch);
    host.SetSimSettingGroup5(word, Bit());
    host.RedrawViews();
}

void CBCShowSolid::Apply() {
    Host().Send(m_switch ? BatchMessage::kViewSolid : BatchMessage::kViewWire, 0, 0);
}

void CBCShowWire::Apply() {
    Host().Send(m_switch ? BatchMessage::kViewWire : BatchMessage::kViewSolid, 0, 0);
}

int CBCShowToolPath::Parse() {
    SetErrorNumber(kErrBadArguments);
    m_bits = 1;
    if (ArgCount() == 0) return Accept();
    if (BatchWordEquals(Arg(0), L"on"))
        m_bits |= 0x10;
    else if (BatchWordEquals(Arg(0), L"off"))
        m_bits &= ~0x10;
    else
        return Refuse();
    if (ArgCount() >= 2) {
        if (BatchWordEquals(Arg(1), L"on")) m_bits |= 1;
        if (BatchWordEquals(Arg(1), L"off")) m_bits &= ~1;
    }
    return Accept();
}

int CBCShowToolPath::Exec() {
    if (BeginExec()) Host().SetToolPathDisplay((m_bits & 0x10) ? 1 : 0, (m_bits & 1) ? 1 : 0);
    return CBCommand::Exec();
}

void CBCShowToolPath::Reset() {
    CBCommand::Reset();
    m_bits = 1;
}

int CBCPrompt::Parse() {
    m_value = 1;
    return Accept();
}

int CBCPrompt::Exec() {
    Host().guiBatchPrompt(m_value);
    Host().SetBatchPromptMode(m_value);
    return kResultReset;
}

int CBCSafeMonitor::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    const std::wstring& word = Arg(0);
    m_count = 0;
    if (BatchWordEquals(word, L"always")) {
        m_mode = 1;
    } else if (BatchWordEquals(word, L"first")) {
        m_mode = 5;
        m_count = 1;
    } else if (BatchWordEquals(word, L"off")) {
        m_mode = 0;
    } else {
        if (BatchWordEquals(word, L"every"))
            m_mode = 2;
        else if (BatchWordEquals(word, L"point"))
            m_mode = 3;
        else if (BatchWordEquals(word, L"times"))
            m_mode = 4;
        else
            return Refuse();
        // A recording every 0 or -3 moves has no meaning.
        if (ArgCount() < 2 || !ReadBatchLong(Arg(1), m_count) || m_count < 1) return Refuse();
    }
    return Accept();
}

int CBCSafeMonitor::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    BatchState& state = State();
    if (m_mode != 0) {
        state.BatchFlags |= kBatchSafeMonitor;
        state.SafeMonMode = static_cast<std::int32_t>(m_mode);
        state.SafeMonCount = static_cast<std::int32_t>(m_count);
        Batch().WriteLog(L"$  Connected to SafeMon");
    } else {
        state.BatchFlags &= ~static_cast<std::uint32_t>(kBatchSafeMonitor);
        state.SafeMonMode = state.SafeMonCount = 0;
        Batch().WriteLog(L"$  Disconnected from SafeMon");
    }
    return CBCommand::Exec();
}

void CBCSafeMonitor::Reset() {
    CBCommand::Reset();
    m_mode = m_count = 0;
}

int CBCWaitSec::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadBatchLong(Arg(0), m_seconds) || m_seconds < 1 || m_seconds > 300)
        return Refuse();
    return Accept();
}

int CBCWaitSec::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    return kResultJobTimer;
}

void CBCWaitSec::StartJob(std::uintptr_t, int) {
    Host().SetCountdown(m_seconds, BatchMessage::kNextStep);
}

void CBCWaitSec::Reset() {
    CBCommand::Reset();
    m_seconds = 0;
}

int CBCExit::Parse() {
    State().ExitSeen = 1;
    return Accept();
}

int CBCNone::Parse() {
    if (ArgCount() == 0) {
        SetErrorNumber(0);
        return kStateEmpty;
    }
    SetErrorNumber(kErrUnknownCommand);
    return kStateRejected;
}

int CBCVarnelDEBCom::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 3) return Refuse();
    for (std::size_t i = 0; i < 3; ++i) {
        if (Arg(i).empty()) return Refuse();
        m_texts[i] = Arg(i);
    }
    // The kernel keeps 15 characters of each extension.
    State().CustomerFileExtensions = {m_texts[0].substr(0, 15), m_texts[2].substr(0, 15)};
    return Accept();
}

int CBCVarnelDEBCom::Exec() {
    if (RunState() == kStateReady) {
        State().BatchFlags |= kBatchCustomerCom;
        SetDisplayState(kStateRunning);
        Host().guiBatchSetVarnelDEBCom(m_texts[0].c_str(), m_texts[1].c_str(), m_texts[2].c_str());
    }
    return CBCommand::Exec();
}

void CBCVarnelDEBCom::Reset() {
    CBCommand::Reset();
    for (std::wstring& text : m_texts)
        text.clear();
}

} // namespace QXBATCH
