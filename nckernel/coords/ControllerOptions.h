#pragma once

// The controller option words of the machine definition (the words after the controller name on
// its MACRO line), asked by the dialects and handlers that choose variants by them.

// 1 when word equals, ignoring ASCII case, the first, second or third controller option word; an
// empty option word never matches, not even an empty word.
int IsControllerOption(const wchar_t* word);
