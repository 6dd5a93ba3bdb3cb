/*
 * Copies a TileSelection into GL buffers and draws ranges of it. Two vertex arrays are set up
 * once, one for the camera's full vertices and one for the casters' bare positions; Upload refills
 * their buffers, and Draw and DrawCasters then use what the last Upload left there.
 */
#include "platform/render/tile_mesh_buffer.h"

#include <cstddef>

TileMeshBuffer::TileMeshBuffer() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_.id);
  glGenBuffers(1, &indices_.id);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id);  // held by the vertex array
  struct Attribute {
    GLint size;
    size_t offset;
  };
  // Attribute locations 0 to 4 follow this order. The last one reads two floats from `layer` on,
  // so `flags` must stay right behind it in TileVertex.
  constexpr Attribute kAttributes[] = {{3, offsetof(TileVertex, position)}, {3, offsetof(TileVertex, normal)},
                                       {2, offsetof(TileVertex, uv)},       {4, offsetof(TileVertex, color)},
                                       {2, offsetof(TileVertex, layer)}};  // layer and flags
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, kAttributes[a].size, GL_FLOAT, GL_FALSE, sizeof(TileVertex),
                          reinterpret_cast<void*>(kAttributes[a].offset));
  }
  glGenVertexArrays(1, &casterVao_);
  glGenBuffers(1, &casters_.id);
  glGenBuffers(1, &casterIndices_.id);
  glBindVertexArray(casterVao_);
  glBindBuffer(GL_ARRAY_BUFFER, casters_.id);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, casterIndices_.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
  glBindVertexArray(0);
}

TileMeshBuffer::~TileMeshBuffer() {
  const GLuint buffers[] = {vertices_.id, indices_.id, casters_.id, casterIndices_.id};
  glDeleteBuffers(4, buffers);
  const GLuint arrays[] = {vao_, casterVao_};
  glDeleteVertexArrays(2, arrays);
}

// A buffer is given new storage only when the frame's data outgrows it (twice what is needed):
// fresh storage every frame costs a software GL new pages each time.
template <typename T>
void TileMeshBuffer::Stream(GLenum target, Streamed& buffer, const std::vector<T>& data) {
  glBindBuffer(target, buffer.id);
  const size_t bytes = data.size() * sizeof(T);
  if (bytes > buffer.capacity) {
    // At 1000 bytes needed the capacity becomes 2000, and the storage is then kept until a frame
    // needs more than that. The old contents are lost, which is harmless as the whole data is
    // written below.
    buffer.capacity = bytes * 2;
    glBufferData(target, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

void TileMeshBuffer::Upload(const TileSelection& selection) {
  // The vertex array must be bound before its index buffer is streamed: the element binding
  // belongs to the bound vertex array, so Stream would otherwise change another one's.
  glBindVertexArray(vao_);
  Stream(GL_ARRAY_BUFFER, vertices_, selection.vertices);
  Stream(GL_ELEMENT_ARRAY_BUFFER, indices_, selection.indices);
  glBindVertexArray(casterVao_);
  Stream(GL_ARRAY_BUFFER, casters_, selection.casters);
  Stream(GL_ELEMENT_ARRAY_BUFFER, casterIndices_, selection.casterIndices);
  glBindVertexArray(0);
  casterCount_ = static_cast<GLsizei>(selection.casterIndices.size());
}

void TileMeshBuffer::Draw(uint32_t first, uint32_t count) const {
  if (count == 0) return;
  glBindVertexArray(vao_);
  // GL takes the start as a byte offset into the bound index buffer: a `first` of 300 becomes
  // 1200.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
}

void TileMeshBuffer::DrawCasters() const {
  if (casterCount_ == 0) return;
  glBindVertexArray(casterVao_);
  glDrawElements(GL_TRIANGLES, casterCount_, GL_UNSIGNED_INT, nullptr);
}
