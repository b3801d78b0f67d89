#include "app/ThrowSites.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <array>
#include <cstdlib>

namespace {

constexpr int kDepth = 64;

struct Site {
    const void* object = nullptr;
    std::array<void*, kDepth> frames{};
    int depth = 0;
};

// A handful of recent throws: an error is usually caught before many others
// are thrown, and a rethrow keeps the site of the first throw.
struct Recent {
    std::array<Site, 8> sites;
    std::size_t next = 0;
};

thread_local Recent recent;

using ThrowFunction = void (*)(void*, void*, void (*)(void*));

ThrowFunction runtimeThrow() {
    static const auto real = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}

}  // namespace

// Stands in front of the C++ runtime's throw (and of a sanitizer's, which
// stands in front of it in turn): records the stack, then throws as usual.
// The compiler declares this function with `void*` for the type, so this file
// throws nothing itself.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destroy)(void*)) {
    Site& site = recent.sites[recent.next++ % recent.sites.size()];
    site.object = object;
    site.depth = backtrace(site.frames.data(), kDepth);
    runtimeThrow()(object, type, destroy);
    std::abort();
}

namespace throw_sites {

std::vector<void*> stackOf(const std::exception& error) {
    const void* object = dynamic_cast<const void*>(&error);
    for (std::size_t i = 1; i <= recent.sites.size(); ++i) {
        const Site& site = recent.sites[(recent.next - i) % recent.sites.size()];
        // The first frame is this hook's own.
        if (site.object == object && site.depth > 1)
            return {site.frames.begin() + 1, site.frames.begin() + site.depth};
    }
    return {};
}

}  // namespace throw_sites
