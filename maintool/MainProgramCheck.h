// Whether the main program runs: the utility neither starts nor acts while it does.
#pragma once

#include <string>
#include <vector>

struct MainProgramProbe {
    // The process table: one folder per process id, each with its "exe" link.
    std::string procRoot = "/proc";
    // Folders of the main program's run locks (each with its trailing '/').
    std::vector<std::string> lockFolders;
};

// The probe of this process's user: /proc, and the lock folders the main program uses -
// $XDG_RUNTIME_DIR/simstudio/ when that is an absolute path, and the base settings folder, where it
// keeps its locks without one.
MainProgramProbe MainProgramProbeFromEnvironment();

// True when the base name of a program file counts as the main program: it contains "simstudio"
// (case-sensitive), also with further letters before or after it.
bool IsMainProgramName(const std::string& baseName);

// True when no process of the table runs a program file that counts as the main program, and no
// run lock of the main program is held. A process whose program cannot be read (another user's)
// has the name "<unknown>".
bool IsMainProgramClosed(const MainProgramProbe& probe);
bool IsMainProgramClosed();
