#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/parallel.h"
#include "platform/physics/physics.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_frame.h"
#include "platform/render/shape_detail.h"
#include "platform/render/sky_reach.h"
#include "platform/render/tile_batches.h"
#include "platform/render/tile_mesh_buffer.h"
#include "platform/render/tile_shadow_cache.h"

namespace {
constexpr int kTextureSize = 256;
constexpr size_t kShapeTexelsPerRow = 1024;  // the row length the shaders' PullVertex divides by

GLenum BlendFactor(int code) {
  switch (code) {
    case 0: return GL_ZERO;
    case 2: return GL_DST_COLOR;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_DST_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_COLOR;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_SRC_ALPHA_SATURATE;
    case 10: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
  }
}

Vector3 Rgb(const Color& c) { return Vector3(c.x, c.y, c.z); }

// Fog from its start to where it hides everything, in the sky's colour lightened.
constexpr Vector2 kFog(70.0f, 220.0f);
Vector3 FogColor(const RenderList& list) { return glm::mix(Rgb(list.background), Vector3(1.0f), 0.25f); }

// Instances of one batch that one pass draws, all of one shape, uploaded one after another:
// the range runs that shape's own indices (its vertices' count, not the largest shape's).
struct DrawRange {
  size_t first = 0;
  size_t count = 0;
  unsigned features = 0;  // shaders::LitFeature the instances need
  int shape = 0;          // what is drawn
};

unsigned FeaturesOf(const Instance& i) {
  unsigned features = 0;
  const int flags = static_cast<int>(i.flags + 0.5f);
  if (i.layer > 0.5f || (flags & static_cast<int>(kFlagDecal)) != 0) features |= shaders::kTextured;
  if ((flags & static_cast<int>(kFlagShiny)) != 0) features |= shaders::kShiny;
  if ((flags & static_cast<int>(kFlagSeeThrough)) != 0) features |= shaders::kSeeThrough;
  return features;
}

// What one pass sees: the camera (with `camera` set, to pick each instance's detail), or the
// light (casters that may shadow what `receivers`, the camera's frustum, shows).
struct PassView {
  const Frustum& frustum;
  const CameraView* camera = nullptr;
  const Frustum* receivers = nullptr;
  Vector3 light{0.0f};
  const SeeThrough* seeThrough = nullptr;  // the camera's space to see through, if any
  // Whether what `bound` holds may need holes (else the program without them draws it, which
  // keeps the early depth test).
  bool MayFade(const glm::vec4& bound) const { return seeThrough && seeThrough->MayFade(Vector3(bound), bound.w); }
  bool Culls(const glm::vec4& bound) const {
    const Vector3 centre(bound);
    return !frustum.Overlaps(centre, bound.w) || (receivers && !receivers->MayShadow(centre, bound.w, light));
  }
};

class GlRenderer final : public Renderer {
 public:
  bool Init(std::string& error);
  ~GlRenderer() override;

  void Render(const Engine& engine, const Vector2& size) override;
  void SetDebugRays(bool on) override {
    debugRays_ = on;
    DebugDraw::SetRecording(on);
  }
  bool debugRays() const override { return debugRays_; }
  void SetMeasuring(bool on) override { measuring_ = on; }
  void SetCountingFocus(bool on) override { countingFocus_ = on; }
  const RenderStats& stats() const override { return stats_; }

 private:
  void UpdateTextures();
  void UploadInstances(const RenderList& list, const CameraView& camera, const Frustum& seen, const Frustum* light);
  void AppendVisible(const Batch& batch, const PassView& view, std::vector<DrawRange>& ranges);
  void AppendRange(std::vector<Instance>& instances, int shape, unsigned features, std::vector<DrawRange>& ranges);
  const Batch& MergeTiles(const Batch& batch, const TileViews& views);
  void DrawMergedTiles(uint32_t first, uint32_t count, unsigned features);
  void BindShapes(GlProgram& program);
  void Draw(GlProgram& program, const DrawRange& range);
  void ShadowPass(const glm::mat4& lightViewProj);
  void DrawSky(const RenderList& list, const CameraView& camera);
  void DrawScene(const RenderList& list, const CameraView& camera, const glm::mat4& lightViewProj, bool shadows,
                 float time);
  void SetLitUniforms(GlProgram& program, const RenderList& list, const CameraView& camera,
                      const glm::mat4& lightViewProj, bool shadows, float lavaY);
  void DrawDebugRays(const CameraView& camera);
  void CountFocusPixels();
  void DrawFocusOutline(const CameraView& camera);

  std::array<GlProgram, shaders::kLitFeatureSets> lit_;  // by feature set
  std::array<GlProgram, shaders::kLitFeatureSets> tileLit_;  // merged tiles, by feature set
  GlProgram lava_, shadow_, tileShadow_, sky_, lines_, outline_;
  std::string litVertex_, outlineVertex_;  // the programs keep pointers to their sources
  ShapeLibrary shapes_;
  std::optional<TileBatches> tiles_;
  std::optional<TileMeshBuffer> tileMesh_;
  std::optional<TileShadowCache> tileShadowCache_;
  TileSelection tileSelection_;
  Batch looseTiles_{BatchKind::Tiles, BlendState{}, {}, std::nullopt};  // the opaque tiles not merged
  size_t mergedBatch_ = SIZE_MAX;  // the batch whose tiles are merged this frame
  GLuint shapeTexture_ = 0, indexBuffer_ = 0;
  GLuint instanceVao_ = 0, instanceBuffer_ = 0, emptyVao_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  GLuint lineVao_ = 0, lineBuffer_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  GLuint textureArray_ = 0;
  int textureCapacity_ = 0;
  std::vector<std::vector<uint8_t>> texturePixels_;  // painted layers, kept for regrowing the array
  TextureSlots textures_;
  std::vector<Instance> uploaded_;
  std::vector<std::vector<DrawRange>> cameraRanges_;  // by batch
  std::vector<DrawRange> shadowRanges_;
  std::vector<DrawRange> focusRanges_;
  std::vector<glm::mat4> skySheets_;  // the lava's sheets the sky is drawn above, scratch
  GLuint focusQuery_ = 0;
  std::array<std::vector<Instance>, kShapeCount> byShape_;  // one batch's visible instances, sorted out
  RenderStats stats_;
  bool debugRays_ = false;
  bool measuring_ = false;
  bool countingFocus_ = false;
  bool glErrorLogged_ = false;  // the first GL error of a frame is logged, once a run
};

bool GlRenderer::Init(std::string& error) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
#ifdef __EMSCRIPTEN__
  const int needed = 30;  // WebGL2
#else
  const int needed = 33;
#endif
  if (major * 10 + minor < needed) {
    error = "OpenGL " + std::to_string(needed / 10) + "." + std::to_string(needed % 10) + " is needed, this context offers " +
            std::to_string(major) + "." + std::to_string(minor);
    return false;
  }
  litVertex_ = shaders::InstancedVertex();
  outlineVertex_ = shaders::InstancedVertex(true);
  for (unsigned features = 0; features < lit_.size(); ++features) {
    lit_[features].Declare("lit", litVertex_.c_str(), shaders::LitFragment(features));
    tileLit_[features].Declare("tile", shaders::kTileVertex, shaders::LitFragment(features));
  }
  tileShadow_.Declare("tile shadow", shaders::kTileShadowVertex, shaders::kShadowFragment);
  lava_.Declare("lava", shaders::kLavaVertex, shaders::kLavaFragment);
  shadow_.Declare("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  sky_.Declare("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  lines_.Declare("lines", shaders::kLineVertex, shaders::kLineFragment);
  outline_.Declare("outline", outlineVertex_.c_str(), shaders::kOutlineFragment);

  // Every shape's distinct vertices, two RGBA32F texels each (position + u, normal + v), in rows
  // of kShapeTexelsPerRow texels of a 2-D texture (the shaders' PullVertex reads them so).
  shapes_ = ShapeLibrary::Build();
  tiles_.emplace(shapes_);
  tileMesh_.emplace();
  const size_t texelCount = shapes_.vertices.size() * 2;
  const size_t rows = std::max<size_t>(1, (texelCount + kShapeTexelsPerRow - 1) / kShapeTexelsPerRow);
  std::vector<float> texels(rows * kShapeTexelsPerRow * 4, 0.0f);
  for (size_t i = 0; i < shapes_.vertices.size(); ++i) {
    const ShapeVertex& v = shapes_.vertices[i];
    const float texel[8] = {v.position.x, v.position.y, v.position.z, v.uv.x, v.normal.x, v.normal.y, v.normal.z, v.uv.y};
    std::copy(std::begin(texel), std::end(texel), texels.begin() + static_cast<std::ptrdiff_t>(i * 8));
  }
  glGenTextures(1, &shapeTexture_);
  glBindTexture(GL_TEXTURE_2D, shapeTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kShapeTexelsPerRow, static_cast<GLsizei>(rows), 0, GL_RGBA, GL_FLOAT,
               texels.data());

  glGenVertexArrays(1, &instanceVao_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(instanceVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint a = 0; a < 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // held by the instance array
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapes_.indices.size() * sizeof(uint32_t)),
               shapes_.indices.data(), GL_STATIC_DRAW);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);  // depth only (the form OpenGL ES and WebGL also take)
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  tileShadowCache_.emplace(kShadowMapSize);
  glGenTextures(1, &textureArray_);
  glGenQueries(1, &focusQuery_);
  UpdateTextures();
  return true;
}

GlRenderer::~GlRenderer() {
  DebugDraw::SetRecording(false);
  const GLuint buffers[] = {indexBuffer_, instanceBuffer_, lineBuffer_};
  glDeleteBuffers(4, buffers);
  const GLuint textures[] = {shapeTexture_, shadowTexture_, textureArray_};
  glDeleteTextures(3, textures);
  const GLuint arrays[] = {instanceVao_, emptyVao_, lineVao_};
  glDeleteVertexArrays(3, arrays);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteQueries(1, &focusQuery_);
}

// Layer 0 is plain white; each texture name the scene has used gets the next layer.
void GlRenderer::UpdateTextures() {
  const int layers = static_cast<int>(textures_.names().size()) + 1;
  const size_t painted = texturePixels_.size();
  if (painted == static_cast<size_t>(layers)) return;
  // The new layers are painted side by side (each one in bands of its own).
  texturePixels_.resize(static_cast<size_t>(layers));
  RunParts(layers - static_cast<int>(painted), [&](int part) {
    const size_t i = painted + static_cast<size_t>(part);
    texturePixels_[i] = PaintTexture(i == 0 ? std::string() : textures_.names()[i - 1], kTextureSize);
  });
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  size_t firstUpload = painted;
  if (layers > textureCapacity_) {
    textureCapacity_ = std::max(8, textureCapacity_ * 2);
    while (textureCapacity_ < layers) textureCapacity_ *= 2;
    int level = 0;
    for (int side = kTextureSize; side >= 1; side /= 2) {
      glTexImage3D(GL_TEXTURE_2D_ARRAY, level++, GL_RGBA8, side, side, textureCapacity_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    firstUpload = 0;
  }
  // Each new layer's smaller levels are averaged here, 2 × 2 texels into one: the GL's own
  // mipmap pass would redo every layer of the array each time one is added, and a software GL
  // compiles a shader to do it.
  std::vector<uint8_t> level;
  std::vector<uint8_t> smaller;
  for (size_t i = firstUpload; i < texturePixels_.size(); ++i) {
    level = texturePixels_[i];
    int side = kTextureSize;
    for (int mip = 0;; ++mip) {
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, static_cast<GLint>(i), side, side, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      level.data());
      if (side == 1) break;
      const int half = side / 2;
      smaller.assign(static_cast<size_t>(half) * half * 4, 0);
      // Each pair averaged and rounded up, along rows and then across them: a bilinear
      // sample halfway between four texels, as Mesa's own pass gives it to the bit.
      auto mean = [](int a, int b) { return (a + b + 1) >> 1; };
      for (int y = 0; y < half; ++y) {
        const uint8_t* top = &level[static_cast<size_t>(2 * y) * side * 4];
        const uint8_t* bottom = top + static_cast<size_t>(side) * 4;
        uint8_t* to = &smaller[static_cast<size_t>(y) * half * 4];
        for (int b = 0; b < half * 4; ++b) {
          const int x = (b / 4) * 8 + b % 4;  // byte of the left texel of the pair
          to[b] = static_cast<uint8_t>(mean(mean(top[x], top[x + 4]), mean(bottom[x], bottom[x + 4])));
        }
      }
      level.swap(smaller);
      side = half;
    }
  }
}

// Appends the instances of `batch` that `view` may show as ranges to `ranges`, one range per
// shape drawn. An opaque batch is sorted out by shape, nearest first for the camera so that the
// depth test spares the pixels of what lies behind; a blended batch keeps its far-to-near order
// and starts a new range where the shape changes. The lava is never culled: its surface waves
// beyond its plane. The camera draws each instance as the shape SeenShape picks; the light, as
// the shape it casts (CasterOf), if any.
void GlRenderer::AppendVisible(const Batch& batch, const PassView& view, std::vector<DrawRange>& ranges) {
  const bool cull = batch.kind != BatchKind::Lava;
  const CameraView* camera = view.camera;
  const bool keepOrder = batch.blend.blends();
  const unsigned cutout = batch.blend.alphaTest ? shaders::kCutout : 0u;
  for (auto& list : byShape_) list.clear();
  int runShape = -1;
  for (const Instance& i : batch.instances) {
    const int shape = static_cast<int>(i.shape);
    if (shape < 0 || shape >= kShapeCount) continue;
    const glm::vec4 bound = WorldBound(i.model, shapes_.bounds[shape]);
    const Shape own = static_cast<Shape>(shape);
    const int drawn = static_cast<int>(camera ? SeenShape(*camera, i.model, own, bound) : CasterOf(own));
    if (drawn >= kShapeCount) continue;
    if (cull && view.Culls(bound)) continue;
    const bool fades = camera && view.MayFade(bound);
    if (keepOrder && drawn != runShape && runShape >= 0) {
      AppendRange(byShape_[runShape], runShape, cutout, ranges);
    }
    runShape = drawn;
    byShape_[drawn].push_back(i);
    if (camera) {
      Instance& added = byShape_[drawn].back();
      added.shape = static_cast<float>(drawn);
      const int flags = static_cast<int>(added.flags + 0.5f);
      if (!fades && (flags & static_cast<int>(kFlagSeeThrough)) != 0) added.flags -= kFlagSeeThrough;
    }
  }
  if (keepOrder) {
    if (runShape >= 0) AppendRange(byShape_[runShape], runShape, cutout, ranges);
    return;
  }
  for (int s = 0; s < kShapeCount; ++s) {
    std::vector<Instance>& list = byShape_[s];
    if (camera) {
      const Vector3 eye = camera->position();
      std::sort(list.begin(), list.end(), [&eye](const Instance& a, const Instance& b) {
        const Vector3 da = Vector3(a.model[3]) - eye;
        const Vector3 db = Vector3(b.model[3]) - eye;
        return glm::dot(da, da) < glm::dot(db, db);
      });
    }
    AppendRange(list, s, cutout, ranges);
  }
}

// Uploads `instances` (then empties the list) as one range of `shape`.
void GlRenderer::AppendRange(std::vector<Instance>& instances, int shape, unsigned features,
                             std::vector<DrawRange>& ranges) {
  if (instances.empty()) return;
  DrawRange range{uploaded_.size(), instances.size(), features, shape};
  for (const Instance& i : instances) range.features |= FeaturesOf(i);
  uploaded_.insert(uploaded_.end(), instances.begin(), instances.end());
  instances.clear();
  ranges.push_back(range);
}

// One buffer for the frame: what the camera sees, batch by batch, then what the light sees of
// the batches that cast shadows (opaque, not lava), if their shadows may fall in the camera's
// view. Each instance casts a lighter stand-in of
// its shape (CasterOf): a tile its top face alone, the same shadow for a sixth of the vertices.
void GlRenderer::UploadInstances(const RenderList& list, const CameraView& camera, const Frustum& seen,
                                 const Frustum* light) {
  uploaded_.clear();
  cameraRanges_.assign(list.batches.size(), {});
  shadowRanges_.clear();
  focusRanges_.clear();
  const SeeThrough* see = list.seeThrough ? &*list.seeThrough : nullptr;
  const PassView cameraPass{seen, &camera, nullptr, Vector3(0.0f), see};
  // The opaque tiles outside any clip are merged; the first such batch has them all.
  mergedBatch_ = SIZE_MAX;
  for (size_t i = 0; i < list.batches.size() && mergedBatch_ == SIZE_MAX; ++i) {
    const Batch& b = list.batches[i];
    if (b.kind == BatchKind::Tiles && b.blend == BlendState{} && !b.clip) mergedBatch_ = i;
  }
  static const Batch kNoTiles{BatchKind::Tiles, BlendState{}, {}, std::nullopt};
  const Batch& loose = MergeTiles(mergedBatch_ < list.batches.size() ? list.batches[mergedBatch_] : kNoTiles,
                                  TileViews{seen, camera.position(), see, light, list.light.direction});
  auto batchAt = [&](size_t i) -> const Batch& { return i == mergedBatch_ ? loose : list.batches[i]; };
  for (size_t i = 0; i < list.batches.size(); ++i) AppendVisible(batchAt(i), cameraPass, cameraRanges_[i]);
  if (!list.focus.empty()) {
    const Batch focus{BatchKind::Props, BlendState{}, list.focus};
    AppendVisible(focus, cameraPass, focusRanges_);
  }
  if (light) {
    const PassView lightPass{*light, nullptr, &seen, list.light.direction};
    for (size_t i = 0; i < list.batches.size(); ++i) {
      const Batch& b = batchAt(i);
      if (b.kind != BatchKind::Lava && !b.blend.blends()) AppendVisible(b, lightPass, shadowRanges_);
    }
  }
  // New storage only when the frame outgrows it: fresh storage costs a software GL new pages.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = uploaded_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uploaded_.data());
}

// Hands `batch`'s tiles to the merged mesh and uploads what changed and what this frame draws
// of it. Returns the tiles drawn on their own.
const Batch& GlRenderer::MergeTiles(const Batch& batch, const TileViews& views) {
  looseTiles_.instances.clear();
  tiles_->Update(batch.instances, looseTiles_.instances);
  tiles_->Select(views, tileSelection_);
  tileMesh_->Upload(tileSelection_);
  stats_.drawn += tileSelection_.tiles;
  return looseTiles_;
}

static_assert(kShapeCount <= 16, "the shaders' shape tables hold 16 shapes");

void GlRenderer::BindShapes(GlProgram& program) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shapeTexture_);
  glUniform1i(program.Uniform("uVertices"), 0);
}

// The vertex number is the index, numbered within the shape's distinct vertices. A shape drawn
// through a longer index list (IndexedAs) runs only its own first indices.
void GlRenderer::Draw(GlProgram& program, const DrawRange& range) {
  if (range.count == 0) return;
  GLint first[16] = {}, count[16] = {};
  for (int s = 0; s < kShapeCount; ++s) {
    first[s] = static_cast<GLint>(shapes_.firstVertex[s]);
    count[s] = static_cast<GLint>(shapes_.vertexCount[s]);
  }
  glUniform1iv(program.Uniform("uShapeFirst"), 16, first);
  glUniform1iv(program.Uniform("uShapeCount"), 16, count);
  glBindVertexArray(instanceVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = range.first * sizeof(Instance);
  for (GLuint a = 0; a < 6; ++a) {
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
  }
  const auto list = static_cast<int>(IndexedAs(static_cast<Shape>(range.shape)));
  const size_t offset = shapes_.firstIndex[list] * sizeof(uint32_t);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(shapes_.cornerCount[range.shape]), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(offset), static_cast<GLsizei>(range.count));
  ++stats_.drawCalls;
}

void GlRenderer::ShadowPass(const glm::mat4& lightViewProj) {
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);  // without the test GL writes no depth: the map would stay empty
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);  // the light's view mirrors z as the camera's does
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // The merged tiles first: while they and the light's frame stay as they were, their depth is
  // the copy kept from the frame that drew them.
  const TileSelection& tiles = tileSelection_;
  if (!tileShadowCache_->Restore(lightViewProj, tiles, shadowFbo_)) {
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!tiles.casterIndices.empty() && tileShadow_.Use()) {
      glUniformMatrix4fv(tileShadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
      tileMesh_->DrawCasters();
      ++stats_.drawCalls;
    }
    tileShadowCache_->Keep(lightViewProj, tiles, shadowFbo_);
  }
  if (!shadowRanges_.empty() && shadow_.Use()) {
    BindShapes(shadow_);
    glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    GLint casters[16] = {};
    for (int s = 0; s < kShapeCount; ++s) {
      const Shape caster = CasterOf(static_cast<Shape>(s));
      casters[s] = static_cast<GLint>(caster == Shape::Count ? s : static_cast<int>(caster));
    }
    glUniform1iv(shadow_.Uniform("uCasterOf"), 16, casters);
    for (const DrawRange& range : shadowRanges_) Draw(shadow_, range);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlRenderer::DrawSky(const RenderList& list, const CameraView& camera) {
  const Vector3 horizon = Rgb(list.background);
  if (!sky_.Use()) return;
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(camera.viewProjection())));
  glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(glm::mix(horizon, Vector3(1.0f), 0.25f)));
  glUniform3fv(sky_.Uniform("uZenith"), 1, glm::value_ptr(horizon * Vector3(0.55f, 0.7f, 0.95f)));
  glUniform3fv(sky_.Uniform("uBelow"), 1, glm::value_ptr(glm::mix(horizon, Vector3(0.9f, 0.35f, 0.15f), 0.6f)));
  glUniform3fv(sky_.Uniform("uSunDir"), 1, glm::value_ptr(list.light.direction));
  // Drawn at the far plane after the opaque surfaces: only the pixels nothing covers pay for it,
  // and none below the rows the lava's sheets cover pays even for the depth test.
  skySheets_.clear();
  for (const Batch& b : list.batches) {
    if (b.kind != BatchKind::Lava || b.blend != BlendState{} || b.clip) continue;
    for (const Instance& i : b.instances) skySheets_.push_back(i.model);
  }
  const int rows = static_cast<int>(camera.screen().y);
  const int lowest = SkyLowestRow(camera, skySheets_, shaders::kLavaWaveReach);
  if (lowest >= rows) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, lowest, static_cast<GLsizei>(camera.screen().x), rows - lowest);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_SCISSOR_TEST);
  ++stats_.drawCalls;
}

void GlRenderer::SetLitUniforms(GlProgram& program, const RenderList& list, const CameraView& camera,
                                const glm::mat4& lightViewProj, bool shadows, float lavaY) {
  const Vector3 sky = Rgb(list.background);
  if (!program.Use()) return;
  BindShapes(program);
  glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection()));
  glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform3fv(program.Uniform("uLightDir"), 1, glm::value_ptr(list.light.direction));
  const Vector3 lightColor = Rgb(list.light.color) * list.light.intensity * 0.85f;
  glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(program.Uniform("uSkyAmbient"), 1, glm::value_ptr(glm::mix(sky, Vector3(1.0f), 0.4f) * 0.5f));
  glUniform3fv(program.Uniform("uGroundAmbient"), 1, glm::value_ptr(Vector3(0.36f, 0.26f, 0.22f)));
  glUniform3fv(program.Uniform("uEye"), 1, glm::value_ptr(camera.position()));
  glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(FogColor(list)));
  glUniform2fv(program.Uniform("uFog"), 1, glm::value_ptr(kFog));
  glUniform1f(program.Uniform("uLavaY"), lavaY);
  glUniform1i(program.Uniform("uShadows"), shadows ? 1 : 0);
  glUniform1i(program.Uniform("uTextures"), 1);
  glUniform1i(program.Uniform("uShadow"), 2);
  const SeeThrough see = list.seeThrough.value_or(SeeThrough{});
  glUniform1i(program.Uniform("uSeeThrough"), list.seeThrough ? 1 : 0);
  glUniform3fv(program.Uniform("uSeeEye"), 1, glm::value_ptr(see.eye));
  glUniform3fv(program.Uniform("uSeeTarget"), 1, glm::value_ptr(see.target));
  glUniform1f(program.Uniform("uSeeFloorY"), see.floorY);
  glUniform4f(program.Uniform("uSeeShape"), SeeThrough::kRadius, SeeThrough::kSpread, SeeThrough::kShortOfTarget,
              SeeThrough::kCore);
}

void GlRenderer::DrawScene(const RenderList& list, const CameraView& camera, const glm::mat4& lightViewProj,
                           bool shadows, float time) {
  const glm::mat4 viewProj = camera.viewProjection();
  float lavaY = -1.0e6f;
  for (const Batch& b : list.batches) {
    if (b.kind != BatchKind::Lava) continue;
    for (const Instance& i : b.instances) lavaY = lavaY < -1.0e5f ? i.model[3].y : std::min(lavaY, i.model[3].y);
  }

  // Only the programs this frame draws with are set up (and built, the first time).
  std::array<bool, shaders::kLitFeatureSets> litUsed{};
  bool lavaUsed = false;
  for (size_t i = 0; i < list.batches.size(); ++i) {
    for (const DrawRange& range : cameraRanges_[i]) {
      if (list.batches[i].kind == BatchKind::Lava) {
        lavaUsed = true;
      } else {
        litUsed[range.features] = true;
      }
    }
  }
  if (countingFocus_) {
    for (const DrawRange& range : focusRanges_) litUsed[range.features] = true;  // counted after the scene
  }
  std::array<bool, shaders::kLitFeatureSets> tileUsed{};
  tileUsed[0] = tileSelection_.plain > 0;
  tileUsed[shaders::kSeeThrough] = tileSelection_.seeThrough > 0;
  for (size_t f = 0; f < lit_.size(); ++f) {
    if (litUsed[f]) SetLitUniforms(lit_[f], list, camera, lightViewProj, shadows, lavaY);
    if (tileUsed[f]) SetLitUniforms(tileLit_[f], list, camera, lightViewProj, shadows, lavaY);
  }
  if (lavaUsed && lava_.Use()) {
    BindShapes(lava_);
    glUniformMatrix4fv(lava_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(lava_.Uniform("uTime"), time);
    glUniform3fv(lava_.Uniform("uEye"), 1, glm::value_ptr(camera.position()));
    glUniform3fv(lava_.Uniform("uFogColor"), 1, glm::value_ptr(FogColor(list)));
    glUniform2fv(lava_.Uniform("uFog"), 1, glm::value_ptr(kFog));
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);

  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors z (see camera_view.h)
  bool skyDrawn = list.flatBackground.has_value();  // the clear's colour stands for it
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const Batch& b = list.batches[i];
    const BlendState& s = b.blend;
    if (!skyDrawn && s.sortedBackToFront()) {
      DrawSky(list, camera);
      skyDrawn = true;
    }
    glEnable(GL_CULL_FACE);
    if (s.srcFactor == 1 && s.dstFactor == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(BlendFactor(s.srcFactor), BlendFactor(s.dstFactor));
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (b.clip) {
      const glm::vec4& c = *b.clip;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(c.z))), static_cast<GLsizei>(std::max(0.0f, std::ceil(c.w))));
    }
    if (i == mergedBatch_) {
      DrawMergedTiles(0, tileSelection_.plain, 0);
      DrawMergedTiles(tileSelection_.plain, tileSelection_.seeThrough, shaders::kSeeThrough);
    }
    for (const DrawRange& range : cameraRanges_[i]) {
      GlProgram& program = b.kind == BatchKind::Lava ? lava_ : lit_[range.features];
      if (!program.Use()) continue;
      if (b.kind != BatchKind::Lava) {
        glUniform1i(program.Uniform("uPremultiply"), s.premultiply ? 1 : 0);
        glUniform1i(program.Uniform("uTileEdges"), b.kind == BatchKind::Tiles ? 1 : 0);
      }
      Draw(program, range);
    }
    if (b.clip) glDisable(GL_SCISSOR_TEST);
  }
  if (!skyDrawn) DrawSky(list, camera);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawMergedTiles(uint32_t first, uint32_t count, unsigned features) {
  GlProgram& program = tileLit_[features];
  if (count == 0 || !program.Use()) return;
  glUniform1i(program.Uniform("uPremultiply"), 0);
  glUniform1i(program.Uniform("uTileEdges"), 1);
  tileMesh_->Draw(first, count);
  ++stats_.drawCalls;
}

void GlRenderer::DrawDebugRays(const CameraView& camera) {
  const std::vector<DebugRay> rays = DebugDraw::TakeRays();
  if (rays.empty()) return;
  std::vector<float> data;
  data.reserve(rays.size() * 14);
  for (const DebugRay& r : rays) {
    for (const Vector3& p : {r.origin, r.origin + r.direction}) {
      data.insert(data.end(), {p.x, p.y, p.z, r.color.x, r.color.y, r.color.z, r.color.w});
    }
  }
  if (!lines_.Use()) return;
  glUniformMatrix4fv(lines_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection()));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);  // rays show through what they probe
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(rays.size() * 2));
  ++stats_.drawCalls;
  glEnable(GL_DEPTH_TEST);
}

// The focus drawn again, writing nothing, against the frame's depth: the samples that pass are
// where it is the nearest surface (holes of see-through surfaces included, as drawn). A polygon
// offset lets its own surfaces pass their equal depth.
void GlRenderer::CountFocusPixels() {
#ifdef __EMSCRIPTEN__
  return;  // WebGL2 counts no samples (only whether any passed), and gives a query's answer frames later
#endif
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glBeginQuery(GL_SAMPLES_PASSED, focusQuery_);
  for (const DrawRange& range : focusRanges_) {
    GlProgram& program = lit_[range.features];
    if (!program.Use()) continue;
    glUniform1i(program.Uniform("uPremultiply"), 0);
    glUniform1i(program.Uniform("uTileEdges"), 0);
    Draw(program, range);
  }
  glEndQuery(GL_SAMPLES_PASSED);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  GLuint samples = 0;
  glGetQueryObjectuiv(focusQuery_, GL_QUERY_RESULT, &samples);
  GLint perPixel = 0;
  glGetIntegerv(GL_SAMPLES, &perPixel);
  stats_.focusPixels = static_cast<long>(samples) / std::max(perPixel, 1);
}

// A dark line round the focus and a light one round that, so it reads on any floor and
// against a bot that looks the same: shells grown along the normals, only their inner sides
// drawn (the inverted-hull outline).
void GlRenderer::DrawFocusOutline(const CameraView& camera) {
  constexpr struct {
    float width;  // of the distance to the eye
    Color color;
  } kShells[] = {{0.003f, Color(0.04f, 0.03f, 0.08f, 1.0f)}, {0.008f, Color(1.0f, 1.0f, 1.0f, 1.0f)}};
  constexpr float kPush = 0.35f;  // world units: about the figure's half depth
  if (!outline_.Use()) return;
  BindShapes(outline_);
  glUniformMatrix4fv(outline_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(camera.viewProjection()));
  glUniform3fv(outline_.Uniform("uOutlineEye"), 1, glm::value_ptr(camera.position()));
  glUniform1f(outline_.Uniform("uOutlinePush"), kPush);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  for (const auto& shell : kShells) {
    glUniform1f(outline_.Uniform("uOutlineWidth"), shell.width);
    glUniform4fv(outline_.Uniform("uOutlineColor"), 1, glm::value_ptr(shell.color));
    for (const DrawRange& range : focusRanges_) Draw(outline_, range);
  }
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::Render(const Engine& engine, const Vector2& size) {
  const auto start = std::chrono::steady_clock::now();
  stats_.drawCalls = 0;
  stats_.drawn = 0;
  stats_.focusPixels = -1;
  const RenderList list = CollectRenderList(engine, size, textures_);
  stats_.instances = list.instanceCount();
  UpdateTextures();

  const Color bg = list.flatBackground.value_or(list.background);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (list.camera) {
    const CameraView& camera = *list.camera;
    const bool shadows = list.light.shadows;
    const glm::mat4 lightViewProj = ShadowViewProjection(list.light.direction, camera.position(), camera.forward());
    const Frustum seen(camera.viewProjection());
    const Frustum lit(lightViewProj);
    UploadInstances(list, camera, seen, shadows ? &lit : nullptr);
    for (const auto& ranges : cameraRanges_) {
      for (const DrawRange& range : ranges) stats_.drawn += range.count;
    }
    if (shadows) {
      ShadowPass(lightViewProj);
      glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawScene(list, camera, lightViewProj, shadows, static_cast<float>(engine.time()));
    if (list.seeThrough) {
      if (countingFocus_) CountFocusPixels();
      DrawFocusOutline(camera);
    }
    if (debugRays_) DrawDebugRays(camera);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  if (const GLenum error = glGetError(); error != GL_NO_ERROR && !glErrorLogged_) {
    glErrorLogged_ = true;
    Log::Write(LogLevel::Warning, Str("GL error ", static_cast<unsigned>(error), " drawing a ", size.x, "x", size.y, " frame"));
  }
  if (measuring_) glFinish();
  stats_.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  if (pixels.empty()) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}
