#pragma once
// What the air-time tests share: a fake switch whose replies the test sets
// per request kind, and the switch's usual answers.
#include "FakeAeonSwitch.h"
#include "SmsTestSupport.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

namespace airtimetest {

inline const QByteArray kAuthOK =
    "<response><SessionId>SES-42</SessionId><event><EventCode>0</EventCode></event></response>";

// A product list: manufacturers in the order given (not sorted), products
// as (category id, description) pairs.
inline QByteArray productList(const QList<QByteArray>& manufacturers,
                              const QList<QPair<QByteArray, QByteArray>>& products)
{
    QByteArray out = "<response><event><EventCode>0</EventCode></event><data><Manufacturers>";
    for (const QByteArray& m : manufacturers)
        out += "<Manufacturer name=\"" + m + "\"/>";
    out += "</Manufacturers><Products>";
    for (const auto& [id, desc] : products)
        out += "<Product categoryId=\"" + id + "\" categoryDesc=\"" + desc + "\" amount=\"1000\"/>";
    return out + "</Products></data></response>";
}

inline QByteArray usualProducts()
{
    return productList({"Vodacom", "MTN", "Cell-C"}, {{"11", "Vodacom R10"},
                                                      {"12", "Vodacom R29"},
                                                      {"11", "MTN R10 under the same id"},
                                                      {"21", "MTN - R15"},
                                                      {"31", "Cell-C R5"}});
}

// The switch: answers an authentication with Auth and anything else with
// Products; both can be changed while it runs.
class ScriptedSwitch {
public:
    explicit ScriptedSwitch(bool otherAuthority = false)
        : server([this](const QByteArray& request) { return answer(request); }, otherAuthority)
    {
    }
    void setAuth(const fakegw::AeonReply& r)
    {
        QMutexLocker lock(&m_mutex);
        m_auth = r;
    }
    void setProducts(const fakegw::AeonReply& r)
    {
        QMutexLocker lock(&m_mutex);
        m_products = r;
    }
    quint16 port() const { return server.port(); }
    QList<QByteArray> requests() const { return server.requests(); }

private:
    fakegw::AeonReply answer(const QByteArray& request)
    {
        QMutexLocker lock(&m_mutex);
        return request.contains("<EventType>Authentication</EventType>") ? m_auth : m_products;
    }
    QMutex m_mutex;
    fakegw::AeonReply m_auth{kAuthOK};
    fakegw::AeonReply m_products{usualProducts()};

public:
    fakegw::FakeAeonSwitch server;
};

} // namespace airtimetest
