// Work-holding definitions: the stock, chuck, jaw and jig definitions of one work-jig file, each a
// shape code with its values or the path of a shape file, and the file that holds them. The kernel
// reads the chain heads and the definitions' members directly, so their order is an interface.
#pragma once

#include <cstdint>

#include "toolform/toolform_export.h"

struct QXLstock;
struct SLfacet;

struct tagCwjDef {
    tagCwjDef* next;
    wchar_t id[15];
    wchar_t name[64];
    uint32_t code; // group << 16 | kind << 8 | 0x80 file shape | value count
    double params[16];
    wchar_t path[260];
    QXLstock* stock;   // owned
    SLfacet* shape;    // owned
};

struct tagWorkJig {
    void* reserved;
    tagCwjDef* stocks;
    tagCwjDef* chucks;
    tagCwjDef* jaws;
    tagCwjDef* jigs;
};

// One entry of a section's word table; a null word ends the table.
struct tagCwjDefLang {
    const wchar_t* word;
    uint32_t code;
};

// The word tables of the four sections.
TOOLFORM_API const tagCwjDefLang* qxlCwjStockLang();
TOOLFORM_API const tagCwjDefLang* qxlCwjChuckLang();
TOOLFORM_API const tagCwjDefLang* qxlCwjJawLang();
TOOLFORM_API const tagCwjDefLang* qxlCwjJigLang();
// The first entry of the table with the word, or with the whole code; null when none.
TOOLFORM_API const tagCwjDefLang* qxlCwjLangToCode(const tagCwjDefLang* table, const wchar_t* word);
TOOLFORM_API const tagCwjDefLang* qxlCwjCodeToLang(const tagCwjDefLang* table, int code);

TOOLFORM_API tagWorkJig* qxlCreateWorkJig();
// Frees every definition and the record; null.
TOOLFORM_API tagWorkJig* qxlDestroyWorkJig(tagWorkJig* workJig);

// The chain's first definition with the ID, or null. An ID starting with a line feed asks for a new
// ID instead: the smallest positive number no ID reads as, written "%04ld" into the buffer (cut to
// its size); null.
TOOLFORM_API tagCwjDef* qxlGetStock(tagWorkJig* workJig, wchar_t* id, long size);
TOOLFORM_API tagCwjDef* qxlGetChuck(tagWorkJig* workJig, wchar_t* id, long size);
TOOLFORM_API tagCwjDef* qxlGetJaw(tagWorkJig* workJig, wchar_t* id, long size);
TOOLFORM_API tagCwjDef* qxlGetJig(tagWorkJig* workJig, wchar_t* id, long size);

// Adds a copy of the definition (without its built shape and stock). A grouped stock joins the run
// of its group at the head, else becomes the head, and brings the members that follow it in its own
// chain. The new record, or null out of memory.
TOOLFORM_API tagCwjDef* qxlPutStock(tagWorkJig* workJig, const tagCwjDef* source);
// Adds a copy at the front of the chain.
TOOLFORM_API tagCwjDef* qxlPutChuck(tagWorkJig* workJig, const tagCwjDef* source);
TOOLFORM_API tagCwjDef* qxlPutJaw(tagWorkJig* workJig, const tagCwjDef* source);
TOOLFORM_API tagCwjDef* qxlPutJig(tagWorkJig* workJig, const tagCwjDef* source);

// Unlinks and frees the definition (a grouped stock with the members of its group that follow it);
// 0, or -1 when it is not in the chain.
TOOLFORM_API long qxlEraseStock(tagWorkJig* workJig, tagCwjDef* def);
TOOLFORM_API long qxlEraseChuck(tagWorkJig* workJig, tagCwjDef* def);
TOOLFORM_API long qxlEraseJaw(tagWorkJig* workJig, tagCwjDef* def);
TOOLFORM_API long qxlEraseJig(tagWorkJig* workJig, tagCwjDef* def);

// Frees the definition's built shape and stock.
TOOLFORM_API void qxlResetCwjCell(tagCwjDef* def);
// The target becomes a copy of the source with its link (a grouped source: the head of a copy of
// the members that follow it); 0, or -6 out of memory.
TOOLFORM_API long qxlCopyCwjCells(tagCwjDef* target, const tagCwjDef* source);

// Reads the work-jig file into the work-jig: 65536 plus the largest group value read; -1005 the
// file cannot be opened, -1600 an unknown section or shape word (or a group number beyond 32766),
// -1601 a definition cannot be stored, -1 a missing path or value line.
TOOLFORM_API int qxlLoadWorkJig(tagWorkJig* workJig, const wchar_t* path);
// Writes the work-jig: 0; -1005 an existing file cannot be replaced, -1004 the file cannot be made,
// -1600 a code without a word.
TOOLFORM_API int qxlRestoreWorkJig(const tagWorkJig* workJig, const wchar_t* path);
