/*
 * Keeps one JwwGlobals, built on first use.
 */
#include "jww/globals.h"

namespace tessaly {

JwwGlobals& Globals() {
  static JwwGlobals globals;
  return globals;
}

// Assigns in place, so references from Globals() stay valid.
void ResetGlobals() { Globals() = JwwGlobals{}; }

}  // namespace tessaly
