/* jitcount: prints every function llvmpipe's JIT compiles, with the main thread's CPU it took,
 * to find the pipeline variants a frame makes the software rasteriser compile (each costs about
 * a tenth of a second for the lit shader, and a warm shader cache only helps when the variants
 * are the same from run to run).
 *
 *   gcc -shared -fPIC -O2 -o /tmp/jitcount.so bench/startup_floor/jitcount.c -ldl
 *   SDL_VIDEODRIVER=offscreen MESA_SHADER_CACHE_DIR=$(mktemp -d) LD_PRELOAD=/tmp/jitcount.so \
 *       build/roomlock --frames 1 2>&1 >/dev/null | grep JIT
 *
 * "fs_variant_partial" lines are fragment pipelines; run twice with the same cache folder and
 * the second run should print only small numbers. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <time.h>

typedef void* (*PointerToGlobal)(void*, void*);
typedef const char* (*ValueName)(void*, size_t*);

void* LLVMGetPointerToGlobal(void* engine, void* global) {
    static PointerToGlobal real;
    static ValueName name;
    if (!real) {
        real = (PointerToGlobal)dlsym(RTLD_NEXT, "LLVMGetPointerToGlobal");
        name = (ValueName)dlsym(RTLD_NEXT, "LLVMGetValueName2");
    }
    size_t len = 0;
    const char* n = name ? name(global, &len) : "?";
    struct timespec a, b;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    void* r = real(engine, global);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    fprintf(stderr, "  JIT %6.1f ms %s\n", (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6, n);
    return r;
}
