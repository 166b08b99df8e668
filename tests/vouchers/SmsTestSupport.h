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

using TrustTestAuthority = fakegw::TrustTestAuthority;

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
