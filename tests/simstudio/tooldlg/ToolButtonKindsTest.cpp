// The kind buttons' looks: strip, image and text for each class's codes.
#include "simstudio/tooldlg/ToolButtonKinds.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <gtest/gtest.h>

// The image column shows how a code becomes a place in its strip. Mills run in step, so 90010
// gives 90010 - 90001 = 9, while the turning codes close up over 80010, so 80011 takes image 10
// and 80111 image 11. The text ids follow no such step, and the library class gives the same look
// even for -7.
TEST(ToolButtonKinds, LooksOfTheCodes) {
    using C = ToolButtonClass;
    struct Case {
        C kind;
        long code;
        std::uint32_t bitmap;
        int images, image;
        std::uint32_t text;
        const wchar_t* suffix;
    } cases[] = {
        {C::kMill, 90001, 452, 17, 0, 20010, L""},
        {C::kMill, 90010, 452, 17, 9, 20021, L""},
        {C::kMill, 90012, 452, 17, 11, 20022, L""},
        {C::kMill, 90013, 452, 17, 12, 20015, L""},
        {C::kMill, 90017, 452, 17, 16, 20709, L""},
        {C::kBite, 80000, 463, 12, 0, 20023, L""},
        {C::kBite, 80009, 463, 12, 9, 20032, L""},
        {C::kBite, 80011, 463, 12, 10, 20033, L""},
        {C::kBite, 80111, 463, 12, 11, 20034, L""},
        {C::kHolder, 100002, 465, 6, 1, 20013, L""},
        {C::kHolder, 100006, 465, 6, 5, 20178, L""},
        {C::kAttachment, 4, 471, 9, 2, 20255, L"FILE"},
        {C::kAttachment, 0x20000010, 471, 9, 4, 20235, L"D-BC"},
        {C::kAttachment, 0x10000001, 471, 9, 5, 20072, L"FILE"},
        {C::kAttachment, 0x20000020, 471, 9, 8, 20235, L"BC-EX"},
        {C::kLibrary, 90001, 749, 1, 0, 20638, L""},
        {C::kLibrary, -7, 749, 1, 0, 20638, L""},
    };
    for (const Case& c : cases) {
        const auto look = LookOfToolButton(c.kind, c.code);
        // Stops the test when a look is missing, because the lines below dereference the optional.
        ASSERT_TRUE(look.has_value()) << c.code;
        EXPECT_EQ(look->bitmap, c.bitmap) << c.code;
        EXPECT_EQ(look->images, c.images) << c.code;
        EXPECT_EQ(look->image, c.image) << c.code;
        EXPECT_EQ(look->textId, c.text) << c.code;
        EXPECT_EQ(ToolButtonText(*look), ToolString(c.text) + c.suffix) << c.code;
    }
}

TEST(ToolButtonKinds, CodesOutsideAClassHaveNoLook) {
    // 90011 lies between two mill codes that do have looks, so a plain range check on the class
    // would not pass here.
    EXPECT_FALSE(LookOfToolButton(ToolButtonClass::kMill, 90011));
    EXPECT_FALSE(LookOfToolButton(ToolButtonClass::kMill, 80000));
    EXPECT_FALSE(LookOfToolButton(ToolButtonClass::kBite, 80010));
    EXPECT_FALSE(LookOfToolButton(ToolButtonClass::kHolder, 100007));
    EXPECT_FALSE(LookOfToolButton(ToolButtonClass::kAttachment, 8));
}

TEST(ToolButtonKinds, SharedTextsOfMillsAndHolders) {
    // Dereferences the optional unchecked, so pass it just codes that have a look.
    const auto text = [](ToolButtonClass c, long code) { return ToolButtonText(*LookOfToolButton(c, code)); };
    // The text of 100002 is string 20013 in the table above, and the mill 90004 must show the same
    // one.
    EXPECT_EQ(text(ToolButtonClass::kHolder, 100002), text(ToolButtonClass::kMill, 90004));
    EXPECT_EQ(text(ToolButtonClass::kHolder, 100005), text(ToolButtonClass::kMill, 90012));
}
