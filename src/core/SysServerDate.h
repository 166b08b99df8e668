#pragma once
// While a TServerDateScope lives, the business date is read from the common
// database once (sg_GetServerDate, sg_GetDate and what uses them) and the
// same answer is given to every later call: a short sequence such as the
// log-in sees one day throughout and asks the server once. Scopes nest; the
// date is forgotten when the outermost one ends, so it is never kept from
// one sequence to the next.
class TServerDateScope {
public:
    TServerDateScope();
    ~TServerDateScope();
    TServerDateScope(const TServerDateScope&) = delete;
    TServerDateScope& operator=(const TServerDateScope&) = delete;
};
