#pragma once

// Which of the processor's vector instructions the code may use, decided once for the engine and
// the drawing alike.
// SSE2: every x86-64 processor has it; a 32-bit x86 build only when it is compiled for it.
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VESK_HAS_SSE2 1
#else
#define VESK_HAS_SSE2 0
#endif

// AVX2 throughout: only in the files compiled for it (the engine's AVX2 object), which the
// program enters only where the processor has it.
#if defined(__AVX2__)
#define VESK_HAS_AVX2 1
#else
#define VESK_HAS_AVX2 0
#endif

// AVX2, for functions compiled for it beside the SSE2 ones and chosen at run time when the
// processor has it: GCC and Clang on x86-64.
#if defined(__GNUC__) && defined(__x86_64__)
#define VESK_CAN_TARGET_AVX2 1
#else
#define VESK_CAN_TARGET_AVX2 0
#endif
