#include "nckernel/interp/KernelServices.h"

// Nothing to manage until the tool magazines and the work lists exist.
void DestroyToolMagazines(int) {}
bool HasToolMagazine(int) {
    return false;
}
void CreateToolMagazine(int) {}

void CreateWorkJigList(int) {}
void UnloadWorkJigItems(int) {}
void FreeWorkJigList(int) {}
