// The project sections' export table bound to the kernel library's exports that this build has.
#pragma once

struct PrjKernelApi;

// Fills every entry whose export the kernel library provides; the others stay empty, so the
// sections that need them stay off and their lines are kept.
void BindKernelExports(PrjKernelApi& api);
// The work, jig and chuck entries and the model memory size (called by BindKernelExports).
void BindWorkExports(PrjKernelApi& api);
// The feed-optimisation entries (called by BindKernelExports).
void BindOptimisationExports(PrjKernelApi& api);
