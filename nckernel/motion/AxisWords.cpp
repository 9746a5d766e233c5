/*
 * Turns the raw numbers of a block's address letters into lengths and angles and, for a letter
 * that stands for another axis, puts the result into that axis's slot of the word table. The thin
 * handlers pass their axis and message place to a shared helper, which finds the letter's slot,
 * leaves it unscaled when it is not set, and otherwise scales it in place. Because scaling
 * overwrites the word, the same word must not pass through a scaling helper twice. The radius or
 * diameter mode sits in the slot's flags, where the SET handlers change it for later scaling. The
 * last functions control the address change and look up additional-axis words.
 */
#include "nckernel/motion/AxisWords.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

// Axis mode of a letter (the slot's flag byte, kept from block to block).
constexpr uint8_t kModeUnset = 0;
// The word is halved after scaling, so the axis slot holds a radius whichever way it was
// programmed.
constexpr uint8_t kModeDiameter = 1;
constexpr uint8_t kModeRadius = 2;

// There is no check for a letter without a slot, whose index is negative; callers pass a fixed
// axis letter or one tested beforehand.
NcWordSlot& Slot(NcWordTable& table, wchar_t letter) {
    return table.slots[NcWordSlotIndex(letter)];
}

// The handler's letter; a letter after the last one it may carry posts -2004 at its place, the
// handler then goes on with that entry. Null for a letter without a slot.
NcWordSlot* LetterWord(const NcAddressGroup* group, wchar_t last, long place) {
    // A missing group ends up as a null word, on which the helpers return without touching an axis
    // slot.
    if (group == nullptr) return nullptr;
    const wchar_t letter = group->letter;
    // The message does not stop the handler: with last X, a group letter Y is reported and then
    // still processed as the axis word.
    if (letter > last) PostBlockMessage(-2004, place, 0);
    const int index = NcWordSlotIndex(letter);
    return index < 0 ? nullptr : &GetNcWordTable().slots[index];
}

// Radius or diameter: an unset letter takes mode unset; the value is scaled and, for a diameter
// letter, halved.
void ScaleRadiusOrDiameter(NcWordSlot& word, uint8_t unset) {
    // The handler's mode is just a default. Once the flags hold radius or diameter, that mode
    // wins, so a DIA handler does not halve a letter already set to radius. With a factor of 1, 40
    // becomes 20 in diameter mode and stays 40 in radius mode.
    if (word.flags == kModeUnset) word.flags = unset;
    word.value = ScaleLinearWord(word);
    if (word.flags == kModeDiameter) word.value *= 0.5;
}

// A slot set by a handler is cleared with the block; one already set is on the block's list.
void NoteNewlySet(const NcWordSlot& slot, bool wasSet) {
    // Callers read wasSet before they write the slot; read afterwards, it would be true and the
    // slot would miss the list.
    if (!wasSet && slot.setMark != 0) NoteSetSlot(&slot);
}

// The whole entry moves to the axis slot; the axis keeps its own chain link.
void CopyWord(NcWordSlot& axis, const NcWordSlot& word) {
    // When the letter is the axis itself, the scaled word is already in place.
    if (&axis == &word) return;
    const bool wasSet = axis.setMark != 0;
    // The next link chains further occurrences of a letter. Taking over the word's link would hang
    // the source letter's occurrences on the axis slot. Everything else is copied, flags included,
    // so X takes over the radius or diameter mode of U.
    NcWordSlot* link = axis.next;
    axis = word;
    axis.next = link;
    NoteNewlySet(axis, wasSet);
}

// Shared path of the plain and the diameter handlers; they differ in the default mode and the
// place reported with -2004.
int LinearAxis(NcAddressGroup* group, wchar_t axisLetter, uint8_t unset, long place) {
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    ScaleRadiusOrDiameter(*word, unset);
    CopyWord(Slot(GetNcWordTable(), axisLetter), *word);
    return 0;
}

// Incremental letters (U V W on a lathe): absolute values outside incremental mode.
int IncrementalAxis(NcAddressGroup* group, int axis, uint8_t unset, long place) {
    static const wchar_t kAxes[3] = {L'X', L'Y', L'Z'};
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    ScaleRadiusOrDiameter(*word, unset);
    NcWordSlot& target = Slot(GetNcWordTable(), kAxes[axis]);
    CopyWord(target, *word);
    // The position is added after scaling and halving, so both terms have the same unit. With X at
    // 20 and a diameter word U10 at factor 1, the slot gets 5 + 20 = 25; in incremental mode it
    // stays 5, as a distance.
    if (GetCoordinateState().IncrementalMode != 1) target.value += ProgramPosition()[axis];
    return 0;
}

// Copies single fields instead of using CopyWord, so the axis slot keeps its own flags and next
// link. An unset letter takes radius mode here, but a diameter mode already stored still halves
// the value.
int InverseAxis(NcAddressGroup* group, wchar_t axisLetter, wchar_t last, long place, bool negate) {
    NcWordSlot* word = LetterWord(group, last, place);
    if (word == nullptr || word->setMark == 0) return 0;
    ScaleRadiusOrDiameter(*word, kModeRadius);
    NcWordSlot& axis = Slot(GetNcWordTable(), axisLetter);
    // For the axis's own letter there is nothing to carry over, and just the sign of the value may
    // change below.
    if (&axis != word) {
        const bool wasSet = axis.setMark != 0;
        axis.setMark = word->setMark;
        axis.decimalPoint = word->decimalPoint;
        axis.orderIndex = word->orderIndex;
        std::copy(std::begin(word->text), std::end(word->text), std::begin(axis.text));
        axis.negative = word->negative;
        NoteNewlySet(axis, wasSet);
    }
    // The source word keeps its scaled, unnegated value when it is a different slot: U10 at factor
    // 1 leaves 10 in U and puts -10 in X.
    axis.value = negate ? -word->value : word->value;
    return 0;
}

// The rotary factor of the channel that owns the block's axis words (A, B, C: parameters 1 to 3).
double RotaryScale(const NcWordSlot& word, int rotary) {
    // The factor comes from the channel the axes belong to, which need not be the current one; the
    // current channel is the fallback when no owner is found.
    int channel = FindChannelOfAxes();
    if (channel < 0) channel = CurrentChannel();
    const double factor = GetChannelKinematics(channel).parameters[rotary];
    // A number with a decimal point, or a channel without a factor, uses the DIMENSION factor.
    // Otherwise the size of the rotary factor counts and its sign is dropped, so a negative factor
    // does not turn the direction: 90000 with factor -0.001 gives 90.
    if (word.decimalPoint == 1 || factor == 0.0) return word.value * GetNcMachineSettings().dimension2;
    return word.value * std::fabs(factor);
}

// Handles rotary letters that may be exchanged with one another. Unlike the linear path it writes
// just the value and the set mark of the axis slot, not the whole entry.
int RotaryAxis(NcAddressGroup* group, int rotary, long place) {
    const wchar_t axisLetter = static_cast<wchar_t>(L'A' + rotary);
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr) return 0;
    MoveState& m = GetMoveState();
    // The mark is not cleared here, so rotary handlers that run after this one also read from the
    // snapshot while it stays set.
    if (group->letter != axisLetter) m.RotaryLetterRemapped = 1;
    NcWordTable& snapshot = GetNcWordSnapshot();
    // Reading the snapshot keeps exchanged letters apart. If B feeds A and A feeds B, the first
    // handler has already overwritten A in the live table, but the second still finds A's own
    // number in the snapshot.
    NcWordSlot& source = m.RotaryLetterRemapped ? Slot(snapshot, group->letter) : *word;
    if (source.setMark == 0) return 0;
    source.value = RotaryScale(source, rotary);
    NcWordSlot& axis = Slot(GetNcWordTable(), axisLetter);
    axis.value = source.value;
    // The source letter has been used up and loses its mark, so it does not also count as a word
    // of its own. If the block gave the axis letter too, the mark stays, because in an exchange
    // the source slot is itself the target of the other handler.
    if (Slot(snapshot, axisLetter).setMark == 0 && &axis != word) word->setMark = 0;
    const bool wasSet = axis.setMark != 0;
    axis.setMark = 1;
    NoteNewlySet(axis, wasSet);
    return 0;
}

// Absolute rotary letters: in incremental mode the value is made relative to the axis position.
int AbsoluteRotaryAxis(NcAddressGroup* group, int rotary, long place, bool copyEntry) {
    // The word itself keeps the scaled absolute angle if it is not the axis slot; the axis slot
    // gets the value that fits the current mode.
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    double value = RotaryScale(*word, rotary);
    word->value = value;
    // Moves in incremental mode expect a distance: with the axis at 30, a word of 90 becomes 60.
    if (GetCoordinateState().IncrementalMode == 1)
        value -= GetCoordinateState().RotaryProgramPosition[rotary];
    NcWordSlot& axis = Slot(GetNcWordTable(), static_cast<wchar_t>(L'A' + rotary));
    // Without copyEntry just the number is written, and the axis slot's set mark and attributes
    // stay as they were. The copy has to come before the value, since it would overwrite the
    // relative angle with the absolute one.
    if (copyEntry) CopyWord(axis, *word);
    axis.value = value;
    return 0;
}

// The counterpart of AbsoluteRotaryAxis: the word is a distance, and outside incremental mode the
// axis position is added. With the axis at 60, a word of 30 gives 90.
int IncrementalRotaryAxis(NcAddressGroup* group, int rotary, long place) {
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    word->value = RotaryScale(*word, rotary);
    NcWordSlot& axis = Slot(GetNcWordTable(), static_cast<wchar_t>(L'A' + rotary));
    CopyWord(axis, *word);
    if (GetCoordinateState().IncrementalMode != 1)
        axis.value += GetCoordinateState().RotaryProgramPosition[rotary];
    return 0;
}

// Circle words: every occurrence of the letter is scaled, the first moves to the circle slot.
int CircleAxis(NcAddressGroup* group, wchar_t circleLetter, long place) {
    // Circle words are not halved, so a diameter mode in the flags has no effect on their values.
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    for (NcWordSlot* s = word; s != nullptr && s->setMark != 0; s = s->next)
        s->value = ScaleLinearWord(*s);
    // CopyWord keeps the target's link, so further occurrences stay chained to the source letter
    // and are reached from there.
    CopyWord(Slot(GetNcWordTable(), circleLetter), *word);
    return 0;
}

// The word stays in its own letter's slot. Setting AdditionalAxisWords makes
// ComputeChannelMachinePoint read the axis letters and add their values to X, Y and Z; without it
// that function returns after the plain offsets.
int AdditionalAxis(NcAddressGroup* group, long place) {
    NcWordSlot* word = LetterWord(group, L'Z', place);
    if (word == nullptr || word->setMark == 0) return 0;
    ScaleRadiusOrDiameter(*word, kModeRadius);
    GetCoordinateState().AdditionalAxisWords = 1;
    return 0;
}

} // namespace

// With a least input increment of 0.001 and a second DIMENSION value of 1, X1500 and X1.5 both
// give 1.5.
double ScaleLinearWord(const NcWordSlot& word) {
    const NcMachineSettings& s = GetNcMachineSettings();
    return word.value * (word.decimalPoint == 1 ? s.dimension2 : s.leastIncrement);
}

int OnCmd_X_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'X', kModeRadius, 90);
}
int OnCmd_Y_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'Y', kModeRadius, 91);
}
int OnCmd_Z_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'Z', kModeRadius, 92);
}
// Diameter is the mode for a letter whose flags are still unset; an earlier SET_X_AXIS_RADIUS
// keeps X a radius here.
int OnCmd_DIA_X_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'X', kModeDiameter, 74);
}
int OnCmd_DIA_Y_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'Y', kModeDiameter, 75);
}
int OnCmd_DIA_Z_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return LinearAxis(g, L'Z', kModeDiameter, 76);
}
int OnCmd_INCR_X_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 0, kModeRadius, 84);
}
int OnCmd_INCR_Y_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 1, kModeRadius, 85);
}
int OnCmd_INCR_Z_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 2, kModeRadius, 86);
}
int OnCmd_INCR_DIA_X_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 0, kModeDiameter, 81);
}
int OnCmd_INCR_DIA_Y_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 1, kModeDiameter, 82);
}
int OnCmd_INCR_DIA_Z_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalAxis(g, 2, kModeDiameter, 83);
}
// The last allowed letter is the axis itself, so U may feed X, while Y or Z is reported with
// -2004.
int OnCmd_X_AXIS_INVERSE(NcAddressGroup* g, NcCommandDef*) {
    return InverseAxis(g, L'X', L'X', 93, true);
}
int OnCmd_Y_AXIS_INVERSE(NcAddressGroup* g, NcCommandDef*) {
    return InverseAxis(g, L'Y', L'Y', 94, true);
}
int OnCmd_Z_AXIS_INVERSE(NcAddressGroup* g, NcCommandDef*) {
    return InverseAxis(g, L'Z', L'Z', 95, true);
}
// Takes the inverse path without the change of sign, so the Z slot keeps its own mode, unlike in
// Z_AXIS.
int OnCmd_Z_SLIDE_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return InverseAxis(g, L'Z', L'Z', 96, false);
}
int OnCmd_A_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return RotaryAxis(g, 0, 68);
}
int OnCmd_B_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return RotaryAxis(g, 1, 69);
}
int OnCmd_C_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return RotaryAxis(g, 2, 70);
}
int OnCmd_ABS_A_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return AbsoluteRotaryAxis(g, 0, 71, false);
}
int OnCmd_ABS_B_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return AbsoluteRotaryAxis(g, 1, 72, true);
}
int OnCmd_ABS_C_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return AbsoluteRotaryAxis(g, 2, 73, false);
}
int OnCmd_INCR_A_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalRotaryAxis(g, 0, 78);
}
int OnCmd_INCR_B_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return IncrementalRotaryAxis(g, 1, 79);
}
// The helper returns 0 whether or not it found a word, so the later definitions lose their block
// mark in both cases.
int OnCmd_INCR_C_AXIS(NcAddressGroup* g, NcCommandDef* def) {
    IncrementalRotaryAxis(g, 2, 80);
    // The word is taken: later definitions of the letter do not run for this block.
    if (def != nullptr)
        for (NcCommandDef* d = def->next; d != nullptr; d = d->next)
            d->blockMark = 0;
    return 0;
}
int OnCmd_I_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return CircleAxis(g, L'I', 77);
}
int OnCmd_J_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return CircleAxis(g, L'J', 87);
}
int OnCmd_K_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return CircleAxis(g, L'K', 88);
}
int OnCmd_R_AXIS(NcAddressGroup* g, NcCommandDef*) {
    return CircleAxis(g, L'R', 89);
}
// The nine ADD_AXIS handlers differ just in the message place; which axis moves is decided later
// by the letter in the machine's axis records.
int OnCmd_ADD_AXIS_1(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 97);
}
int OnCmd_ADD_AXIS_2(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 98);
}
int OnCmd_ADD_AXIS_3(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 99);
}
int OnCmd_ADD_AXIS_4(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 100);
}
int OnCmd_ADD_AXIS_5(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 101);
}
int OnCmd_ADD_AXIS_6(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 102);
}
int OnCmd_ADD_AXIS_7(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 103);
}
int OnCmd_ADD_AXIS_8(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 104);
}
int OnCmd_ADD_AXIS_9(NcAddressGroup* g, NcCommandDef*) {
    return AdditionalAxis(g, 105);
}

// Scales the letter in its own slot and moves nothing. It does not set AdditionalAxisWords, and
// unlike the helpers it stops after reporting a letter beyond Z.
int OnCmd_WORK_CATCH_AXIS(NcAddressGroup* g, NcCommandDef*) {
    if (g == nullptr) return 0;
    if (g->letter > L'Z') {
        PostBlockMessage(-2004, 106, 0);
        return 0;
    }
    NcWordSlot& word = Slot(GetNcWordTable(), g->letter);
    if (word.setMark != 0) ScaleRadiusOrDiameter(word, kModeRadius);
    return 0;
}

// Reads a word as a switch for its letter: X1 makes X a diameter address, X0 a radius address.
int OnCmd_SET_DIA_AXIS(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    NcWordTable& table = GetNcWordTable();
    // The first set letter in alphabetical order decides, not the first one written, and the rest
    // are ignored. G and N are skipped because a block may carry them beside the switch.
    for (wchar_t c = L'A'; c <= L'Z'; ++c) {
        if (c == L'G' || c == L'N') continue;
        NcWordSlot& word = Slot(table, c);
        if (word.setMark == 0) continue;
        // The comparison is exact and takes the number as it stands in the slot, so it must not
        // have been scaled before: 1 scaled by 0.001 would be reported with -2007.
        if (word.value == 0.0)
            word.flags = kModeRadius;
        else if (word.value == 1.0)
            word.flags = kModeDiameter;
        else
            PostBlockMessage(-2007, 67, 0);
        break;
    }
    // Set even when no letter was found or the value was refused, but not in run mode 1204, which
    // returns earlier.
    ModalMotionSuppressed() = 1;
    return 0;
}

namespace {

// The X address and its incremental U read radii or diameters from now on.
void SetXAddressMode(uint8_t mode) {
    // The mode is written whether or not the block gives X or U. Both letters change together
    // because CopyWord carries U's flags into X, and a differing U would switch X back.
    if (RunMode() == 1204) return;
    NcWordTable& table = GetNcWordTable();
    for (wchar_t c : {L'X', L'U'})
        Slot(table, c).flags = mode;
}

} // namespace

int OnCmd_SET_X_AXIS_RADIUS(NcAddressGroup*, NcCommandDef*) {
    SetXAddressMode(kModeRadius);
    return 0;
}

int OnCmd_SET_X_AXIS_DIA(NcAddressGroup*, NcCommandDef*) {
    SetXAddressMode(kModeDiameter);
    return 0;
}

// The result is a 0-based index. The added field is not tested, so an ordinary axis with this
// letter is found as well.
int FindAdditionalAxisIndex(wchar_t letter) {
    if (GetCoordinateState().AdditionalAxisWords == 0) return -1;
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i)
        if (m.axes[i].letter == letter) return i;
    return -1;
}

// The AdditionalAxisWords flag alone does not suffice: an axis marked as added must also have a
// letter and a motion word.
int AnyAdditionalAxisWordGiven() {
    if (GetCoordinateState().AdditionalAxisWords == 0) return 0;
    const NcMachineAxes& m = GetNcMachineAxes();
    for (const NcAxisRecord& a : m.axes)
        if (a.added != 0 && a.letter != 0 && HasMotionWord(a.letter)) return 1;
    return 0;
}

int OnCmd_AXIS_COLSNREGEON_ON(NcAddressGroup*, NcCommandDef*) {
    GetNcPositionState().collisionRegionCheck = 1;
    return 0;
}

int OnCmd_AXIS_COLSNREGEON_OFF(NcAddressGroup*, NcCommandDef*) {
    GetNcPositionState().collisionRegionCheck = 0;
    return 0;
}

// The letters are copied now, so a later change of the machine settings takes effect at the next
// ON. Each ON also sets allowAxisWithoutValue anew; without a definition or the option it becomes
// false.
int OnCmd_CHANGEADDRESS_ON(NcAddressGroup*, NcCommandDef* def) {
    BlockStepState& step = GetBlockStepState();
    const NcMachineSettings& s = GetNcMachineSettings();
    step.aliasSource = s.addressChangeSource;
    step.aliasTarget = s.addressChangeTarget;
    step.aliasActive = true;
    step.allowAxisWithoutValue = def != nullptr && def->FindOption(L"INTE_CROSS") == 3;
    return 0;
}

// The source and target letters stay stored; aliasActive tells whether they apply.
int OnCmd_CHANGEADDRESS_OFF(NcAddressGroup*, NcCommandDef*) {
    BlockStepState& step = GetBlockStepState();
    step.aliasActive = false;
    step.allowAxisWithoutValue = false;
    return 0;
}

// G65 or G100 gives 0, and so does G98 together with an M word; G98 alone, an M word alone or G99
// gives 1.
int AddressChangeAllowed() {
    const NcWordTable& table = GetNcWordTable();
    const NcWordSlot& g = table.slots[NcWordSlotIndex(L'G')];
    if (g.setMark != 0 && (g.value == 65.0 || g.value >= 100.0)) return 0;
    if (table.slots[NcWordSlotIndex(L'M')].setMark != 0 && g.setMark != 0 && g.value == 98.0) return 0;
    return 1;
}

// As the set mark is not touched, the destination need not be noted for clearing, unlike in
// CopyWord.
void CopyBlockWordAttributes(NcWordSlot& destination, const NcWordSlot& source) {
    destination.flags = source.flags;
    destination.decimalPoint = source.decimalPoint;
    destination.negative = source.negative;
    // wcsncpy writes no terminator when the source fills the whole length, so the last character
    // is set to zero separately.
    std::wcsncpy(destination.text, source.text, kNcWordTextLength - 1);
    destination.text[kNcWordTextLength - 1] = 0;
}
