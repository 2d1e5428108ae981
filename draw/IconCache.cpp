// Hashes of the icon cache keys.
#include "draw/IconCache.h"

namespace {

size_t mix(size_t seed, size_t value)
{
    // The shifted seed makes field order count, so 16 x 32 and 32 x 16 mix differently.
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

} // namespace

size_t IconKeyHash::operator()(const IconKey& key) const
{
    // Covers the same four fields as operator==, so equal keys hash alike.
    size_t seed = key.code;
    seed = mix(seed, uint32(key.width));
    seed = mix(seed, uint32(key.height));
    return mix(seed, key.color);
}

size_t IconKeyHash::operator()(const SVGFileKey& key) const
{
    size_t seed = std::hash<std::string>()(key.path);
    seed = mix(seed, uint32(key.width));
    seed = mix(seed, uint32(key.height));
    return mix(seed, key.color);
}
