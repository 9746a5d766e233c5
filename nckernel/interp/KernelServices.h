#pragma once

// Services of other kernel subsystems that the machine-file reader, the channel table and the kernel
// start-up call. Their owners have not landed yet: each body in KernelServices.cpp does nothing and
// moves to its owner when the owner's code arrives.

// Tool magazines of the channels.
void DestroyToolMagazines(int mode);
bool HasToolMagazine(int turret);
void CreateToolMagazine(int turret);

// Work and jig lists 0 to 3.
void CreateWorkJigList(int list);
void UnloadWorkJigItems(int list);
void FreeWorkJigList(int list);
