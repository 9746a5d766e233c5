#include "simstudio/analysis/NcUserViewCalls.h"

long NcUserViewCalls::guiGetPstInfoName(tagGUIPstInfoNames* names) {
    return ::guiGetPstInfoName(names);
}
long NcUserViewCalls::guiSetPstInfoName(long channel, const tagGUIPstInfoNames* names) {
    return ::guiSetPstInfoName(channel, names);
}
