// Two test programs may each have a helper of one name: they are linked
// apart.
struct TCase {
    const char* name;
    double amount;
};
