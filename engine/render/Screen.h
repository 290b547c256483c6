#pragma once
// The size of the drawable area in pixels (set by the platform; tests set it directly).
namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static float dpi() { return dpi_; }
    static void SetDpi(float d) { dpi_ = d; }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline float dpi_ = 96;
};

}  // namespace eng
