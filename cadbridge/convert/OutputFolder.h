// The private per-user folder that converted STL files go to, and the files in it.
#pragma once

#include <chrono>
#include <string>

namespace cadbridge {

// Outputs older than this are removed by later conversions.
inline constexpr std::chrono::hours kStaleOutputAge{24};

// $XDG_CACHE_HOME (when absolute), else $HOME/.cache (else the account's home), then
// "simstudio/cadbridge". Missing folders are created with mode 0700; the last one must be a real
// folder (no symbolic link) owned by this user, and loses any group or other permission bits.
// False when that cannot be had.
bool PrepareOutputFolder(std::string& folder);

// Creates a new, empty file "<folder>/<stem>-XXXXXX.stl" exclusively (mode 0600), never opening an
// existing file. The stem is cut to at most 64 bytes on a UTF-8 boundary; control characters become
// '_'. Returns the open descriptor and sets path, or -1.
int CreateUniqueOutput(const std::string& folder, const std::string& stem, std::string& path);

// Removes the regular "*.stl" files of this user in the folder last modified more than maxAge ago.
void RemoveStaleOutputs(const std::string& folder, std::chrono::seconds maxAge);

} // namespace cadbridge
