// Holds a case's account; SalesTest.cpp has a different TCase.
struct TCase {
    const char* account;
};
