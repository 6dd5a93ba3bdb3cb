/*
 * Makes offscreen framebuffers and writes pixels as PNG files; the two halves share no state.
 * Create builds the renderbuffers and hands them to a RenderTarget, whose destructor frees them.
 * WritePng filters and deflates bands of rows in parallel, joins them in row order into one zlib
 * stream with a combined checksum, and wraps that in chunks. The joining reads what the bands
 * wrote, so it relies on RunParts returning only when they are done.
 */
#include "platform/render/render_target.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/parallel.h"
#include "platform/render/gl_program.h"

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (width <= 0 || height <= 0 || width > most || height > most) {
    error = "an offscreen image of " + std::to_string(width) + "x" + std::to_string(height) +
            " is beyond this GPU (at most " + std::to_string(most) + " a side)";
    return nullptr;
  }
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  glGenRenderbuffers(1, &t->color_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &t->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Framebuffer 0 is bound again whatever the outcome, so a caller must use Bind before drawing
  // here.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    error = "cannot make an offscreen image of " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  return t;
}

// Also runs when Create gives up on an incomplete target, freeing what was made so far. Needs the
// GL context to be current.
RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

namespace {
// Most significant byte first, as PNG and zlib store numbers: 640 gives 00 00 02 80.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  // The length counts the data alone, while the CRC also covers the four type bytes, hence size +
  // 4 from `start`.
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(size + 4))));
}

// Deflates `rows` into `out` as raw deflate blocks ending on a byte boundary, the last part's
// closing the stream; gives the rows' Adler-32 in `adler`. False when zlib fails.
bool DeflatePart(const uint8_t* rows, size_t size, bool last, std::vector<uint8_t>& out, uLong& adler) {
  adler = adler32(adler32(0, nullptr, 0), rows, static_cast<uInt>(size));
  z_stream stream{};
  // Negative window bits ask for raw deflate without a zlib header or trailer, so bands can be
  // joined; 15 is the 32 KiB window that WritePng's own header announces.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // The 16 extra bytes leave room for the empty block a sync flush adds.
  out.resize(deflateBound(&stream, static_cast<uLong>(size)) + 16);
  stream.next_in = const_cast<uint8_t*>(rows);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  // One call has to take all the input: finishing must report the stream's end, a flush must leave
  // nothing unread.
  const bool done = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return done;
}
}  // namespace

// An opaque RGB image, each row filtered as the difference from its left neighbour, deflated at
// zlib's quickest level: a third of the work of a thorough encoder, and a smaller file here.
// Bands of rows are filtered and deflated side by side, each on its own (as parallel gzip
// encoders do); their blocks join into the one zlib stream PNG holds.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
              std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
    error = "no image to write";
    return false;
  }
  const size_t line = 1 + static_cast<size_t>(width) * 3;
  std::vector<uint8_t> filtered(line * static_cast<size_t>(height));
  const int bands = PartCount(height, 64);
  std::vector<std::vector<uint8_t>> packed(static_cast<size_t>(bands));
  std::vector<uLong> adlers(static_cast<size_t>(bands));
  // Char, not bool: a vector of bool packs neighbours into shared bytes, and bands set their flags
  // at the same time.
  std::vector<char> packedOk(static_cast<size_t>(bands), 0);
  RunParts(bands, [&](int band) {
    const int first = PartStart(height, bands, band), end = PartStart(height, bands, band + 1);
    for (int y = first; y < end; ++y) {
      // PNG rows run from the top down: with height 4, row 0 is read from source row 3.
      const uint8_t* from = &bottomUpRgba[static_cast<size_t>(height - 1 - y) * row];
      uint8_t* to = &filtered[static_cast<size_t>(y) * line];
      *to++ = 1;  // filter: Sub
      // Each row starts from zero and differences wrap modulo 256: reds 10, 12, 9 are stored as
      // 10, 2, 253. Alpha is skipped.
      uint8_t left[3] = {0, 0, 0};
      for (int x = 0; x < width; ++x, from += 4) {
        for (int c = 0; c < 3; ++c) {
          *to++ = static_cast<uint8_t>(from[c] - left[c]);
          left[c] = from[c];
        }
      }
    }
    const size_t b = static_cast<size_t>(band);
    packedOk[b] = DeflatePart(&filtered[static_cast<size_t>(first) * line], static_cast<size_t>(end - first) * line,
                              band == bands - 1, packed[b], adlers[b]);
  });
  std::vector<uint8_t> stream = {0x78, 0x01};  // zlib: deflate, 32 KiB window, quickest level
  uLong adler = adler32(0, nullptr, 0);
  for (int band = 0; band < bands; ++band) {
    const size_t b = static_cast<size_t>(band);
    if (!packedOk[b]) {
      error = "cannot compress the image";
      return false;
    }
    stream.insert(stream.end(), packed[b].begin(), packed[b].end());
    const int rows = PartStart(height, bands, band + 1) - PartStart(height, bands, band);
    // Combining needs the uncompressed length of the part being appended, filter bytes included:
    // 10 rows of width 2 are 10 times 7 = 70. Bands must follow stream order.
    adler = adler32_combine(adler, adlers[b], static_cast<z_off_t>(static_cast<size_t>(rows) * line));
  }
  PutBigEndian(stream, static_cast<uint32_t>(adler));
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 64 covers the 12 bytes around each of three chunks and the 13-byte header: 36 + 13 = 49.
  file.reserve(file.size() + stream.size() + 64);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, adaptive filters, no interlace
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", stream.data(), stream.size());
  PutChunk(file, "IEND", nullptr, 0);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closing flushes, so the one test after it catches a failed open, write or flush.
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
