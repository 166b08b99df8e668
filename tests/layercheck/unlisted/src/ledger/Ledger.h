/*
 * Declares ledger() and hands base() on to whoever includes it.
 */
#pragma once
#include "Base.h"
int ledger();
