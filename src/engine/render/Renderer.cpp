/*
 * Draws a scene and its UI into an offscreen multisampled target and copies the result to the
 * window. Create builds programs, buffers and targets. Render then sorts the shown components into
 * CPU lists and draws them in layers: background sprites, depth-tested meshes and sphere
 * impostors, then the UI. Instancing and batching keep the number of draw calls low. The resolved
 * picture stays in its own frame buffer, where ReadFrame can fetch it. The GL objects belong to
 * Gl, so the context must be current for these calls and for destruction.
 */
#include "engine/render/Renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Shader bodies are written in the common subset of GLSL 3.30 core and GLSL ES 3.00; the version line
// is chosen at runtime from the context.
constexpr const char* kCoreVersion = "#version 330 core\n";
// GLSL ES has no default float precision in fragment shaders, which is why the bodies state one;
// desktop GLSL accepts the statement without effect.
constexpr const char* kEsVersion = "#version 300 es\n";

// The model matrix arrives as four vec4 attributes and the colour as a fifth, one set per
// instance. The locations must match the numbers used in MakeMesh. In the normal matrix, an axis
// scaled by 2 has squared length 4, so its column ends up with length 1/2, the inverse scale that
// normals need. The result is not unit length; the fragment shader normalises it.
constexpr const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For model = rotation * scale, the normal matrix (inverse transpose) is each column divided by its
    // squared length: no matrix inverse per vertex.
    vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
    mat3 normalMatrix = mat3(c0 / max(dot(c0, c0), 1e-12), c1 / max(dot(c1, c1), 1e-12),
                             c2 / max(dot(c2, c2), 1e-12));
    vNormal = normalMatrix * aNormal;
    vWorldPosition = world.xyz;
    vColor = aColor.rgb;
    gl_Position = uViewProjection * world;
}
)";

// The lighting shared by meshes and sphere impostors: Blinn-Phong under one directional light, with a
// sky-and-ground ambient.
constexpr const char* kLighting = R"(
precision highp float;
uniform vec3 uToLight;       // unit vector from the surface toward the light
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uShininess;
vec3 Shade(vec3 n, vec3 worldPosition, vec3 albedo) {
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 toEye = normalize(uCameraPosition - worldPosition);
    vec3 halfway = normalize(uToLight + toEye);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), uShininess) : 0.0;
    // A little more ambient from above, so unlit sides still show their shape.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    return albedo * (ambient + uLightColor * diffuse) + uLightColor * (uSpecular * highlight);
}
)";

// Compiled after kLighting, which supplies Shade and the precision statement. Interpolation also
// shortens normals between vertices, so they are normalised for each fragment.
constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(Shade(normalize(vNormal), vWorldPosition, vColor), 1.0);
}
)";

// A sphere drawn as one camera-facing quad: the vertex shader spans the quad over the sphere's outline
// (the cone of rays from the eye that touch it), the fragment shader casts the pixel's ray at the sphere
// and shades and depth-tests the point it hits, so the outline is exactly round and the cost does not
// depend on any tessellation. The outline's anti-aliasing is the coverage of the pixel's footprint,
// handed to the multisampled target as alpha-to-coverage.
constexpr const char* kImpostorVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;   // (-1, -1) to (1, 1)
layout(location = 1) in vec4 aSphere;   // world centre, radius
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uPixelSpread;             // world size of a pixel at unit distance from the eye
out vec3 vRay;                          // eye to this point of the quad, world units
flat out vec4 vSphere;                  // centre relative to the eye, radius
flat out vec3 vColor;
void main() {
    vec3 centre = aSphere.xyz - uCameraPosition;
    float radius = aSphere.w;
    float eyeDistance = length(centre);
    vec3 forward = centre / max(eyeDistance, 1e-6);
    vec3 helper = abs(forward.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 side = normalize(cross(helper, forward));
    vec3 up = cross(forward, side);
    // The cone of rays touching the sphere meets the plane through its centre in a circle of radius
    // r * d / sqrt(d^2 - r^2); two pixels more leave room for the soft edge.
    float outline = radius * eyeDistance /
                    sqrt(max(eyeDistance * eyeDistance - radius * radius, 1e-6 * radius * radius));
    float reach = outline + 2.0 * uPixelSpread * eyeDistance;
    vRay = centre + (side * aCorner.x + up * aCorner.y) * reach;
    vSphere = vec4(centre, radius);
    vColor = aColor.rgb;
    gl_Position = uViewProjection * vec4(vRay + uCameraPosition, 1.0);
}
)";

// `along` is the distance to the ray's point nearest the centre, and `miss` is the gap between the
// two. The hit lies sqrt(r^2 - miss^2) before that point: r = 5 and miss = 3 put it 4 nearer. In
// the outer half of the soft edge miss exceeds r, and the clamp to 0 uses the nearest point
// itself. Depth has to be written here, because the quad's own depth is that of a flat plane
// through the centre, and spheres would meet walls along the wrong line.
constexpr const char* kImpostorFragment = R"(
in vec3 vRay;
flat in vec4 vSphere;
flat in vec3 vColor;
uniform mat4 uViewProjection;
uniform float uMinCoverage;   // fragments covering less of their pixel are dropped
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 centre = vSphere.xyz;
    float radius = vSphere.w;
    vec3 direction = normalize(vRay);
    float along = dot(centre, direction);
    // The centre's offset from the ray, taken as a vector so that no large squares cancel.
    float miss = length(centre - direction * along);
    // The soft edge is one pixel wide: coverage runs from 0 to 1 across the outline.
    float edgeWidth = max(fwidth(miss), 1e-6 * radius);
    float coverage = clamp((radius - miss) / edgeWidth + 0.5, 0.0, 1.0);
    if (coverage < uMinCoverage) discard;
    float inside = sqrt(max(radius * radius - miss * miss, 0.0));
    vec3 hit = direction * (along - inside);   // relative to the eye
    vec3 normal = normalize(hit - centre);
    vec3 world = hit + uCameraPosition;
    vec4 clip = uViewProjection * vec4(world, 1.0);
    gl_FragDepth = clamp(0.5 * clip.z / clip.w + 0.5, 0.0, 1.0);
    fragColor = vec4(Shade(normal, world, vColor), coverage);
}
)";

// Maps pixels directly to device coordinates without a camera: in a viewport 200 pixels wide, x =
// 50 becomes -0.5. z is constant, so quads layer by draw order alone.
constexpr const char* kQuadVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;   // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;      // premultiplied
uniform vec2 uViewportSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewportSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture and tint are both premultiplied, so their product is too, as the GL_ONE,
// GL_ONE_MINUS_SRC_ALPHA blend requires.
constexpr const char* kQuadFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;   // premultiplied alpha
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Copied byte for byte into the instance buffers. A change of layout here needs the matching
// change to the attribute pointers in MakeMesh and to the inputs of kMeshVertex.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// A round sphere looks the same under any rotation, so centre and radius replace the whole matrix.
// The layout is mirrored in MakeImpostorQuad and kImpostorVertex.
struct SphereInstance {
    glm::vec4 sphere;  // world centre, radius
    glm::vec4 color;
};

// Quads use no index buffer: AddQuad writes six of these for each one.
struct QuadVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Compiles the version line followed by the parts, in order.
GLuint CompileShader(GLenum type, const char* versionLine, std::initializer_list<const char*> parts,
                     std::string& error) {
    const GLuint shader = glCreateShader(type);
    // The version line goes first because GLSL allows nothing but white space and comments before
    // it.
    std::vector<const char*> sources = {versionLine};
    sources.insert(sources.end(), parts.begin(), parts.end());
    // The null length array tells GL that each string ends at its terminator.
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        // Deleted here, so a caller that receives 0 has nothing to clean up.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* versionLine, std::initializer_list<const char*> vertex,
                   std::initializer_list<const char*> fragment, std::string& error) {
    // Returns 0 with `error` set if either stage or the link fails, and each of those paths
    // deletes what had been created so far.
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, versionLine, vertex, error);
    if (!vs) return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, versionLine, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program. This
    // therefore covers both the linked and the failed case.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
// Red at half alpha, (1, 0, 0, 0.5), becomes (0.5, 0, 0, 0.5).
glm::vec4 Premultiplied(const Color& c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// The radius of the sphere of diameter 1 under `model` when it stays round (equal scale on every axis,
// any rotation and translation); 0 when it is stretched into an ellipsoid.
float RoundSphereRadius(const glm::mat4& model) {
    // The lengths of the first three columns are the scales along the object's axes; rotation does
    // not change them.
    const float x = glm::length(glm::vec3(model[0])), y = glm::length(glm::vec3(model[1])),
                z = glm::length(glm::vec3(model[2]));
    const float largest = std::max({x, y, z}), smallest = std::min({x, y, z});
    // The tolerance is a thousandth of the largest scale, which absorbs rounding in rotated
    // matrices: 2, 2, 2.001 passes as round, 2, 2, 2.01 does not. A flattened sphere fails the
    // first test.
    if (smallest <= 0 || largest - smallest > 1e-3f * largest) return 0;
    // The mesh has radius 0.5, so a mean scale of 3 gives radius 1.5.
    return 0.5f * (x + y + z) / 3.0f;
}

}  // namespace

// Every GL object the renderer owns.
struct Renderer::Gl {
    // Geometry uploaded once, plus an instance buffer rewritten for each draw. The vertex array
    // remembers how both are read.
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
        // Size of the allocated storage, which only grows.
        size_t instanceCapacity = 0;  // in instances
    };
    // The GPU copy of one UiImage. `version` shows whether its pixels are still current, and
    // `lastUsedFrame` how long it has gone undrawn.
    struct ImageTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        int64_t lastUsedFrame = 0;
    };

    // The uniforms that both lit programs declare under the same names, so one routine in Render
    // can fill them for either.
    struct LitUniforms {
        GLint viewProjection, toLight, lightColor, ambient, cameraPosition, specular, shininess;
    };
    GLuint meshProgram = 0, impostorProgram = 0, quadProgram = 0;
    LitUniforms meshUniforms{}, impostorUniforms{};
    GLint impostorPixelSpread = -1, impostorMinCoverage = -1;
    GLint quadViewportSize = -1, quadTexture = -1;

    MeshBuffers box, sphere;
    GLuint impostorVao = 0, impostorCorners = 0, impostorInstanceBuffer = 0;
    size_t impostorCapacity = 0;  // in instances
    GLuint quadVao = 0, quadBuffer = 0;
    size_t quadCapacity = 0;  // in vertices
    GLuint whiteTexture = 0;

    // The scene is drawn into the multisampled pair; the resolve target holds only colour, since
    // depth is no longer needed once drawing ends.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    // (0, 0) means that no targets exist, which makes the next Render with a visible window create
    // them.
    glm::ivec2 targetSize{0, 0};
    int samples = 0;

    // The address serves only as an identity and is not dereferenced through this map, so an image
    // may be destroyed while its entry waits to be freed.
    std::unordered_map<const UiImage*, ImageTexture> images;
    // Counts Render calls. The texture cache measures age with it, and ReadFrame takes 0 to mean
    // that nothing has been drawn.
    int64_t frame = 0;

    // Per-frame scratch, kept to avoid allocations.
    std::vector<Instance> boxInstances, sphereInstances;
    std::vector<SphereInstance> impostorInstances;
    std::vector<QuadVertex> quadVertices;
    std::vector<uint8_t> premultiplied;

    // GL ignores the name 0 in deletions, so this also works for a renderer that Create gave up on
    // halfway.
    ~Gl() {
        for (MeshBuffers* m : {&box, &sphere}) {
            glDeleteVertexArrays(1, &m->vao);
            GLuint buffers[] = {m->vertices, m->indices, m->instances};
            glDeleteBuffers(3, buffers);
        }
        glDeleteVertexArrays(1, &impostorVao);
        GLuint impostorBuffers[] = {impostorCorners, impostorInstanceBuffer};
        glDeleteBuffers(2, impostorBuffers);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &quadBuffer);
        glDeleteTextures(1, &whiteTexture);
        for (auto& [image, texture] : images) glDeleteTextures(1, &texture.texture);
        DeleteTargets();
        glDeleteProgram(meshProgram);
        glDeleteProgram(impostorProgram);
        glDeleteProgram(quadProgram);
    }

    // The names go back to 0, so a second call, for instance from the destructor after a failed
    // resize, deletes nothing twice.
    void DeleteTargets() {
        GLuint fbos[] = {msaaFbo, resolveFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbos[] = {msaaColor, msaaDepth, resolveColor};
        glDeleteRenderbuffers(3, rbos);
        msaaFbo = resolveFbo = msaaColor = msaaDepth = resolveColor = 0;
        targetSize = {0, 0};
    }

    // Replaces both frame buffers with ones of the given size. The old ones go first, so a failure
    // leaves no targets and a targetSize of (0, 0), and the next Render tries again.
    bool MakeTargets(glm::ivec2 size, std::string& error) {
        DeleteTargets();
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        // Depth must have the same sample count as colour, or the frame buffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        const GLenum msaaStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);

        glGenFramebuffers(1, &resolveFbo);
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (msaaStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
            error = "frame buffer incomplete (" + std::to_string(msaaStatus) + ", " +
                    std::to_string(resolveStatus) + ")";
            DeleteTargets();
            return false;
        }
        // Recorded only after both buffers proved complete, because Render takes a matching size
        // as proof that the targets are usable.
        targetSize = size;
        return true;
    }

    // Uploads the fixed geometry and records the attribute layout in a new vertex array. The
    // instance buffer gets a name here but no storage; DrawInstanced allocates that on first use.
    void MakeMesh(MeshBuffers& m, const MeshData& data) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glGenBuffers(1, &m.instances);
        glBindVertexArray(m.vao);
        // glVertexAttribPointer captures whichever array buffer is bound at the time of the call.
        // This buffer must therefore be bound for attributes 0 and 1, and the instance buffer for
        // 2 to 6.
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // that array is bound and not be undone before it is released.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // Column n of the matrix sits n * 16 bytes into the instance and feeds location 2 + n.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(offsetof(Instance, model) + column * sizeof(glm::vec4)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        glBindVertexArray(0);
    }

    // Uploads the instances and draws them in one call; returns the number of draw calls made.
    int DrawInstanced(MeshBuffers& m, const std::vector<Instance>& instances) {
        if (instances.empty()) return 0;
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        if (instances.size() > m.instanceCapacity) {
            // At least doubles, so that a slowly rising count seldom reallocates: going from 100
            // to 101 instances reserves 200.
            m.instanceCapacity = std::max(instances.size(), m.instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.instanceCapacity * sizeof(Instance)),
                         nullptr, GL_STREAM_DRAW);
        }
        // New storage starts without contents, so this upload serves both the grown and the reused
        // buffer.
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(instances.size()));
        return 1;
    }

    // Sets up one shared quad whose corners advance per vertex, while sphere and colour advance
    // per instance. The vertex shader places and sizes the quad, so the corners are just signs.
    void MakeImpostorQuad() {
        glGenVertexArrays(1, &impostorVao);
        glGenBuffers(1, &impostorCorners);
        glGenBuffers(1, &impostorInstanceBuffer);
        glBindVertexArray(impostorVao);
        // The order bottom-left, bottom-right, top-left, top-right lets four vertices form both
        // triangles of the strip.
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a triangle strip
        glBindBuffer(GL_ARRAY_BUFFER, impostorCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, impostorInstanceBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                              Offset(offsetof(SphereInstance, sphere)));
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SphereInstance),
                              Offset(offsetof(SphereInstance, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
    }

    // Uploads the sphere impostors and draws them in one call; returns the number of draw calls made.
    int DrawImpostors() {
        if (impostorInstances.empty()) return 0;
        glBindBuffer(GL_ARRAY_BUFFER, impostorInstanceBuffer);
        if (impostorInstances.size() > impostorCapacity) {
            // Grows by the same doubling rule as the mesh instance buffers.
            impostorCapacity = std::max(impostorInstances.size(), impostorCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(impostorCapacity * sizeof(SphereInstance)),
                         nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(impostorInstances.size() * sizeof(SphereInstance)),
                        impostorInstances.data());
        glBindVertexArray(impostorVao);
        // Four corners are run once for each sphere; the instance attributes supply the rest.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(impostorInstances.size()));
        return 1;
    }

    // The texture showing `image`, uploaded again when its version changed; 0 when it has no pixels.
    GLuint TextureFor(const UiImage& image) {
        if (image.width <= 0 || image.height <= 0) return 0;
        // Widened before multiplying, so that the byte count is computed in size_t.
        const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
        assert(image.rgba.size() >= bytes && "UiImage: rgba holds fewer than width * height * 4 bytes");
        // Where assertions are compiled out, this test is what stops the loop below from reading
        // past the end of the pixels.
        if (image.rgba.size() < bytes) return 0;
        // Creates an empty entry on first use. The frame stamp that follows is made even on a
        // cache hit, as it keeps the texture from being freed.
        ImageTexture& entry = images[&image];
        entry.lastUsedFrame = frame;
        // The texture name is tested as well, because a new entry's version of 0 could equal the
        // image's own.
        if (entry.texture && entry.version == image.version) return entry.texture;
        if (!entry.texture) glGenTextures(1, &entry.texture);
        entry.version = image.version;
        // Premultiplied on upload, so that filtering never bleeds the colour of transparent pixels.
        premultiplied.resize(bytes);
        for (size_t i = 0; i < bytes; i += 4) {
            const unsigned a = image.rgba[i + 3];
            // Adding 127 rounds to the nearest value: channel 200 at alpha 128 gives (25600 + 127)
            // / 255 = 100.
            for (size_t c = 0; c < 3; ++c)
                premultiplied[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
            premultiplied[i + 3] = static_cast<uint8_t>(a);
        }
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Specifies the storage anew, so an image that changed size can keep its texture name.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     premultiplied.data());
        // Must follow each upload: the minifying filter reads the smaller levels, which would
        // otherwise be absent or still show the previous picture.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps filtering at a border from mixing in pixels of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return entry.texture;
    }

    // Drops textures that have gone undrawn for more than keepFrames frames. With keepFrames = 2,
    // an image last used in frame 10 survives frame 12 and is freed in frame 13; if it is shown
    // again later, TextureFor uploads it anew.
    void FreeUnusedImages(int keepFrames) {
        std::erase_if(images, [&](const auto& item) {
            if (frame - item.second.lastUsedFrame <= keepFrames) return false;
            glDeleteTextures(1, &item.second.texture);
            return true;
        });
    }

    // Appends a quad as two triangles. uv (0, 0) is the image's bottom-left; the image's rows are
    // stored top-down, so the texture's t runs the other way.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color,
                 float rotationDegrees) {
        const glm::vec4 c = Premultiplied(color);
        // Listed counter-clockwise from the bottom-left; the texture coordinates below follow the
        // same order.
        glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        // The turn is made in pixels about the quad's centre, so its shape is kept. With y up, a
        // positive angle turns it counter-clockwise.
        if (rotationDegrees != 0) {
            const glm::vec2 centre = (min + max) * 0.5f;
            const float s = std::sin(glm::radians(rotationDegrees)),
                        co = std::cos(glm::radians(rotationDegrees));
            for (glm::vec2& p : corners) {
                const glm::vec2 d = p - centre;
                p = centre + glm::vec2(d.x * co - d.y * s, d.x * s + d.y * co);
            }
        }
        // For a whole image the bottom corners get t = 1, where the last stored row lies.
        const glm::vec2 uvs[4] = {
            {uvMin.x, 1 - uvMin.y}, {uvMax.x, 1 - uvMin.y}, {uvMax.x, 1 - uvMax.y}, {uvMin.x, 1 - uvMax.y}};
        for (int i : {0, 1, 2, 0, 2, 3}) quadVertices.push_back({corners[i], uvs[i], c});
    }

    // Draws quadVertices[first, first + count) with one texture.
    void DrawQuads(size_t first, size_t count, GLuint texture) {
        if (count == 0) return;
        // Texture 0 stands for a quad without an image. White leaves the vertex colour unchanged,
        // so plain and textured quads share one program.
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    }

    // Sends sprites and UI together. It has to run after the last AddQuad of the frame and before
    // the first DrawQuads, whose ranges index into this buffer.
    void UploadQuads() {
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        if (quadVertices.size() > quadCapacity) {
            quadCapacity = std::max(quadVertices.size(), quadCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity * sizeof(QuadVertex)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                        quadVertices.data());
    }
};

// Only stores its arguments and an empty Gl; the GL work is left to Create, which can report
// failure. The window is kept by pointer and must outlive the renderer.
Renderer::Renderer(Window& window, const RendererSettings& settings)
    : _window(&window), _settings(settings), _gl(std::make_unique<Gl>()) {}

// Defined here because deleting the unique_ptr needs the complete Gl type.
Renderer::~Renderer() = default;

// Returns nullptr with the reason in `error` at the first step that fails. The half-built renderer
// is then destroyed on return and releases the GL objects made so far.
std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string& error,
                                           const RendererSettings& settings) {
    std::unique_ptr<Renderer> renderer(new Renderer(window, settings));
    Gl& gl = *renderer->_gl;
    const char* version = window.isGles() ? kEsVersion : kCoreVersion;
    // kLighting comes before the fragment body, which calls the Shade function it defines.
    gl.meshProgram = LinkProgram(version, {kMeshVertex}, {kLighting, kMeshFragment}, error);
    if (!gl.meshProgram) return nullptr;
    gl.impostorProgram = LinkProgram(version, {kImpostorVertex}, {kLighting, kImpostorFragment}, error);
    if (!gl.impostorProgram) return nullptr;
    gl.quadProgram = LinkProgram(version, {kQuadVertex}, {kQuadFragment}, error);
    if (!gl.quadProgram) return nullptr;
    // Looked up once after linking, since a location stays fixed until the program is linked
    // again. GL returns -1 for a uniform that is not active and ignores values set to it.
    auto litUniforms = [](GLuint program) {
        return Gl::LitUniforms{
            glGetUniformLocation(program, "uViewProjection"), glGetUniformLocation(program, "uToLight"),
            glGetUniformLocation(program, "uLightColor"),     glGetUniformLocation(program, "uAmbient"),
            glGetUniformLocation(program, "uCameraPosition"), glGetUniformLocation(program, "uSpecular"),
            glGetUniformLocation(program, "uShininess")};
    };
    gl.meshUniforms = litUniforms(gl.meshProgram);
    gl.impostorUniforms = litUniforms(gl.impostorProgram);
    gl.impostorPixelSpread = glGetUniformLocation(gl.impostorProgram, "uPixelSpread");
    gl.impostorMinCoverage = glGetUniformLocation(gl.impostorProgram, "uMinCoverage");
    gl.quadViewportSize = glGetUniformLocation(gl.quadProgram, "uViewportSize");
    gl.quadTexture = glGetUniformLocation(gl.quadProgram, "uTexture");

    gl.MakeMesh(gl.box, MakeBoxMesh());
    // Each split multiplies the triangles by four, so the cap of 5 limits the sphere to 20 * 4^5 =
    // 20480.
    gl.MakeMesh(gl.sphere, MakeSphereMesh(std::clamp(settings.sphereSubdivisions, 0, 5)));
    gl.MakeImpostorQuad();

    glGenVertexArrays(1, &gl.quadVao);
    glGenBuffers(1, &gl.quadBuffer);
    // Records the QuadVertex layout for the locations in kQuadVertex. As with the instance
    // buffers, storage comes with the first upload.
    glBindVertexArray(gl.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &gl.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, gl.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // This texture has no mipmaps, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples where the driver allows 4 becomes 4. Zero turns multisampling off,
    // and Render then changes how it cuts sphere outlines.
    gl.samples = std::clamp(settings.msaaSamples, 0, std::max(maxSamples, 0));

    const glm::ivec2 size = window.drawableSize();
    // A window without area is no error: the targets are left for Render to make once it has a
    // size.
    if (size.x > 0 && size.y > 0 && !gl.MakeTargets(size, error)) return nullptr;
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "GL error " + std::to_string(glError) + " while setting up the renderer";
        return nullptr;
    }
    return renderer;
}

// Draws one frame; `ui` may be null. When the window has no area or the targets cannot be made, it
// returns early with the statistics zeroed and the window untouched.
void Renderer::Render(const Scene& scene, const UiDrawList* ui) {
    Gl& gl = *_gl;
    _stats = {};
    // Advances even for frames that return early. Images still in use are stamped again before the
    // next cleanup, so such a gap does not evict them.
    ++gl.frame;
    const glm::ivec2 size = _window->drawableSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Compared each frame, so the targets follow a resized window without a separate notification.
    if (size != gl.targetSize) {
        std::string error;
        if (!gl.MakeTargets(size, error)) {
            LogError("renderer: " + error);
            return;
        }
    }
    const glm::vec2 viewport(size);

    // Gather what the scene shows.
    const Camera* camera = Camera::FindMain(scene);
    const DirectionalLight* light = nullptr;
    // clear() keeps the vectors' capacity, so a steady scene stops allocating after its first
    // frames.
    gl.boxInstances.clear();
    gl.sphereInstances.clear();
    gl.impostorInstances.clear();
    gl.quadVertices.clear();
    // A sprite is one quad of six vertices, so its first vertex is enough to draw it.
    std::vector<std::pair<size_t, GLuint>> spriteBatches;  // (first vertex, texture)
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
                if (!mesh->visible) continue;
                const glm::mat4 model = object->transform().localToWorld();
                if (mesh->mesh == MeshKind::kBox) {
                    gl.boxInstances.push_back({model, mesh->color.ToVec4()});
                } else if (const float radius = _settings.sphereImpostors ? RoundSphereRadius(model) : 0;
                           radius > 0) {
                    // Column 3 of the matrix is its translation, which is the sphere's centre in
                    // the world.
                    gl.impostorInstances.push_back(
                        {glm::vec4(glm::vec3(model[3]), radius), mesh->color.ToVec4()});
                } else {
                    // Stretched spheres come here, as do round ones when impostors are switched
                    // off: a tessellated mesh can take any transform.
                    gl.sphereInstances.push_back({model, mesh->color.ToVec4()});
                }
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (!sprite->sprite) continue;
                const GLuint texture = gl.TextureFor(*sprite->sprite);
                if (!texture) continue;
                // Cover the screen, keeping the picture's aspect: crop the overhang evenly.
                const float screenAspect = viewport.x / viewport.y;
                const float imageAspect =
                    static_cast<float>(sprite->sprite->width) / static_cast<float>(sprite->sprite->height);
                glm::vec2 uvMin(0, 0), uvMax(1, 1);
                if (imageAspect > screenAspect) {
                    // With a screen aspect of 1.5 and an image aspect of 2, 0.75 of the width is
                    // shown, from u = 0.125 to 0.875. The other branch crops the height in the
                    // same way.
                    const float shown = screenAspect / imageAspect;
                    uvMin.x = (1 - shown) * 0.5f;
                    uvMax.x = 1 - uvMin.x;
                } else {
                    const float shown = imageAspect / screenAspect;
                    uvMin.y = (1 - shown) * 0.5f;
                    uvMax.y = 1 - uvMin.y;
                }
                // Noted before AddQuad, while the size is still the index of the quad's first
                // vertex.
                spriteBatches.emplace_back(gl.quadVertices.size(), texture);
                gl.AddQuad({0, 0}, viewport, uvMin, uvMax, sprite->color, 0);
            } else if (!light) {
                // Tried only while no light is known, so the first one wins. For other component
                // types the cast gives null and the search goes on.
                light = dynamic_cast<const DirectionalLight*>(component.get());
            }
        }
    }
    _stats.boxes = static_cast<int>(gl.boxInstances.size());
    _stats.sphereImpostors = static_cast<int>(gl.impostorInstances.size());
    // Counts both kinds of sphere; the impostors are also reported on their own.
    _stats.spheres = static_cast<int>(gl.sphereInstances.size()) + _stats.sphereImpostors;
    _stats.sprites = static_cast<int>(spriteBatches.size());
    std::vector<std::pair<size_t, GLuint>> uiBatches;
    if (ui) {
        for (const UiQuad& quad : ui->quads) {
            const GLuint texture = quad.image ? gl.TextureFor(*quad.image) : 0;
            if (quad.image && !texture) continue;  // an image with no pixels yet (e.g. empty text)
            // Neighbouring quads with the same texture share a draw call. Reordering would change
            // what overlaps what, so textures A, A, B, A make three batches, not two.
            if (uiBatches.empty() || uiBatches.back().second != texture)
                uiBatches.emplace_back(gl.quadVertices.size(), texture);
            gl.AddQuad(quad.min, quad.max, quad.uvMin, quad.uvMax, quad.color, quad.rotation);
            ++_stats.uiQuads;
        }
    }

    // Clear.
    glBindFramebuffer(GL_FRAMEBUFFER, gl.msaaFbo);
    glViewport(0, 0, size.x, size.y);
    // Without a camera the frame is cleared to black and no meshes are drawn, but sprites and UI
    // still are.
    const Color clear = camera ? camera->backgroundColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so depth writes must be on before it.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Background sprites, then the UI later, share one vertex upload.
    if (!gl.quadVertices.empty()) gl.UploadQuads();
    glUseProgram(gl.quadProgram);
    glUniform2f(gl.quadViewportSize, viewport.x, viewport.y);
    glUniform1i(gl.quadTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.quadVao);
    // With the test off no depth is written either, so the backgrounds can never hide a mesh.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source colour already contains its alpha, hence GL_ONE instead of GL_SRC_ALPHA.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& [first, texture] : spriteBatches) {
        gl.DrawQuads(first, 6, texture);
        ++_stats.drawCalls;
    }

    // Meshes, then sphere impostors.
    if (camera) {
        // Meshes are opaque, so they need the depth buffer but no blending or sorting.
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Outward faces wind counter-clockwise in the right-handed maths of the meshes; the view flips
        // handedness (x right, y up, z into the screen), so on screen they wind clockwise.
        glFrontFace(GL_CW);
        const glm::mat4 projection = camera->ProjectionMatrix(viewport.x / viewport.y);
        const glm::mat4 viewProjection = projection * camera->ViewMatrix();
        const glm::vec3 eye = camera->transform().position();
        // The light used when the scene has none. It is negated because Shade expects the
        // direction toward the light, not the one it travels in; a scene's own light is turned
        // round in the same way.
        glm::vec3 toLight = -glm::normalize(Euler(50, -30, 0) * glm::vec3(0, 0, 1));
        // A default-constructed light supplies the ambient colour, so that value is kept in one
        // place.
        glm::vec3 lightColor(1.0f), ambient = Rgb(DirectionalLight().ambientColor);
        if (light) {
            toLight = -light->direction();
            lightColor = Rgb(light->color) * light->intensity;
            ambient = Rgb(light->ambientColor);
        }
        // glUniform calls act on the program in use, so the program that `u` belongs to must be
        // made current first.
        auto setLighting = [&](const Gl::LitUniforms& u) {
            glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
            glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
            glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
            glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
        };
        const auto& u = gl.meshUniforms;
        if (!gl.boxInstances.empty() || !gl.sphereInstances.empty()) {
            glUseProgram(gl.meshProgram);
            setLighting(u);
            glUniform1f(u.specular, _settings.boxSpecular);
            glUniform1f(u.shininess, _settings.boxShininess);
            _stats.drawCalls += gl.DrawInstanced(gl.box, gl.boxInstances);
            // Boxes and spheres share the program and its lighting; only the highlight changes
            // between the two draws.
            glUniform1f(u.specular, _settings.sphereSpecular);
            glUniform1f(u.shininess, _settings.sphereShininess);
            _stats.drawCalls += gl.DrawInstanced(gl.sphere, gl.sphereInstances);
        }
        if (!gl.impostorInstances.empty()) {
            glUseProgram(gl.impostorProgram);
            const auto& iu = gl.impostorUniforms;
            setLighting(iu);
            glUniform1f(iu.specular, _settings.sphereSpecular);
            glUniform1f(iu.shininess, _settings.sphereShininess);
            // Camera-space y spans 2 / projection[1][1] per unit of depth over the viewport's height.
            glUniform1f(gl.impostorPixelSpread, 2.0f / (projection[1][1] * viewport.y));
            // Without samples there is no partial coverage: the outline is where the pixel is half inside.
            glUniform1f(gl.impostorMinCoverage, gl.samples > 0 ? 1e-3f : 0.5f);
            // With culling off, the winding of the quad's strip does not matter.
            glDisable(GL_CULL_FACE);
            // The soft outline goes to the samples; the target's alpha stays opaque.
            glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            _stats.drawCalls += gl.DrawImpostors();
            // The mask also applies to glClear, so leaving alpha blocked would carry over into the
            // next frame's clear.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Left on, it would turn the UI's transparency into sample patterns instead of smooth
            // blending.
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        }
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        // The UI has no meaningful depth and must not be tested against the scene's.
        glDisable(GL_DEPTH_TEST);
    }

    // UI, in list order, over everything.
    if (!uiBatches.empty()) {
        // Bound again because the mesh pass may have switched program and vertex array. The
        // viewport size and texture unit set earlier still hold, as uniforms are stored in the
        // program.
        glUseProgram(gl.quadProgram);
        glBindVertexArray(gl.quadVao);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (size_t i = 0; i < uiBatches.size(); ++i) {
            // A batch ends where the next one begins, and the last at the end of the vertices:
            // starts of 6 and 18 with 30 vertices give two batches of 12.
            const size_t end = i + 1 < uiBatches.size() ? uiBatches[i + 1].first : gl.quadVertices.size();
            gl.DrawQuads(uiBatches[i].first, end - uiBatches[i].first, uiBatches[i].second);
            ++_stats.drawCalls;
        }
        glBindVertexArray(0);
    }
    glDisable(GL_BLEND);

    // Resolve the samples, then copy the frame to the window's back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.resolveFbo);
    // Averages the samples into a single-sampled image of the same size; a multisampled blit
    // cannot scale. This intermediate copy also stays readable after the window's buffers are
    // swapped.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination are equal in size, so nearest filtering copies pixel for pixel.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Done last, when the images drawn in this frame already carry its number.
    gl.FreeUnusedImages(_settings.imageKeepFrames);
    _stats.imageTextures = static_cast<int>(gl.images.size());
}

// Copies the last resolved frame back to the CPU, which waits for the GPU to finish. Rows come
// bottom row first, as GL delivers them, so WritePng needs bottomUp set for this picture.
FrameImage Renderer::ReadFrame() const {
    FrameImage image;
    // The image stays empty when no targets exist or Render has not been called yet.
    if (!_gl->resolveFbo || _gl->frame == 0) return image;
    image.width = _gl->targetSize.x;
    image.height = _gl->targetSize.y;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // glReadPixels cannot read a multisampled buffer, so the resolved copy is the source.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _gl->resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine
