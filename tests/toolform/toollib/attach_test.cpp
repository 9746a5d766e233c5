// Attachments: the IDX file, list operations and the placement of the parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolfiles.h"

using namespace toolfiles;

namespace {

// Frees the list when the test leaves its scope, also when an ASSERT_ macro returns from the
// middle of the body. It hands over the address of head, so whatever entry stands first by then,
// after a sort or a delete, is where the freeing starts.
struct ListDeleter {
    tagAttachList* head = nullptr;
    ~ListDeleter() { qxlAllDeleteAttachList(&head); }
};

// Gives null both for a number the list does not hold and for an entry without an attachment, so
// tests ask for ASSERT_NE before they read through it. The definition belongs to the list and is
// gone once the ListDeleter has run.
tagAttachDef* Def(tagAttachList** head, long number) {
    tagAttachList* e = qxlGetAttachList(head, number);
    return e && e->attachment ? e->attachment->definition : nullptr;
}

} // namespace

// One file mixes lines that load with lines that do not. The load answers -1001 and still keeps
// the entries it could read, so a caller can't take that code to mean an empty list.
TEST(AttachFile, ReadsDefinitionsAndExtendedLines) {
    ScratchFolder dir;
    // A line starting with '<' extends the definition above it. The second IDX3 is followed by
    // C_PHASE 99 on purpose: the checks below show that neither its name nor its phase reaches the
    // first IDX3.
    WriteBytes(dir.Narrow("heads.idx"), "IDX-7 IDX_STL 1 2 3 0 0 -1 parts/head.stl \"angle head\"\r\n"
                                        "<    C_PHASE -90\r\n"
                                        "IDX3 IDX_STEP 0 0 0 0 1 0 \"/abs/a.step\" first\r\n"
                                        "<    STEP_OPTION 0.01 45\r\n"
                                        "IDX3 IDX_STL 0 0 0 0 0 1 b.stl second\r\n"
                                        "<    C_PHASE 99\r\n"
                                        "IDX1 IDX_STDTYPE_1 10 5 30 8 40 20 50 720 n1\r\n"
                                        "IDX2 IDX_UNKNOWN 1\r\n"
                                        "IDX4 IDX_STL 0 0 0 0 0 1 x.stl from-file\r\n");
    ListDeleter list;
    // Number 4 is taken before the load and has no attachment yet; the IDX4 line of the file must
    // not fill it in, which is checked after the load.
    ASSERT_NE(qxlAddAttachList(&list.head, 4), nullptr);
    EXPECT_EQ(qxlLoadAttachList(&list.head, dir.Wide("heads.idx").c_str()), -1001);

    const tagAttachDef* d7 = Def(&list.head, 7);
    ASSERT_NE(d7, nullptr);
    EXPECT_EQ(d7->kind, kAttachStl);
    // The phase is brought into the positive turn: -90 + 360 = 270.
    EXPECT_DOUBLE_EQ(d7->values[6], 270);
    EXPECT_STREQ(d7->name, L"angle head");
    EXPECT_EQ(std::wstring(d7->partFiles[0]), dir.Wide("parts/head.stl"));
    // With two lines for one number the first one stays. Its values[6] of 0 proves that the 99 was
    // dropped together with the second line.
    const tagAttachDef* d3 = Def(&list.head, 3);
    ASSERT_NE(d3, nullptr);
    EXPECT_STREQ(d3->name, L"first");
    // An absolute part file is kept as written, while the relative parts/head.stl above came back
    // joined with the folder of the IDX file.
    EXPECT_STREQ(d3->partFiles[0], L"/abs/a.step");
    EXPECT_DOUBLE_EQ(d3->values[6], 0);
    EXPECT_DOUBLE_EQ(d3->linearDeflection[0], 0.01);
    // The file gives degrees, the definition holds radians. The 45 of the line comes back as pi /
    // 6, which is 30 degrees; the 20 degrees of the save test below pass unchanged.
    EXPECT_DOUBLE_EQ(d3->angularDeflection[0], 0.5235987755982988);
    EXPECT_DOUBLE_EQ(d3->angularDeflection[1], 0);
    const tagAttachDef* d1 = Def(&list.head, 1);
    ASSERT_NE(d1, nullptr);
    // Two values of this kind are altered while reading: the second, 5 in the line, is stored as
    // 0, and the eighth, 720, as 360.
    EXPECT_DOUBLE_EQ(d1->values[1], 0);
    EXPECT_DOUBLE_EQ(d1->values[7], 360);
    // A line of an unknown kind leaves no entry at all, not even one without an attachment.
    EXPECT_EQ(qxlGetAttachList(&list.head, 2), nullptr);
    EXPECT_EQ(qxlGetAttachList(&list.head, 4)->attachment, nullptr);

    // The order is ascending by number, and the entry without an attachment takes part in it.
    // Sorting may change which entry is first, hence the address of head.
    qxlSortAttachList(&list.head);
    std::wstring order;
    for (const tagAttachList* e = list.head; e; e = e->next)
        order += std::to_wstring(e->number) + L" ";
    EXPECT_EQ(order, L"1 3 4 7 ");
}

// Compares the saved file byte for byte, then loads it into a second list and compares the values,
// so that an error made alike in writing and reading still shows in the text.
TEST(AttachFile, WritesRelativeQuotedFilesAndReadsThemBack) {
    ScratchFolder dir;
    ListDeleter list;
    // An added entry starts without an attachment; once one is assigned it is released with the
    // list. Number 12 is added before 2, yet the file must list 2 first.
    tagAttachList* e = qxlAddAttachList(&list.head, 12);
    e->attachment = qxlCreateAttachment();
    tagAttachDef* d = e->attachment->definition;
    d->kind = kAttachStep;
    d->values[3] = 1, d->values[6] = 45;
    d->linearDeflection[0] = 0.05;
    // This is 20 degrees in radians; the STEP_OPTION line must show 20.0000.
    d->angularDeflection[0] = 0.3490658503988659;
    const std::wstring part = dir.Wide("parts/head.step");
    std::wcscpy(d->partFiles[0], part.c_str());
    const std::wstring clamp = dir.Wide("parts/clamp.stl");
    // Slot 2 is the fixed part and gets its own FIX_STL line, while slot 0 stands in the main
    // line. Slot 1 stays empty and writes nothing.
    std::wcscpy(d->partFiles[2], clamp.c_str());
    std::wcscpy(d->name, L"head with blanks");
    tagAttachList* s = qxlAddAttachList(&list.head, 2);
    s->attachment = qxlCreateAttachment();
    s->attachment->definition->kind = kAttachStdType1;
    s->attachment->definition->values[0] = 10;
    // 63 characters are the longest name that survives a load, as the 80-character name further
    // down shows.
    std::wcscpy(s->attachment->definition->name, std::wstring(63, L'n').c_str());

    ASSERT_EQ(qxlSaveAttachList(&list.head, dir.Wide("heads.idx").c_str()), 0);
    // The change to degrees may touch only the text. If the save converted the definition itself,
    // a second save would convert it again.
    EXPECT_DOUBLE_EQ(d->angularDeflection[0], 0.3490658503988659);
    const std::string text = ReadBytes(dir.Narrow("heads.idx"));
    // Numbers carry four decimals, part files are relative to the folder of the IDX file and
    // quoted, and a name is quoted only where it needs it: the one with blanks is, the 63 plain
    // letters are not.
    EXPECT_EQ(text, "IDX2 IDX_STDTYPE_1 10.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 " +
                        std::string(63, 'n') +
                        " \r\n"
                        "IDX12 IDX_STEP 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000 \"parts/head.step\" \"head "
                        "with blanks\" \r\n"
                        "<  FIX_STL \"parts/clamp.stl\"\r\n"
                        "<    C_PHASE 45.0000\r\n"
                        "<    STEP_OPTION 0.0500 20.0000\r\n");

    // A fresh list is needed, since numbers 2 and 12 are still taken in the first one and their
    // lines would not be read into it.
    ListDeleter back;
    ASSERT_EQ(qxlLoadAttachList(&back.head, dir.Wide("heads.idx").c_str()), 0);
    const tagAttachDef* r = Def(&back.head, 12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::wstring(r->partFiles[0]), part);
    EXPECT_EQ(std::wstring(r->partFiles[2]), clamp);
    EXPECT_STREQ(r->name, L"head with blanks");
    EXPECT_DOUBLE_EQ(r->angularDeflection[0], 0.3490658503988659);
    EXPECT_EQ(std::wcslen(Def(&back.head, 2)->name), 63u);
    // Loading adds to what the list already holds. The name of 80 characters is cut to 63 and the
    // line still counts as good, unlike an overlong part file, which refuses its line.
    WriteBytes(dir.Narrow("long.idx"), "IDX5 IDX_STDTYPE_2 1 2 3 4 5 6 " + std::string(80, 'm') + "\r\n");
    ASSERT_EQ(qxlLoadAttachList(&back.head, dir.Wide("long.idx").c_str()), 0);
    EXPECT_EQ(std::wstring(Def(&back.head, 5)->name), std::wstring(63, L'm'));
    // The first value of this kind was 1 in the line and is stored as 2; the hash test below sees
    // the same change as 2.0000 in its saved text.
    EXPECT_DOUBLE_EQ(Def(&back.head, 5)->values[0], 2);

    // Each failure has its own code: -1004 when the file can't be written, here because its folder
    // does not exist and is not created, -1005 when it can't be read, -1001 for a null list.
    EXPECT_EQ(qxlSaveAttachList(&list.head, dir.Wide("missing/heads.idx").c_str()), -1004);
    EXPECT_EQ(qxlLoadAttachList(&back.head, dir.Wide("missing.idx").c_str()), -1005);
    EXPECT_EQ(qxlLoadAttachList(nullptr, dir.Wide("heads.idx").c_str()), -1001);
}

// A quoted name may hold '#'; written bare, the text from the '#' on was read as a comment.
TEST(AttachFile, NameWithAHashSurvivesASave) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("in.idx"), "IDX3 IDX_STDTYPE_2 1 2 3 4 5 6 \"head#2\"\r\n");
    ListDeleter list;
    ASSERT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), 0);
    ASSERT_NE(Def(&list.head, 3), nullptr);
    ASSERT_STREQ(Def(&list.head, 3)->name, L"head#2");
    ASSERT_EQ(qxlSaveAttachList(&list.head, dir.Wide("out.idx").c_str()), 0);
    const std::string text = ReadBytes(dir.Narrow("out.idx"));
    EXPECT_EQ(text, "IDX3 IDX_STDTYPE_2 2.0000 2.0000 3.0000 4.0000 5.0000 6.0000 \"head#2\" \r\n");
    ListDeleter back;
    ASSERT_EQ(qxlLoadAttachList(&back.head, dir.Wide("out.idx").c_str()), 0);
    ASSERT_NE(Def(&back.head, 3), nullptr);
    EXPECT_STREQ(Def(&back.head, 3)->name, L"head#2") << text;
}

// Part files and names are text: one that starts like the words of an infinite or undefined number
// ("inf", "nan") is read as it stands; an item that is such a number, or one too large, refuses its line.
TEST(AttachFile, TextsStartingLikeInfiniteNumbersAreRead) {
    // The refused lines hold the bad number where an item must be a number: within the six values
    // after the kind, or behind the '>'. 1e999 is spelled as a plain number but lies beyond the
    // range of a double, which ends near 1.8e308.
    const struct {
        const char* line;
        const wchar_t* part; // null: the line is refused
        const wchar_t* name;
    } cases[] = {
        {"IDX1 IDX_STL 0 0 0 0 0 1 infeed.stl nanami\r\n", L"infeed.stl", L"nanami"},
        {"IDX1 IDX_STL 0 0 0 0 0 1 NaNo.stl Infinity-head\r\n", L"NaNo.stl", L"Infinity-head"},
        {"IDX1 ATT_STD_STL inf_holder.stl >5 nan2\r\n", L"inf_holder.stl", L"nan2"},
        {"IDX1 IDX_STL 0 0 0 0 0 1 \"inf 2.stl\" x\r\n", L"inf 2.stl", L"x"},
        {"IDX1 IDX_STL 0 0 0 nan 0 1 a.stl x\r\n", nullptr, nullptr},
        {"IDX1 IDX_STL 0 0 0 -inf 0 1 a.stl x\r\n", nullptr, nullptr},
        {"IDX1 IDX_STL 0 0 0 1e999 0 1 a.stl x\r\n", nullptr, nullptr},
        {"IDX1 ATT_STD_STL a.stl >infinity x\r\n", nullptr, nullptr},
    };
    // Each case gets its own folder and list, because all of them use number 1 and a second IDX1
    // in the same list would be turned down for that reason instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScratchFolder dir;
        WriteBytes(dir.Narrow("in.idx"), c.line);
        ListDeleter list;
        EXPECT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), c.part ? 0 : -1001);
        const tagAttachDef* d = Def(&list.head, 1);
        if (!c.part) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        // Wide("") yields the folder with its closing separator, so the joined path is plain
        // concatenation.
        EXPECT_EQ(std::wstring(d->partFiles[0]), dir.Wide("") + c.part);
        EXPECT_STREQ(d->name, c.name);
    }
}

// A part file is joined with the folder of the file it stands in; a joined path longer than a part
// file holds (259 characters) would be cut to name another file: the line is refused instead.
TEST(AttachFile, PartFilesLongerJoinedThanTheirSlotAreRefused) {
    ScratchFolder dir;
    const size_t folder = dir.Wide("").size();
    for (const size_t joined : {250u, 259u, 260u, 300u}) {
        SCOPED_TRACE(joined);
        // Fills the name so that folder, letters and the four characters of ".stl" add up to the
        // wanted length: with a folder of 30, 259 needs 225 letters. The sum is unsigned, so the
        // folder may have at most 246 characters for the shortest case of 250.
        const std::string part = std::string(joined - folder - 4, 'p') + ".stl";
        // The same long name is tried in both places: in the main line of IDX1, where refusal
        // costs the entry, and in the extended line of IDX2, where it costs only the fixed part.
        WriteBytes(dir.Narrow("in.idx"), "IDX1 IDX_STL 0 0 0 0 0 1 " + part + " head\r\n"
                                         "IDX2 ATT_STD_STL a.stl x\r\n"
                                         "<  FIX_STL " + part + "\r\n");
        ListDeleter list;
        const bool fits = joined <= 259;
        EXPECT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), fits ? 0 : -1001);
        const tagAttachDef* d = Def(&list.head, 1);
        ASSERT_EQ(d != nullptr, fits);
        if (fits) EXPECT_EQ(std::wstring(d->partFiles[0]), dir.Wide(part));
        // The fixed part of a kept attachment: given whole or not at all.
        const tagAttachDef* e = Def(&list.head, 2);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::wstring(e->partFiles[2]), fits ? dir.Wide(part) : L"");
    }
}

TEST(AttachPlacement, HeadDirectionGivesTiltAndTurn) {
    struct Case {
        qxpos direction;
        double tilt, turn;
    };
    // The turn is the angle of the direction in the XY plane, the tilt its lean from +Z. For (0,
    // 1, 0) that is a turn of 90 and a tilt of -90; on the Z axis, where no angle is defined, the
    // turn must be 0.
    const Case cases[] = {{{0, 0, 1}, 0, 0},
                          {{0, 0, -1}, 180, 0},
                          {{1, 0, 0}, -90, 0},
                          {{0, 1, 0}, -90, 90},
                          {{0, -1, 0}, -90, -90}};
    for (const Case& c : cases) {
        tagAttachment* a = qxlCreateAttachment();
        a->definition->kind = kAttachStl;
        a->definition->values[3] = c.direction.x;
        a->definition->values[4] = c.direction.y;
        a->definition->values[5] = c.direction.z;
        ASSERT_EQ(qxlBuildAttachmentParam(a), 0);
        EXPECT_NEAR(a->placement->tiltY, c.tilt, 1e-9);
        EXPECT_NEAR(a->placement->turnZ, c.turn, 1e-9);
        qxlDestroyAttachment(a);
    }
}

TEST(AttachPlacement, RotationIsResetByABuildAndRepeatable) {
    tagAttachment* a = qxlCreateAttachment();
    a->definition->kind = kAttachUnivPdif;
    a->definition->values[0] = 50, a->definition->values[1] = 20, a->definition->values[3] = 10;
    ASSERT_EQ(qxlBuildAttachmentParam(a), 0);
    EXPECT_NEAR(a->placement->partOrigins[1].y, 10, 1e-12);
    EXPECT_NEAR(a->placement->partOrigins[1].z, -50, 1e-12);
    // A quarter turn about Z takes (0, 10, -50) to a point with |x| = 10, y = 0 and the same z.
    // The checks leave the sign of x open, so they do not fix the sense of the turn.
    const qxpos turn{0, 0, 90};
    ASSERT_EQ(qxlRotateAttachment(a, &turn), 0);
    const qxpos once = a->placement->partOrigins[1];
    EXPECT_NEAR(std::hypot(once.x, once.y), 10, 1e-9);
    EXPECT_NEAR(std::fabs(once.x), 10, 1e-9);
    EXPECT_NEAR(once.z, -50, 1e-9);
    // The part 1 transform moves part 1's own origin to that point.
    const qxpos moved = slMultiM4x4(qxpos{0, 0, 0}, &a->placement->partTransforms[1]);
    EXPECT_NEAR(moved.x, once.x, 1e-9);
    EXPECT_NEAR(moved.y, once.y, 1e-9);
    // The angles replace the earlier ones and do not add up: two quarter turns would have brought
    // x back to 0.
    ASSERT_EQ(qxlRotateAttachment(a, &turn), 0);
    EXPECT_NEAR(a->placement->partOrigins[1].x, once.x, 1e-12);
    ASSERT_EQ(qxlBuildAttachmentParam(a), 0);
    EXPECT_EQ(a->placement->rotation.z, 0);
    EXPECT_EQ(qxlRotateAttachment(a, nullptr), -1001);
    a->definition->kind = 12345;
    EXPECT_EQ(qxlBuildAttachmentParam(a), -1001);
    qxlDestroyAttachment(a);
}

TEST(AttachList, DeleteOfAMissingNumberChangesNothing) {
    ListDeleter list;
    for (long n : {5, 2, 9})
        qxlAddAttachList(&list.head, n);
    // Deleting a number that is not there answers 0 just like a real delete, so the code does not
    // tell whether anything was removed.
    EXPECT_EQ(qxlDeleteAttachList(&list.head, 4), 0);
    EXPECT_EQ(qxlDeleteAttachList(&list.head, 2), 0);
    EXPECT_EQ(qxlGetAttachList(&list.head, 2), nullptr);
    EXPECT_EQ(qxlDeleteAttachList(nullptr, 2), -1001);
    // An empty list is valid input, a null pointer to the list is not.
    tagAttachList* empty = nullptr;
    EXPECT_EQ(qxlSortAttachList(&empty), 0);
    EXPECT_EQ(empty, nullptr);
}

namespace {

// A closed tetrahedron as ASCII STL.
const char* kTetra =
    "solid t\n"
    "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 10 0\nvertex 10 0 0\nendloop\nendfacet\n"
    "facet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 0 10\nendloop\nendfacet\n"
    "facet normal -1 0 0\nouter loop\nvertex 0 0 0\nvertex 0 0 10\nvertex 0 10 0\nendloop\nendfacet\n"
    "facet normal 1 1 1\nouter loop\nvertex 10 0 0\nvertex 0 10 0\nvertex 0 0 10\nendloop\nendfacet\n"
    "endsolid t\n";

// The bounds start inside out, lower ones at 1e30 and upper ones at -1e30, so that the first point
// merged in sets both. Starting from zeros would wrongly keep the origin in the box.
tagMinMax3 EmptyBox() {
    return {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
}

} // namespace

// qxlBuildAttachment does both halves in one call: the mesh is checked through parts[0], the
// placement through the tilt of 180 that the direction (0, 0, -1) gives.
TEST(AttachFacets, StepPartConvertsAndKeepsItsPath) {
    const std::wstring step = WideText(std::string(SIM_TEST_DATA_DIR) + "/toolform/head.step");
    tagAttachment* a = qxlCreateAttachment();
    a->definition->kind = kAttachStep;
    a->definition->values[5] = -1;
    std::wcscpy(a->definition->partFiles[0], step.c_str());
    ASSERT_EQ(qxlBuildAttachment(a), 0);
    ASSERT_NE(a->parts[0], nullptr);
    EXPECT_EQ(a->parts[1], nullptr);
    EXPECT_EQ(std::wstring(a->definition->partFiles[0]), step);
    qxpos lo{}, hi{};
    // Only the extents are compared, 20 by 10 by 30, so the test does not depend on where the part
    // lies.
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, a->parts[0]), 0);
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-6);
    EXPECT_NEAR(hi.y - lo.y, 10, 1e-6);
    EXPECT_NEAR(hi.z - lo.z, 30, 1e-6);
    EXPECT_NEAR(a->placement->tiltY, 180, 1e-9);

    // A part that cannot be converted keeps its path and has no mesh.
    std::wcscpy(a->definition->partFiles[0], L"/no/such/head.step");
    // The call answers 0 although the part has no mesh, so callers must look at parts[0]. The mesh
    // of the earlier build must be gone too, or the old head would stay under the new path.
    EXPECT_EQ(qxlBuildAttachmentFacet(a), 0);
    EXPECT_EQ(a->parts[0], nullptr);
    EXPECT_STREQ(a->definition->partFiles[0], L"/no/such/head.step");
    qxlDestroyAttachment(a);
}

TEST(AttachFacets, StlPartsPrimitivesAndTheListBox) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("tetra.stl"), kTetra);
    tagAttachList* head = nullptr;
    tagAttachList* e = qxlAddAttachList(&head, 1);
    e->attachment = qxlCreateAttachment();
    e->attachment->definition->kind = kAttachUniversal;
    std::wcscpy(e->attachment->definition->partFiles[0], dir.Wide("tetra.stl").c_str());
    std::wcscpy(e->attachment->definition->partFiles[1], dir.Wide("tetra.stl").c_str());
    tagAttachList* box = qxlAddAttachList(&head, 2);
    box->attachment = qxlCreateAttachment();
    tagAttachDef* d = box->attachment->definition;
    d->kind = kAttachStdBox;
    d->values[0] = 40, d->values[1] = 30, d->values[2] = 20;
    tagAttachList* angle = qxlAddAttachList(&head, 3);
    angle->attachment = qxlCreateAttachment();
    tagAttachDef* h = angle->attachment->definition;
    h->kind = kAttachStdType1;
    const double v[8] = {60, 0, 120, 20, 80, 40, 30, 90};
    std::copy(v, v + 8, h->values);

    tagMinMax3 b = EmptyBox();
    // Nothing was built beforehand: the box call itself leaves the meshes in the entries, as the
    // checks on parts show.
    qxlGetAttlistMinMax(head, &b);
    ASSERT_NE(e->attachment->parts[0], nullptr);
    ASSERT_NE(e->attachment->parts[1], nullptr);
    EXPECT_EQ(e->attachment->parts[2], nullptr);
    ASSERT_NE(box->attachment->parts[0], nullptr);
    ASSERT_NE(angle->attachment->parts[0], nullptr);
    EXPECT_LE(b.xmin, -20 + 1e-6); // the block is centred on the axis
    // Only the angle head can reach down to -160; the block measures 40 at most and the
    // tetrahedron 10.
    EXPECT_NEAR(b.zmin, -120 - 40, 1e-6);

    // v holds just 8 numbers, so a count of 59 must be turned down before the values are read.
    EXPECT_EQ(qxlGetAttachmentFacets(kAttachStdBox, v, 59, 0, nullptr), nullptr);
    const double block[3] = {40, 30, 20};
    tagfacets* single = qxlGetAttachmentFacets(kAttachStdBox, block, 3, 0, nullptr);
    EXPECT_NE(single, nullptr);
    // Facets fetched directly belong to the caller, whereas the meshes in the entries are released
    // with the list.
    slDestroyFacets(single);
    qxlAllDeleteAttachList(&head);
}
