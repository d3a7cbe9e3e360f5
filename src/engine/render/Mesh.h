#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the surface
};

// Triangle-list geometry on the CPU. Every triangle (a, b, c) has cross(b - a, c - a) pointing out of the
// surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// The unit cube [-0.5, 0.5]^3 with flat faces (four vertices per face).
MeshData MakeBoxMesh();
// A sphere of diameter 1 made by splitting an icosahedron's faces `subdivisions` times (each split
// quadruples the triangles: 3 gives 1280), with smooth normals.
MeshData MakeSphereMesh(int subdivisions);

}  // namespace engine
