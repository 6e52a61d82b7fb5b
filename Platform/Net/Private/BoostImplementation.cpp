// The one translation unit that compiles Boost.Asio's and Boost.Beast's own
// implementation for the client and its tests; everything else that uses them
// includes their declarations only (separate compilation, set by PlatformNet).

// GCC 12 warns inside Beast when optimising (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
#pragma GCC diagnostic pop
