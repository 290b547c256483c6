/*
 * Holds the single UI provider in a function-local static, empty until one is set, built on first
 * use.
 */
#include "engine/render/UiDrawList.h"

namespace eng {
namespace {
UiDrawListProvider& Provider() {
    static UiDrawListProvider p;
    return p;
}
}  // namespace
void SetUiDrawListProvider(UiDrawListProvider provider) { Provider() = std::move(provider); }
const UiDrawListProvider& GetUiDrawListProvider() { return Provider(); }
}  // namespace eng
