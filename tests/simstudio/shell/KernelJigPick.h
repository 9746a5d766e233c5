// A kernel view on an offscreen GL context looking down on a box jig, for tests that pick in the
// real kernel, kept apart from the pane's headers.
#pragma once

struct KernelJigPickScene;

// A 100 x 100 view in plan, 120 units over 100 pixels around the origin, shaded, over a 20 x 20 x 10
// jig centred on (x, y) with its top at `top`. Null when no offscreen GL is available (the test is
// skipped) or the set-up failed (the failure is recorded).
KernelJigPickScene* OpenKernelJigPick(double x, double y, double top, long id, const wchar_t* name);
int KernelJigPickSlot(const KernelJigPickScene* scene);
void KernelJigPickJigPosition(const KernelJigPickScene* scene, double out[3]);
// Ends the pick mode and puts back what the scene and the pick changed.
void CloseKernelJigPick(KernelJigPickScene* scene);
