// The turning tool dialog's windows as recording controls: caption, messages, illustrations, the
// notify window and the dialog's end.
#pragma once

#include "simstudio/tooldlg/ToolLoadPages.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "ToolMillFakes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace turnfake {

using millfake::FakeControls;
using millfake::FakeControlsView;

// A page's host that hands its messages to a function (the owner dialog's handling) and records them.
class ForwardingPageHost : public millfake::FakePageHost {
public:
    // May stay empty, in which case messages are recorded and go no further.
    std::function<void(int, long, long)> toOwner;
    void SendToOwner(int message, long wParam, long lParam) override {
        // Recorded before forwarding, so the record already holds this message if the handler
        // sends another one.
        FakePageHost::SendToOwner(message, wParam, lParam);
        if (toOwner) toOwner(message, wParam, lParam);
    }
};

class FakeTurnView : public FakeControlsView<ToolTurnView> {
public:
    std::wstring caption;
    struct Message {
        int control;
        std::wstring text;
        ToolMessageKind kind;
    };
    std::vector<Message> messages;
    // MessageAt returns this for each message kind; false plays a user who refuses, for example,
    // to overwrite an existing number.
    bool answerYes = true;
    // The last image per control id. Reading an id that was not set through operator[] yields 0,
    // which is also a real image number.
    std::map<int, int> images;
    int noseIcon = -1;
    std::vector<std::pair<long, long>> notified;
    std::vector<int> ended;

    void SetCaption(const std::wstring& t) override { caption = t; }
    bool MessageAt(int control, const std::wstring& text, ToolMessageKind kind, int) override {
        messages.push_back({control, text, kind});
        return answerYes;
    }
    // The report page's tab text and the usage figures it was given.
    std::vector<std::uint32_t> reportTabs;
    // Null until a report page is created. It holds a copy of the figures, so a test can check
    // them after the caller's pack is gone.
    std::unique_ptr<tagGUIPackParams> usage;
    bool CreateReportPage(std::uint32_t tab, const tagGUIPackParams& figures) override {
        reportTabs.push_back(tab);
        usage = std::make_unique<tagGUIPackParams>(figures);
        return true;
    }
    ToolCutModel* CreateCutPage(std::uint32_t) override { return nullptr; }
    // The load pages, on controls of their own, when `pageKernel` is given; their tab texts.
    ToolMillCalls* pageKernel = nullptr;
    int pageDecimals = 3;
    std::vector<std::wstring> loadTabs;
    // Declared before the page models built on these controls, so the models are destroyed first.
    FakeControls loadControls, loadOptControls;
    ForwardingPageHost pageHost;
    std::unique_ptr<ToolLoadModel> load;
    std::unique_ptr<ToolLoadOptModel> loadOpt;
    // Without a kernel the dialog gets no page and no tab text is recorded. A second call replaces
    // the model, which ends the life of the pointer returned before; the optional page below works
    // the same way.
    ToolLoadModel* CreateLoadPage(const std::wstring& tab) override {
        if (pageKernel == nullptr) return nullptr;
        loadTabs.push_back(tab);
        load = std::make_unique<ToolLoadModel>(loadControls, *pageKernel, pageHost, pageDecimals);
        // The page is initialised here, before the dialog receives the pointer.
        load->Init();
        return load.get();
    }
    ToolLoadOptModel* CreateLoadOptPage(const std::wstring& tab) override {
        if (pageKernel == nullptr) return nullptr;
        loadTabs.push_back(tab);
        loadOpt = std::make_unique<ToolLoadOptModel>(loadOptControls, *pageKernel, pageHost, pageDecimals);
        loadOpt->Init();
        return loadOpt.get();
    }
    void ShowTabPage(int) override {}
    bool InitPreview() override { return true; }
    int PreviewView() const override { return 6; }
    void RedrawPreview() override {}
    // Twenty black entries, enough for the small colour indices used by the tests.
    std::vector<std::uint32_t> CutColours() override { return std::vector<std::uint32_t>(20, 0); }
    void SelectColour(int index) override { colour = index; }
    int ColourIndex() const override { return colour; }
    void ShowImage(int id, int image) override { images[id] = image; }
    void ShowNoseIcon(int image) override { noseIcon = image; }
    void NotifyStored(long number, long bits) override { notified.emplace_back(number, bits); }
    void EndDialog(int result) override { ended.push_back(result); }
    int colour = 0;
};

} // namespace turnfake
