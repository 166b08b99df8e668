// Voucher numbers against a second session: a number draw whose connection
// is lost hands out nothing.
#include "LockWait.h"
#include "VoucherBatchTestSupport.h"
#include "SysVouchBatch.h"

#include <pqxx/pqxx>

using namespace qor;

namespace {

class VoucherBatchRaces : public VoucherBatchFixture {
protected:
    int sequence() const { return count("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO'"); }
};

} // namespace

TEST_F(VoucherBatchRaces, ADrawWhoseSessionEndsHandsOutNoNumber)
{
    // The draw waits for the sequence's row; meanwhile its session is ended.
    pqxx::connection holder(env.company->conninfo().toStdString());
    pqxx::work held(holder);
    held.exec("SELECT Number FROM SYSNumbers WHERE TxTp = 'POSVNO' FOR UPDATE");
    const int pid = env.qData.Corvane.BackendPid();
    testdb::TActWhenBlocked killer(env.company->conninfo(), holder.backendpid(), [&] {
        env.company->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    });
    qint64 first = -1;
    EXPECT_FALSE(vb_DrawVoucherBlock(3, first));
    ASSERT_TRUE(killer.join()) << "the draw did not wait for the sequence";
    held.commit();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(env.dialogs.count("ERROR"), 1) << "the failed draw is shown";
    EXPECT_EQ(sequence(), 4710) << "nothing of the lost draw was kept";

    // The next draw, on the restored session, gives the next numbers once.
    EXPECT_TRUE(vb_DrawVoucherBlock(3, first));
    EXPECT_EQ(first, 4711);
    EXPECT_EQ(sequence(), 4713);
}

