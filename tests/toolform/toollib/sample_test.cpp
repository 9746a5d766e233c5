// samples/tools/sample.tol: written by our writer from records built in code, and stable through
// reading and writing. SIM_REWRITE_SAMPLES=1 rewrites the sample instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "cutsolid/facets/meshcheck.h"
#include "samplemagazine.h"

using namespace toolfiles;

namespace {

// Holds the readers and writers of tool files to the stored samples byte for byte. Records built
// in code are written and compared with a sample; the sample is then read and written again and
// must give the same bytes. For the magazine, two readings are also compared record by record
// through ExpectSameTool and ExpectSameHolders, and each tool of kind T is built into a shape.
// CheckSample runs the write and reload steps for the attachment file and the libraries. When
// samples are being rewritten, the writing steps return before they compare, so such a run says
// nothing about the bytes.
const std::string kSample = std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol";

// Widens byte by byte without decoding, so it fits plain ASCII paths only.
std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// The tolerance is absolute, so for small values it is wide: 0.00005 against 0 passes.
void ExpectNear(double a, double b, const char* what) {
    EXPECT_NEAR(a, b, 1e-4) << what;
}

// Numbers, flags and texts have to match exactly, while measured values may differ by the
// tolerance of ExpectNear. The trace names the tool, such as T13, because the callers loop over
// whole chains.
void ExpectSameTool(const tagToolList& a, const tagToolList& b) {
    SCOPED_TRACE(std::wstring(1, a.kind) + std::to_wstring(a.number));
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.number, b.number);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_STREQ(a.comment, b.comment);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.bitetype, b.bitetype);
    EXPECT_EQ(a.holderid, b.holderid);
    EXPECT_EQ(a.cutcolor, b.cutcolor);
    EXPECT_EQ(a.bmark, b.bmark);
    EXPECT_EQ(a.hmark, b.hmark);
    // fa and fb must list the same fields in the same order, as a failure gives only the index:
    // "value 4" is the diameter. A new field goes into both.
    const double fa[] = {a.cvalue,    a.vvalue,     a.wvalue,   a.fvalue,       a.diameter,
                         a.length,    a.edgelength, a.angle,    a.sublength,    a.subvalue1,
                         a.subvalue2, a.subvalue3,  a.setangle, a.doffset,      a.hoffset,
                         a.cutdepthq, a.shankposz,  a.tipposx,  a.rampingangle, a.shankdia};
    const double fb[] = {b.cvalue,    b.vvalue,     b.wvalue,   b.fvalue,       b.diameter,
                         b.length,    b.edgelength, b.angle,    b.sublength,    b.subvalue1,
                         b.subvalue2, b.subvalue3,  b.setangle, b.doffset,      b.hoffset,
                         b.cutdepthq, b.shankposz,  b.tipposx,  b.rampingangle, b.shankdia};
    for (size_t i = 0; i < std::size(fa); ++i)
        ExpectNear(fa[i], fb[i], ("value " + std::to_string(i)).c_str());
    EXPECT_EQ(a.hand, b.hand);
    EXPECT_EQ(a.letter2, b.letter2);
    EXPECT_EQ(a.bitedigit, b.bitedigit);
    // The counts bound the loops over the cells, so a mismatch ends the comparison of this tool
    // here. The caller still goes on to the next one.
    ASSERT_EQ(a.count1, b.count1);
    ASSERT_EQ(a.count2, b.count2);
    // Decides which member of a cell is read: a code with a value for these two types, a plain
    // value for the others.
    const bool items = a.type == kToolUserDef || a.type == 80011;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < (g ? a.count2 : a.count1); ++i) {
            // The second group starts at cell 48, so its third entry is cell 50. A group can hold
            // 48 entries before it would run into the next.
            const tagToolCell& ca = a.cells[48 * g + i];
            const tagToolCell& cb = b.cells[48 * g + i];
            if (items) {
                EXPECT_EQ(ca.item.code, cb.item.code);
                ExpectNear(ca.item.value, cb.item.value, "profile item");
            } else {
                ExpectNear(ca.value, cb.value, "bite value");
            }
        }
    EXPECT_EQ(a.pnumber, b.pnumber);
    for (int i = 0; i < 8; ++i)
        ExpectNear(a.pvalues[i], b.pvalues[i], "lathe offset");
    for (int i = 0; i < 10; ++i)
        ExpectNear(a.cutcond[i], b.cutcond[i], "cut condition");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.cutcondint[i], b.cutcondint[i]);
    EXPECT_EQ(a.cutcondflag, b.cutcondflag);
    EXPECT_EQ(a.cutcondshort, b.cutcondshort);
    EXPECT_EQ(a.samehole, b.samehole);
    EXPECT_EQ(a.bush, b.bush);
    ExpectNear(a.bushvalues[1], b.bushvalues[1], "bush");
    for (int i = 0; i < 9; ++i)
        ExpectNear(a.cutvolume[i], b.cutvolume[i], "cut volume");
    EXPECT_EQ(a.cutvolumeint[0], b.cutvolumeint[0]);
    EXPECT_EQ(a.cutvolumeshort, b.cutvolumeshort);
    EXPECT_EQ(a.idxno, b.idxno);
    EXPECT_EQ(a.idxsub, b.idxsub);
    for (int i = 0; i < 4; ++i)
        ExpectNear(a.idxvalues[i], b.idxvalues[i], "index values");
    EXPECT_EQ(a.usecutterxyz, b.usecutterxyz);
    ExpectNear(a.cutterxyz[2], b.cutterxyz[2], "cutter xyz");
    for (int i = 0; i < 6; ++i)
        ExpectNear(a.optparams[i], b.optparams[i], "optimisation");
    EXPECT_EQ(a.tiptype, b.tiptype);
    EXPECT_EQ(a.tipparams, b.tipparams);
    EXPECT_EQ(a.shanktype, b.shanktype);
    EXPECT_EQ(a.shankparams, b.shankparams);
    EXPECT_EQ(a.checkramping, b.checkramping);
}

// Walks both chains in step and ends with the shorter one; the two null checks at the end then
// report a chain that has holders left over. Order counts too, since the ids are compared pair by
// pair.
void ExpectSameHolders(const tagHolderList* a, const tagHolderList* b) {
    for (; a && b; a = a->next, b = b->next) {
        SCOPED_TRACE(a->id);
        EXPECT_EQ(a->id, b->id);
        EXPECT_EQ(a->type, b->type);
        ASSERT_EQ(a->paramCount, b->paramCount);
        for (int i = 0; i < a->paramCount; ++i)
            ExpectNear(a->params[i], b->params[i], "holder value");
        // There is one radius for each pair of values, so a paramCount of 8 compares radii 0 to 3.
        for (int i = 0; i < a->paramCount / 2; ++i)
            ExpectNear(a->radii[i], b->radii[i], "holder radius");
        ExpectNear(a->length, b->length, "holder length");
        ExpectNear(a->diameter, b->diameter, "holder diameter");
        EXPECT_STREQ(a->comment, b->comment);
        EXPECT_STREQ(a->name, b->name);
    }
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

} // namespace

TEST(ToolSample, BuiltRecordsWriteTheSample) {
    ScratchFolder dir;
    Magazine built = BuildSampleMagazine();
    // Only the presence of the variable is tested, so a value of 0 rewrites the sample as well.
    if (std::getenv("SIM_REWRITE_SAMPLES")) {
        ASSERT_EQ(qxlRestoreToolMagazine(built.get(), Wide(kSample).c_str(), 0, 0), 0);
        return;
    }
    ASSERT_EQ(qxlRestoreToolMagazine(built.get(), dir.Wide("built.tol").c_str(), 0, 0), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("built.tol")), ReadBytes(kSample));
}

TEST(ToolSample, ReadsBackWithoutRejectingALine) {
    Magazine built = BuildSampleMagazine();
    Magazine read = NewMagazine();
    ASSERT_EQ(qxlBuildToolMagazine(read.get(), Wide(kSample).c_str(), 40, 100, false), 0);
    // The return value alone is not relied on: the list of rejected tools must be empty, and the
    // count must match the built magazine, so a lost tool shows up.
    EXPECT_EQ(read->errorTools, nullptr);
    EXPECT_EQ(CountTools(read.get()), CountTools(built.get()));
    ExpectSameHolders(read->holders, built->holders);
    ExpectSameHolders(read->masterHolders, built->masterHolders);
}

TEST(ToolSample, WriteReadWriteIsByteIdenticalAndReadWriteReadKeepsTheRecords) {
    ScratchFolder dir;
    Magazine first = NewMagazine();
    ASSERT_EQ(qxlBuildToolMagazine(first.get(), Wide(kSample).c_str(), 40, 100, false), 0);
    ASSERT_EQ(qxlRestoreToolMagazine(first.get(), dir.Wide("a.tol").c_str(), 0, 0), 0);
    // A difference here does not stop the test, so the comparison below can still name the field
    // that changed.
    EXPECT_EQ(ReadBytes(dir.Narrow("a.tol")), ReadBytes(kSample));

    Magazine second = NewMagazine();
    ASSERT_EQ(qxlBuildToolMagazine(second.get(), dir.Wide("a.tol").c_str(), 40, 100, false), 0);
    // Both sides come from a reading, not from the built records, because reading may change a
    // record: see the ball taper below.
    const tagToolList* a = first->tools;
    const tagToolList* b = second->tools;
    for (; a && b; a = a->next, b = b->next)
        ExpectSameTool(*a, *b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    ExpectSameHolders(first->holders, second->holders);
    // The ball taper comes back as a tapered tool.
    EXPECT_EQ(qxlExistToolList(second.get(), 13, L'T')->type, kToolTapered);
}

TEST(ToolSample, EveryToolBuilds) {
    Magazine m = NewMagazine();
    ASSERT_EQ(qxlBuildToolMagazine(m.get(), Wide(kSample).c_str(), 40, 100, false), 0);
    int mills = 0, bites = 0;
    for (tagToolList* t = m->tools; t; t = t->next) {
        // Entries of other kinds, such as offsets, have no body to build.
        if (t->kind != L'T') continue;
        SCOPED_TRACE(t->number);
        if (qxlIsMillTool(t)) {
            // Exact builds keep the arcs of user outlines as arcs (their rings carry the centres).
            EXPECT_EQ(qxlBuildToolShape(t, m->holders, 1, 0, 36), 0);
            EXPECT_EQ(qxlBuildToolShape(t, m->holders, 0, 0, 36), 0);
            ++mills;
        } else {
            // The bite is built on a copy, so the tool in the magazine stays without a shape,
            // which the check of tool 21 at the end needs.
            tagToolList copy;
            copy.Copy(*t);
            // Has to succeed before going on, as the next lines read the facets through
            // copy.biteshape. Insert and holder must each be a closed body on their own.
            ASSERT_EQ(qxlBuildBiteShape(qxlCreateBiteShape(), 0, 0, &copy), 0);
            EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(copy.biteshape->insertFacets)));
            EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(copy.biteshape->holderFacets)));
            ++bites;
        }
    }
    // Keeps the loop from passing with tools missing: 18 mills and 16 bites make 34 tools of kind
    // T. A tool added to the sample changes one of these numbers.
    EXPECT_EQ(mills, 18);
    EXPECT_EQ(bites, 16);
    tagMinMax3 box{1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    // Taken before the box is worked out; the same pointer afterwards shows that the call left the
    // shape built above in place.
    const tagToolShape* shape = qxlExistToolList(m.get(), 1, L'T')->shape;
    EXPECT_EQ(qxlGetToolHolderMinMax(m.get(), &box, 0, 0), 0);
    EXPECT_EQ(qxlExistToolList(m.get(), 1, L'T')->shape, shape);
    EXPECT_EQ(qxlExistToolList(m.get(), 21, L'T')->biteshape, nullptr);
    EXPECT_GE(box.zmax, 80);
}

namespace {

// Lets the library be freed on each way out of the lambdas below, including the return after a
// failed load.
struct SampleLibraryDeleter {
    void operator()(tagLibrary* l) const { qxlDestroyLibrary(l); }
};
using SampleLibrary = std::unique_ptr<tagLibrary, SampleLibraryDeleter>;

// Writes with `write` into the sample when SIM_REWRITE_SAMPLES is set, else into a scratch file
// of the same name, and compares it with the sample; then reads the sample back and writes it again.
template <class Write, class Reload> void CheckSample(const std::string& name, Write write, Reload reload) {
    // A failed ASSERT leaves only this function, so the calling test still goes on to its next
    // sample.
    SCOPED_TRACE(name);
    const std::string sample = std::string(SIM_SAMPLES_DIR) + "/tools/" + name;
    if (std::getenv("SIM_REWRITE_SAMPLES")) {
        ASSERT_EQ(write(Wide(sample)), 0);
        return;
    }
    ScratchFolder dir;
    ASSERT_EQ(write(dir.Wide(name)), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow(name)), ReadBytes(sample));
    // Reads the stored sample, not the file just written, so reading is tested even when the bytes
    // above differ. The prefix keeps the first output from being overwritten.
    ASSERT_EQ(reload(Wide(sample), dir.Wide("again-" + name)), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("again-" + name)), ReadBytes(sample));
}

// Keeps the last slash: "a/b/heads.idx" gives "a/b/". Without a slash, npos + 1 wraps round to 0
// and the folder is empty.
std::wstring FolderOfSample(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'/') + 1);
}

} // namespace

TEST(ToolSample, AttachmentFileAndLibraries) {
    CheckSample(
        "heads.idx",
        [](const std::wstring& path) {
            tagAttachList* head = nullptr;
            // The heads get the folder of the file about to be written, so the part names relative
            // to it are the same in the scratch copy and in the sample.
            FillSampleHeads(&head, FolderOfSample(path));
            const long r = qxlSaveAttachList(&head, path.c_str());
            qxlAllDeleteAttachList(&head);
            return r;
        },
        [](const std::wstring& from, const std::wstring& to) {
            tagAttachList* head = nullptr;
            // Loaded part files begin with the sample's folder. The loop below cuts off that many
            // characters and puts the new folder in front: with the folder "a/", "a/x.stl" leaves
            // "x.stl". A path shorter than the folder would make substr throw.
            long r = qxlLoadAttachList(&head, from.c_str());
            qxlSortAttachList(&head);
            // The part files are written relative to the new file's folder: give them that folder.
            for (tagAttachList* e = head; e; e = e->next)
                for (auto& file : e->attachment->definition->partFiles)
                    if (file[0])
                        std::wcscpy(file, (FolderOfSample(to) +
                                           std::wstring(file).substr(FolderOfSample(from).size()))
                                              .c_str());
            // A failed load skips the save and its code is returned, but the chain is freed either
            // way.
            if (r == 0) r = qxlSaveAttachList(&head, to.c_str());
            qxlAllDeleteAttachList(&head);
            return r;
        });
    CheckSample(
        "heads.lib",
        [](const std::wstring& path) {
            tagAttachList* head = nullptr;
            FillSampleHeads(&head, FolderOfSample(path));
            // The argument chooses what the library holds: 3 for attachments, and further down 1
            // for tools and 2 for holders.
            SampleLibrary lib(qxlCreateLibrary(3));
            // Entries are numbered from 1 in chain order. Each definition is copied into its
            // entry, as the chain is freed before the library is saved.
            long n = 0;
            for (tagAttachList* e = head; e; e = e->next)
                *qxlAddLibraryList(lib.get(), ++n)->attachment = *e->attachment->definition;
            qxlAllDeleteAttachList(&head);
            return qxlSaveLibrary(lib.get(), path.c_str());
        },
        [](const std::wstring& from, const std::wstring& to) {
            SampleLibrary lib(qxlCreateLibrary(3));
            long r = qxlLoadLibrary(lib.get(), from.c_str());
            for (tagLibList* e = lib->entries; e; e = e->next)
                for (auto& file : e->attachment->partFiles)
                    if (file[0])
                        std::wcscpy(file, (FolderOfSample(to) +
                                           std::wstring(file).substr(FolderOfSample(from).size()))
                                              .c_str());
            // The code of a failed load is passed on and nothing is written, so CheckSample stops
            // at its ASSERT instead of comparing a file that is not there.
            return r != 0 ? r : qxlSaveLibrary(lib.get(), to.c_str());
        });
    CheckSample(
        "tools.lib",
        [](const std::wstring& path) {
            SampleLibrary lib(qxlCreateLibrary(1));
            FillSampleTools(lib.get());
            return qxlSaveLibrary(lib.get(), path.c_str());
        },
        [](const std::wstring& from, const std::wstring& to) {
            SampleLibrary lib(qxlCreateLibrary(1));
            const long r = qxlLoadLibrary(lib.get(), from.c_str());
            return r != 0 ? r : qxlSaveLibrary(lib.get(), to.c_str());
        });
    CheckSample(
        "holders.lib",
        [](const std::wstring& path) {
            SampleLibrary lib(qxlCreateLibrary(2));
            FillSampleHolders(lib.get());
            return qxlSaveLibrary(lib.get(), path.c_str());
        },
        [](const std::wstring& from, const std::wstring& to) {
            // A fresh library, so what is saved can come only from the file just read and not from
            // the records filled in above.
            SampleLibrary lib(qxlCreateLibrary(2));
            const long r = qxlLoadLibrary(lib.get(), from.c_str());
            return r != 0 ? r : qxlSaveLibrary(lib.get(), to.c_str());
        });
}
