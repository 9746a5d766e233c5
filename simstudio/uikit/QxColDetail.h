// The collision-detail dialog's logic without a window: the values of one collision as the kernel
// gives them, the kernel-drawn preview of the collision and the tool placement the kernel shows
// while the dialog is open. The window (or a test) is the view; the kernel is reached through
// IQxColDetailKernel.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <string>

// The kernel's collision-detail exports and the preview release the dialog calls.
class IQxColDetailKernel {
public:
    virtual ~IQxColDetailKernel() = default;
    virtual long guiGetColDetail(long index, tagGUIPackParams* pack) = 0;
    virtual long guiSetColPreviewData(long index) = 0;
    virtual void guiClearColDetailTool() = 0;
    virtual long guiSetColDetailTool(long index) = 0;
    virtual long guiTermPreview(long view, long kind) = 0;
};

// What the dialog needs from its window and from the application.
class IQxColDetailView {
public:
    virtual ~IQxColDetailView() = default;
    virtual void SetCaption(const std::wstring& text) = 0;
    virtual void SetControlText(int id, const std::wstring& text) = 0;
    // The preview control: its binding flags, its registration with the kernel (0, or -1 on
    // failure), its kernel view (-1 none), the binding object's view operation on it followed by an
    // invalidation, and switching its redrawing off.
    virtual void SetPreviewFlags(std::uint32_t flags) = 0;
    virtual int InitPreview(long kind) = 0;
    virtual int PreviewView() const = 0;
    virtual void RunPreviewViewOperation() = 0;
    virtual void StopPreviewRedraw() = 0;
    // The application's message dialog over the kernel's messages, and the redraw of every view.
    virtual void ShowKernelMessages() = 0;
    virtual void RedrawAllViews() = 0;
};

class CQxColDetail {
public:
    static constexpr int kTemplateId = 648;
    static constexpr int kFirstLabel = 2206, kSecondLabel = 2207;
    static constexpr int kFirstValue = 1007, kSecondValue = 1008, kSummary = 1004;
    static constexpr int kPreviewId = 2208;
    static constexpr long kPreviewKind = 0x10000;
    // The preview's caption bar offers neither rotations nor the view switch.
    static constexpr std::uint32_t kPreviewFlags = (1u << 28) | (1u << 31);

    // `decimals` is the application's length format.
    CQxColDetail(IQxColDetailKernel& kernel, int decimals) : m_kernel(kernel), m_decimals(decimals) {}

    // The window's initialisation for one collision: texts, values, preview and the collision's
    // tool placement in the views.
    void Init(IQxColDetailView& view, long index);
    // OK and Cancel: the preview stops drawing and its kernel view is freed.
    void End(IQxColDetailView& view);
    long Index() const { return m_nIndex; }

    // The three summary lines: the pack's count and its third and fourth length values.
    static std::wstring SummaryText(const tagGUIPackParams& pack);
    // A length in the application's format; a tiny negative value reads as 0.
    static std::wstring LengthText(double value, int decimals);

private:
    IQxColDetailKernel& m_kernel;
    int m_decimals;
    long m_nIndex = -1;
};
