/*
 * Declares base() for the ledger header and the sales source.
 */
#pragma once
int base();
