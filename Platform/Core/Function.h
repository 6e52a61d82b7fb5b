#pragma once
// Stand-in for the engine's TFunction: a copyable callable, over std::function.

#include <functional>

template <typename Signature>
using TFunction = std::function<Signature>;
