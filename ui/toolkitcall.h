// Calls of the GTK that wx runs on, looked up in the toolkit the program has loaded: the program
// and its test suites build against wx alone, without GTK's development files.
#pragma once

#include <dlfcn.h>

/// The loaded toolkit's function aName as a pointer of type Fn; null when it has none such.
template <class Fn>
Fn ToolkitCall(const char* aName)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, aName));
}
