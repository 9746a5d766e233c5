// The NC document: reloading from the store with its ready-to-draw flag, and the print commands
// that post the document's channel to the main window.
#include "NcEditorTestSupport.h"

#include "simstudio/nceditor/NcDoc.h"

namespace {

using nctest::EditorStoreTest;
using nctest::kChannel;

// Drives a CNcDoc directly, without a pane around it. The first test takes one document over the
// shared store and recording view through attach, reload, replaced text and a second reload, then
// reads the notices the view collected. The second sends print commands and reads the posts queued
// in the fake frame, changing that frame's job and interaction words between calls.
class NcDocTest : public EditorStoreTest {};

TEST_F(NcDocTest, ReloadShowsTheReplacedProgramFromTheTop) {
    CNcDoc doc;
    EXPECT_EQ(doc.GetChannel(), -1);
    EXPECT_TRUE(doc.IsReadyToDraw());
    doc.SetChannel(kChannel);
    doc.AddView(&view);
    doc.GetBuffer().SetView(&view);
    LoadProgram("N1\nN2\n");
    doc.GetBuffer().Attach(kChannel, 0);
    doc.Reload();
    EXPECT_EQ(doc.GetBuffer().GetLineCount(), store.GetLineCount(kChannel, 0));

    // The pane clears the flag, replaces the store's text and reloads.
    doc.SetReadyToDraw(false);
    LoadProgram("G1\nG2\nG3\nG4\n");
    // Drops the notices of the first reload, so the reset found below must come from the second
    // one.
    view.changes.clear();
    doc.Reload();
    EXPECT_TRUE(doc.IsReadyToDraw());
    EXPECT_EQ(doc.GetBuffer().GetLineCount(), store.GetLineCount(kChannel, 0));
    // Lines count from 0, so 3 is the last of the four new lines; the old two-line text had no
    // such line.
    EXPECT_EQ(doc.GetBuffer().GetLineText(3), L"G4");
    ASSERT_FALSE(view.changes.empty());
    EXPECT_EQ(view.changes.back().hints, kNcHintReset);
    EXPECT_EQ(view.changes.back().line, -1);
    EXPECT_EQ(doc.GetFirstView(), &view);
    doc.RemoveView(&view);
    EXPECT_EQ(doc.GetFirstView(), nullptr);
}

TEST_F(NcDocTest, PrintCommandsPostTheChannelAndWaitForARunningJob) {
    CNcDoc doc;
    doc.SetChannel(3);
    EXPECT_TRUE(doc.OnCommand(kNcCmdFilePrint));
    EXPECT_TRUE(doc.OnCommand(kNcCmdFilePrintPreview));
    ASSERT_EQ(frame.posts.size(), 2u);
    EXPECT_EQ(frame.posts[0].message, 11055u);
    EXPECT_EQ(frame.posts[0].wParam, 0u);
    EXPECT_EQ(frame.posts[0].lParam, 3) << "the channel, not the program index";
    EXPECT_EQ(frame.posts[1].message, 11060u);
    EXPECT_EQ(frame.posts[1].lParam, 3);

    frame.job = 0x1;
    EXPECT_TRUE(doc.OnCommand(kNcCmdFilePrint));
    // The command still returns true here: it counts as handled although nothing is posted.
    EXPECT_EQ(frame.posts.size(), 2u) << "ignored while a job runs, even when invoked";
    frame.job = 0;
    EXPECT_FALSE(doc.OnCommand(12345));

    EXPECT_TRUE(doc.IsCommandEnabled(kNcCmdFilePrint));
    frame.interaction = 0x20000;
    EXPECT_FALSE(doc.IsCommandEnabled(kNcCmdFilePrint));
    frame.interaction = 0;
    frame.job = 0x10000;
    // The interaction word is 0 again, so the job word alone must disable the preview.
    EXPECT_FALSE(doc.IsCommandEnabled(kNcCmdFilePrintPreview));
}

} // namespace
