// Voucher numbers and batch lines against a second session: a number draw
// whose connection is lost hands out nothing, and a cell number written by
// another session first is refused at the write.
#include "LockWait.h"
#include "VoucherBatchTestSupport.h"
#include "SysVouchBatch.h"

#include <pqxx/pqxx>

#include <functional>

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

// Writers of one batch's lines go one after the other: a cell number that
// another session writes while this one waits for the batch is refused at
// the write, by the line editor and the import alike, and nothing is added.
TEST_F(VoucherBatchRaces, ACellNumberWrittenFirstElsewhereIsRefusedAtTheWrite)
{
    header(910, "O");
    const struct {
        const char* name;
        std::function<bool()> refused;
    } cases[] = {
        {"a line save",
         [] {
             TBatchLineInput in;
             in.ValueText = "50";
             in.CellNo = " 0821234567 ";
             return vb_SaveLine(1, 910, 0, in) == TBatchSave::CellTaken;
         }},
        {"an import",
         [] {
             TImportRow row;
             row.CellNo = "0821234567";
             row.Amount = 50;
             return vb_ImportRows(910, {row}, QString()) == TImportResult::Duplicate;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.company->exec("DELETE FROM POSVouchBulkDetl");
        pqxx::connection other(env.company->conninfo().toStdString());
        pqxx::work w(other);
        w.exec("SELECT RecID FROM POSVouchBulkHdr WHERE BatchNo = 910 FOR UPDATE");
        w.exec("INSERT INTO POSVouchBulkDetl (CO, Branch, BatchNo, VoucherNo, VoucherKey, VoucherValue, Status, CellNo)"
               " VALUES ('01','B01',910,'5555555599990','5555-55559-9990',20,'U','0821234567')");
        testdb::TActWhenBlocked commit(env.company->conninfo(), other.backendpid(), [&] { w.commit(); });
        EXPECT_TRUE(c.refused());
        EXPECT_TRUE(commit.join()) << "the write did not wait for the batch";
        EXPECT_EQ(lines(910), 1);
        EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkDetl WHERE VoucherValue = 50"), 0);
    }
}
