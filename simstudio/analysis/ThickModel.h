// The thickness check dialog without its windows: the proposed work file, the check of the input,
// the job's running and ended states with the progress bar, cancellation and the job's result.
#pragma once

#include "simstudio/analysis/ModelCompDialogView.h"
#include "simstudio/analysis/ThickCalls.h"

#include <optional>
#include <string>

namespace thick {
inline constexpr int kThickness = 1022, kPath = 1023, kBrowse = 1475, kProgress = 2210;
inline constexpr int kOk = 1, kCancel = 2;
inline constexpr long kWorkFileKind = 4;
inline constexpr std::uint32_t kInvalidInput = 40064;
} // namespace thick

class ThickView : public ModelCompJobView {
public:
    // The save dialog of work files starting with `name`; none when cancelled.
    virtual std::optional<std::wstring> ChooseWorkFile(const std::wstring& name) = 0;
    // The frame's thickness job with this dialog as owner; false when none started.
    virtual bool StartThickCheck(double thickness, const std::wstring& path) = 0;
    // The loaded-files pane re-adds its work-file entry and recounts, drawn once.
    virtual void RefreshWorkFileEntry() = 0;
};

// The work file proposed for a current work file: "Thick@.wrk" beside the standard stock's
// placeholder, else "@" between stem and extension.
std::wstring ThickProposedPath(const std::wstring& current, bool standardStock);

class ThickModel {
public:
    ThickModel(ThickCalls& kernel, ThickView& view, int decimals);
    void Init();
    void Browse();
    // OK: true when the job was asked to start.
    bool Start();
    void JobStartStop(bool started);
    void JobProgress(int percent);
    void Timer(int id);
    void JobFinished(long result);
    void Cancel();

    bool Running() const { return m_running != 0; }
    bool Cancellable() const { return m_cancellable != 0; }

private:
    ThickCalls& m_kernel;
    ThickView& m_view;
    int m_decimals;
    std::int16_t m_running = 0;
    std::int16_t m_cancellable = 0;
    bool m_selfProgress = false;
    bool m_cancelDisabled = false;
};
