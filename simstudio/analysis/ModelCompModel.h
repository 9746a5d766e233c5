// The model comparison dialog of the SOLID and TURN editions without its windows: design model and
// two tolerances, the comparison and work-model jobs with their own progress bar, and the compared
// stock saved as a work file and loaded back.
#pragma once

#include "simstudio/analysis/ModelCompCalls.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <optional>
#include <string>

namespace model_comp_st {
inline constexpr int kPath = 1022, kBrowse = 1475, kBuild = 1476, kTol1 = 1023, kTol2 = 1024;
inline constexpr int kLimit1 = 1004, kLimit2 = 1005;
inline constexpr int kRefPoint[3] = {1842, 1843, 1844};
inline constexpr int kRefLabels[3] = {1094, 1095, 1096};
inline constexpr int kRefPick = 2110, kProgress = 2210, kOk = 1, kCancel = 2;
inline constexpr std::uint32_t kModeBit = 0x800000;
inline constexpr std::uint32_t kWorkModelJob = 0x1000;
inline constexpr std::uint32_t kInvalidInput = 40064, kLimitFormat = 20059;
} // namespace model_comp_st

class ModelCompView : public ModelCompJobView {
public:
    virtual void SetReadOnly(int id, bool readOnly) = 0;
    // A file dialog of a file kind, open or save, starting at `start`; with `storeInKernel` the
    // kernel's path store keeps the choice. None when cancelled.
    virtual std::optional<std::wstring> ChooseFile(int kind, bool open, const std::wstring& start,
                                                   bool storeInKernel) = 0;
    // The frame's comparison job, and its work-model job, with this dialog as owner.
    virtual bool StartComparison() = 0;
    virtual bool StartWorkModel(const std::wstring& source, const std::wstring& output) = 0;
    // An add-in that saves the work file: the path it chose instead, none when no add-in saves it.
    virtual std::optional<std::wstring> SaveByAddIn(const std::wstring& /*path*/) { return std::nullopt; }
    // The loaded-files pane's work-file entry again.
    virtual void RefreshWorkFileEntry() = 0;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual bool BatchMode() const = 0;
};

class ModelCompModel {
public:
    // `solid`: the SOLID edition (else TURN).
    ModelCompModel(ModelCompCalls& kernel, ModelCompView& view, bool solid, int decimals);
    void Init();
    void Browse();
    // OK: false when nothing started.
    bool Start();
    void BuildWorkModel();
    void JobStartStop(bool started);
    void JobProgress(int percent);
    void Timer(int id);
    void JobFinished(std::uint32_t word, long result);
    void ReferencePicked(const std::optional<ModelCompPoint>& point);
    void ValueCommitted(int id);
    void Cancel();
    void Destroyed();

    bool Running() const { return m_running != 0; }
    double Limit1() const { return m_limit1; }
    double Limit2() const { return m_limit2; }
    const std::wstring& LastWorkModelPath() const { return m_lastWorkModel; }

private:
    // The reference point (and with `withPath` the design model) to the kernel.
    long SendReference(bool withPath);
    std::wstring Fixed(double v, int decimals) const;

    ModelCompCalls& m_kernel;
    ModelCompView& m_view;
    bool m_solid;
    int m_decimals;
    std::int16_t m_running = 0;
    double m_limit1 = 0, m_limit2 = 0;
    std::wstring m_lastWorkModel;
};
