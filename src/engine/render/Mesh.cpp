/*
 * Generates a cube and a sphere, both one unit across and centred on the origin, as indexed
 * triangle lists. The cube repeats its corners for each face so that normals stay flat, while the
 * sphere's triangles share vertices so that shading runs smoothly across them. Both keep the
 * outward winding that back-face culling depends on.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

MeshData MakeBoxMesh() {
    MeshData mesh;
    // Each face: its outward normal and two in-plane axes u, v with cross(u, v) = normal.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)},
    }};
    for (const auto& [n, u, v] : faces) {
        // Taken before the face's four vertices are pushed, so it is the index of the first of
        // them.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const glm::vec3 centre = n * 0.5f;
        mesh.vertices.push_back({centre - u * 0.5f - v * 0.5f, n});
        mesh.vertices.push_back({centre + u * 0.5f - v * 0.5f, n});
        mesh.vertices.push_back({centre + u * 0.5f + v * 0.5f, n});
        mesh.vertices.push_back({centre - u * 0.5f + v * 0.5f, n});
        // The corners run around the face from -u-v by way of +u-v, so both triangles have
        // cross(u, v) = n as their outward side.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
    }
    return mesh;
}

MeshData MakeSphereMesh(int subdivisions) {
    // Icosahedron on the unit sphere; triangles wound so that the cross product points outward.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> points = {
        {-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
        {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1},
    };
    // The raw corners lie about 1.902 from the origin; the midpoint step and the normals both need
    // unit length.
    for (glm::vec3& p : points) p = glm::normalize(p);
    std::vector<uint32_t> triangles = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                       4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                       6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // A count of 0 or less leaves the plain icosahedron with its 20 triangles.
    for (int level = 0; level < subdivisions; ++level) {
        // Keyed by the edge with its smaller index first, so the two triangles beside an edge get
        // the same new vertex. One split takes 12 points to 42, one for each of the 30 edges. The
        // next level has new edges, so the map starts empty.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
            if (auto it = midpoints.find(key); it != midpoints.end()) return it->second;
            const auto index = static_cast<uint32_t>(points.size());
            // The straight midpoint lies inside the sphere; normalising pushes it out to the
            // surface.
            points.push_back(glm::normalize(points[a] + points[b]));
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> finer;
        finer.reserve(triangles.size() * 4);
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, each listed in the parent's winding
            // order.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        triangles = std::move(finer);
    }
    MeshData mesh;
    mesh.vertices.reserve(points.size());
    // On a unit sphere a point is its own normal; halving the position gives diameter 1.
    for (const glm::vec3& p : points) mesh.vertices.push_back({p * 0.5f, p});
    mesh.indices = std::move(triangles);
    return mesh;
}

}  // namespace engine
