#include "simstudiores/Accelerators.h"

namespace simstudiores {
namespace {

constexpr uint8_t kPlain = kAccelVirtKey | kAccelNoInvert;

// Main window: the run controls on the function keys.
const AccelRecord kMainAccelerators[] = {
    {kPlain, 0x74, 32832}, // F5 run
    {kPlain, 0x75, 32831}, // F6 single block
    {kPlain, 0x76, 32833}, // F7 stop
    {kPlain, 0x77, 32856}, // F8 reset
    {kPlain, 0x79, 33086}, // F10 step over
    {kPlain, 0x7A, 33087}, // F11 step out
};

constexpr uint8_t kShift = kPlain | kAccelShift;
constexpr uint8_t kCtrl = kPlain | kAccelControl;
constexpr uint8_t kCtrlShift = kCtrl | kAccelShift;

// NC editor view: caret movement, editing, clipboard, undo, find and marks.
const AccelRecord kNcViewAccelerators[] = {
    {kPlain, 0x25, 33048},      {kShift, 0x25, 33050},      {kCtrl, 0x25, 33049},  {kCtrlShift, 0x25, 33051},
    {kPlain, 0x27, 33056},      {kShift, 0x27, 33058},      {kCtrl, 0x27, 33057},  {kCtrlShift, 0x27, 33059},
    {kPlain, 0x28, 33034},      {kShift, 0x28, 33036},      {kCtrl, 0x28, 33035},  {kPlain, 0x26, 33062},
    {kShift, 0x26, 33064},      {kCtrl, 0x26, 33063},       {kPlain, 0x24, 33043}, {kShift, 0x24, 33045},
    {kCtrl, 0x24, 33044},       {kCtrlShift, 0x24, 33046},  {kPlain, 0x23, 33037}, {kShift, 0x23, 33039},
    {kCtrl, 0x23, 33038},       {kCtrlShift, 0x23, 33040},  {kPlain, 0x22, 33052}, {kShift, 0x22, 33053},
    {kPlain, 0x21, 33054},      {kShift, 0x21, 33055},      {kPlain, 0x08, 33030}, {kPlain, 0x2E, 33032},
    {kShift, 0x2E, 57635},      {kPlain, 0x09, 33060},      {kShift, 0x09, 33061}, {kPlain, 0x2D, 33047},
    {kCtrl, 0x2D, 57634},       {kShift, 0x2D, 57637},      {kCtrl, 'C', 57634},   {kCtrl, 'X', 57635},
    {kCtrl, 'V', 57637},        {kCtrl, 'Z', 57643},        {kCtrl, 'Y', 57644},   {kCtrl, 'A', 57642},
    {kCtrl, 'F', 57636},        {kPlain, 0x72, 33041},      {kShift, 0x72, 33042}, {kPlain, 0x78, 32834},
    {kCtrl, 0x71, 33291},       {kPlain, 0x71, 33293},      {kShift, 0x71, 33292},
};

} // namespace

std::span<const AccelRecord> LoadAccelerators(uint32_t id) {
    if (id == 130) return kMainAccelerators;
    if (id == 607) return kNcViewAccelerators;
    return {};
}

} // namespace simstudiores
