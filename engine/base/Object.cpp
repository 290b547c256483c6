/*
 * Gives each object a unique id and a shared life flag that destruction clears.
 */
#include "engine/base/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> gNextId{1};
}
Object::Object() : life_(std::make_shared<Lifeline>()), id_(gNextId++) {}
Object::~Object() { life_->alive = false; }
}  // namespace eng
