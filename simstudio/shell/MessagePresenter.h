// The message dialog without a window: rows go to the error stream and the answer is the one a
// user must give (OK, or close for a fatal message).
#pragma once

#include <string>

struct tagMessage;
class IShellKernel;
class IShellOutput;

// The list text of a message: "T<tool> ", the sequence and program labels, ": ", the text and
// "    ==> " with the offending word.
std::wstring MessageRowText(const tagMessage& message);

// Results of the message dialog.
enum MessageDialogResult : int { kMessageOk = 1, kMessageAgain = 2, kMessageClose = 3 };

// Takes the kernel's error queue (as many messages as it counts, up to the first empty take), writes
// one numbered row per message, reports a simulation error to the kernel when one is of category 1,
// and answers close when one is fatal (category 127), OK otherwise. OK without errors.
int PresentErrorQueue(IShellKernel& kernel, IShellOutput& out);
