// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/SoftwareCanvas.h"

#include <SDL_image.h>

#include "platform/FileWrite.h"
#include "platform/Platform.h"
#include "platform/sdl/Renderer.h"

namespace tv {

namespace {

// The PNG is made in memory first and written in one go, so that a failed write is known and
// named, as SDL's own file writing would not tell.
struct GrowingBuffer {
    // Borrowed, not owned: encodePng points this at its caller's string, which must outlive the
    // stream.
    std::string* bytes;
    Sint64 pos = 0;
};

GrowingBuffer& bufferOf(SDL_RWops* rw) { return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL bufferSize(SDL_RWops* rw) { return static_cast<Sint64>(bufferOf(rw).bytes->size()); }

// Moves pos and returns it. A target before the start gives -1 and leaves pos alone; one past the
// end is allowed, since bufferWrite fills the gap.
Sint64 SDLCALL bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    GrowingBuffer& b = bufferOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b.pos : static_cast<Sint64>(b.bytes->size());
    if (base + offset < 0) return -1;
    return b.pos = base + offset;
}

// The stream is for writing only, so a read reports nothing read.
size_t SDLCALL bufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SDLCALL bufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    GrowingBuffer& b = bufferOf(rw);
    const std::size_t n = size * count, at = static_cast<std::size_t>(b.pos);
    // Grows only when the write passes the end, so a write after a seek back overwrites: with 10
    // bytes held, 4 written at 8 make 12. A gap is filled with zeros.
    if (b.bytes->size() < at + n) b.bytes->resize(at + n);
    b.bytes->replace(at, n, static_cast<const char*>(data), n);
    b.pos += static_cast<Sint64>(n);
    return count;
}

int SDLCALL bufferClose(SDL_RWops* rw) {
    // Frees only the SDL_RWops; the GrowingBuffer lives on encodePng's stack.
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::string& bytes) {
    GrowingBuffer buffer{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = bufferSize;
    rw->seek = bufferSeek;
    rw->read = bufferRead;
    rw->write = bufferWrite;
    rw->close = bufferClose;
    rw->hidden.unknown.data1 = &buffer;
    // The 1 has SDL_image close rw, which frees it through bufferClose, so it must not be touched
    // afterwards.
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !bytes.empty();
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(Assets& assets, Fonts& fonts, int w, int h) {
    // Each step needs the one before; after a failure renderer_ stays null and draw returns false.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_, assets, fonts, surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();  // its textures go before the SDL renderer that owns them
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareCanvas::draw(const Group& stage) {
    if (!renderer_) return false;
    renderer_->draw(stage);
    // SDL may queue drawing commands; flushing puts them into surface_ before savePng or surface()
    // reads its pixels.
    SDL_RenderFlush(sdl_);
    return true;
}

bool SoftwareCanvas::savePng(const std::filesystem::path& png, std::string* why) const {
    std::string bytes;
    if (!surface_ || !encodePng(surface_, bytes)) {
        if (why) *why = std::string("the picture could not be encoded: ") + IMG_GetError();
        return false;
    }
    return writeWholeFile(png, bytes, why);
}

}  // namespace tv
