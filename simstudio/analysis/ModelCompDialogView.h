// What the comparison, measurement, thickness, section and solid display dialogs need of their
// windows and of the program, addressed by control id, so that their logic runs without the toolkit.
#pragma once

#include <cstdint>
#include <string>

// Icons of the message boxes.
enum class ModelCompBoxIcon { kError, kInformation };

class ModelCompDialogView {
public:
    virtual ~ModelCompDialogView() = default;
    virtual std::wstring GetText(int id) const = 0;
    virtual void SetText(int id, const std::wstring& text) = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    // The kernel's message list (the application's message dialog).
    virtual void ShowMessageDialog() = 0;
    virtual void MessageBox(const std::wstring& text, ModelCompBoxIcon icon) = 0;
    virtual void RedrawViews() = 0;
    // The message pane re-reads the kernel's messages (nothing when there is none).
    virtual void RefreshMessagePane() {}
};

// The application's number format: "%.<decimals>lf", no negative zero.
std::wstring ModelCompNumberText(double value, int decimals);
// The same with the fraction's trailing zeros removed, keeping one digit after the point.
std::wstring ModelCompTrimmedText(double value, int decimals);
// The C library's text-to-double and text-to-long conversions: text that is no number reads as 0.
double ModelCompTextToDouble(const std::wstring& text);
long ModelCompTextToLong(const std::wstring& text);

// A dialog that shows the frame's job with its own progress bar and ends itself.
class ModelCompJobView : public ModelCompDialogView {
public:
    virtual void ShowProgress(bool show) = 0;
    // Range 0..100; the bar wraps at its end when stepped.
    virtual void SetProgress(int position) = 0;
    virtual void SetProgressStep(int step) = 0;
    virtual void StepProgress() = 0;
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void StopTimer(int id) = 0;
    // The window menu's Close entry.
    virtual void EnableCloseCommand(bool enable) = 0;
    // Ends a modal run (or destroys a modeless window) with OK (true) or Cancel.
    virtual void EndDialog(bool ok) = 0;
};
