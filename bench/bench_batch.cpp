// The cost of the SQL batch runner: 1,000 small INSERT statements queued
// with sg_AddSQL and run by qor_ExecSQL (one transaction, the batch in one
// round trip), against libpq sending the very same batch text in one round
// trip in one transaction. The ratio of the two is the runner's own cost.
// For reference it also times libpq sending the statements one by one (one
// round trip each). Uses the test cluster (CORVANE_TEST_PG*) or starts its
// own.
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <vector>

namespace {

QStringList statements(int run)
{
    QStringList out;
    for (int i = 0; i < 1000; ++i)
        out << QStringLiteral("INSERT INTO bench_rows (run, n, code, amount) VALUES (%1, %2, %3, %4)")
                   .arg(run)
                   .arg(i)
                   .arg(sql_Quote(QStringLiteral("CODE%1").arg(i)))
                   .arg(i * 1.25);
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.company->exec("CREATE TABLE bench_rows (run integer, n integer, code varchar(20), amount double precision)");

    pqxx::connection direct(env.company->conninfo().toStdString());
    std::vector<double> viaRunner, viaLibpqBatch, viaLibpqEach;
    int run = 0;
    auto runner = [&]() {
        const QStringList s = statements(++run);
        QElapsedTimer t;
        t.start();
        sg_AddSQL(s.first(), "NEW");
        for (int i = 1; i < s.size(); ++i)
            sg_AddSQL(s[i], "");
        if (!env.qData.qor_ExecSQL(1))
            std::exit(1);
        viaRunner.push_back(t.nsecsElapsed() / 1e6);
    };
    auto libpqBatch = [&]() {
        // The same text the runner sends: each statement queued as the
        // batch holds it, joined the same way, in one round trip.
        const QStringList s = statements(++run);
        QElapsedTimer t;
        t.start();
        TMemo memo;
        for (const QString& st : s)
            memo.Add(st + " ;");
        const std::string text = memo.Text().toStdString();
        pqxx::work tx(direct);
        tx.exec(text);
        tx.commit();
        viaLibpqBatch.push_back(t.nsecsElapsed() / 1e6);
    };
    auto libpqEach = [&]() {
        const QStringList s = statements(++run);
        QElapsedTimer t;
        t.start();
        pqxx::work tx(direct);
        for (const QString& st : s)
            tx.exec(st.toStdString());
        tx.commit();
        viaLibpqEach.push_back(t.nsecsElapsed() / 1e6);
    };
    for (int r = 0; r < rounds; ++r) {
        // Alternate the order so that neither side always runs on a warm table.
        if (r % 2 == 0) {
            runner();
            libpqBatch();
        } else {
            libpqBatch();
            runner();
        }
        libpqEach();
    }
    const double a = median(viaRunner), b = median(viaLibpqBatch), c = median(viaLibpqEach);
    std::printf("1000 INSERTs in one transaction, median of %d rounds\n", rounds);
    std::printf("  qor_ExecSQL batch (one round trip)        : %8.2f ms\n", a);
    std::printf("  libpq, same text (one round trip)         : %8.2f ms\n", b);
    std::printf("  ratio runner / libpq same text            : %8.3f\n", a / b);
    std::printf("  for reference: libpq, one statement a call: %8.2f ms\n", c);
    return 0;
}
