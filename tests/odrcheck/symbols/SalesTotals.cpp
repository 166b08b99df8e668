/*
 * Computes a batch total: 3 * 2 + 0 = 6 at the start.
 */
namespace {
int helper() { return 3; }
}
inline int fx_Shared() { return 2; }
int fxBatchCount = 0;
int fx_BatchTotal() { return helper() * fx_Shared() + fxBatchCount; }
