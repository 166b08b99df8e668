/*
 * sales() returns base() unchanged and takes its declaration directly from Base.h.
 */
#include "Sales.h"
#include "Base.h"
#include <vector>
#include "generated_elsewhere.h"
int sales() { return base(); }
