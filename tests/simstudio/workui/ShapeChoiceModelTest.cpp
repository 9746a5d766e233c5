// The shape choice for works and jigs: the kinds withheld per mode and product, the library's
// samples of the chosen kind, appending, deleting and loading samples, and confirming a shape.
#include "simstudio/workui/ShapeChoiceModel.h"
#include "simstudio/workui/ShapeSelFakes.h"
#include "simstudio/workui/WorkEditHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace shapefake;

namespace {

namespace fs = std::filesystem;

class ChoiceKernel : public FakeShapeKernel {
public:
    long guiGetPathName(tagGUIPackParams* pack) override {
        askedKind = PackIntSlot(*pack, 0);
        SetPath(*pack, 0, machineFile);
        return 0;
    }
    std::wstring machineFile = L"/machines/mill 5ax.mch";
    long askedKind = -1;
};

class FakeEmbedded : public ShapeChoiceEmbedded {
public:
    long SetShape(const tagGUIPackParams* shape, const tagGUIPackParams* jaws) override {
        loaded.push_back(*shape);
        loadedJaws = jaws != nullptr;
        if (jaws) jawPack = *jaws;
        return 0;
    }
    long GetShape(tagGUIPackParams* shape, tagGUIPackParams* jaws) override {
        if (failed) return -1;
        *shape = current;
        if (jaws) *jaws = currentJaws;
        return 0;
    }
    void EndPreview() override { ++ends; }
    bool PreviewFailed() const override { return failed; }
    std::vector<tagGUIPackParams> loaded;
    bool loadedJaws = false;
    tagGUIPackParams jawPack{};
    tagGUIPackParams current{};
    tagGUIPackParams currentJaws{};
    bool failed = false;
    int ends = 0;
};

class FakeChoiceView : public ShapeChoiceView {
public:
    ShapeChoiceEmbedded* CreateEmbedded(int mode, const tagGUIPackParams& available, bool diameter) override {
        createdMode = mode;
        withheld.clear();
        for (int i = 0; i < available.lValue[0]; ++i)
            withheld.push_back(PackIntSlot(available, i));
        altLook = available.bFlag[0] == 1;
        (void)diameter;
        return &embedded;
    }
    void ShowNameEdit(bool show, const std::wstring& name) override {
        nameShown = show;
        nameText = name;
    }
    std::wstring NameText() const override { return nameText; }
    void SetSampleRows(const std::vector<ShapeSampleRow>& r) override { rows = r; }
    std::optional<ShapeSampleRow> FocusedRow() const override { return RowAt(focused); }
    std::optional<ShapeSampleRow> RowAt(long index) const override {
        if (index < 0 || index >= static_cast<long>(rows.size())) return std::nullopt;
        return rows[static_cast<std::size_t>(index)];
    }
    std::optional<std::pair<std::wstring, std::wstring>> AskSample(const std::wstring& number,
                                                                  const std::wstring& kindName) override {
        proposed = number;
        askedKindName = kindName;
        return sampleAnswer;
    }
    void Error(std::uint32_t id) override { errors.push_back(id); }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        return yes;
    }
    void ShowMessageDialog() override { ++messageDialogs; }
    void EndDialog(bool ok) override { ended.push_back(ok); }

    FakeEmbedded embedded;
    int createdMode = -1;
    std::vector<long> withheld;
    bool altLook = false;
    bool nameShown = false;
    std::wstring nameText;
    std::vector<ShapeSampleRow> rows;
    long focused = -1;
    std::optional<std::pair<std::wstring, std::wstring>> sampleAnswer;
    std::wstring proposed, askedKindName;
    std::vector<std::uint32_t> errors;
    std::vector<std::wstring> questions;
    bool yes = true;
    int messageDialogs = 0;
    std::vector<bool> ended;
};

std::vector<long> Withheld(int mode, bool diameter, std::uint32_t product) {
    const auto pack = ShapeChoiceModel::AvailableKinds(mode, diameter, product);
    std::vector<long> out;
    for (int i = 0; i < pack->lValue[0]; ++i)
        out.push_back(PackIntSlot(*pack, i));
    return out;
}

TEST(ShapeChoice, WithheldKindsByModeAndProduct) {
    using namespace shape_kind;
    using V = std::vector<long>;
    struct Case {
        int mode;
        bool diameter;
        std::uint32_t product;
        V expected;
    };
    const Case cases[] = {
        {0, true, work_mode::kTurn, V{kBox, kPrism, kPrismEx, kPyramid, kPyramidEx, kSwp, kIges, kStep}},
        {0, false, work_mode::kTool | work_mode::kTurn, V{kIges, kStep}}, // Tool comes first
        {0, false, work_mode::kTirso, V{kDxf, kIges, kStep}},
        {0, false, work_mode::kSolid, V{kDxf, kStep}},
        {0, true, work_mode::kKiv, V{kBox, kSwp, kIges, kStep}},
        {0, false, work_mode::kVorn, V{kIges, kStep}},
        {0, false, 0, V{kStep}},
        {1, true, work_mode::kTurn, V{kStep}},
        {3, true, work_mode::kKiv,
         V{kCylinderEx, kPrism, kPrismEx, kCone, kConeEx, kPyramid, kPyramidEx, kFillet, kFilletEx, kRvl, kDxf, kSwp,
           kIges, kStep}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Withheld(c.mode, c.diameter, c.product), c.expected) << c.mode << " " << c.product;
    EXPECT_EQ(ShapeChoiceModel::AvailableKinds(0, true, 0)->bFlag[0], 1);
    EXPECT_EQ(ShapeChoiceModel::AvailableKinds(0, true, 0)->lValue[5], 1);
    EXPECT_EQ(ShapeChoiceModel::AvailableKinds(3, true, 0)->bFlag[0], 0);
    EXPECT_EQ(ShapeChoiceModel::AvailableKinds(3, true, 0)->lValue[5], 0);
    // A component keeps box, cylinder and STL on offer.
    FakeShapeKernel kernel;
    FakeShapeView view;
    ShapeSelModel selection(kernel, view);
    selection.SetAvailableKinds(*ShapeChoiceModel::AvailableKinds(3, false, 0));
    selection.OnInitDialog();
    for (int row = 0; row < kShapeKindCount; ++row)
        EXPECT_EQ(view.enabled[static_cast<std::size_t>(row)], row == 0 || row == 1 || row == 11) << row;
    OfferAll();
}

struct ChoiceFixture {
    explicit ChoiceFixture(int mode = shape_choice_mode::kWork, const std::string& library = std::string()) {
        dir = fs::temp_directory_path() /
              ("shapechoice_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!library.empty()) std::ofstream(dir / "mill 5ax.wlib", std::ios::binary) << library;
        env.libPath = dir.wstring();
        env.askYesNo = [](const std::wstring&) { return true; };
        shape = Pack();
        jaws = Pack();
        model = std::make_unique<ShapeChoiceModel>(kernel, view, mode, false, 0u, shape.get(), jaws.get(), env);
    }
    ~ChoiceFixture() {
        model.reset();
        fs::remove_all(dir);
    }
    std::string File() const {
        std::ifstream in(dir / "mill 5ax.wlib", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path dir;
    ChoiceKernel kernel;
    FakeChoiceView view;
    JigLibEnv env;
    std::unique_ptr<tagGUIPackParams> shape, jaws;
    std::unique_ptr<ShapeChoiceModel> model;
};

const char* const kLibrary = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WRKJIG>\n"
                             "  <WORK><ID>5</ID></WORK>\n"
                             "  <WORK0><ID>10</ID><COMMENT>ten</COMMENT><FORM>8451</FORM></WORK0>\n"
                             "  <WORK1><ID>9</ID><COMMENT>nine</COMMENT><FORM>8451</FORM></WORK1>\n"
                             "  <WORK2><ID>2</ID><COMMENT>cyl</COMMENT><FORM>8706</FORM></WORK2>\n"
                             "  <WORK3><ID>4</ID><COMMENT>mesh</COMMENT><FORM>11904</FORM>"
                             "<FILE>/parts/a.stl</FILE></WORK3>\n"
                             "  <WORK4><FORM>8451</FORM></WORK4>\n"
                             "</WRKJIG>\n";

TEST(ShapeChoice, OpensOnTheMachinesLibraryAndLoadsTheCallersShape) {
    ChoiceFixture f(shape_choice_mode::kWork, kLibrary);
    f.shape->lValue[0] = 1;
    PackIntSlot(*f.shape, 0) = static_cast<int32_t>(shape_kind::kCylinder);
    f.model->OnInitDialog();
    EXPECT_EQ(f.kernel.askedKind, 2);
    EXPECT_EQ(f.model->LibraryFileName(), L"mill 5ax.wlib");
    ASSERT_NE(f.model->Library(), nullptr);
    EXPECT_EQ(f.model->Library()->Samples().size(), 5u);
    EXPECT_FALSE(f.view.nameShown);
    EXPECT_EQ(f.view.createdMode, 0);
    ASSERT_EQ(f.view.embedded.loaded.size(), 1u);
    EXPECT_EQ(PackIntSlot(f.view.embedded.loaded[0], 0), shape_kind::kCylinder);
    EXPECT_FALSE(f.view.embedded.loadedJaws);
}

TEST(ShapeChoice, TheListShowsExactlyTheKindsSamplesByNumber) {
    ChoiceFixture f(shape_choice_mode::kWork, kLibrary);
    f.model->OnInitDialog();
    f.model->FillSampleList(shape_kind::kBox);
    ASSERT_EQ(f.view.rows.size(), 2u); // the empty record (number -1) is not listed
    EXPECT_EQ(f.view.rows[0].number, L"9");
    EXPECT_EQ(f.view.rows[0].name, L"nine");
    EXPECT_EQ(f.view.rows[1].number, L"10");
    f.model->FillSampleList(0);
    EXPECT_TRUE(f.view.rows.empty());
    f.model->FillSampleList(shape_kind::kCone);
    EXPECT_TRUE(f.view.rows.empty());
}

TEST(ShapeChoice, AppendingProposesTheFirstFreeNumberAndStoresTheShape) {
    ChoiceFixture f(shape_choice_mode::kChuck);
    f.model->OnInitDialog();
    EXPECT_TRUE(f.view.embedded.loadedJaws);
    tagGUIPackParams& cur = f.view.embedded.current;
    cur.lValue[0] = 1;
    PackIntSlot(cur, 0) = static_cast<int32_t>(shape_kind::kCylinder);
    cur.dValue[1] = 160;
    cur.dValue[5] = 80;
    cur.szText[0][0] = u'C';
    PackIntSlot(f.view.embedded.currentJaws, 0) = 21765;
    f.view.embedded.currentJaws.dValue[0] = 25;
    f.view.sampleAnswer = std::make_pair(std::wstring(L"12abc"), std::wstring(L"Three-jaw 160"));
    f.model->OnAppendSample();
    EXPECT_EQ(f.view.proposed, L"1");
    EXPECT_EQ(f.view.askedKindName, L"C");
    const CWrkJigLIB& lib = *f.model->Library();
    ASSERT_EQ(lib.Samples().size(), 1u);
    EXPECT_EQ(lib.Samples()[0].nId, 12);
    EXPECT_EQ(lib.Samples()[0].strComment, L"Three-jaw 160");
    EXPECT_EQ(lib.Samples()[0].dParam[1], 160);
    EXPECT_EQ(lib.Samples()[0].nJawForm, 21765);
    EXPECT_EQ(lib.Samples()[0].dJawParam[0], 25);
    ASSERT_EQ(f.view.rows.size(), 1u);
    // Cancelled: nothing more.
    f.view.sampleAnswer.reset();
    f.model->OnAppendSample();
    EXPECT_EQ(lib.Samples().size(), 1u);
    // A failed preview refuses.
    f.view.embedded.failed = true;
    f.model->OnAppendSample();
    EXPECT_EQ(f.view.errors, std::vector<std::uint32_t>{40011});
    // The chuck library is written when the dialog goes.
    f.model->OnDestroy();
    const std::string text = f.File();
    EXPECT_NE(text.find("<CHUCK0>"), std::string::npos);
    EXPECT_NE(text.find("<JAWFORM>21765</JAWFORM>"), std::string::npos);
}

TEST(ShapeChoice, ADeletedSampleLeavesTheFileEvenWhenTheChoiceIsCancelled) {
    ChoiceFixture f(shape_choice_mode::kWork, kLibrary);
    f.model->OnInitDialog();
    f.model->FillSampleList(shape_kind::kBox);
    f.view.focused = 1;
    f.view.yes = false;
    f.model->OnDeleteSample();
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_EQ(f.view.questions[0].substr(0, 9), L"10, ten\r\n");
    EXPECT_EQ(f.model->Library()->Samples().size(), 5u);
    f.view.yes = true;
    f.model->OnDeleteSample();
    EXPECT_EQ(f.model->Library()->Samples().size(), 4u);
    ASSERT_EQ(f.view.rows.size(), 1u);
    f.model->OnCancel();
    EXPECT_EQ(f.view.ended, std::vector<bool>{false});
    EXPECT_EQ(f.view.embedded.ends, 1);
    f.model->OnDestroy();
    const std::string text = f.File();
    EXPECT_EQ(text.find("<COMMENT>ten</COMMENT>"), std::string::npos);
    EXPECT_NE(text.find("<COMMENT>nine</COMMENT>"), std::string::npos);
}

TEST(ShapeChoice, DoubleClickLoadsTheSampleIntoTheSelection) {
    ChoiceFixture f(shape_choice_mode::kWork, kLibrary);
    f.model->OnInitDialog();
    f.model->FillSampleList(shape_kind::kStl);
    f.model->OnSampleDoubleClick(-1);
    EXPECT_EQ(f.view.embedded.loaded.size(), 1u);
    f.model->OnSampleDoubleClick(0);
    ASSERT_EQ(f.view.embedded.loaded.size(), 2u);
    const tagGUIPackParams& p = f.view.embedded.loaded[1];
    EXPECT_EQ(PackIntSlot(p, 0), shape_kind::kStl);
    EXPECT_EQ(Path(p, 0), L"/parts/a.stl");
    EXPECT_EQ(p.lValue[2], 13);
    EXPECT_EQ(p.lValue[4], 1);
    // Nothing is written for a library that did not change.
    f.model->OnDestroy();
    EXPECT_EQ(f.File(), kLibrary);
}

TEST(ShapeChoice, ConfirmingTakesTheShapeOrOffersToCancel) {
    ChoiceFixture f(shape_choice_mode::kComponent);
    f.shape->szText[0][0] = u'A';
    f.model->OnInitDialog();
    EXPECT_TRUE(f.view.nameShown);
    EXPECT_EQ(f.view.nameText, L"A");
    f.view.nameText = L"Vice jaw";
    PackIntSlot(f.view.embedded.current, 0) = static_cast<int32_t>(shape_kind::kStl);
    f.model->OnOK();
    EXPECT_EQ(f.view.ended, std::vector<bool>{true});
    EXPECT_EQ(PackIntSlot(*f.shape, 0), shape_kind::kStl);
    EXPECT_EQ(Text(*f.shape, 0), L"Vice jaw");
    EXPECT_EQ(f.view.embedded.ends, 1);

    ChoiceFixture g(shape_choice_mode::kJig);
    PackIntSlot(*g.shape, 0) = static_cast<int32_t>(shape_kind::kBox);
    g.model->OnInitDialog();
    g.view.embedded.failed = true;
    g.view.yes = false;
    g.model->OnOK();
    EXPECT_TRUE(g.view.ended.empty());
    EXPECT_EQ(PackIntSlot(*g.shape, 0), shape_kind::kBox);
    g.view.yes = true;
    g.model->OnOK();
    EXPECT_EQ(g.view.ended, std::vector<bool>{false});
    // A failed preview with messages shows them.
    g.kernel.errorCount = 1;
    g.model->OnPreviewEnded();
    EXPECT_EQ(g.view.messageDialogs, 1);
}

} // namespace
