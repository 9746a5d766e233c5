#pragma once

// The number a program wrote in the block's A word where a call or a data input reads A as a
// number (a program or an entry) on a machine that may take A as a rotary axis word.

struct NcWordSlot;

// The A word's value with the axis word scaling undone: a machine binding A to a rotary axis has
// already multiplied the word by the channel's rotary input factor (without a point) or by the
// second DIMENSION value (with a point, or without a factor). Unchanged when A was no axis word in
// this block. A result within 1e-6 of a whole number is that number.
double WrittenAWordValue(const NcWordSlot& word);
