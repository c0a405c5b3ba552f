#include "Corvane/resources/Resources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE names a function at global scope, so it cannot be called from a namespace.
static void registerCompiledResources() { Q_INIT_RESOURCE(resources); }

namespace corvane::resources {

void registerResources() {
    static std::once_flag once;
    std::call_once(once, registerCompiledResources);
}

}  // namespace corvane::resources
