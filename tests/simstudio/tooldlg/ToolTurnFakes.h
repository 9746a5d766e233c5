// The turning tool dialog's windows as recording controls: caption, messages, illustrations, the
// notify window and the dialog's end.
#pragma once

#include "simstudio/tooldlg/ToolTurnModel.h"
#include "ToolMillFakes.h"

#include <map>
#include <string>
#include <vector>

namespace turnfake {

using millfake::FakeControls;
using millfake::FakeControlsView;

class FakeTurnView : public FakeControlsView<ToolTurnView> {
public:
    std::wstring caption;
    struct Message {
        int control;
        std::wstring text;
        ToolMessageKind kind;
    };
    std::vector<Message> messages;
    bool answerYes = true;
    std::map<int, int> images;
    int noseIcon = -1;
    std::vector<std::pair<long, long>> notified;
    std::vector<int> ended;

    void SetCaption(const std::wstring& t) override { caption = t; }
    bool MessageAt(int control, const std::wstring& text, ToolMessageKind kind, int) override {
        messages.push_back({control, text, kind});
        return answerYes;
    }
    ToolCutModel* CreateCutPage(std::uint32_t) override { return nullptr; }
    void ShowTabPage(int) override {}
    bool InitPreview() override { return true; }
    int PreviewView() const override { return 6; }
    void RedrawPreview() override {}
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
