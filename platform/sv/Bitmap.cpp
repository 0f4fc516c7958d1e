/*
 * Turns picture resources kept as XPM text into images and Qt cursors. Both look up a picture
 * definition by number and send its text through the same XPM reader; a missing or unreadable
 * picture leaves a bitmap empty and makes a pointer fall back to a standard shape. Copies of a
 * bitmap share one constant image, so the queries need to guard only against the empty case.
 */
#include "platform/sv/Bitmap.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <unordered_set>

#include "platform/sv/QtBridge.h"

#include "platform/sv/Resource.h"

namespace sv {

namespace {
// Reads XPM text into an image: the lines between double quotes are the
// picture's strings, as the XPM form lays them out.
QImage ImageFromXpm(const std::string& xpm) {
    std::vector<std::string> rows;
    std::size_t i = 0;
    // i stands on an opening quote and j on its closing one; the search goes on behind j, so that
    // a closing quote is not taken for the next opening one.
    while ((i = xpm.find('"', i)) != std::string::npos) {
        const std::size_t j = xpm.find('"', i + 1);
        if (j == std::string::npos)
            break;
        rows.push_back(xpm.substr(i + 1, j - i - 1));
        i = j + 1;
    }
    if (rows.empty())
        return QImage();
    // These pointers lead into the strings of rows, which must stay unchanged until the pixmap is
    // built.
    std::vector<const char*> ptrs;
    for (const std::string& r : rows)
        ptrs.push_back(r.c_str());
    QPixmap pm(ptrs.data());
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

Bitmap::Bitmap(uint16_t resourceId) {
    if (const PictureDef* def = FindBitmap(resourceId)) {
        QImage img = ImageFromXpm(def->xpm);
        if (!img.isNull())
            m_image = std::make_shared<const QImage>(std::move(img));
    }
}

Bitmap::~Bitmap() = default;

Size Bitmap::GetSizePixel() const {
    return m_image ? Size{m_image->width(), m_image->height()} : Size{};
}

uint32_t Bitmap::GetPixel(Point p) const {
    if (!m_image || !m_image->rect().contains(p.x, p.y))
        return 0;
    // The alpha byte is cut off: 0xFF102030 gives 0x102030. A black pixel therefore answers 0,
    // just as a point outside does.
    return m_image->pixel(p.x, p.y) & 0xFFFFFF;
}

bool Bitmap::SavePng(const String& path) const {
    return m_image && m_image->save(ToQString(path), "PNG");
}

size_t Bitmap::CountColors() const {
    if (!m_image)
        return 0;
    std::unordered_set<QRgb> colours;
    for (int y = 0; y < m_image->height(); ++y)
        for (int x = 0; x < m_image->width(); ++x)
            colours.insert(m_image->pixel(x, y) & 0xFFFFFF);
    return colours.size();
}

Bitmap Bitmap::FromImage(const QImage& image) {
    Bitmap b;
    b.m_image = std::make_shared<const QImage>(image);
    return b;
}

Pointer::Pointer(uint16_t resourceId) {
    // An unknown number leaves the id at 0 and the style at the arrow.
    if (FindPointer(resourceId))
        m_resourceId = resourceId;
}

QCursor ToQCursor(const Pointer& pointer) {
    if (pointer.GetResourceId() != 0) {
        if (const PictureDef* def = FindPointer(pointer.GetResourceId())) {
            const QImage img = ImageFromXpm(def->xpm);
            if (!img.isNull())
                return QCursor(QPixmap::fromImage(img), def->hotSpot.x, def->hotSpot.y);
        }
    }
    // A resource pointer whose picture cannot be read also ends up here, with the arrow as its
    // style.
    switch (pointer.GetStyle()) {
    case kPointerWait: return QCursor(Qt::WaitCursor);
    case kPointerText: return QCursor(Qt::IBeamCursor);
    case kPointerCross: return QCursor(Qt::CrossCursor);
    case kPointerHSplit: return QCursor(Qt::SplitHCursor);
    case kPointerVSplit: return QCursor(Qt::SplitVCursor);
    case kPointerHand: return QCursor(Qt::PointingHandCursor);
    case kPointerNull: return QCursor(Qt::BlankCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

} // namespace sv
