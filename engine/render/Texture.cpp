/*
 * Loads PNG and JPEG files into RGBA8 textures and does the pixel arithmetic on them: halving,
 * rescaling and sRGB conversion. LoadFromFile checks the first bytes and the header's size, then
 * decodes at once, leaves only size and path behind, or queues a DecodeJob on the worker pool.
 * EnsurePixels waits for that job or decodes the file again, so it has to run before pixels of a
 * file texture are read. ReleasePixels is its counterpart and drops what the file can give back. A
 * worker shares only the job with the texture, under the job's mutex.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include <stb_image.h>

#include "engine/base/Log.h"

// libstb exports the stb_image implementation, so only the header is included here.

namespace eng {

// One image being decoded on the pool; the worker fills it, EnsurePixels takes it.
struct DecodeJob {
    std::mutex mutex;
    std::condition_variable cv;
    // Set last, on success and failure alike. The wait in EnsurePixels tests it under the mutex,
    // so a decode that finished before the wait began is not missed.
    bool done = false;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::string error;
};

namespace {

// A few threads that decode images. Never destroyed: a worker may still be decoding at exit,
// and it touches nothing but its job.
class DecodePool {
public:
    static DecodePool& Get() {
        static DecodePool* pool = new DecodePool;
        return *pool;
    }
    void Run(std::function<void()> fn) {
        if (threads_ == 0) {
            fn();  // no threads on this platform: decoded here and now
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        }
        cv_.notify_one();
    }

private:
    DecodePool() {
        // One thread fewer than the hardware reports, between 1 and 4: 8 cores are clamped to 5
        // and give 4, while 1 core, or 0 for an unknown count, is raised to 2 and gives 1.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
        for (unsigned i = 0; i < n; i++) {
            try {
                std::thread([this] { Work(); }).detach();
                threads_++;
            } catch (const std::system_error&) {
                break;  // a platform without threads (or out of them)
            }
        }
    }
    void Work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return !queue_.empty(); });
                fn = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs outside the lock, so other workers can take jobs and Run can queue more while
            // this one decodes.
            fn();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    unsigned threads_ = 0;
};

// The slow decoding happens before the lock is taken, which then covers only the handing over. The
// last argument of stbi_load forces four channels, so a grey or RGB image also gives w * h * 4
// bytes.
void Decode(const std::string& file, DecodeJob& job) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    std::lock_guard lock(job.mutex);
    if (data) {
        job.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        job.width = w;
        job.height = h;
        stbi_image_free(data);
    } else {
        job.error = stbi_failure_reason() ? stbi_failure_reason() : "unknown error";
    }
    job.done = true;
    job.cv.notify_all();
}

// The formats we ship (PNG, and JPEG from the furniture archives) by their first bytes: stb
// would also take a TGA, whose header says nothing trustworthy, under any name.
bool IsShippedImageFormat(const std::string& file) {
    unsigned char head[8] = {};
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    // A short file gives a smaller n, and the tests on n keep the zero filling from being
    // compared.
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n == 8 && std::memcmp(head, png, 8) == 0) return true;
    return n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& file) {
    int w = 0, h = 0, channels = 0;
    if (!IsShippedImageFormat(file)) {
        Log::Error("cannot decode image '%s': not a PNG or JPEG file", file.c_str());
        return nullptr;
    }
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        Log::Error("cannot decode image '%s': %s", file.c_str(), stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIZE || h > MAX_SIZE) {
        Log::Error("cannot decode image '%s': %dx%d is beyond %dx%d", file.c_str(), w, h, MAX_SIZE, MAX_SIZE);
        return nullptr;
    }
    // decodeLater wins over decodeInParallel: the texture then has a size and a path but no pixels
    // and no job until EnsurePixels.
    if (decodeLater || decodeInParallel) {
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        t->file = file;
        if (decodeInParallel && !decodeLater) {
            auto job = std::make_shared<DecodeJob>();
            t->job_ = job;
            // Job and path are captured by value, so the worker can finish even if the texture is
            // destroyed meanwhile.
            DecodePool::Get().Run([job, file] { Decode(file, *job); });
        }
        return t;
    }
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("cannot decode image '%s': %s", file.c_str(), stbi_failure_reason());
        return nullptr;
    }
    auto t = FromPixels(w, h, data);
    stbi_image_free(data);
    t->file = file;
    return t;
}

bool Texture::EnsurePixels() {
    if (job_) {
        // Taking the job out makes decoding() false, and after a failure the next call reads the
        // file directly. The local must be declared before the lock, because it may hold the last
        // reference and the mutex has to be unlocked before it is destroyed.
        auto job = std::move(job_);
        std::unique_lock lock(job->mutex);
        job->cv.wait(lock, [&] { return job->done; });
        if (job->pixels.empty() || job->width != width || job->height != height) {
            Log::Error("cannot decode image '%s': %s", file.c_str(), job->pixels.empty() ? job->error.c_str() : "its size changed");
            return false;
        }
        pixels = std::move(job->pixels);
        return true;
    }
    // Also true for a texture without a file, even when it has no pixels: there is nothing to
    // decode.
    if (!pixels.empty() || file.empty()) return true;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data || w != width || h != height) {
        Log::Error("cannot decode image '%s' again: %s", file.c_str(), data ? "its size changed" : stbi_failure_reason());
        if (data) stbi_image_free(data);
        return false;
    }
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

void Texture::ReleasePixels() {
    // Version 1: nothing has changed the decoded pixels, so the file gives them back.
    if (file.empty() || version != 1 || format != TextureFormat::Rgba8) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels);
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>();
    if (w <= 0 || h <= 0) {
        Log::Error("Texture::FromPixels: bad size %dx%d", w, h);
        // A bad size still gives a texture, one white pixel; the caller's buffer is not read
        // because its length is unknown.
        w = h = 1;
        rgba = nullptr;
    }
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    if (rgba) std::memcpy(t->pixels.data(), rgba, t->pixels.size());
    return t;
}

void Texture::MarkDirty(int x, int y, int w, int h) {
    int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    // The rectangle is cut to the texture: in a width of 100, x 90 with w 20 covers 90 to 100, and
    // x -5 with w 10 covers 0 to 5.
    int x1 = std::clamp(x + std::max(w, 0), 0, width), y1 = std::clamp(y + std::max(h, 0), 0, height);
    if (x1 <= x0 || y1 <= y0) return;
    if (dirty.empty()) {
        dirty = {x0, y0, x1, y1};
    } else {
        // One box around all changes since the last upload: 0..10 joined with 50..60 becomes
        // 0..60, untouched pixels between them included.
        dirty = {std::min(dirty.x0, x0), std::min(dirty.y0, y0), std::max(dirty.x1, x1), std::max(dirty.y1, y1)};
    }
    version++;
}

namespace {
struct SrgbTables {
    std::array<float, 256> toLinear{};
    std::array<uint8_t, 4096> fromLinear{};  // indexed by linear * 4095
    SrgbTables() {
        for (int i = 0; i < 256; i++) {
            float c = i / 255.0f;
            toLinear[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        for (int i = 0; i < 4096; i++) {
            float l = i / 4095.0f;
            float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
            // Adding 0.5 rounds to nearest. Byte 1 is about 0.0003 in linear light, lands on index
            // 1 and comes back as byte 1.
            fromLinear[i] = static_cast<uint8_t>(std::clamp(c * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
};
const SrgbTables& Srgb() {
    static const SrgbTables t;
    return t;
}
}  // namespace

void Texture::Downsample(const uint8_t* src, int w, int h, bool srgb, std::vector<uint8_t>& out) {
    int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    out.resize(static_cast<size_t>(dw) * dh * 4);
    const SrgbTables& t = Srgb();
    for (int y = 0; y < dh; y++) {
        // The second row is held back only when h is 1; both rows are then the same. An odd height
        // of 5 gives 2 rows and leaves the fifth unread.
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* r0 = src + static_cast<size_t>(y0) * w * 4;
        const uint8_t* r1 = src + static_cast<size_t>(y1) * w * 4;
        uint8_t* d = out.data() + static_cast<size_t>(y) * dw * 4;
        for (int x = 0; x < dw; x++, d += 4) {
            int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            for (int c = 0; c < 3; c++) {
                if (srgb) {
                    // Two black and two white pixels average to 0.5 in linear light, which is
                    // stored as 188; averaging the bytes would give 128 and darken each level.
                    float l = (t.toLinear[r0[x0 + c]] + t.toLinear[r0[x1 + c]] + t.toLinear[r1[x0 + c]] + t.toLinear[r1[x1 + c]]) * 0.25f;
                    d[c] = t.fromLinear[static_cast<int>(l * 4095.0f + 0.5f)];
                } else {
                    d[c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
                }
            }
            d[3] = static_cast<uint8_t>((r0[x0 + 3] + r0[x1 + 3] + r1[x0 + 3] + r1[x1 + 3] + 2) / 4);
        }
    }
}

std::shared_ptr<Texture> Texture::Checker() {
    static const std::shared_ptr<Texture> checker = [] {
        constexpr int N = 64, CELL = 8;
        std::vector<uint8_t> px(N * N * 4);
        for (int y = 0; y < N; y++)
            for (int x = 0; x < N; x++) {
                bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
                uint8_t* p = &px[(y * N + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        auto t = FromPixels(N, N, px.data());
        t->filter = TextureFilter::Nearest;
        t->mipmaps = false;
        t->path = "Builtin/Checker";
        return t;
    }();
    return checker;
}

std::shared_ptr<Texture> Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        auto t = FromPixels(4, 4, px.data());
        t->mipmaps = false;
        t->path = "Builtin/White";
        return t;
    }();
    return white;
}

}  // namespace eng

namespace eng {

int Texture::PowerOfTwoAtLeast(int n) {
    // 600 gives 1024 and 512 stays. Values of 1 and below give 1, and above MAX_SIZE the result is
    // MAX_SIZE, smaller than n.
    int p = 1;
    while (p < n && p < MAX_SIZE) p *= 2;
    return p;
}

int Texture::NearestPowerOfTwo(int n) {
    int p = 1;
    while (p * 2 <= n && p < MAX_SIZE) p *= 2;
    // Up only when that is nearer: 600 goes to 512, 800 to 1024, 768 stays at 512.
    return n > p + p / 2 && p < MAX_SIZE ? p * 2 : p;
}

void Texture::Resample(const uint8_t* src, int w, int h, int nw, int nh, bool srgb, bool repeat, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(nw) * nh * 4);
    const SrgbTables& t = Srgb();
    // Texel centres of the new picture in the old one; the neighbours across an edge are the
    // other side's texels when the texture repeats, the edge's own when it is clamped.
    auto wrap = [repeat](int i, int n) { return repeat ? (i % n + n) % n : std::clamp(i, 0, n - 1); };
    std::vector<int> xs0(nw), xs1(nw);
    std::vector<float> fx(nw);
    for (int x = 0; x < nw; x++) {
        // From 2 columns to 4, x 0 lands at -0.25. Floor makes that column -1 with fx 0.75, so a
        // quarter comes from the neighbour, column 1 when repeating and 0 when clamped. A plain
        // cast would give column 0 and a negative weight.
        float sx = (x + 0.5f) * w / nw - 0.5f;
        int x0 = static_cast<int>(std::floor(sx));
        fx[x] = sx - x0;
        xs0[x] = wrap(x0, w) * 4;
        xs1[x] = wrap(x0 + 1, w) * 4;
    }
    for (int y = 0; y < nh; y++) {
        float sy = (y + 0.5f) * h / nh - 0.5f;
        int y0 = static_cast<int>(std::floor(sy));
        float fy = sy - y0;
        const uint8_t* r0 = src + static_cast<size_t>(wrap(y0, h)) * w * 4;
        const uint8_t* r1 = src + static_cast<size_t>(wrap(y0 + 1, h)) * w * 4;
        uint8_t* d = out.data() + static_cast<size_t>(y) * nw * 4;
        for (int x = 0; x < nw; x++, d += 4) {
            float a = (1 - fx[x]) * (1 - fy), b = fx[x] * (1 - fy), c = (1 - fx[x]) * fy, e = fx[x] * fy;
            const uint8_t *p00 = r0 + xs0[x], *p10 = r0 + xs1[x], *p01 = r1 + xs0[x], *p11 = r1 + xs1[x];
            for (int k = 0; k < 4; k++) {
                if (srgb && k < 3) {
                    float l = a * t.toLinear[p00[k]] + b * t.toLinear[p10[k]] + c * t.toLinear[p01[k]] + e * t.toLinear[p11[k]];
                    // The four weights add up to 1 only within rounding, so the index is clamped
                    // to the table.
                    d[k] = t.fromLinear[std::clamp(static_cast<int>(l * 4095.0f + 0.5f), 0, 4095)];
                } else {
                    float v = a * p00[k] + b * p10[k] + c * p01[k] + e * p11[k];
                    d[k] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
                }
            }
        }
    }
}

}  // namespace eng
