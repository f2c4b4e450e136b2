// The signal path's run loop for the AVX2 lane set. This file alone is compiled for AVX2 (see
// CMakeLists.txt): what it defines must be its own AVX2 instantiations, or inlined into them,
// so that no processor without AVX2 ever runs its code (tests/engine/Avx2Code.cmake checks the
// object).
#include "engine/SignalPathRuns.h"

namespace vesk::engine
{
void SignalPath::processRunsAvx2(float* left, float* right, int numSamples) noexcept
{
    processRuns<lanes::avx2::Set>(left, right, numSamples);
}
} // namespace vesk::engine
