#include "SysTillFigureParts.h"

#include "SysMoney.h"

double tfg_OverShort(const TTillFigureParts& p)
{
    const double figure =
        sg_RoundTo(2, (p.closeFloat + p.counted + p.pickups) - (p.openFloat + p.takings) - p.returnVouchers);
    return figure == 0 ? 0.0 : figure;   // never -0
}
