/*
 * Paints the product banner in code: a blue gradient, three boxes and two lines of text. make
 * builds the label, which keeps the subtitle; paintEvent then works out the positions from the
 * current size at each repaint, so nothing has to be recomputed after a resize.
 */
#include "kit/Banner.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include "core/schema/Para.h"

namespace {
class BannerLabel : public QLabel {
public:
    BannerLabel(QWidget* parent, QString subtitle) : QLabel(parent), m_subtitle(std::move(subtitle)) {
        setMinimumSize(400, 104);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Does not call QLabel's own painting, so a text or pixmap set on the label would not show.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x2f, 0x5d, 0x8c));
        g.setColorAt(1, QColor(0x4a, 0x86, 0xc5));
        p.fillRect(rect(), g);
        // A stack of boxes: the shop's stock.
        p.setPen(Qt::NoPen);
        // At the minimum height of 104, s is 26 and y0 is 26: the lower boxes start at x 24 and
        // 54, the upper one at 39, centred over their gap.
        const int s = height() / 4;
        const int x0 = 24, y0 = height() / 2 - s;
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(x0, y0 + s + 4, s, s, 3, 3);
        p.drawRoundedRect(x0 + s + 4, y0 + s + 4, s, s, 3, 3);
        p.setBrush(QColor(255, 210, 120));
        p.drawRoundedRect(x0 + s / 2 + 2, y0, s, s, 3, 3);
        const int textLeft = x0 + 2 * s + 28;
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.9);
        f.setBold(true);
        p.setFont(f);
        const QRect top(textLeft, 8, width() - textLeft - 8, height() / 2 - 4);
        p.drawText(top, Qt::AlignLeft | Qt::AlignBottom, Para::makerShortName + QStringLiteral(" Velmora"));
        // Scaled from the widget's font again, not from f, which is already 1.9 times as large.
        f.setPointSizeF(font().pointSizeF() * 1.1);
        f.setBold(false);
        p.setFont(f);
        const QRect bottom(textLeft, height() / 2 + 4, width() - textLeft - 8, height() / 2 - 8);
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignTop,
                   m_subtitle.isEmpty() ? QStringLiteral("用品进销存管理系统") : m_subtitle);
    }

private:
    QString m_subtitle;
};
}  // namespace

namespace Banner {
QLabel* make(QWidget* parent, const QString& name, const QString& subtitle) {
    auto* label = new BannerLabel(parent, subtitle);
    label->setObjectName(name);
    return label;
}
}  // namespace Banner
