// The machine-model display dialog's logic over fake controls: the source radio buttons and the path
// controls, the browse, and what confirming reads back.
#include "simstudio/workui/SetVmWorkModel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Tests the machine-model display dialog without a window: the fake view holds the state of the
// controls, and the model reads and writes it through the view interface. A test changes a
// control's field first and then calls the matching handler, because handlers such as
// OnSourceRadio take no arguments and look the state up. The path reaches the model's values
// through the browse, while offsets and colour are read when the dialog is confirmed.
class FakeVmWorkView : public SetVmWorkView {
public:
    bool fileRadio = false;
    bool fileControls = true;
    std::wstring path;
    std::array<std::wstring, 3> offsets;
    std::uint32_t colour = 0;
    // An empty optional stands for a cancelled browse, which is the state a new view starts in.
    std::optional<std::wstring> chosen;
    std::vector<std::wstring> browseStarts;

    bool FileRadioChecked() const override { return fileRadio; }
    void SetSourceRadio(bool useFile) override { fileRadio = useFile; }
    void EnableFileControls(bool enable) override { fileControls = enable; }
    void SetPathText(const std::wstring& p) override { path = p; }
    std::wstring PathText() const override { return path; }
    std::wstring OffsetText(int axis) const override { return offsets[static_cast<std::size_t>(axis)]; }
    void SetOffsetText(int axis, const std::wstring& t) override {
        offsets[static_cast<std::size_t>(axis)] = t;
    }
    std::uint32_t Colour() const override { return colour; }
    void SetColour(std::uint32_t c) override { colour = c; }
    std::optional<std::wstring> ChooseStlFile(const std::wstring& start) override {
        browseStarts.push_back(start);
        return chosen;
    }
};

TEST(SetVmWork, OpensWithTheWorksShapeAndSwitchesToTheFileEvenWhenTheBrowseIsCancelled) {
    FakeVmWorkView view;
    SetVmWorkModel model(view, VmWorkDisplay{0, L"/parts/a.stl", WjPoint{-0.00001, 12.5, 3}, 0x0000FF}, 4);
    model.InitDialog();
    EXPECT_FALSE(view.fileRadio);
    EXPECT_FALSE(view.fileControls);
    EXPECT_EQ(view.path, L"/parts/a.stl");
    // A value just below zero shows as zero, without its sign.
    EXPECT_EQ(view.offsets, (std::array<std::wstring, 3>{L"0.0000", L"12.5000", L"3.0000"}));
    EXPECT_EQ(view.colour, 0x0000FFu);

    // Setting the field alone notifies nobody; the call after it is what makes the model enable
    // the path controls.
    view.fileRadio = true;
    model.OnSourceRadio();
    EXPECT_TRUE(view.fileControls);
    // No file is chosen here. The browse starts at the current path, the path stays as it was, and
    // the file remains the selected source.
    model.OnBrowse();
    EXPECT_EQ(view.browseStarts, std::vector<std::wstring>{L"/parts/a.stl"});
    EXPECT_EQ(model.Values().useFile, 1u);
    EXPECT_EQ(model.Values().stlPath, L"/parts/a.stl");

    view.fileRadio = false;
    model.OnSourceRadio();
    EXPECT_FALSE(view.fileControls);
    EXPECT_EQ(model.Values().useFile, 0u);
}

// The three inputs are treated differently on confirming: a path counts only if it was browsed,
// while offsets and colour are taken from the controls as they stand.
TEST(SetVmWork, ConfirmReadsTheOffsetsAndColourButNotATypedPath) {
    FakeVmWorkView view;
    SetVmWorkModel model(view, VmWorkDisplay{1, L"/parts/a.stl", WjPoint{1, 2, 3}, 0}, 3);
    model.InitDialog();
    EXPECT_TRUE(view.fileControls);
    view.chosen = L"/parts/b.stl";
    model.OnBrowse();
    EXPECT_EQ(view.path, L"/parts/b.stl");
    // Typed after the browse: the dialog keeps the browsed file.
    view.path = L"/typed/c.stl";
    // The middle text is no number and is read as 0, so the previous offset of 2 is not kept.
    view.offsets = {L"-7.25", L"abc", L"40"};
    view.colour = 0x808080;
    model.OnOK();
    EXPECT_EQ(model.Values().stlPath, L"/parts/b.stl");
    EXPECT_EQ(model.Values().offset, (WjPoint{-7.25, 0, 40}));
    EXPECT_EQ(model.Values().colour, 0x808080u);
    EXPECT_EQ(model.Values().useFile, 1u);
}

} // namespace
