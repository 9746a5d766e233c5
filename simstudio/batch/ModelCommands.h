// The kinematic machine model in a batch: load or unload, bind to the first work item, show, check.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCLoadVM : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_switch = 0;
    std::wstring m_path;
};

class CBCSetWorkVM : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_fileFlag = 0;
    std::wstring m_path;
};

class CBCSetStlWorkVM : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::wstring m_path;
};

class CBCShowVM : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

class CBCCollisionCheckVM : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }

protected:
    void Apply() override;
};

} // namespace QXBATCH
