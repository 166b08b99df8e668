// Query objects: fields by name, typed reads, end of data, and the grid model.
#include "QueryModel.h"
#include "SysFuncGlobal.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(Query, ReadsRowsAndFieldsByName)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.company->exec("CREATE TABLE t_q (Code varchar(10), Amount double precision, Qty integer, Pic bytea, Flag varchar(1));"
                      "INSERT INTO t_q VALUES ('A', 12.5, 3, '\\x00ff10', 'Y'), ('B', NULL, NULL, NULL, 'N')");
    TQuery& q = env.qData.vQuery2;
    q.SQL = QStringList{"SELECT Code, Amount, Qty, Pic, Flag", "FROM t_q", "ORDER BY Code"};
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_TRUE(q.FieldExists("CODE"));
    EXPECT_EQ(q.FieldByName("code").AsString(), "A");
    EXPECT_DOUBLE_EQ(q.FieldByName("AMOUNT").AsFloat(), 12.5);
    EXPECT_EQ(q.FieldByName("Qty").AsInteger(), 3);
    EXPECT_EQ(q.FieldByName("pic").AsBytes(), QByteArray::fromHex("00ff10"));
    EXPECT_TRUE(q.FieldByName("flag").AsBoolean());
    q.Next();
    EXPECT_FALSE(q.Eof());
    EXPECT_TRUE(q.FieldByName("Amount").IsNull());
    EXPECT_DOUBLE_EQ(q.FieldByName("Amount").AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("Qty").AsInteger(), 0);
    EXPECT_THROW(q.FieldByName("Code").AsInteger(), EConvertError);
    EXPECT_THROW(q.FieldByName("nothing"), EQorError);
    q.Next();
    EXPECT_TRUE(q.Eof());

    TQueryModel model;
    model.Load(q);
    q.Close();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.Text(0, "CODE"), "A");
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid()) << "NULL stays empty";
}

TEST(Query, ParametersAndQuotingKeepValuesAsData)
{
    TestEnv::Options o;
    o.till = false;
    TestEnv env(o);
    env.company->exec("CREATE TABLE t_p (Name varchar(40))");
    const QString nasty = "O'Brien'); DROP TABLE t_p; --";
    sg_AddSQL("INSERT INTO t_p VALUES (" + sql_Quote(nasty) + ")", "NEW");
    ASSERT_TRUE(env.qData.qor_ExecSQL(1));

    TQuery q("q", &env.qData.Corvane);
    q.SQL << "SELECT count(*) AS n FROM t_p WHERE Name = $1";
    q.Params << nasty;
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
    EXPECT_EQ(sql_Quote(QString("a\\b")), "'a\\b'");
}

} // namespace
