// Checks and run switches for the following CUT commands, and the fineness of the stock model.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

// Switching off has no effect while bit 0x80 is set in the setting word: Apply then turns 0x40 and
// 0x2 on again.
class CBCCollisionCheck : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

// Passes only its own bit as the mask and, unlike the plain check, has no forced state.
class CBCCollisionCheckJig : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCUncutWork : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

// Apply sets the host's switch and the gui one together, so both hold the same value.
class CBCOpSkip : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCOpStop : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

// On and off only set a switch, while report writes its file during Exec and needs a path as
// second argument.
class CBCHoleCheck : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_mode = 0; // 0 off, 1 on, 2 report
    std::wstring m_path;
};

class CBCFinenessSlider : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    long m_position = 0;
};

// Parse refuses zero, negative values and NaN, as none of them is greater than 0.
class CBCPrecision : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    double m_precision = 0;
};

} // namespace QXBATCH
