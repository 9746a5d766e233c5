// The object that answers batch commands' kernel calls in the program.
#pragma once

#include <memory>

class IBatchHost;

std::unique_ptr<IBatchHost> MakeKernelBatchHost();
