/*
 * Supplies the GLSL text of the renderer's programs, mostly as finished constants, with the lit
 * ones assembled on request from a version line, feature defines and a shared body. Instanced
 * draws carry matrix, colour and parameters in attributes and fetch their vertices from a texture,
 * while merged tiles and lines bring world positions ready made. Both lit vertex programs write
 * one list of outputs that the lit fragment program reads by name and type, so a change to that
 * list has to be made on both sides. The functions only join strings: a GLSL mistake shows when a
 * program is compiled at run time.
 */
#include "platform/render/shaders.h"

namespace shaders {
namespace {
// Each vertex takes two neighbouring texels in rows of 1024: position with u in the first, normal
// with v in the second. With a first vertex of 600, gl_VertexID 12 gives v = 1224, so texels (200,
// 1) and (201, 1). The shape number arrives as a float, hence the 0.5 added before truncation, and
// the clamp keeps it inside the 16-entry arrays. PullVertex returns false past the shape's own
// count; callers answer by sending the vertex to (2, 2, 2, 1), beyond the clip limit of w = 1.
#define SHAPE_PULL                                                                        \
  "layout(location = 0) in vec4 iModel0;\n"                                               \
  "layout(location = 1) in vec4 iModel1;\n"                                               \
  "layout(location = 2) in vec4 iModel2;\n"                                               \
  "layout(location = 3) in vec4 iModel3;\n"                                               \
  "layout(location = 4) in vec4 iColor;\n"                                                \
  "layout(location = 5) in vec4 iParams;\n"                                               \
  "uniform highp sampler2D uVertices;\n"                                                  \
  "uniform int uShapeFirst[16];\n"                                                        \
  "uniform int uShapeCount[16];\n"                                                        \
  "int OwnShape() { return clamp(int(iParams.x + 0.5), 0, 15); }\n"                       \
  "bool PullVertex(int shape, out vec3 position, out vec3 normal, out vec2 uv) {\n"       \
  "  if (gl_VertexID >= uShapeCount[shape]) {\n"                                          \
  "    position = vec3(0.0); normal = vec3(0.0, 1.0, 0.0); uv = vec2(0.0);\n"             \
  "    return false;\n"                                                                   \
  "  }\n"                                                                                 \
  "  int v = (uShapeFirst[shape] + gl_VertexID) * 2;\n"                                   \
  "  vec4 a = texelFetch(uVertices, ivec2(v % 1024, v / 1024), 0);\n"                     \
  "  vec4 b = texelFetch(uVertices, ivec2((v + 1) % 1024, (v + 1) / 1024), 0);\n"         \
  "  position = a.xyz; normal = b.xyz; uv = vec2(a.w, b.w);\n"                            \
  "  return true;\n"                                                                      \
  "}\n"                                                                                   \
  "mat4 Model() { return mat4(iModel0, iModel1, iModel2, iModel3); }\n"
// What both lit vertex programs (instanced shapes, merged tiles) hand the lit fragment program.
#define LIT_OUTPUTS          \
  "out vec3 vWorld;\n"       \
  "out vec3 vShadowAt;\n"    \
  "out vec3 vNormal;\n"      \
  "out vec2 vUv;\n"          \
  "flat out vec4 vColor;\n"  \
  "flat out vec2 vLayerFlags;\n"
}  // namespace

// `iParams` holds the shape number, texture layer and flag bits in x, y and z. Dividing the normal
// by squared column lengths turns a scale of 2 into 2 / 4 = 1/2 on that axis, as the inverse
// transpose would, and needs every column to be non-zero. `vWorld` and `vShadowAt` are taken
// before the outline moves the position, so they stay on the real surface. With OUTLINE, a
// distance of 20 and a width of 0.003 grow the shell by 0.06, and flag bit 1 drops the instance
// altogether.
const char* const kLitVertexBody = SHAPE_PULL R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#ifdef OUTLINE
uniform vec3 uOutlineEye;
uniform float uOutlineWidth;
uniform float uOutlinePush;
#endif
)" LIT_OUTPUTS R"(void main() {
  vec3 p; vec3 n; vec2 uv;
  bool live = PullVertex(OwnShape(), p, n, uv);
  mat4 model = Model();
  vec4 world = model * vec4(p, 1.0);
  vWorld = world.xyz;
  // The light's projection is orthographic (w stays 1), so its shadow-map coordinates vary
  // linearly across a triangle: worked out per vertex instead of per pixel.
  vShadowAt = (uLightViewProj * world).xyz * 0.5 + 0.5;
  // Columns of T·R·S are orthogonal, so the inverse transpose is the matrix over the squared
  // column lengths (a cheap stand-in where nested scales shear a little).
  mat3 m = mat3(model);
  vNormal = normalize(m * (n / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
#ifdef OUTLINE
  // Grown in proportion to the distance, so the line keeps its width on the screen, and pushed
  // back from the eye, so a part's shell never covers another part: only the rim round the
  // whole figure shows. A face patch lies on its head, whose outline is enough.
  vec3 away = world.xyz - uOutlineEye;
  world.xyz += vNormal * uOutlineWidth * length(away) + normalize(away) * uOutlinePush;
  if ((int(iParams.z + 0.5) & 1) != 0) live = false;
#endif
  vUv = uv;
  vColor = iColor;
  vLayerFlags = iParams.yz;
  gl_Position = live ? uViewProj * world : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// The order of the pieces matters: GLSL wants the version line first, and the define must precede
// the #ifdef blocks that test it. The body lacks a version line, so it cannot stand alone.
std::string InstancedVertex(bool outline) {
  return std::string("#version 330 core\n") + (outline ? "#define OUTLINE\n" : "") + kLitVertexBody;
}

// Features a draw may leave out (see LitFragment); each left out saves its cost per pixel, as
// the software rasterizer runs both sides of a branch, and a `discard` costs it its early
// depth test.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vShadowAt;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vLayerFlags;
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uLavaY;
uniform int uPremultiply;
uniform int uShadows;
uniform int uTileEdges;
#ifdef SEE_THROUGH
uniform int uSeeThrough;
uniform vec3 uSeeEye;
uniform vec3 uSeeTarget;
uniform float uSeeFloorY;
uniform vec4 uSeeShape;  // radius at the focus, spread towards the camera, short of the focus, core
#endif
out vec4 fragColor;

#ifdef SEE_THROUGH
// The share of pixels kept at a point (SeeThrough::Kept in see_through.cpp says the same).
float SeeThroughKept(vec3 p) {
  if (p.y < uSeeFloorY) return 1.0;
  vec3 axis = uSeeTarget - uSeeEye;
  float len = length(axis);
  if (len < 1e-4) return 1.0;
  vec3 along = axis / len;
  float s = dot(p - uSeeEye, along);
  if (s <= 0.0 || s >= len - uSeeShape.z) return 1.0;
  float radius = uSeeShape.x + (len - s) * uSeeShape.y;
  float off = length(p - (uSeeEye + along * s));
  return mix(uSeeShape.w, 1.0, smoothstep(radius * 0.7, radius, off));
}
// An ordered 4x4 threshold per pixel: holes spread evenly, with no sorting of what is drawn.
float ScreenDoor(vec2 pixel) {
  const int order[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
  ivec2 i = ivec2(pixel) & 3;
  return (float(order[i.y * 4 + i.x]) + 0.5) / 16.0;
}
#endif

float ShadowAt(float ndl) {
  vec3 p = vShadowAt;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - ndl);
  // One tap: the linear filter of the depth comparison already softens the edge.
  return texture(uShadow, vec3(p.xy, p.z - bias));
}

void main() {
#ifdef TEXTURED
  int flags = int(vLayerFlags.y + 0.5);
  // Layer 0 is plain white.
  vec4 tex = vLayerFlags.x > 0.5 ? texture(uTextures, vec3(vUv, vLayerFlags.x)) : vec4(1.0);
  if ((flags & 1) != 0 && tex.a < 0.5) discard;
  vec4 base = vColor * tex;
#else
  vec4 base = vColor;
#endif
#ifdef CUTOUT
  if (base.a < 0.5) discard;
#endif
#ifdef SEE_THROUGH
  if (uSeeThrough == 1 && (int(vLayerFlags.y + 0.5) & 4) != 0 && SeeThroughKept(vWorld) <= ScreenDoor(gl_FragCoord.xy)) {
    discard;
  }
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uLightDir), 0.0);
  float shadow = uShadows == 1 ? ShadowAt(ndl) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  // The lava lights what hangs low over it from below.
  float glow = clamp(1.0 - (vWorld.y - uLavaY) / 7.0, 0.0, 1.0) * (0.35 + 0.65 * max(-n.y, 0.0));
  vec3 lit = base.rgb * (ambient + uLightColor * ndl * shadow + vec3(1.0, 0.38, 0.08) * glow * 0.7);
#ifdef SHINY
  if ((int(vLayerFlags.y + 0.5) & 2) != 0) {
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(v - uLightDir);
    lit += uLightColor * pow(max(dot(n, h), 0.0), 24.0) * shadow + base.rgb * 0.3;
  }
#endif
  if (uTileEdges == 1) lit *= mix(1.0, 0.62, smoothstep(0.84, 0.97, vUv.x));
  float fog = smoothstep(uFog.x, uFog.y, length(vWorld - uEye));
  lit = mix(lit, uFogColor, fog);
  float alpha = base.a;
  if (uPremultiply == 1) lit *= alpha;
  // Every program made from this text reads all of every input, whatever its features use
  // (uTileEdges is never 2): the software rasterizer then sets triangles up for all of them with
  // one routine, which it compiles once a process instead of once a program.
  if (uTileEdges == 2) lit += vec3(vUv.y, vLayerFlags);
  fragColor = vec4(lit, alpha);
}
)";

// Merged tiles (TileBatches): world-space vertices, the same outputs as the instanced program.
const char* const kTileVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLayerFlags;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
)" LIT_OUTPUTS R"(void main() {
  vec4 world = vec4(aPosition, 1.0);
  vWorld = aPosition;
  vShadowAt = (uLightViewProj * world).xyz * 0.5 + 0.5;
  vNormal = aNormal;
  vUv = aUv;
  vColor = aColor;
  vLayerFlags = aLayerFlags;
  gl_Position = uViewProj * world;
}
)";

// Uses the same world positions and light matrix as kTileVertex, so stored depths line up with the
// coordinates the lit pass looks up. Only attribute 0 is read; the other tile attributes need not
// be bound.
const char* const kTileShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPosition, 1.0); }
)";

// The waves are added after the model matrix and take their phase from world x and z, so adjoining
// instances continue one surface. The x wave travels towards -x at 1.3 / 0.55, about 2.4 units per
// unit of `uTime`, the other towards +z at about 1.6. Changing either height means changing
// kLavaWaveReach too.
const char* const kLavaVertex = "#version 330 core\n" SHAPE_PULL R"(
uniform mat4 uViewProj;
uniform float uTime;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
  vec3 p; vec3 n; vec2 uv;
  bool live = PullVertex(OwnShape(), p, n, uv);
  vec4 world = Model() * vec4(p, 1.0);
  world.y += sin(world.x * 0.55 + uTime * 1.3) * 0.12 + sin(world.z * 0.7 - uTime * 1.1) * 0.1;
  vWorld = world.xyz;
  vColor = iColor;
  gl_Position = live ? uViewProj * world : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// The three noise layers weigh 0.6 + 0.3 + 0.1 = 1, so `n` stays within 0 to 1 and the colour
// steps can be read directly: pure crust below 0.3, pure hot from 0.62 to 0.68, pure white above
// 0.85. Sampling by world x and z keeps the pattern unbroken across instances. The pulse swings
// between 0.7 and 1, and fog stops at 60 percent, so distant lava keeps some of its own colour.
const char* const kLavaFragment = R"(#version 330 core
in vec3 vWorld;
flat in vec4 vColor;
uniform float uTime;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

// A hash made of multiplies and fract alone: the software rasterizer pays far more for sin.
float Hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float Noise(vec2 p) {
  vec2 i = floor(p); vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
  vec2 p = vWorld.xz * 0.22;
  float n = Noise(p + vec2(uTime * 0.05, uTime * 0.03)) * 0.6
          + Noise(p * 2.3 - vec2(uTime * 0.09, -uTime * 0.04)) * 0.3
          + Noise(p * 5.1 + vec2(0.0, uTime * 0.12)) * 0.1;
  float pulse = 0.85 + 0.15 * sin(uTime * 2.0 + n * 6.0);
  vec3 crust = vec3(0.45, 0.04, 0.01);
  vec3 hot = vec3(1.0, 0.42, 0.04);
  vec3 white = vec3(1.0, 0.86, 0.35);
  vec3 c = mix(crust, hot, smoothstep(0.3, 0.62, n));
  c = mix(c, white, smoothstep(0.68, 0.85, n));
  c *= pulse * mix(vec3(1.0), vColor.rgb * 1.25, 0.35);
  float fog = smoothstep(uFog.x, uFog.y, length(vWorld - uEye)) * 0.6;
  fragColor = vec4(mix(c, uFogColor, fog), 1.0);
}
)";

// The instance keeps its own matrix but pulls the vertices of its caster, so the draw must run at
// least as many vertices as the largest caster or triangles go missing. A caster entry whose
// `uShapeCount` is 0 casts nothing, because PullVertex then fails for every vertex.
const char* const kShadowVertex = "#version 330 core\n" SHAPE_PULL R"(
uniform mat4 uLightViewProj;
uniform int uCasterOf[16];  // the shape each shape casts
void main() {
  vec3 p; vec3 n; vec2 uv;
  bool live = PullVertex(clamp(uCasterOf[OwnShape()], 0, 15), p, n, uv);
  gl_Position = live ? uLightViewProj * (Model() * vec4(p, 1.0)) : vec4(2.0, 2.0, 2.0, 1.0);
}
)";

// Depth is written from the rasterized position without any help, so the body stays empty. No
// alpha is read here, so cut-out areas of a texture still cast.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex attributes: vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen without a diagonal seam. With z equal to w it lands at the
// far plane, so against a depth buffer cleared to 1 the depth test must accept equal values.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes, dividing each by its own w, and takes the
// difference as the view ray. The horizon blend rises quickly: a `dir.y` of 0.1 is already a
// quarter of the way to the zenith. Each half passes pow a non-negative base, as GLSL requires.
// `uSunDir` points the way the light travels, so the glow is centred on its negative.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uBelow, pow(-dir.y, 0.5));
  c += vec3(1.0, 0.9, 0.7) * pow(max(dot(dir, -uSunDir), 0.0), 200.0) * 0.8;
  fragColor = vec4(c, 1.0);
}
)";

// Line ends come in world space, so there is no model matrix. `vColor` is not flat here, and a
// line blends between the colours of its two ends.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Neither light nor fog touches the colour, and alpha passes through for the blend set-up to use.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Reads none of the vertex outputs, which GLSL allows, so it links with InstancedVertex(true)
// unchanged. The colour is a uniform, hence one outline colour per draw.
const char* const kOutlineFragment = R"(#version 330 core
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() { fragColor = uOutlineColor; }
)";

#undef SHAPE_PULL

// `features` is a set of LitFeature bits: 5, for instance, defines TEXTURED and CUTOUT. Unknown
// bits are ignored, and the defines may come in any order because the body tests each by itself.
std::string LitFragment(unsigned features) {
  std::string source = "#version 330 core\n";
  // Without this the texture layer and flag bit 1 are ignored and the instance colour is used as
  // it is.
  if (features & kTextured) source += "#define TEXTURED\n";
  if (features & kShiny) source += "#define SHINY\n";
  // This tests alpha after the texture is multiplied in: 0.8 * 0.6 = 0.48 is dropped, though the
  // textured test alone would keep a texel of 0.6.
  if (features & kCutout) source += "#define CUTOUT\n";
  // Holes also need `uSeeThrough` at 1 and flag bit 4 on the instance. A kept share of 0.3 passes
  // 5 of the 16 thresholds, and a share of 1 passes them all.
  if (features & kSeeThrough) source += "#define SEE_THROUGH\n";
  return source + kLitFragment;
}
}  // namespace shaders
