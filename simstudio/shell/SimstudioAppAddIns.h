// The application's side of the add-in manager: its boxes, words and the kernel calls of an add-in's
// save dialogue.
#pragma once

#include "simstudio/shell/QxAddInManager.h"

#include <functional>

class AppAddInHost : public IAddInHost {
public:
    struct Hooks {
        std::function<void(const std::wstring&)> warn;
        std::function<std::uint32_t()> runningJobWord;
        std::uint32_t productMode = 0;
        std::wstring edition;
    };
    explicit AppAddInHost(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void ShowWarning(std::uint32_t stringId) override;
    void ShowWarningText(const std::wstring& text) override;
    std::uint32_t RunningJobWord() const override;
    std::uint32_t ProductMode() const override { return m_hooks.productMode; }
    std::wstring EditionName() const override { return m_hooks.edition; }
    bool GetWorkPositions(long workId, qxpos& first, qxpos& second) override;
    bool GetCurrentWorkCoord(double values[9]) override;
    long WorkEdit(int step, long workId, const qxpos& point, const qxpos& second) override;

private:
    Hooks m_hooks;
};

// The program's own add-in folder: "addins" beside the program file.
std::wstring ProgramAddInFolder();
