/*
 * Turns a shader name into a linked GL program in two passes over the same source, one per stage.
 * Each pass writes a header, then pastes the file and its includes recursively, collecting
 * property declarations and numbering the files so that driver messages can be traced back. Both
 * sources are assembled before any GL object is made, so a missing file costs no cleanup. Building
 * needs a current context; failures come back as text in the caller's string, with nothing logged
 * here.
 */
#include "engine/render/gl/GlShader.h"

#include <sstream>

#include "engine/asset/Resources.h"
#include "engine/render/gl/GlContext.h"

namespace eng::gl {

namespace {

constexpr int MAX_INCLUDE_DEPTH = 8;

// Appends one file to out and calls itself for each include, so text lands in reading order.
// Includes are expanded even inside an inactive #if, and a file included twice is pasted twice
// under two indexes. On false, out holds whatever was gathered so far.
bool Expand(const std::string& file, int depth, AssembledShader& out, std::string& error) {
    // The named shader is depth 0, so depth 8 still loads and 9 fails. This also ends a file that
    // includes itself.
    if (depth > MAX_INCLUDE_DEPTH) {
        error = "includes nest deeper than " + std::to_string(MAX_INCLUDE_DEPTH) + " at '" + file + "'";
        return false;
    }
    // "lit.glsl" and "lit" both give "lit", so an include may carry the extension or not.
    std::string base = file.substr(0, file.size() - (file.size() > 5 && file.ends_with(".glsl") ? 5 : 0));
    auto path = Resources::FindFile("Shaders/" + base, {".glsl"});
    if (!path) {
        error = "no shader file 'Shaders/" + base + ".glsl' under the resource folders";
        return false;
    }
    auto text = Resources::ReadFile(*path);
    if (!text) {
        error = "cannot read '" + *path + "'";
        return false;
    }
    // The index is taken before the push and kept in a local, since nested includes lengthen the
    // list before this file resumes.
    int index = static_cast<int>(out.files.size());
    out.files.push_back(base + ".glsl");
    out.source += "#line 1 " + std::to_string(index) + "\n";
    std::istringstream in(*text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        // On a blank line the search gives npos; clamping it to the line's size yields an empty
        // string where substr would otherwise throw.
        std::string trimmed = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
        if (trimmed.starts_with("#include")) {
            size_t a = trimmed.find('"'), b = trimmed.rfind('"');
            if (a == std::string::npos || b <= a) {
                error = base + ".glsl:" + std::to_string(lineNo) + ": #include needs a \"file\"";
                return false;
            }
            if (!Expand(trimmed.substr(a + 1, b - a - 1), depth + 1, out, error)) return false;
            out.source += "#line " + std::to_string(lineNo + 1) + " " + std::to_string(index) + "\n";
            continue;
        }
        if (trimmed.starts_with("// @property")) {
            // 12 is the length of "// @property". A default left off the line keeps the initial
            // value from ShaderProperty.
            std::istringstream p(trimmed.substr(12));
            std::string kind;
            ShaderProperty prop;
            p >> kind >> prop.name;
            if (kind == "float") {
                prop.kind = ShaderProperty::Kind::Float;
                p >> prop.defaultFloat;
            } else if (kind == "color") {
                prop.kind = ShaderProperty::Kind::Color;
                p >> prop.defaultColor.r >> prop.defaultColor.g >> prop.defaultColor.b >> prop.defaultColor.a;
            } else if (kind == "texture") {
                prop.kind = ShaderProperty::Kind::Texture;
                p >> prop.defaultTexture;
            } else {
                error = base + ".glsl:" + std::to_string(lineNo) + ": unknown property kind '" + kind + "'";
                return false;
            }
            if (prop.name.empty()) {
                error = base + ".glsl:" + std::to_string(lineNo) + ": a property needs a name";
                return false;
            }
            out.properties.push_back(prop);
        }
        // Property lines are copied too: they are GLSL comments, and dropping them would shift the
        // line numbers after them.
        out.source += line + "\n";
    }
    return true;
}

// Returns 0 on failure, with the driver's message appended to log and the shader object already
// deleted.
GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one byte, as a driver may report a log length of 0.
        std::string text(static_cast<size_t>(std::max(n, 1)), '\0');
        glGetShaderInfoLog(s, n, nullptr, text.data());
        log += text;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool AssembleShader(const std::string& name, ShaderStage stage, bool gles, AssembledShader& out, std::string& error) {
    out = {};
    // #version has to come before everything else in the source. GLSL ES gives fragment shaders no
    // default float precision, nor sampler2DShadow one in either stage, hence the extra lines.
    out.source = gles ? "#version 300 es\n"
                        "precision highp float;\n"
                        "precision highp int;\n"
                        "precision highp sampler2D;\n"
                        "precision highp sampler2DShadow;\n"
                      : "#version 330 core\n";
    out.source += stage == ShaderStage::Vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    return Expand(name, 0, out, error);
}

Program::~Program() {
    if (id) DeleteLater(ObjectKind::Program, id, generation);
}

// A name the linked program does not use is cached as -1, which glUniform calls ignore, so the
// driver is asked once per name.
GLint Program::Loc(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint l = glGetUniformLocation(id, uniform);
    locations_.emplace(uniform, l);
    return l;
}

std::unique_ptr<Program> BuildProgram(const std::string& name, bool gles, std::string& log) {
    AssembledShader vs, fs;
    std::string error;
    if (!AssembleShader(name, ShaderStage::Vertex, gles, vs, error) ||
        !AssembleShader(name, ShaderStage::Fragment, gles, fs, error)) {
        log = error;
        return nullptr;
    }
    std::string files;
    // Gives a key such as "0 = lit.glsl, 1 = common.glsl" for the file numbers in the driver's
    // messages.
    for (size_t i = 0; i < vs.files.size(); i++) files += (i ? ", " : "") + std::to_string(i) + " = " + vs.files[i];
    std::string stageLog;
    GLuint v = Compile(GL_VERTEX_SHADER, vs.source, stageLog);
    if (!v) {
        log = "vertex stage of '" + name + "' (sources " + files + "):\n" + stageLog;
        return nullptr;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs.source, stageLog);
    if (!f) {
        glDeleteShader(v);
        files.clear();
        for (size_t i = 0; i < fs.files.size(); i++) files += (i ? ", " : "") + std::to_string(i) + " = " + fs.files[i];
        log = "fragment stage of '" + name + "' (sources " + files + "):\n" + stageLog;
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // Attached shaders are only flagged here; GL frees them along with the program, including on
    // the link failure below.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &n);
        std::string text(static_cast<size_t>(std::max(n, 1)), '\0');
        glGetProgramInfoLog(prog, n, nullptr, text.data());
        log = "linking '" + name + "':\n" + text;
        glDeleteProgram(prog);
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = prog;
    p->name = name;
    p->generation = ContextGeneration();
    // Both stages read the same files, so either list would do. Locations are pushed in the same
    // order to keep the two vectors parallel.
    p->properties = fs.properties;
    for (auto& prop : p->properties) p->propertyLocations.push_back(p->Loc(prop.name.c_str()));
    return p;
}

}  // namespace eng::gl
