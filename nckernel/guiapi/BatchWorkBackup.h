// The batch's temporary copies of the works' stocks, as other parts of the kernel need to tell them.
#pragma once

#include <string>

// True when the path is one of the files the batch's work backup writes (in this process's own folder
// inside the kernel's temporary folder, named for this run and a work id).
bool IsBatchWorkBackup(const std::wstring& path);

// Deletes the backup files the last backup wrote and forgets them. The kernel's stop calls it: a
// batch's last CUT leaves its backups behind, and every run names them anew.
void RemoveBatchWorkBackups();
