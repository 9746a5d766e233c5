#pragma once

// The assembly list of the work and jig assembly dialog: the shapes (box-type and other shape kinds
// described by the shape dialog's pack, or STL files) that make up a work, each with a name, a
// position and, for STL files, a turn about Z. Pack slots: ints (lValue[8 + n]) 0 the item index (-1
// the next of an enumeration), 1 the kind, 2 the dialog's mode; flags[0] (bFlag[0]) the operation;
// texts[0] the name; paths[0] the STL file; reals[0] (dValue[0]) the angle in degrees; values[0..2]
// (dValueEx[0..2]) the position.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

// Item kinds the dialog knows: a box-type shape, a second shape kind and an STL file.
inline constexpr int kAssemKindBox = 0x2103, kAssemKindShape = 0x2202, kAssemKindStl = 0x2E80;
// Operations of guiSetListAssem.
inline constexpr int kAssemChange = 2, kAssemAddShape = 3, kAssemMove = 4, kAssemAddItem = 7;

// A new, empty list for the dialog's mode (ints[0]); the selection is item 0. 0; -1 for a null pack.
NCKERNEL_API long guiInitAssem(tagGUIPackParams* pack);
// The enumeration starts again at item 0.
NCKERNEL_API void guiResetListAssem();
// Item ints[0], or with -1 the enumeration's next item: 1 with the pack filled from the item's
// stored shape (kind, name, file, position, angle); 0 past the end or for a bad index (the pack
// unchanged); -1 for a null pack.
NCKERNEL_API long guiGetListAssem(tagGUIPackParams* pack);
// Operation flags[0]: 2 the shape of item ints[0] becomes the pack (kind ints[1]), keeping its
// position and angle; 3 a new item of kind ints[1] with the pack's shape; 4 item ints[0] moves to
// values[0..2] with angle reals[0]; 7 a new item as the pack describes it. 0; -1 for a null pack, an
// unknown operation or a bad index.
NCKERNEL_API long guiSetListAssem(tagGUIPackParams* pack);
// Removes the item; the selection stays within the list. An index outside the list does nothing.
NCKERNEL_API void guiDeleteListAssem(long item);
// flags[0] 1: the selection becomes ints[0]; 0: ints[0] receives the selection.
NCKERNEL_API void guiSelectedListAssem(tagGUIPackParams* pack);
// Builds the work from the list: 0 when a work was produced that can be saved. This kernel does not
// combine the shapes into a work yet: -1.
NCKERNEL_API long guiGoAssem();
// Ends the assembly work: the list is emptied. 0.
NCKERNEL_API long guiTermAssem();
