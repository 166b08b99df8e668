// Defines platform(), which returns 0 and includes nothing.
int platform() { return 0; }
