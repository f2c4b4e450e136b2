// The VST3 SDK's own definitions of its base interfaces (reference counting, class IDs), compiled
// from the SDK that the framework carries, as the framework's hosting compiles them.
#include <pluginterfaces/base/coreiids.cpp>
#include <pluginterfaces/base/funknown.cpp>
