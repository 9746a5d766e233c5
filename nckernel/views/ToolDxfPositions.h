#pragma once

// Tool outlines taken from a layer of a DXF drawing (user-defined milling tools, holders and turning
// inserts), and the small tool helpers the kernel's views and lists share: the display text of a tool
// kind and the kind a tapered tool is shown as.

#include <optional>
#include <string>

struct tagLayerMap;
struct tagToolList;
struct tagWireframe;

// Tool kinds that take their outline from a drawing.
inline constexpr long kDxfUserMillTool = 90012;
inline constexpr long kDxfUserHolder = 100005;
inline constexpr long kDxfUserBite = 80011;
inline constexpr long kDxfUserBiteAlt = 80111;

// The drawing read for the tool dialogs, from guiBeginGetPosDXF to guiEndGetPosDXF.
struct ToolDxfImport {
    wchar_t path[260] = {};
    long layer = 0;
    tagWireframe* wireframe = nullptr; // owned
    tagLayerMap* layers = nullptr;     // owned
    long maxElements = 0;
};
ToolDxfImport& GetToolDxfImport();

// Destroys the wireframe and the layer map and clears both pointers.
void FreeToolDxfImport();
// Makes the layer's elements one chain for the kind: 0 (also for a negative layer, which does
// nothing), or -1 after posting the cause; every failure but a missing drawing frees the import.
long LoadToolDxfPositions(long kind, long layer);
// The turning-insert form of the above, on the chosen layer.
long LoadBiteDxfPositions();
// The chain as (x, y, r) triples into values (capacity doubles); index, when given, receives the
// marked element. 0, or -1 when the values do not fit.
long GetToolDxfPositions(double* values, long capacity, long* index, long kind);

// The display text of a tool kind; none when the kind is not one the lists name.
std::optional<std::wstring> ToolKindText(long kind);
// The kind a tool is shown as: a tapered tool as its flat or ball form.
long EffectiveToolKind(const tagToolList& tool);
