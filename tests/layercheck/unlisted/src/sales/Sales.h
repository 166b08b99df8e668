/*
 * Declares sales() for its own source and the till form.
 */
#pragma once
int sales();
