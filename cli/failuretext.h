// The command line's English for a failure of the core: one phrase per kind, with the
// technical detail where it is the message (where reading stopped, the system's
// reason). Printed as "tessaly-cli: FILE: <phrase>".
#pragma once

#include <string>

#include "text/failure.h"

namespace tessaly::cli {

std::string FailureText(const Failure& failure);

}  // namespace tessaly::cli
