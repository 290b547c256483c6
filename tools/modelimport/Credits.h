#pragma once
// The credits the game ships for the models it imports: every CC-BY model with its author,
// archive-wide attribution and licence, then the CC0 models with thanks.
#include <string>

#include "tools/modelimport/Manifest.h"

namespace tools {

std::string CreditsText(const Manifest& manifest);

}  // namespace tools
