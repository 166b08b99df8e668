/*
 * Declares base(), which both the ledger and the sales sources call.
 */
#pragma once
int base();
