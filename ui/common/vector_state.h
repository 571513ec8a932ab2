#pragma once
// Code that the window's process runs besides the machine (among the
// libraries it loads) leaves the upper halves of the AVX registers in use.
// The machine is built for every x86-64 processor and so uses the older SSE
// encodings, and each of those then waits on the whole register: a run of a
// million traced lines took 2.7 times as long as the same run in a process
// of its own. Clearing the upper halves before the machine runs costs one
// instruction.

namespace quarnel {

inline void ClearUpperVectorState() {
#if defined(__AVX__)
    __builtin_ia32_vzeroupper();
#elif defined(__x86_64__) || defined(__i386__)
    // Only a processor with AVX knows the instruction, and only one with
    // AVX has upper halves to clear.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) {
        asm volatile("vzeroupper");
    }
#endif
}

} // namespace quarnel
