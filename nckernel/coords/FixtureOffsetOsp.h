#pragma once

// The OSP fixture offset: a work origin turned with the rotary tables about their rotation centres,
// written into a work coordinate entry and selected, as if the fixture had turned with the table.

struct NcAddressGroup;
struct NcCommandDef;

// Set while the fixture offset selects its entry: the OSP work selection then takes the entry from
// the P word instead of G15's H.
bool& WorkSelectFromFixture();

// Options: the table axes and their order ("B", "C", "BC", "CB", "A", "AC", "CA", "AB", "BA"), then
// "WITH_ROT" to keep the rotary words of the block. 1 when an entry was written and selected.
int OnCmd_FIXTURE_OFFSET_OSP(NcAddressGroup* group, NcCommandDef* def);
