// Planted for the one-definition check: this unit and SalesTotals.cpp both
// define fx_BatchTotal() and fxBatchCount, as two libraries would.
namespace {
int helper() { return 1; }   // a unit's own: may repeat
}
inline int fx_Shared() { return 2; }   // inline: one definition by the rules, may repeat
int fxBatchCount = 0;
int fx_BatchTotal() { return helper() + fx_Shared() + fxBatchCount; }
