// Checks and measurements of the machined stock: thickness check, model comparison, cut volume,
// the CUT_COMP switch and the holder size.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCEnthick : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void StartJob(std::uintptr_t wparam, int flag) override;
    void Reset() override;

private:
    std::int16_t m_fromKernel = 0;
    double m_thickness = 0;
};

class CBCModelComp : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void StartJob(std::uintptr_t wparam, int flag) override;
    void Reset() override;

protected:
    // first: index of the design file; before it (EX form) the stock number.
    int ParseComparison(std::size_t first, bool acceptPending);
    long m_target = 0;
    double m_tolerance[2] = {};
    std::int16_t m_given = 0; // 1 tolerance 1, 2 tolerance 2
    qxpos m_point{};
    std::int16_t m_pointFlag = 0;
    std::wstring m_path;
};

class CBCModelCompEx : public CBCModelComp {
public:
    using CBCModelComp::CBCModelComp;
    int Parse() override;
};

class CBCCutVolume : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override;
};

class CBCCutComp : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCHolderSize : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    double m_size = 0, m_second = 0;
};

} // namespace QXBATCH
