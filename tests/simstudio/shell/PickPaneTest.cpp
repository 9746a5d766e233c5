// The pick information pane: the groups and rows built from recorded picks, the coordinate format,
// and the rows in the window's property grid on a virtual display.
#include "simstudio/support/ToolkitSession.h"

#include "platform/Utf8.h"
#include "simstudio/shell/wx/PickPaneModel.h"
#include "simstudio/shell/wx/PickWnd.h"
#include "simstudiores/StringTable.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using simtest::ToolkitSession;

std::wstring PickText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

class RecordedPickKernel : public IPickKernel {
public:
    void GetPickInfo(long& f, long& n) override {
        f = flags;
        n = static_cast<long>(picks.size());
    }
    bool GetPickElm(long index, PickElement& e) override {
        if (index < 0 || index >= static_cast<long>(picks.size())) return false;
        e = picks[index];
        return true;
    }
    void GetStdPoint(double p[3]) override { Copy(p, stdPoint); }
    void SetStdPoint(const double p[3]) override {
        Copy(stdPoint, p);
        ++stdPointSets;
    }
    int stdPointSets = 0;
    void GetRelativePick(int& on, double p[3]) override {
        on = relativeOn;
        Copy(p, refPoint);
    }
    void GetSettingOrigin(double p[3]) override { Copy(p, origin); }
    bool LatheDiameter() override { return lathe; }
    void GetWork0p(long, double p[3]) override { Copy(p, workZero); }
    long WorkItemCount() override { return works; }
    std::wstring VmCompName(long id) override { return L"comp" + std::to_wstring(id); }
    int CoordDecimals() override { return decimals; }
    void BuildPickDetail() override { ++built; }
    bool GetPickDetail(long index, PickPaneDetail& d) override {
        if (index < 0 || index >= static_cast<long>(details.size()) || !hasDetail[index]) return false;
        d = details[index];
        return true;
    }
    std::vector<PickHole> GetPickHoles(long) override { return holes; }
    double AngleVec1Vec2(const double*, const double*) override { return 90.0; }
    static void Copy(double* to, const double* from) {
        for (int i = 0; i < 3; ++i)
            to[i] = from[i];
    }
    long flags = 0;
    std::vector<PickElement> picks;
    std::vector<PickPaneDetail> details;
    std::vector<bool> hasDetail;
    std::vector<PickHole> holes;
    double stdPoint[3] = {};
    int relativeOn = 0;
    double refPoint[3] = {};
    double origin[3] = {};
    double workZero[3] = {};
    bool lathe = false;
    long works = 1;
    int decimals = 3;
    int built = 0;
};

PickElement MovePick(double px, double py, double pz) {
    PickElement e;
    e.kind = 0x2;
    e.d[0] = 10.0;
    const double points[4][3] = {{px, py, pz}, {1, 2, 3}, {11, 2, 3}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            e.p[i][j] = points[i][j];
    return e;
}

std::vector<long> GroupIds(const CPickPaneModel& model) {
    std::vector<long> ids;
    for (const PickRow& g : model.Groups())
        ids.push_back(g.groupId);
    return ids;
}

const PickRow* RowOf(const PickRow& group, std::uint32_t labelId) {
    for (const PickRow& row : group.rows)
        if (row.label == PickText(labelId)) return &row;
    return nullptr;
}

class PickPaneModelTest : public ::testing::Test {
protected:
    void Pick(const PickElement& e) {
        kernel.picks.push_back(e);
        model.ShowPick();
    }
    RecordedPickKernel kernel;
    CPickPaneModel model{kernel};
};

TEST(PickCoordFormatTest, ValuesJustBelowZeroAreShownAsZero) {
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    };
    const Case cases[] = {{-0.00001, 4, L"0.0000"}, {-0.0001, 4, L"-0.0001"}, {0.0, 3, L"0.000"},
                          {1.23456, 2, L"1.23"},    {-0.4, 0, L"0"},          {-0.6, 0, L"-1"},
                          {-0.0004, 3, L"0.000"},   {-0.0006, 3, L"-0.001"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatCoord(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    const double p[3] = {1, -0.00001, 2.5};
    EXPECT_EQ(FormatPoint(p, 3, 2), L"1.00, 0.00, 2.50");
    EXPECT_EQ(FormatPoint(p, 2, 1), L"1.0, 0.0");
}

TEST_F(PickPaneModelTest, TheFirstPickStartsAgainWithTheReferencePoints) {
    kernel.flags = 0x40000;
    Pick(MovePick(5, 6, 7));
    EXPECT_EQ(GroupIds(model), (std::vector<long>{1, 2, 4, 5}));
    Pick(MovePick(8, 10, 7));
    EXPECT_EQ(GroupIds(model), (std::vector<long>{1, 2, 4, 5, 2, 4, 5, 3, 6}));
    const PickRow* distance = model.FindGroup(PickGroup::kDistance, -1);
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(RowOf(*distance, 20349)->value, L"5.000");
    EXPECT_EQ(RowOf(*distance, 20348)->value, L"-3.000, -4.000, 0.000");
    // A new first pick drops both earlier picks.
    kernel.picks.clear();
    Pick(MovePick(1, 1, 1));
    EXPECT_EQ(GroupIds(model), (std::vector<long>{1, 2, 4, 5}));
    const PickRow* element = model.FindGroup(PickGroup::kElement, 0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->label, PickText(20268) + L" 1");
    EXPECT_TRUE(element->rows[0].hidden);
    EXPECT_EQ(element->rows[0].label, PickText(20148));
    EXPECT_EQ(element->rows[0].value, L"0");
    EXPECT_EQ(model.FindGroup(PickGroup::kElement, 1), nullptr);
    EXPECT_TRUE(model.FindGroup(PickGroup::kDetail, 0)->hidden);
    // No pick at all: only the reference points.
    kernel.picks.clear();
    model.ShowPick();
    EXPECT_EQ(GroupIds(model), (std::vector<long>{1}));
}

TEST_F(PickPaneModelTest, AbsoluteRowsSubtractStandardPointAndOriginAndDoubleXInLatheDiameterMode) {
    kernel.lathe = true;
    kernel.stdPoint[0] = 1.0;
    kernel.origin[2] = 2.0;
    model.ReadStdPoint();
    Pick(MovePick(5, 6, 7));
    const PickRow* g = model.FindGroup(PickGroup::kElement, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(RowOf(*g, 20376)->value, PickText(2011));
    EXPECT_EQ(RowOf(*g, 20342)->value, L"9.000, 6.000, 5.000");
    EXPECT_EQ(RowOf(*g, 20343)->value, L"1.000, 2.000, 1.000");
    EXPECT_TRUE(RowOf(*g, 20343)->pointRow);
    EXPECT_FALSE(RowOf(*g, 20342)->pointRow);
    // Difference rows take the kernel's points as they are.
    EXPECT_EQ(RowOf(*g, 20348)->value, L"10.000, 0.000, 0.000");
    EXPECT_EQ(RowOf(*g, 20347)->value, L"10.000");
    // Relative pick off: no relative rows, no reference point.
    EXPECT_EQ(RowOf(*g, 20368), nullptr);
    EXPECT_EQ(RowOf(model.Groups()[0], 20371), nullptr);
    EXPECT_EQ(RowOf(model.Groups()[0], 20372)->value, L"1.000, 0.000, 0.000");
}

TEST_F(PickPaneModelTest, AnEnteredStandardPointGoesToTheKernelAndTheRows) {
    model.ReadStdPoint();
    const double entered[3] = {2.0, -1.0, 0.5};
    model.SetStdPoint(entered);
    EXPECT_EQ(kernel.stdPointSets, 1);
    EXPECT_EQ(kernel.stdPoint[0], 2.0);
    EXPECT_EQ(kernel.stdPoint[1], -1.0);
    EXPECT_EQ(kernel.stdPoint[2], 0.5);
    Pick(MovePick(5, 6, 7));
    EXPECT_EQ(RowOf(model.Groups()[0], 20372)->value, L"2.000, -1.000, 0.500");
    const PickRow* g = model.FindGroup(PickGroup::kElement, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(RowOf(*g, 20342)->value, L"3.000, 7.000, 6.500") << "absolute rows measure from the new point";
}

TEST_F(PickPaneModelTest, RelativeAndWorkZeroRowsSubtractTheirPoints) {
    kernel.relativeOn = 1;
    kernel.refPoint[1] = 1.0;
    kernel.workZero[0] = 100.0;
    model.ReadRelativePick();
    model.m_bWorkZero = true;
    Pick(MovePick(5, 6, 7));
    const PickRow& reference = model.Groups()[0];
    EXPECT_EQ(RowOf(reference, 20371)->value, L"0.000, 1.000, 0.000");
    const PickRow* g = model.FindGroup(PickGroup::kElement, 0);
    EXPECT_EQ(RowOf(*g, 20368)->value, L"5.000, 5.000, 7.000");
    EXPECT_EQ(RowOf(*g, 20496)->value, L"-95.000, 6.000, 7.000");
    EXPECT_EQ(RowOf(*g, 20497)->value, L"-95.000, 5.000, 7.000");
    EXPECT_EQ(RowOf(*g, 20494)->value, L"-99.000, 2.000, 3.000");
    EXPECT_EQ(RowOf(*g, 20498), nullptr);
}

TEST_F(PickPaneModelTest, WorksAndComponentsShowTheirNames) {
    kernel.lathe = true;
    kernel.works = 2;
    PickElement work = MovePick(3, 0, 0);
    work.kind = 0x4;
    work.name = L"blank";
    Pick(work);
    const PickRow* g = model.FindGroup(PickGroup::kElement, 0);
    EXPECT_EQ(RowOf(*g, 20327)->value, L"blank");
    EXPECT_EQ(RowOf(*g, 1451)->value, PickText(20380));
    // Picked X is not doubled for works.
    EXPECT_EQ(RowOf(*g, 20342)->value, L"3.000, 0.000, 0.000");
    kernel.picks.clear();
    PickElement comp = MovePick(0, 0, 0);
    comp.kind = 0x40;
    comp.item = 4;
    Pick(comp);
    g = model.FindGroup(PickGroup::kElement, 0);
    EXPECT_EQ(RowOf(*g, 20376)->value, L"VM");
    EXPECT_EQ(RowOf(*g, 20327)->value, L"4 : comp4");
}

TEST_F(PickPaneModelTest, TheNewestPicksKindIsKeptForTheFrame) {
    EXPECT_EQ(model.PickedKindFlags(), 0u);
    PickElement move = MovePick(1, 2, 3);
    Pick(move);
    EXPECT_EQ(model.PickedKindFlags(), 0x2u);
    PickElement comp = MovePick(0, 0, 0);
    comp.kind = 0x40;
    Pick(comp);
    EXPECT_EQ(model.PickedKindFlags(), 0x40u) << "the second pick is the newest";
    kernel.picks.clear();
    model.ShowPick();
    EXPECT_EQ(model.PickedKindFlags(), 0u) << "nothing picked any more";
}

TEST_F(PickPaneModelTest, DetailsFillTheDetailGroupsAndTheDistanceToThePreviousPick) {
    Pick(MovePick(0, 0, 0));
    Pick(MovePick(3, 4, 0));
    PickPaneDetail first;
    first.kind = 0x4 | 0x2;
    first.numbers[0] = 12;
    first.p[2][0] = 0;
    PickPaneDetail second = first;
    second.p[2][0] = 6;
    second.p[2][1] = 8;
    kernel.details = {first, second};
    kernel.hasDetail = {false, true};
    model.ShowPickDetails();
    EXPECT_EQ(kernel.built, 1);
    const PickRow* none = model.FindGroup(PickGroup::kDetail, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->hidden);
    EXPECT_TRUE(none->rows[0].hidden);
    ASSERT_EQ(none->rows.size(), 2u);
    EXPECT_EQ(none->rows[1].label, PickText(648));
    EXPECT_EQ(none->rows[1].value, PickText(40042));
    const PickRow* detail = model.FindGroup(PickGroup::kDetail, 1);
    EXPECT_EQ(RowOf(*detail, 20390)->value, L"12");
    // The first pick has no detail: no distance.
    EXPECT_TRUE(model.FindGroup(PickGroup::kToPrevious, 1)->hidden);

    kernel.hasDetail = {true, true};
    kernel.picks.clear();
    Pick(MovePick(0, 0, 0));
    Pick(MovePick(3, 4, 0));
    model.ShowPickDetails();
    const PickRow* toPrevious = model.FindGroup(PickGroup::kToPrevious, 1);
    ASSERT_NE(toPrevious, nullptr);
    EXPECT_FALSE(toPrevious->hidden);
    EXPECT_EQ(RowOf(*toPrevious, 20349)->value, L"10.000");
    EXPECT_EQ(RowOf(*toPrevious, 20416)->value, L"90.000");
    // Shown once: a second request adds nothing.
    const std::size_t rows = model.FindGroup(PickGroup::kDetail, 1)->rows.size();
    model.ShowPickDetails();
    EXPECT_EQ(model.FindGroup(PickGroup::kDetail, 1)->rows.size(), rows);
}

class PickWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        frame = new wxFrame(nullptr, wxID_ANY, "pick", wxDefaultPosition, wxSize(500, 400));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
};

TEST_F(PickWndTest, APickIsShownWithItsTextsInTheCoordinateFormat) {
    RecordedPickKernel kernel;
    kernel.decimals = 4;
    kernel.stdPoint[1] = 0.00001;
    auto* pane = new CPickWnd(kernel);
    ASSERT_TRUE(pane->Create(frame, "Pick"));
    frame->Show();
    ToolkitSession::Settle();
    ASSERT_NE(pane->FindGroup(PickGroup::kReference, -1), nullptr);
    kernel.picks.push_back(MovePick(1.5, 0, -2));
    pane->ShowPick();
    wxPGProperty* group = pane->FindGroup(PickGroup::kElement, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), wxString(PickText(20268) + L" 1"));
    EXPECT_FALSE(group->Item(0)->IsVisible());
    wxString picked;
    for (unsigned i = 0; i < group->GetChildCount(); ++i)
        if (group->Item(i)->GetLabel() == wxString(PickText(20342))) picked = group->Item(i)->GetValueAsString();
    EXPECT_EQ(picked, wxString("1.5000, 0.0000, -2.0000"));
    EXPECT_TRUE(group->Item(1)->HasFlag(wxPG_PROP_READONLY));
    EXPECT_EQ(pane->FindGroup(PickGroup::kElement, 1), nullptr);
    ASSERT_NE(pane->FindGroup(PickGroup::kDetail, 0), nullptr);
    EXPECT_FALSE(pane->FindGroup(PickGroup::kDetail, 0)->IsVisible());
    pane->Clear();
    EXPECT_EQ(pane->FindGroup(PickGroup::kReference, -1), nullptr);
}

} // namespace
