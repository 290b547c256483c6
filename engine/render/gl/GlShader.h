#pragma once
// Shader programs from assets/Shaders/<name>.glsl. One file holds both stages: the loader
// prepends the version header (GLSL 330 core or GLSL ES 300 with precisions) and
// "#define VERTEX" or "#define FRAGMENT", and expands `#include "file.glsl"` lines.
// Lines "// @property <float|color|texture> <name> <default>" declare material properties the
// shader reads; every draw sets them, from the material or the default.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GlApi.h"

namespace eng::gl {

enum class ShaderStage { Vertex, Fragment };

struct ShaderProperty {
    enum class Kind { Float, Color, Texture } kind = Kind::Float;
    std::string name;
    float defaultFloat = 0;
    Vec4 defaultColor{1};          // sRGB, as authored
    std::string defaultTexture;    // "white", "black" or "clear"
};

struct AssembledShader {
    std::string source;
    std::vector<std::string> files;  // "#line 1 n" refers to files[n]
    std::vector<ShaderProperty> properties;
};

// Builds one stage's source; false (and a reason) when a file is missing or includes nest too deep.
bool AssembleShader(const std::string& name, ShaderStage stage, bool gles, AssembledShader& out, std::string& error);

class Program {
public:
    ~Program();
    GLuint id = 0;
    std::string name;
    std::vector<ShaderProperty> properties;
    std::vector<GLint> propertyLocations;  // parallel to properties
    uint64_t generation = 0;  // the context it belongs to
    uint64_t frameStamp = 0;  // the pass whose shared uniforms it holds
    uint32_t lightMask = 0;   // which of the pass's lights its light uniforms hold

    GLint Loc(const char* uniform);

private:
    std::map<std::string, GLint> locations_;
};

// Compiles and links a program for the current context; null (and the driver's log) on failure.
std::unique_ptr<Program> BuildProgram(const std::string& name, bool gles, std::string& log);

}  // namespace eng::gl
