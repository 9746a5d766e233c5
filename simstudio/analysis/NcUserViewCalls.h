// The user views dialog's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/UserViewModel.h"

class NcUserViewCalls : public UserViewCalls {
public:
    long guiGetPstInfoName(tagGUIPstInfoNames* names) override;
    long guiSetPstInfoName(long channel, const tagGUIPstInfoNames* names) override;
};
