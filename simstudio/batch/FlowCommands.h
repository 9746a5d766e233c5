// What the views show during a batch, the prompt, safe-monitor recording, waits, the end of the
// batch, lines without a command, and the customer file exchange around CUT.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

// SHOWTOOL and SHOWHOLDER: one switch of simulation-settings group 5.
class CBCShowGroup5 : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
    virtual std::uint32_t Bit() const = 0;
};

class CBCShowTool : public CBCShowGroup5 {
public:
    using CBCShowGroup5::CBCShowGroup5;

protected:
    std::uint32_t Bit() const override { return 2; }
};

class CBCShowHolder : public CBCShowGroup5 {
public:
    using CBCShowGroup5::CBCShowGroup5;

protected:
    std::uint32_t Bit() const override { return 4; }
};

// SHOWSOLID and SHOWWIRE: a pair of opposite view commands of the main window.
class CBCShowSolid : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCShowWire : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCShowToolPath : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_bits = 1; // 0x10 first word, 1 second word
};

class CBCPrompt : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;

private:
    long m_value = 0;
};

class CBCSafeMonitor : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    long m_mode = 0, m_count = 0;
};

class CBCWaitSec : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void StartJob(std::uintptr_t wparam, int flag) override;
    void Reset() override;

private:
    long m_seconds = 0;
};

class CBCExit : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override { return kResultExit; }
};

class CBCNone : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
};

class CBCVarnelDEBCom : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::wstring m_texts[3];
};

} // namespace QXBATCH
