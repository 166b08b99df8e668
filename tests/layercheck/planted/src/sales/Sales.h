/*
 * Declares sales(), which the till source calls.
 */
#pragma once
int sales();
