#pragma once
// The project folder the program was built from, where it finds its schema
// files when it runs from the build tree. The path is written into one
// generated unit when the build is configured, so that no other unit's
// compile command carries it.
#include <QString>

QString bld_SourceDir();
