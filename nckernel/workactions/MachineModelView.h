#pragma once

// The machine model in the kernel views: what the machine-model pass of a view draws, and the
// machine-model views fitted to the model's size.

struct QxViewCtx;

// The call the machine-model pass makes for a view and a draw request.
struct MachineModelDrawRequest {
    long flags = 0;      // 0x10000001 picking; else 1 shaded or 2 lines, +0x40000000, +0x20000
    long colourMode = 0; // how works show on the model: 0 plain, 2 as stock, 3 as revolved section
    long shown = -1;     // -1 every work, else the model id of the one work the view shows
};

// Picking when the request has any of the pick bits 0x3ff0000; otherwise the view's first model
// option draws shaded, its second adds 0x40000000 (unless the request carries it), and the display
// option bits 0xe of its mode add 0x20000. Works show as stock in the Vorn edition and, by the view's
// status flag, as stock (0) or revolved section (1) in the Kiv edition; plain during a continuous
// run.
MachineModelDrawRequest MachineModelDrawFor(const QxViewCtx& view, long request);
// The view layer's draw hook: the loaded model into the view's GL view with that request. Nothing
// without a model or a GL view.
void DrawMachineModelInView(QxViewCtx* view, long request);
// The machine-model layer's pick: the begin keeps the view's camera (projection and model-view)
// before the selection pick starts; while picking, the model hands each shown component to
// PickMachineModelComponent instead of drawing it, and the nearest hit of the pick ray wins; the end
// closes the selection and names the winner as a pick candidate of kind 0x40 (its component id as
// the object). Both answer -1 without a view; the end gives the number of hits the names drawn
// during the pick left (1 for a component hit by the ray when there are none), or the overflow code
// of the selection buffer.
int BeginMachineModelPick(QxViewCtx* view);
int EndMachineModelPick(QxViewCtx* view);
// The vmlDrawVM callback while picking (context: the pick in progress): facets, revolved forms
// and B-reps are hit by the pick ray at the component's place (the revolved form and the B-rep
// turned into facets for it); a dexel stock of a stock slot (the low bits of its SpecComp id) by the point its
// display found under the pointer, carried to the component's place.
void PickMachineModelComponent(void* context, long id, long kind, long specId);
// First sweep while the view shades the model.
int MachineModelPassOrder(QxViewCtx* view);

// Every main view that shows the machine model gets ten times the model's world size as its scene,
// its scene offset reset, and its box fitted to the window again: 0, -1 without a model, or the
// model's failure.
long FitViewToMachineModel();
