#pragma once
// Module libraries: what only one screen or one device needs (the
// fingerprint reader, the CUPS queues, the PDF viewer) is built as a library
// of its own (libcorvane_<name>.so) and loaded the first time it is used, so
// that the libraries it brings are not loaded when the program starts. A
// module is looked for in the program's own folder, then in the build's
// module folder; it stays loaded until the program ends.
#include <QString>

namespace plat {

// The address of the entry point `symbol` of module `name` ("fprint" for
// libcorvane_fprint.so); null, with the reason in *error, when the module
// or its entry point cannot be found or loaded.
void* ModuleEntry(const char* name, const char* symbol, QString* error = nullptr);

// The same, as a function of the caller's type.
template <class F>
F* ModuleFunction(const char* name, const char* symbol, QString* error = nullptr)
{
    return reinterpret_cast<F*>(ModuleEntry(name, symbol, error));
}

// The build's module folder (generated); empty when not built here.
QString BuildModuleDir();

} // namespace plat
