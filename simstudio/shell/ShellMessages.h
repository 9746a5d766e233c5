// Message numbers the main frame handles: the job framework's, the kernel's notifications, the
// commands the headless loop issues itself, and the timers it runs.
#pragma once

namespace ShellMessage {
// Job framework.
constexpr unsigned kThreadDone = 0x4280;      // worker body has run (posted)
constexpr unsigned kThreadStartStop = 0x4281; // wParam marquee, lParam 1 start / 0 end (sent)
constexpr unsigned kThreadProgress = 0x4282;  // wParam percent (sent)
constexpr unsigned kThreadTitle = 0x4283;     // wParam string id (sent to a dialog owner)
// Kernel notifications.
constexpr unsigned kExecDone = 1524;
constexpr unsigned kKernelStatus = 1525;
// wParam the settings page to open the sheet on.
constexpr unsigned kOpenSettingsPage = 11049;
constexpr unsigned kKernelProgress = 1527;
constexpr unsigned kMacroDebugRefresh = 1528;
constexpr unsigned kDataChanged = 1532;
constexpr unsigned kWorkRecorderStored = 1533;
constexpr unsigned kSlowView = 1534;
// From the views' key and mouse bindings: a pick's result (wParam the binding's pick flags, lParam
// the result), and the toggle of the pick option.
constexpr unsigned kViewPick = 0xC34;
constexpr unsigned kViewPickToggle = 0xC35;
// Frame-internal.
constexpr unsigned kMacroSingleHide = 0x2B64;
constexpr unsigned kReapplyRedraw = 0x2B60; // the frame came back from minimised
constexpr unsigned kCheckWatchedFiles = 0x2B61;
// After a machine definition file load: a file that failed at a line may be opened in the editor.
constexpr unsigned kMachineErrorLine = 0x2B42;
constexpr unsigned kDelayedViewUpdate = 0x2B63; // timer 18's message
// From the status bar: a clickable pane was clicked (wParam the pane's id).
constexpr unsigned kStatusPaneClick = 0x0BDA;
// From the tool setting dialog and the tool-list pane: lParam the index head to mount by hand.
constexpr unsigned kManualIndexHead = 0x2B24;
constexpr unsigned kClose = 0x0010;   // WM_CLOSE
// Automatic test runs: the list's start, one item's step, the item's run after its load.
constexpr unsigned kTestListStart = 0x3B78;
constexpr unsigned kTestRunStep = 0x3B79;
constexpr unsigned kTestRunGo = 0x3B7A;
// The start-up's end in the tool-setting mode: the tool setting dialog, then the close.
constexpr unsigned kToolSettingOnly = 0x3B14;
constexpr unsigned kCommand = 0x0111; // WM_COMMAND, wParam the command id
// Commands.
constexpr unsigned kCmdSingleBlock = 32831;
constexpr unsigned kCmdRun = 32832;
constexpr unsigned kCmdToolStyle20 = 32922;
constexpr unsigned kCmdToolMarks = 32970; // group-5 bit 0x80
constexpr unsigned kCmdStop = 32833;
constexpr unsigned kCmdReset = 32856;
// Pick attribute 1, 2 and 0.
constexpr unsigned kCmdPickAttr1 = 33003;
constexpr unsigned kCmdPickAttr2 = 33004;
constexpr unsigned kCmdPickAttr0 = 33005;
// The work recorder: on or off, its folder in the shell, load the selected record, delete it, delete
// all records.
constexpr unsigned kCmdRecorderOnOff = 33301;
constexpr unsigned kCmdRecorderFolder = 33300;
constexpr unsigned kCmdRecorderLoad = 33307;
constexpr unsigned kCmdRecorderDelete = 33302;
constexpr unsigned kCmdRecorderDeleteAll = 33303;
} // namespace ShellMessage

namespace ShellBox {
constexpr int kOk = 0, kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4;          // buttons (questions default to No)
constexpr int kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7; // answers
} // namespace ShellBox

namespace ShellTimer {
constexpr unsigned kMarquee = 12;   // 200 ms: indeterminate progress
constexpr unsigned kCountdown = 13; // 1 s: countdown
constexpr unsigned kActivated = 14;      // 0 ms: the frame was activated
constexpr unsigned kCaptureWait = 15;    // 1 s: waits until no window holds the mouse
constexpr unsigned kStartupLoad = 17;
constexpr unsigned kDelayedUpdate = 18;  // 510 ms
} // namespace ShellTimer

// Bits of the running-job word.
namespace RunBit {
constexpr unsigned kSingleStep = 0x1;
constexpr unsigned kThickCheck = 0x10;
constexpr unsigned kStockOutput = 0x4;
constexpr unsigned kModelComp = 0x80;
constexpr unsigned kSafeMonReplay = 0x100;
constexpr unsigned kWorkSetupBuild = 0x200;
constexpr unsigned kBatchStartLoad = 0x400;
constexpr unsigned kCountdown = 0x800;
constexpr unsigned kProjectLoad = 0x10000;
constexpr unsigned kContinuousRun = 0x20000;
constexpr unsigned kReset = 0x40000;
constexpr unsigned kBatchStep = 0x1000000;
constexpr unsigned kSafeMonRecording = 0x2000000;
constexpr unsigned kOtherJob = 0x80000000u;
constexpr unsigned kStoppable = 0x01FF0001u;
} // namespace RunBit
