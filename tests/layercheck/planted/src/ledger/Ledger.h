/*
 * Declares ledger() and needs no other header for it.
 */
#pragma once
int ledger();
