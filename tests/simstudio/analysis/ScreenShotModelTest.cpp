// The screenshot capture's rules without the toolkit: file names from the template, the first free
// path, the scaled size, merged monitor work areas and drag clips, the settings one capture uses, and
// the percent edits of the size dialog.
#include "simstudio/analysis/ScreenShotModel.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ScreenShotModelTest_cases {
using namespace ScreenShot;
namespace {

// A fixed moment, so the expected names do not depend on the clock. Years count from 1900 and
// months from 0, so this is 2 January 2025, 13:14:15.
std::tm Moment() {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 13;
    t.tm_min = 14;
    t.tm_sec = 15;
    return t;
}

TEST(ScreenShotFileName, TemplatesExpand) {
    // An unknown tag loses just its opener and the scan goes on behind it: in a&[b]&[Date] the
    // text b] stays and the date after it is still filled in.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"Shot_&[Date]_&[Time]", L"Shot_20250102_131415"},
        {L"&[date]", L"date]"},          // tags are case-sensitive: the opener goes, the rest stays
        {L"A&[B", L"AB"},                // no closing bracket ends the scan
        {L"x&[Date", L"xDate"},
        {L"&[Time]&[Date]", L"13141520250102"},
        {L"a&[b]&[Date]", L"ab]20250102"},
        {L"]&[Date]]", L"]20250102]"},
        {L"", L""},
        {L"Image", L"Image"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileName(c.in, Moment()), c.out) << static_cast<const void*>(c.in);
}

TEST(ScreenShotFileName, InvalidCharactersGo) {
    EXPECT_EQ(RemoveInvalidFileNameChars(L"a:b?c"), L"abc");
    EXPECT_EQ(RemoveInvalidFileNameChars(L"<>|\"*/\\:?"), L"");
    // Control characters go as well: the tab and the character 1 disappear, while the blank and
    // the accented letter stay.
    EXPECT_EQ(RemoveInvalidFileNameChars(std::wstring(L"t\tab\x01") + L" é.png"), L"tab é.png");
    EXPECT_EQ(FirstInvalidFileNameChar(L"a:b?c"), 1u);
    // The characters of a tag are valid in a file name, so a template can be checked before it is
    // expanded.
    EXPECT_EQ(FirstInvalidFileNameChar(L"Image_&[Date]"), std::wstring::npos);
}

TEST(ScreenShotFileName, FirstFreePathGetsANumber) {
    std::set<std::wstring> taken;
    // Captures taken by reference, so the paths added below count in the next call.
    auto exists = [&](const std::wstring& p) { return taken.count(p) != 0; };
    EXPECT_EQ(FreeImagePath(L"D\\", L"Image", L".png", exists), L"D\\Image.png");
    taken = {L"D\\Image.png"};
    // The number goes between name and extension, starts at 1 and rises until the path is free.
    EXPECT_EQ(FreeImagePath(L"D\\", L"Image", L".png", exists), L"D\\Image_1.png");
    taken.insert(L"D\\Image_1.png");
    EXPECT_EQ(FreeImagePath(L"D\\", L"Image", L".png", exists), L"D\\Image_2.png");
    // A name cleaned down to nothing is named by the extension alone.
    taken = {L"D\\.jpg"};
    EXPECT_EQ(FreeImagePath(L"D\\", L"", L".jpg", exists), L"D\\_1.jpg");
}

TEST(ScreenShotSize, RatiosTruncate) {
    // 101 * 50 / 100 is 50.5 and becomes 50. A small size with a small ratio can reach 0, as 99 at
    // 1 percent does.
    EXPECT_EQ(ScaledSize(101, 50), 50);
    EXPECT_EQ(ScaledSize(51, 50), 25);
    EXPECT_EQ(ScaledSize(99, 1), 0); // writes nothing
    EXPECT_EQ(ScaledSize(100, 1), 1);
    EXPECT_EQ(ScaledSize(300, 200), 600);
}

TEST(ScreenShotArea, MergedWorkAreas) {
    const Rect left{0, 0, 1920, 1040}, right{1920, 0, 3840, 1080};
    // Side by side: the band both share, across both.
    EXPECT_EQ(MergeWorkAreas(left, right), (Rect{0, 0, 3840, 1040}));
    // Merging an area with itself changes nothing, and an empty rectangle gives way to the other
    // one, whichever side it is on.
    EXPECT_EQ(MergeWorkAreas(left, left), left);
    EXPECT_EQ(MergeWorkAreas(Rect{}, right), right);
    EXPECT_EQ(MergeWorkAreas(left, Rect{}), left);
    // Stacked: the common columns over both heights.
    const Rect upper{0, 0, 1920, 1080}, lower{100, 1080, 1800, 2000};
    EXPECT_EQ(MergeWorkAreas(upper, lower), (Rect{100, 0, 1800, 2000}));
    // Apart: the bounding rectangle.
    EXPECT_EQ(MergeWorkAreas(Rect{0, 0, 100, 100}, Rect{200, 0, 300, 100}), (Rect{0, 0, 300, 100}));
}

TEST(ScreenShotArea, CaptureAreaFromTheCorners) {
    const Rect left{0, 0, 1920, 1040}, right{1920, 0, 3840, 1080};
    // A point on neither monitor gives the empty rectangle, which the merge ignores.
    auto monitors = [&](long x, long y) {
        if (left.Contains(x, y)) return left;
        if (right.Contains(x, y)) return right;
        return Rect{};
    };
    // The top left corner lies on the left monitor and the bottom right one on the right monitor,
    // so both count. The centre, (1750, 500), is on the left one, which decides the maximized
    // case.
    const Rect across{1000, 100, 2500, 900};
    EXPECT_EQ(ComputeCaptureArea(across, false, monitors), (Rect{0, 0, 3840, 1040}));
    // Maximized: the monitor under the centre only.
    EXPECT_EQ(ComputeCaptureArea(across, true, monitors), left);
    // No corner on a monitor: the centre's monitor.
    EXPECT_EQ(ComputeCaptureArea(Rect{-500, -500, 2500, 2500}, false, monitors), left);
}

TEST(ScreenShotArea, DragClips) {
    const Rect window{0, 0, 3840, 1080};
    const Rect left{0, 0, 1920, 1040}, right{1920, 0, 3840, 1080};
    // The merged area is the shared band, 0 to 1040 in height, so the right monitor reaches 40
    // pixels below it. The last case starts there, at y = 1060.
    const Rect merged = MergeWorkAreas(left, right);
    // On one monitor: that monitor.
    EXPECT_EQ(DragClip(window, merged, right, right, 2000, 10), right);
    // Across monitors: the merged area.
    EXPECT_EQ(DragClip(window, merged, left, right, 100, 10), merged);
    // A start outside the merged area (below its band): the start monitor.
    EXPECT_EQ(DragClip(window, merged, right, left, 2000, 1060), right);
}

// A small file system for the folder rules: a set of existing folders, a switch that makes
// creation fail and a list of attempts.
struct FolderWorld {
    std::set<std::wstring> folders;
    bool canCreate = true;
    std::vector<std::wstring> created;
    FolderServices Services(std::wstring pictures) {
        FolderServices s;
        s.picturesFolder = [pictures] { return pictures; };
        s.userDataFolder = L"U\\";
        // The functions hold a pointer to this object, which therefore has to outlive the
        // services. An attempt is recorded even when it is refused.
        s.createFolders = [this](const std::wstring& f) {
            created.push_back(f);
            if (canCreate) folders.insert(f);
            return canCreate;
        };
        s.folderExists = [this](const std::wstring& f) { return folders.count(f) != 0; };
        return s;
    }
};

TEST(ScreenShotSettings, FolderFallbacks) {
    FolderWorld world;
    StoredSettings stored;
    // Nothing is stored, so the folder is derived from the pictures folder; it gets its closing
    // backslash and is created because it does not exist yet.
    CaptureSettings s = LoadCaptureSettings(stored, world.Services(L"P"));
    EXPECT_EQ(s.folder, L"P\\Orvane Technology\\MILVOX\\");
    ASSERT_EQ(world.created.size(), 1u);

    world.created.clear();
    s = LoadCaptureSettings(stored, world.Services(L"P"));
    EXPECT_TRUE(world.created.empty()) << "an existing folder is not created again";

    // Without a pictures folder the user data folder is taken.
    s = LoadCaptureSettings(stored, world.Services(L""));
    EXPECT_EQ(s.folder, L"U\\");

    FolderWorld refusing;
    refusing.canCreate = false;
    // A stored folder that can be neither found nor created also ends at the user data folder.
    stored.folder = L"X\\shots\\";
    s = LoadCaptureSettings(stored, refusing.Services(L"P"));
    EXPECT_EQ(s.folder, L"U\\");
}

TEST(ScreenShotSettings, FormatsRatiosAndFlags) {
    FolderWorld world;
    // The folder exists, so the fallbacks stay out of these cases.
    world.folders.insert(L"F\\");
    const struct {
        int format;
        const wchar_t* ext;
        const wchar_t* mime;
    } formats[] = {{1, L".png", L"image/png"}, {2, L".bmp", L"image/bmp"}, {0, L".jpg", L"image/jpeg"},
                   {7, L".jpg", L"image/jpeg"}};
    for (const auto& f : formats) {
        StoredSettings stored;
        stored.folder = L"F\\";
        stored.format = f.format;
        const CaptureSettings s = LoadCaptureSettings(stored, world.Services(L"P"));
        EXPECT_EQ(s.extension, f.ext);
        EXPECT_EQ(s.mimeType, f.mime);
    }
    StoredSettings stored;
    stored.folder = L"F\\";
    stored.nameTemplate = L"a:b?c";
    // Both ratios lie just outside 1 to 200 and are replaced by 100, not moved to the nearest
    // limit. Further down 1 and 200 themselves are kept.
    stored.widthRatio = 0;
    stored.heightRatio = 201;
    stored.flags = 0x6;
    CaptureSettings s = LoadCaptureSettings(stored, world.Services(L"P"));
    EXPECT_EQ(s.nameTemplate, L"abc");
    EXPECT_EQ(s.widthRatio, 100);
    EXPECT_EQ(s.heightRatio, 100);
    EXPECT_TRUE(s.toClipboard);
    EXPECT_TRUE(s.askEachTime);
    // An empty template falls back to a fixed name.
    stored.nameTemplate.clear();
    stored.widthRatio = 1;
    stored.heightRatio = 200;
    stored.flags = 0;
    s = LoadCaptureSettings(stored, world.Services(L"P"));
    EXPECT_EQ(s.nameTemplate, L"Image");
    EXPECT_EQ(s.widthRatio, 1);
    EXPECT_EQ(s.heightRatio, 200);
    EXPECT_FALSE(s.toClipboard);
    EXPECT_FALSE(s.askEachTime);
}

TEST(ScreenShotRatio, PercentTextsClamp) {
    // Text that is empty or no number counts as too small and becomes 1. The function returns true
    // when it had to correct the text, and the corrected text matters in that case alone.
    const struct {
        const wchar_t* in;
        const wchar_t* out; // null: unchanged
    } cases[] = {{L"250", L"200"}, {L"", L"1"}, {L"0", L"1"}, {L"-3", L"1"}, {L"x", L"1"},
                 {L"1", nullptr},  {L"200", nullptr}, {L"75", nullptr}};
    for (const auto& c : cases) {
        std::wstring corrected;
        EXPECT_EQ(ClampPercentText(c.in, corrected), c.out != nullptr) << static_cast<const void*>(c.in);
        if (c.out) {
            EXPECT_EQ(corrected, c.out);
        }
    }
}

TEST(ScreenShotRatio, KeepAspectAndResult) {
    StoredSettings stored;
    stored.widthRatio = 50;
    stored.heightRatio = 25;
    stored.flags = 0;
    RememberedSize remembered;
    remembered.InitOnce(stored);
    RatioModel model(remembered, 300, 200);
    // 200 at 25 percent is 50 and 300 at 50 percent is 150.
    EXPECT_EQ(model.ResultText(), L"50 x 150"); // height then width
    EXPECT_FALSE(model.KeepAspect());

    // Switching the option on makes the width follow the height, so 50 becomes 25. From then on a
    // change to either field is copied to the other.
    model.SetKeepAspect(true);
    EXPECT_EQ(model.WidthText(), L"25");
    model.SetWidthText(L"50");
    EXPECT_EQ(model.HeightText(), L"50");
    EXPECT_EQ(model.ResultWidth(), 150);
    EXPECT_EQ(model.ResultHeight(), 100);
    // The value is clamped first and then copied, so both fields show 200.
    model.SetHeightText(L"250");
    EXPECT_EQ(model.HeightText(), L"200");
    EXPECT_EQ(model.WidthText(), L"200");

    // The values survive into the next capture of the run; the stored settings no longer count.
    stored.widthRatio = 10;
    // The second InitOnce has no effect, and the model wrote its values back into remembered, so
    // 10 is ignored and 10 pixels at 200 percent give 20.
    remembered.InitOnce(stored);
    RatioModel next(remembered, 10, 10);
    EXPECT_EQ(next.WidthText(), L"200");
    EXPECT_TRUE(next.KeepAspect());
    EXPECT_EQ(next.ResultText(), L"20 x 20");
}

// A settings file edited by hand can hold any ratio; the size dialog starts from the stored ones as
// the capture without the dialog takes them: outside 1 to 200 they count as 100.
TEST(ScreenShotRatio, StoredRatiosOutsideTheirRangeStartAtOneHundred) {
    // The two ratios are judged separately: 100000 falls back to 100 while the 150 beside it is
    // kept, which turns a height of 300 into 450.
    const struct {
        int width, height;
        long widthPercent, heightPercent;
    } cases[] = {{100000, 150, 100, 150}, {0, -20, 100, 100}, {1, 200, 1, 200}, {201, 2147483647, 100, 100}};
    for (const auto& c : cases) {
        StoredSettings stored;
        stored.widthRatio = c.width;
        stored.heightRatio = c.height;
        RememberedSize remembered;
        remembered.InitOnce(stored);
        EXPECT_EQ(remembered.widthPercent, c.widthPercent) << c.width;
        EXPECT_EQ(remembered.heightPercent, c.heightPercent) << c.height;
        RatioModel model(remembered, 400, 300);
        EXPECT_EQ(model.ResultWidth(), 400 * c.widthPercent / 100) << c.width;
        EXPECT_EQ(model.ResultHeight(), 300 * c.heightPercent / 100) << c.height;
    }
}

TEST(ScreenShotSettings, PageValuesAsStored) {
    EXPECT_EQ(FolderForSaving(L"C:\\shots"), L"C:\\shots\\");
    EXPECT_EQ(FolderForSaving(L"C:\\shots\\"), L"C:\\shots\\");
    EXPECT_EQ(FolderForSaving(L""), L"");
    // The limit of 255 characters includes the backslash that is added at the end.
    EXPECT_EQ(FolderForSaving(std::wstring(300, L'f')).size(), 255u);
    EXPECT_EQ(TemplateForSaving(std::wstring(300, L't')).size(), 255u);
    // Saving replaces an unusable ratio by 100, whereas the edit field of the size dialog corrects
    // it to 1.
    EXPECT_EQ(RatioForSaving(L"0"), 100);
    EXPECT_EQ(RatioForSaving(L"-4"), 100);
    EXPECT_EQ(RatioForSaving(L""), 100);
    EXPECT_EQ(RatioForSaving(L"35"), 35);
    std::size_t caret = 0;
    // The selection from 5 to 6, the X, is replaced by the tag, and the caret lands behind its
    // seven characters: 5 + 7 = 12.
    EXPECT_EQ(InsertTag(L"Shot_X", 5, 6, L"Date", caret), L"Shot_&[Date]");
    EXPECT_EQ(caret, 12u);
    EXPECT_EQ(InsertTag(L"ab", 1, 1, L"Time", caret), L"a&[Time]b");
    EXPECT_EQ(caret, 8u);
    // Positions past the end are brought back to it, so the tag is appended.
    EXPECT_EQ(InsertTag(L"ab", 9, 3, L"Time", caret), L"ab&[Time]");
}

TEST(ScreenShotSettings, PlainBackgroundForTheCapture) {
    // The first word is the kind of background and the others are red, green and blue. The colour
    // has red in its lowest byte, so 0x00332211 is stored as 0x11, 0x22, 0x33.
    std::int16_t words[4] = {2, 10, 20, 30}; // a gradient
    EXPECT_TRUE(UsePlainBackground(words, 0x00332211));
    EXPECT_EQ((std::vector<std::int16_t>(words, words + 4)), (std::vector<std::int16_t>{0, 0x11, 0x22, 0x33}));
    // The result tells whether anything was changed, so a second call with the same colour returns
    // false.
    EXPECT_FALSE(UsePlainBackground(words, 0x00332211)) << "already plain in that colour";
    EXPECT_TRUE(UsePlainBackground(words, 0x00FFFFFF));
    EXPECT_EQ(words[3], 255);
}

} // namespace
} // namespace ScreenShotModelTest_cases
