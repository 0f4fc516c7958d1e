#include "platform/sv/Look.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace sv {

namespace {

class Look : public QProxyStyle {
public:
    explicit Look(QStyle* base) : QProxyStyle(base) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette& palette = bar->palette;
        painter->save();
        // The groove: one plain colour, the window's, without edges.
        if (bar->subControls & SC_ScrollBarGroove) {
            const QRect groove = subControlRect(control, bar, SC_ScrollBarGroove, widget);
            painter->fillRect(groove, palette.color(QPalette::Window));
        }
        // The thumb: shaded darker than the groove, with an outline, a
        // little darker still while it is held.
        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        if ((bar->subControls & SC_ScrollBarSlider) && thumb.isValid() && bar->minimum < bar->maximum) {
            const bool held = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
            const QColor face = palette.color(QPalette::Button).darker(held ? 130 : 118);
            painter->setPen(palette.color(QPalette::Dark));
            painter->setBrush(face);
            painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        }
        painter->restore();
        // The arrow buttons as the platform draws them.
        QStyleOptionSlider arrows(*bar);
        arrows.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
        if (arrows.subControls != SC_None)
            QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
    }
};

} // namespace

QStyle* MakeLook() {
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    return new Look(base); // the proxy owns its base; the application, the proxy
}

} // namespace sv
