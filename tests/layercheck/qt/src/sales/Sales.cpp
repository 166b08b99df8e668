// Defines sales(), which returns 0 and depends on no header.
int sales() { return 0; }
