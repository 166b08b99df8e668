// testdbpool: keeps ready copies of the template databases on the test
// run's cluster, and drops the copies the tests are done with.
//
//   testdbpool CONNINFO [READY] [WORKERS]
//
// CONNINFO names the cluster's "postgres" database. The pool is the table
// corvane_test_pool there (made here when missing): a test takes a ready
// copy of its kind with one UPDATE ... FOR UPDATE SKIP LOCKED, so no two
// tests get the same copy, and marks it spent when it ends (see TestDb.cpp).
// Each worker drops spent copies first, then tops up the kind with the
// fewest ready copies to READY, and otherwise sleeps until a test takes or
// gives back a copy (NOTIFY corvane_test_pool). Several workers run at once
// so that their CREATE and DROP DATABASE share the server's checkpoints.
// It runs until it is killed; the run's cluster goes with it.
#include <pqxx/pqxx>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kKinds[] = {"common", "company", "till"};

std::string templateOf(const std::string& kind)
{
    return kind == "till" ? std::string("template0") : "corvane_tmpl_" + kind;
}

class Wake : public pqxx::notification_receiver {
public:
    using pqxx::notification_receiver::notification_receiver;
    void operator()(const std::string&, int) override {}
};

// A spent copy taken for dropping, or "".
std::string takeSpent(pqxx::connection& c)
{
    pqxx::nontransaction tx(c);
    const auto r = tx.exec(
        "UPDATE corvane_test_pool SET state = 'dropping' WHERE id = "
        "(SELECT id FROM corvane_test_pool WHERE state = 'spent' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
        "RETURNING name");
    return r.empty() ? std::string() : r[0][0].as<std::string>();
}

// Reserves the name of a new copy of the kind that is shortest of ready
// copies, or answers "" when every kind has its fill.
std::pair<std::string, std::string> reserveCopy(pqxx::connection& c, int ready)
{
    pqxx::work tx(c);
    tx.exec("SELECT pg_advisory_xact_lock(7321)");
    std::string kind;
    int fewest = ready;
    for (const char* k : kKinds) {
        const int n = tx.exec_params("SELECT count(*) FROM corvane_test_pool WHERE kind = $1 AND state IN ('creating', 'ready')",
                                     std::string(k))[0][0]
                          .as<int>();
        if (n < fewest) {
            fewest = n;
            kind = k;
        }
    }
    if (kind.empty())
        return {};
    const auto r = tx.exec_params("INSERT INTO corvane_test_pool (name, kind, state) "
                                  "VALUES ('p_' || $1 || '_' || nextval('corvane_test_pool_id_seq'), $1, 'creating') "
                                  "RETURNING name",
                                  kind);
    tx.commit();
    return {r[0][0].as<std::string>(), kind};
}

void worker(const std::string& conninfo, int ready)
{
    for (;;) {
        try {
            pqxx::connection c(conninfo);
            Wake wake(c, "corvane_test_pool");
            for (;;) {
                if (const std::string spent = takeSpent(c); !spent.empty()) {
                    pqxx::nontransaction tx(c);
                    tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(spent) + " WITH (FORCE)");
                    tx.exec_params("DELETE FROM corvane_test_pool WHERE name = $1", spent);
                    continue;
                }
                if (const auto [name, kind] = reserveCopy(c, ready); !name.empty()) {
                    pqxx::nontransaction tx(c);
                    try {
                        tx.exec("CREATE DATABASE " + tx.quote_name(name) + " TEMPLATE " + tx.quote_name(templateOf(kind)) +
                                " STRATEGY FILE_COPY");
                        tx.exec_params("UPDATE corvane_test_pool SET state = 'ready' WHERE name = $1", name);
                    } catch (const pqxx::sql_error&) {
                        tx.exec_params("DELETE FROM corvane_test_pool WHERE name = $1", name);
                        throw;
                    }
                    continue;
                }
                // Nothing to do: wait for a test to take or give back a copy.
                // The bound only makes a lost wake-up cost a second.
                c.await_notification(1, 0);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "testdbpool: %s\n", e.what());
            // The tests make their own copies while the pool is short; a
            // worker that failed starts over on a new connection.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: testdbpool CONNINFO [READY] [WORKERS]\n");
        return 2;
    }
    const std::string conninfo = argv[1];
    const int ready = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    const int workers = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    try {
        pqxx::connection c(conninfo);
        pqxx::nontransaction tx(c);
        tx.exec("SET client_min_messages = warning");
        tx.exec("CREATE TABLE IF NOT EXISTS corvane_test_pool ("
                "id bigserial PRIMARY KEY, name text NOT NULL UNIQUE, kind text NOT NULL, state text NOT NULL)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "testdbpool: %s\n", e.what());
        return 1;
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(worker, conninfo, ready);
    for (auto& t : threads)
        t.join();
    return 0;
}
