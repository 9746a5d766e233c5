// What the 3-D view windows and their child frames take from the program: the application's words
// that gate the view commands, the main frame's view settings, the key and mouse bindings and the
// application's list of view frames. Toolkit-free, so that the windows' callers need no toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CChildFrame;
class CQxKeyMouseBind;

// The application's view frames by view number, each with its kernel view slot.
template <class Frame> class ViewFrameList {
public:
    struct Entry {
        Frame* frame;
        long viewIndex;
    };
    // Kept in view-number order: a frame goes before the first entry with a higher number.
    void Add(Frame* frame, long viewIndex) {
        auto at = m_entries.begin();
        while (at != m_entries.end() && at->viewIndex <= viewIndex)
            ++at;
        m_entries.insert(at, {frame, viewIndex});
    }
    // Removes the first entry of that slot (later entries move up); false when there is none.
    bool RemoveView(long viewIndex) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->viewIndex != viewIndex) continue;
            m_entries.erase(it);
            return true;
        }
        return false;
    }
    std::size_t Count() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// Bits of the application's running-job word that the views read.
namespace RunningJob {
constexpr std::uint32_t kSingleStep = 0x1;      // a job or a single step runs (commands with a guard wait)
constexpr std::uint32_t kProjectLoad = 0x10000; // a project is being loaded
constexpr std::uint32_t kLockable = 0x20000;    // the view commands lock with the view's lock word
constexpr std::uint32_t kNoPaint = 0x80FF0001;  // the kernel is busy on a worker: no drawing
constexpr std::uint32_t kAnyJob = 0xFFFF0000;
} // namespace RunningJob

// Bits of the application's interaction-mode word that the views read.
namespace InteractionMode {
constexpr std::uint32_t kModal = 0x80000000;
constexpr std::uint32_t kBusy = 0xFFFF0000;
constexpr std::uint32_t kModelLock = 0x400000; // the views lock while the machine model is hidden
constexpr std::uint32_t kPickLock = 0x2000000;
} // namespace InteractionMode

class IViewHost {
public:
    virtual ~IViewHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    // The edition bits (ProductMode::kSolid ...).
    virtual std::uint32_t ProductMode() const = 0;
    // The main frame's view-state word, copied by each view when it is created.
    virtual std::uint32_t ViewStateWord() const = 0;
    // The settings' default display word of a new view.
    virtual std::uint32_t DefaultDisplayWord() const = 0;
    // Degrees of one rotation key step.
    virtual double RotationStep() const = 0;
    virtual bool HasRevolvedStock() const = 0;
    virtual bool HasMachineModel() const = 0;
    // The tool-path pane re-reads the postures' show checks (after a view's display changed).
    virtual void SyncPostureChecks() = 0;
    // The main frame's current work-view command (33213-33217) becomes `command`, and the work-view
    // combo box of the toolbar, when there is one, selects the entry carrying it.
    virtual void SelectWorkViewCommand(int command) = 0;
    // The bindings that get the views' keyboard and mouse messages; null when there are none.
    virtual CQxKeyMouseBind* KeyMouseBindings() = 0;
    // The message pane re-reads the kernel's messages (after the kernel refused something).
    virtual void RefreshMessages() = 0;
    // A message to the main window: posted (queued) or sent (handled before the call returns).
    virtual void PostToMainFrame(std::uint32_t message, std::intptr_t wParam) = 0;
    virtual void SendToMainWindow(std::uint32_t message, std::intptr_t wParam) = 0;
    // The main frame's switch that pairs the kernel's counted redraw permission.
    virtual std::int16_t& KernelRedrawFlag() = 0;
    // The mask of visible views is recomputed (after a view closed).
    virtual void UpdateVisibleViews() = 0;
    virtual ViewFrameList<CChildFrame>& ViewFrames() = 0;
    // True when the program was started with the graphics-dump switch.
    virtual bool GraphicDumpSwitch() const = 0;
    // True while the Ctrl key is held down.
    virtual bool ControlKeyDown() const = 0;
    // The graphics dump of the first view (switching its shading on is part of it).
    virtual void DumpGraphicEnvironment() = 0;
};
