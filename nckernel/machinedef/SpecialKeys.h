#pragma once

// NC_PARAM keys, the option string of the MACRO line and the option words of definitions: the ways a
// machine file sets the machine switches, integers and reals.

// NC_PARAM key value [values]: 0, or -200 with the reader's failure origin set (place 340).
long ApplySpecialKey(int itemCount, const wchar_t* lineText);
// The MACRO line's option string (beginning with "%"): 0, or -200.
long ApplyMacroOptionString(const wchar_t* text);
// Turns the option words of every command definition into switches and integers.
void ApplyDefinitionOptions();
