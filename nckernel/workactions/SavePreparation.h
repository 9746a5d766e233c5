#pragma once

// Before the project writers read the set-up: every work whose record changed since its stock was
// last built is built now, so that the work file each work names (its own, or the standard stock
// when its own could not be loaded) and its stock agree with what the project records. Works built
// already keep their stocks, cuts included. Only the editions with stocks; always 0.
long SavePreparation();
