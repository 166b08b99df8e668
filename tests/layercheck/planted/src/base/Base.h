/*
 * Declares base() for the sources that build on it.
 */
#pragma once
int base();
