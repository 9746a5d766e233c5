// Machine definition, tool set, the tool shown during CUT, and saving the stock to a file.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCLoadMachine : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

protected:
    std::wstring m_path;
};

class CBCLoadToolset : public CBCLoadMachine {
public:
    using CBCLoadMachine::CBCLoadMachine;
    int Parse() override;
    int Exec() override;
};

class CBCSetTool : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    long m_tool = 0;
    long m_colour = -1;
    std::int16_t m_colourFlag = 0;
};

class CBCSaveWork : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override { return ParseSave(0, 0); }
    int Exec() override;
    void Reset() override;
    const std::wstring& Path() const { return m_path; }

protected:
    int ParseSave(std::size_t first, long limit);
    long m_work = 0;
    std::wstring m_path;
};

class CBCSaveWorkEx : public CBCSaveWork {
public:
    using CBCSaveWork::CBCSaveWork;
    int Parse() override { return ParseSave(1, 8); }
};

} // namespace QXBATCH
