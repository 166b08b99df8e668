#pragma once
// A till's over/short from its parts: the one figure every screen, slip and
// stored column of the cash-up uses (the till board reads the parts in
// SysTillFigure; the cash-up summary slip prints them).
//
//   over/short = round2((close float + counted + pickups)
//                       - (open float + takings) - return vouchers)
//
// takings, counted and pickups take all ten tenders, wallets included; the
// takings are what the till row holds, already net of returns and payouts.
// One rounding to two places (half to even), never a negative zero.

struct TTillFigureParts {
    double openFloat = 0, closeFloat = 0, takings = 0, counted = 0, pickups = 0, returnVouchers = 0;
};

double tfg_OverShort(const TTillFigureParts& p);
