/*
 * Keeps one shared list of raw, unowned pointers to the shown particle sets; showing twice adds
 * nothing, and destroying a set takes it out.
 */
#include "engine/render/ParticleDraw.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<ParticleDraw*>& List() {
    static std::vector<ParticleDraw*> v;
    return v;
}
}  // namespace

const std::vector<ParticleDraw*>& ParticleDraw::Shown() { return List(); }

ParticleDraw::~ParticleDraw() { Hide(); }

void ParticleDraw::Show() {
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void ParticleDraw::Hide() { std::erase(List(), this); }

}  // namespace eng
