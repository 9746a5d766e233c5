#pragma once

// The kernel's machine model: loading a model file into a model slot, its axis values (what the
// model shows, the move's targets, the start of a jog) and moving the model to them.

#include <cstdint>
#include <string>

struct NcAxisRecord;

struct tagExtInterfaces;
struct SLbass;

inline constexpr int kVmAxes = 15;
inline constexpr int kVmSpecAxes = 16;

struct KernelMachineModel {
    int32_t slot = -1;      // -1 while no model is loaded
    int32_t component = -1; // the current component: 0 after a load
    int32_t pickedComp = 0; // the component a view's pick hit last; read once
    double values[kVmAxes] = {};
    double specValues[kVmSpecAxes] = {};
    double target[kVmAxes] = {};
    double targetSpec[kVmSpecAxes] = {};
    double start[kVmAxes] = {};
    double startSpec[kVmSpecAxes] = {};
    double previousTarget[kVmAxes] = {};
    int16_t moved[kVmAxes] = {}; // the move changed the axis's target
    bool jogStarted = false;
    int16_t overStroke[kVmAxes] = {};
    // The spindle-to-tip vector the linear axes were last set for: zero from the initial posture on.
    double toolVector[3] = {};
    std::wstring axisNames[kVmAxes];
    bool axisNamed[kVmAxes] = {};
    // What the host's axis list shows: the model's direction codes and the names (null: none).
    int32_t axisDir[kVmAxes] = {};
    int32_t specAxisDir[kVmSpecAxes] = {};
    const wchar_t* axisNameView[kVmAxes] = {};
    int8_t specDetached = 0;     // set whenever run-time components were taken off the model
    SLbass* debugStock = nullptr; // the test cylinder of the debug components; freed at unload
};

KernelMachineModel& GetKernelMachineModel();
// The machine definition file's path with its extension replaced.
std::wstring MachineFileWithExtension(const wchar_t* extension);
bool MachineModelLoaded();
// The model axis that carries a machine axis (0-based): its own mapping, else the same number (the
// model is handed the machine's axes in order).
int MachineModelAxisOf(int machineAxis);
// The base value of a machine axis as the model's axis values count it: halved on a diameter axis.
double MachineModelAxisBase(const NcAxisRecord& axis);
// The rotary role (0 A, 1 B, 2 C) of an axis command code, -1 none.
int MachineModelRotaryRole(int32_t code);

// Hands the machine definition's axes (letters as names, direction codes for the machine's
// orientation), machine type, rotary axes and their senses to the model library for an older-format
// load: the library's result, -1 without a machine definition.
long BuildExtInterfaces();
// The record last handed over; null before the first.
const tagExtInterfaces* GetExtInterfaces();
// Loads the model file (null or empty: the machine definition's file with the extension "msf"); a
// loaded model is unloaded first. The slot, -1004 without a machine definition, or the load's code.
long LoadMachineModel(const wchar_t* path);
// The unload's result, 0 when no model is loaded.
long UnloadMachineModel();
// The model at its initial posture: the axis tables cleared, each machine axis at its base value
// plus the selected work offset (and, unless it is an added axis of its own, the machine origin
// shift of its X, Y or Z role), the model moved there and that posture the replay's restart. 0.
long InitMachineModelPosture();
// The kernel's machine-axis elements cleared and set again from the machine's axes (base value plus
// work offset, as above), targets equal to values; with or without a loaded model, which is not moved.
void ResetVmAxisElements();
// Moves the model to its axis values and checks the strokes; the move's result.
long MoveMachineModelAxes();
// The kernel's stroke check of the model values: each checked axis beyond its limits is marked and
// the model's parts on it get the stroke status. Nothing without a model or with the check off.
void CheckSpecComponentCollisions();
// The model's axis values become the kernel's: 0, -1 without a model, or the model's code.
long ReadMachineModelAxisValues();
long ReadMachineModelAxisNames();
// Before a jog: once, the model values become the start values. 0, -1 without a model.
long RememberMachineModelAxisStart();
