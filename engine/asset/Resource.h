#pragma once
// Base of everything loaded by path through Resources.
#include <string>

namespace eng {

class Resource {
public:
    virtual ~Resource() = default;
    std::string path;  // the resource path it was loaded from ("Prefabs/Door"), empty if made in code
};

}  // namespace eng
