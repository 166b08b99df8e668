// The cost of the SQL batch runner: 1,000 small INSERT statements queued
// with sg_AddSQL and run by qor_ExecSQL, against the same statements sent
// straight through libpq in one transaction. Prints both times and their
// ratio. Uses the test cluster (CORVANE_TEST_PG*) or starts its own.
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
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
    std::vector<double> viaRunner, viaLibpq;
    int run = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            const QStringList s = statements(++run);
            QElapsedTimer t;
            t.start();
            sg_AddSQL(s.first(), "NEW");
            for (int i = 1; i < s.size(); ++i)
                sg_AddSQL(s[i], "");
            if (!env.qData.qor_ExecSQL(1))
                return 1;
            viaRunner.push_back(t.nsecsElapsed() / 1e6);
        }
        {
            const QStringList s = statements(++run);
            QElapsedTimer t;
            t.start();
            pqxx::work tx(direct);
            for (const QString& st : s)
                tx.exec(st.toStdString());
            tx.commit();
            viaLibpq.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    const double a = median(viaRunner), b = median(viaLibpq);
    std::printf("1000 INSERTs, median of %d rounds\n", rounds);
    std::printf("  qor_ExecSQL batch      : %8.2f ms\n", a);
    std::printf("  libpq, one per call    : %8.2f ms\n", b);
    std::printf("  ratio runner / libpq   : %8.3f\n", a / b);
    return 0;
}
