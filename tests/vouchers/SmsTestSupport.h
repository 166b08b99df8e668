#pragma once
// What the messaging tests share: trust in the test certificate authority,
// system parameters set directly in the loaded list, and a fixed clock.
#include "FakeSmsGateways.h"
#include "HttpTransport.h"
#include "SysFuncGlobal.h"
#include "TestParams.h"
#include "platform/Platform.h"

#include <QDateTime>

namespace smstest {

// Trusts the test authority for as long as it lives.
class TrustTestAuthority {
public:
    TrustTestAuthority()
    {
        // Loopback requests never go through a proxy of the environment.
        qputenv("NO_PROXY", "127.0.0.1,localhost");
        qputenv("no_proxy", "127.0.0.1,localhost");
        THttpTransport::SetCAFile(fakegw::testCertificates().caFile);
    }
    ~TrustTestAuthority() { THttpTransport::SetCAFile(QString()); }
};

inline void setParam(const QString& code, int no, const QString& value) { tst_SetParam(code, no, value); }

class FixedClock : public plat::Clock {
public:
    explicit FixedClock(const QDateTime& at) : m_at(at) { plat::SetClock(this); }
    ~FixedClock() override { plat::SetClock(nullptr); }
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

} // namespace smstest
