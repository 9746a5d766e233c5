/*
 * Loads the resource library at MAINTOOLRES_PATH through ResourceModule and compares what its
 * lookups return with fixed tables: strings, dialog templates, the icon and the version values.
 * Each test makes its own module and must load it before any lookup that is to find something. An
 * unknown id gives an empty string or a null pointer, and a module that is not loaded answers in
 * the same way.
 */
#include "maintool/ResourceModule.h"

#include "MaintoolScratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

TEST(MaintoolResources, StringTableInJapanese) {
    ResourceModule res;
    ASSERT_TRUE(res.Load(MAINTOOLRES_PATH));
    EXPECT_EQ(res.Language(), 1041);
    const struct {
        std::int32_t id;
        const wchar_t* text;
    } cases[] = {
        {101, L"バージョン情報(&A)..."},
        {102, L"MILVOX ユーティリティ"},
        {1000, L"実行"},
        {1005, L"ウィンドウ情報の初期化"},
        {1013, L"MOFファイル削除"},
        {5000, L"ウィンドウ"},
        {5001, L"ファイル"},
        {5002, L"初期状態で起動(keep.mlxx削除)"},
        {5003, L"閉じる"},
        {6000, L"正常に終了しました"},
        {6001, L"初期化する項目を選択してください"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(res.String(c.id), c.text) << c.id;
    EXPECT_EQ(res.String(9999), L"");
}

TEST(MaintoolResources, DialogTemplatesAsDrawn) {
    ResourceModule res;
    ASSERT_TRUE(res.Load(MAINTOOLRES_PATH));
    const struct {
        std::int32_t dialog, control, x, y, cx, cy;
        const char* kind;
    } cases[] = {
        {100, 1007, 42, 14, 114, 8, "label"},     {100, 1, 143, 54, 50, 14, "defbutton"},
        {102, 1, 263, 179, 50, 14, "defbutton"},  {102, 1001, 7, 7, 306, 163, "tabs"},
        {129, 1005, 7, 7, 276, 14, "label"},      {129, 1002, 15, 22, 268, 14, "checkbox"},
        {129, 1003, 15, 40, 268, 14, "checkbox"}, {129, 1004, 15, 58, 268, 14, "checkbox"},
        {129, 1000, 233, 119, 50, 14, "button"},  {130, 1009, 7, 17, 276, 14, "checkbox"},
        {130, 1013, 7, 35, 276, 14, "checkbox"},  {130, 1000, 233, 119, 50, 14, "button"},
    };
    // The table holds selected controls, not whole templates, so each one is searched for by id.
    // The search runs to the end and would keep the last match, which is the only one as long as
    // the ids within a dialog are unique; the second half of the test checks that.
    for (const auto& c : cases) {
        const MaintoolResDialog* d = res.Dialog(c.dialog);
        ASSERT_NE(d, nullptr) << c.dialog;
        const MaintoolResControl* found = nullptr;
        for (int i = 0; i < d->controlCount; ++i)
            if (d->controls[i].id == c.control) found = &d->controls[i];
        ASSERT_NE(found, nullptr) << c.dialog << "/" << c.control;
        EXPECT_EQ(found->x, c.x);
        EXPECT_EQ(found->y, c.y);
        EXPECT_EQ(found->cx, c.cx);
        EXPECT_EQ(found->cy, c.cy);
        EXPECT_STREQ(found->kind, c.kind) << c.dialog << "/" << c.control;
    }
    const struct {
        std::int32_t dialog, cx, cy;
        bool child;
    } sizes[] = {{100, 200, 75, false}, {102, 320, 200, false}, {129, 290, 140, true}, {130, 290, 140, true}};
    for (const auto& s : sizes) {
        const MaintoolResDialog* d = res.Dialog(s.dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cx, s.cx);
        EXPECT_EQ(d->cy, s.cy);
        // The child flag is set on 129 and 130, the two templates that the main dialog shows as
        // tab pages, and clear on the two that are windows of their own.
        EXPECT_EQ((d->flags & kMaintoolResChild) != 0, s.child) << s.dialog;
        EXPECT_STREQ(d->font, "MS Shell Dlg");
        EXPECT_EQ(d->fontPoints, 8);
        std::set<std::int32_t> ids;
        for (int i = 0; i < d->controlCount; ++i)
            if (d->controls[i].id != -1) {
                EXPECT_TRUE(ids.insert(d->controls[i].id).second) << s.dialog;
            }
    }
    EXPECT_STREQ(res.Dialog(100)->caption, "IDD_ABOUTBOX");
    EXPECT_EQ(res.Dialog(101), nullptr);
}

// An XPM image is an array of strings: a header with width, height, colour count and characters
// per pixel, then one line per colour, then one line per pixel row.
TEST(MaintoolResources, IconIsAWellFormedPixmap) {
    ResourceModule res;
    ASSERT_TRUE(res.Load(MAINTOOLRES_PATH));
    const MaintoolResIcon* icon = res.Icon(128);
    ASSERT_NE(icon, nullptr);
    int width = 0, height = 0, colours = 0, chars = 0;
    ASSERT_EQ(std::sscanf(icon->xpm[0], "%d %d %d %d", &width, &height, &colours, &chars), 4);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    // The checks below take a colour's first character as its whole key and a row's length as its
    // width, which holds only with one character per pixel.
    ASSERT_EQ(chars, 1);
    // With 5 colours, for example, there would be 1 + 5 + 32 = 38 lines, and the first pixel row
    // would be at index 6.
    ASSERT_EQ(icon->rowCount, 1 + colours + height);
    std::set<char> defined;
    for (int i = 1; i <= colours; ++i)
        defined.insert(icon->xpm[i][0]);
    for (int row = 0; row < height; ++row) {
        const char* line = icon->xpm[1 + colours + row];
        ASSERT_EQ(std::strlen(line), static_cast<std::size_t>(width)) << row;
        for (int x = 0; x < width; ++x)
            EXPECT_TRUE(defined.count(line[x])) << row << "," << x;
    }
    EXPECT_EQ(res.Icon(129), nullptr);
}

TEST(MaintoolResources, VersionBlock) {
    ResourceModule res;
    ASSERT_TRUE(res.Load(MAINTOOLRES_PATH));
    EXPECT_EQ(res.Version("FileVersion"), "2.1.2.0");
    EXPECT_EQ(res.Version("ProductVersion"), "2.1.2.0");
    EXPECT_EQ(res.Version("FileDescription"), "maintool (64bit)");
    EXPECT_EQ(res.Version("InternalName"), "maintoolres_ja64.dll");
    EXPECT_EQ(res.Version("OriginalFilename"), "maintoolres64.dll");
    EXPECT_FALSE(res.Version("CompanyName").empty());
    EXPECT_EQ(res.Version("Comments"), "");
}

TEST(MaintoolResources, MissingOrForeignLibraryIsNotLoaded) {
    maintooltest::Scratch scratch;
    ResourceModule res;
    EXPECT_FALSE(res.Load((scratch.root / "libmaintoolres.so").string()));
    EXPECT_FALSE(res.IsLoaded());
    EXPECT_EQ(res.String(102), L"");
    EXPECT_EQ(res.Dialog(102), nullptr);
    // A library without the entry points is let go again.
    EXPECT_FALSE(res.Load("libm.so.6"));
    EXPECT_FALSE(res.IsLoaded());
    // The same object can load a library after two failed attempts, so a failure leaves no state
    // behind that blocks a later Load.
    ASSERT_TRUE(res.Load(MAINTOOLRES_PATH));
    res.Free();
    EXPECT_FALSE(res.IsLoaded());
    EXPECT_EQ(res.String(102), L"");
}

} // namespace
