/*
 * Hands callers the version text the build defines as BRAX_VERSION.
 */
#include "shell/version.hpp"

namespace brax {

const char* Version() { return BRAX_VERSION; }

}  // namespace brax
