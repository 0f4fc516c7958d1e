#pragma once
// Bitmaps and mouse pointers from the program's resources (pictures kept as
// XPM text) or made in code.

#include <cstdint>
#include <cstddef>
#include <memory>

#include "platform/sv/Types.h"

class QImage;

namespace sv {

class Bitmap {
public:
    Bitmap() = default;
    // The bitmap resource of that number; empty when there is none.
    explicit Bitmap(uint16_t resourceId);
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
    ~Bitmap();

    bool IsEmpty() const { return !m_image; }
    Size GetSizePixel() const;
    // The colour at a point as 0xRRGGBB (0 outside).
    uint32_t GetPixel(Point p) const;

    // Writes the bitmap as a PNG file (the path in the Windows code table).
    bool SavePng(const String& path) const;
    // How many different colours it holds.
    size_t CountColors() const;

    // For the window layer's own drawing code.
    const QImage* Image() const { return m_image.get(); }
    static Bitmap FromImage(const QImage& image);

private:
    std::shared_ptr<const QImage> m_image;
};

enum PointerStyle : uint16_t {
    kPointerArrow = 0, kPointerWait, kPointerText, kPointerCross, kPointerHSplit, kPointerVSplit,
    kPointerHand, kPointerNull,
};

class Pointer {
public:
    Pointer() = default;
    Pointer(PointerStyle style) : m_style(style) {}
    // A pointer from a pointer resource (a bitmap with its hot spot); the
    // arrow when there is none.
    explicit Pointer(uint16_t resourceId);

    PointerStyle GetStyle() const { return m_style; }
    // 0 for the standard pointers.
    uint16_t GetResourceId() const { return m_resourceId; }
    friend bool operator==(const Pointer& a, const Pointer& b) {
        return a.m_style == b.m_style && a.m_resourceId == b.m_resourceId;
    }

private:
    PointerStyle m_style = kPointerArrow;
    uint16_t m_resourceId = 0;
};

} // namespace sv
